// The gcd commands by method: ezgcd, modgcd, heugcd and psrgcd.
#pragma once

#include "values/function_ref.h"
#include "values/gen.h"

namespace zarn {

extern function_ref fn_ezgcd;   // "ezgcd"
extern function_ref fn_modgcd;  // "modgcd"
extern function_ref fn_heugcd;  // "heugcd"
extern function_ref fn_psrgcd;  // "psrgcd"

// The methods of gcd_by_method.
enum gcd_method { gcd_method_heuristic = 0, gcd_method_psr = 1, gcd_method_ez = 2, gcd_method_modular = 3 };

// The gcd of args[0] and args[1] by one method, as an expression: both are
// brought to rational form over one variable list (args[2] first when it
// is a list), the method works on the numerators and the result goes back
// to an expression. Polynomial values and numbers are taken as they are.
// A method that gives no result raises "GCD not successfull Error: Bad
// Argument Value"; the EZ gcd of one-variable polynomials raises "Args must
// be multivariate polynomials Error: Bad Argument Value".
gen gcd_by_method(const gen& args, int method, const eval_context* ctx);
// The handlers: gcd_by_method for a list of at least two arguments,
// otherwise the unevaluated node of the command.
gen cmd_ezgcd(const gen& args, const eval_context* ctx);
gen cmd_modgcd(const gen& args, const eval_context* ctx);
gen cmd_heugcd(const gen& args, const eval_context* ctx);
gen cmd_psrgcd(const gen& args, const eval_context* ctx);

// Builds and registers the four commands.
void register_ezgcd_commands();

}  // namespace zarn
