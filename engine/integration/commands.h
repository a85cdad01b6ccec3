// Integration commands that the scanner names: integrate (INTVX) and risch.
#pragma once

#include "values/function_ref.h"
#include "values/gen.h"

namespace zarn {

extern function_ref fn_integrate;  // "integrate"
extern function_ref fn_risch;      // "risch"

// An antiderivative of e in the variable v (an unevaluated integrate node
// for what cannot be integrated).
gen integrate_wrt(const gen& e, const gen& v, const eval_context* ctx);

// The numeric integral (Romberg) of an integrate argument list.
gen cmd_romberg(const gen& args, const eval_context* ctx);

// Builds and registers the commands above.
void register_integration_commands();

}  // namespace zarn
