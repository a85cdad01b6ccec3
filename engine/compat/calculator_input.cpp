/*
 * Folder, variable, input and program instructions that pass their own name to not_yet_available
 * and touch no argument, variable or input source. The functions return gen or std::string but
 * hold no return statement, so they rely on that call not returning.
 */
#include "compat/calculator_input.h"

#include "values/errors.h"

namespace zarn {

// Takes no context, unlike its neighbour DelFold, so the two have different function types.
gen cmd_GetFold(const gen& args) { not_yet_available("GetFold"); }
gen cmd_DelFold(const gen& args, const eval_context* ctx) { not_yet_available("DelFold"); }
gen cmd_CopyVar(const gen& args, const eval_context* ctx) { not_yet_available("CopyVar"); }
gen cmd_Store(const gen& args, const eval_context* ctx) { not_yet_available("Store"); }
gen cmd_Input(const gen& args, const eval_context* ctx) { not_yet_available("Input"); }
gen cmd_getKey(const gen& args) { not_yet_available("getKey"); }
gen cmd_Exec(const gen& args) { not_yet_available("Exec"); }
gen cmd_RandSeed(const gen& args) { not_yet_available("RandSeed"); }
gen cmd_getType(const gen& args) { not_yet_available("getType"); }
gen cmd_ord(const gen& args) { not_yet_available("ord"); }
gen cmd_Prompt(const gen& args, const eval_context* ctx) { not_yet_available("Prompt"); }
gen cmd_InputStr(const gen& args, const eval_context* ctx) { not_yet_available("InputStr"); }
gen cmd_NewFold(const gen& args, const eval_context* ctx) { not_yet_available("NewFold"); }
gen cmd_NewPic(const gen& args, const eval_context* ctx) { not_yet_available("NewPic"); }
// Returns a std::string, not a gen, so it cannot stand where a command is expected.
std::string ti_type_name(const gen&) { not_yet_available("ti_type_name"); }

}  // namespace zarn
