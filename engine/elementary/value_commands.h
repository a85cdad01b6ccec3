// Handlers of the basic value commands that are not arithmetic operators:
// one more evaluation (unquote), the series remainder marker (order_size)
// and the explicit application of a function to arguments (of).
#pragma once

#include "values/gen.h"

namespace zarn {

// x evaluated once more, at level 1.
gen cmd_unquote(const gen& x, const eval_context* ctx);
// The node order_size(x), x unchanged: the series code marks a remainder
// term with it.
gen cmd_order_size(const gen& x);
// Application of a function to its arguments; "of" is quoted, so args
// arrives unevaluated. A list [f, ..., a]: a then f are evaluated at the
// context's level, and f's value is applied to a's value (a program bound to
// the identifier f runs under that name). Anything else gives the node
// of(args).
gen cmd_of(const gen& args, const eval_context* ctx);

// The integer obtained from d by truncation toward zero, immediate when it
// fits; an infinite or NaN d raises "Bad Argument Value" (there is no such
// integer).
gen gen_from_double_truncated(double d);

}  // namespace zarn
