/*
 * List, matrix conversion and zoom commands, each reduced to one not_yet_available call that
 * carries its name; no argument is inspected first, so empty or malformed input takes the same
 * path as valid input.
 */
#include "compat/calculator_lists.h"

#include "values/errors.h"

namespace zarn {

gen cmd_ZoomRcl(const gen& args, const eval_context* ctx) { not_yet_available("ZoomRcl"); }
gen cmd_ZoomSto(const gen& args, const eval_context* ctx) { not_yet_available("ZoomSto"); }
gen cmd_ref(const gen& args, const eval_context* ctx) { not_yet_available("ref"); }
gen cmd_list2mat(const gen& args, const eval_context* ctx) { not_yet_available("list2mat"); }
// From here on the commands take no context.
gen cmd_mat2list(const gen& args) { not_yet_available("mat2list"); }
gen cmd_deltalist(const gen& args) { not_yet_available("deltalist"); }
gen cmd_cumSum(const gen& args) { not_yet_available("cumSum"); }
gen cmd_randPoly(const gen& args) { not_yet_available("randPoly"); }
gen cmd_getNum(const gen& args) { not_yet_available("getNum"); }
gen cmd_getDenom(const gen& args) { not_yet_available("getDenom"); }

}  // namespace zarn
