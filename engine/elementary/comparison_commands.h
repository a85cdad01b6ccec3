// Handlers of the comparison commands "<", "<=", ">", ">=", "!=" and of
// "min" and "max".
#pragma once

#include "values/gen.h"

namespace zarn {

// The comparisons take the argument list of their node and compare its
// first element with its last; an argument that is not a non-empty list
// gives the unevaluated node of the operator over it.
gen cmd_less(const gen& args, const eval_context* ctx);
gen cmd_less_equal(const gen& args, const eval_context* ctx);
gen cmd_greater(const gen& args, const eval_context* ctx);
gen cmd_greater_equal(const gen& args, const eval_context* ctx);
// 1 when the first and last elements are not equal as values, else 0;
// never stays symbolic.
gen cmd_not_equal(const gen& args);

// The smallest (largest) element of a list; a value that is not a list is
// returned unchanged, the empty list raises "Invalid dimension". Two rows
// of a matrix, or two lists, give the element-by-element minimum (maximum).
gen cmd_min(const gen& args, const eval_context* ctx);
gen cmd_max(const gen& args, const eval_context* ctx);

}  // namespace zarn
