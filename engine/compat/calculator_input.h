// Calculator folder, variable, input and program-control instructions, and
// the inspection of values (getType, ord). Input comes from the console
// commands' answer source: no command reads the process's standard input.
#pragma once

#include "values/gen.h"
#include <string>


namespace zarn {

struct eval_context;

gen cmd_GetFold(const gen& args);
gen cmd_DelFold(const gen& args, const eval_context* ctx);
gen cmd_CopyVar(const gen& args, const eval_context* ctx);
gen cmd_Store(const gen& args, const eval_context* ctx);
gen cmd_Input(const gen& args, const eval_context* ctx);
gen cmd_getKey(const gen& args);
gen cmd_Exec(const gen& args);
gen cmd_RandSeed(const gen& args);
gen cmd_getType(const gen& args);
gen cmd_ord(const gen& args);
gen cmd_Prompt(const gen& args, const eval_context* ctx);
gen cmd_InputStr(const gen& args, const eval_context* ctx);
gen cmd_NewFold(const gen& args, const eval_context* ctx);
gen cmd_NewPic(const gen& args, const eval_context* ctx);

// The calculator's type name of a value: NUM, MAT, LIST, VAR, FUNC, EXPR, STR or OTHER.
std::string ti_type_name(const gen& g);

}  // namespace zarn
