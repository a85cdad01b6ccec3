// The command | (expression | conditions): the expression evaluated with
// the variables of the conditions made local, set by the equations and
// assignments among the conditions and described by the other conditions
// as assumptions.
#pragma once

#include "values/gen.h"

namespace zarn {

// args is [expression, conditions] unevaluated (the command is quoted);
// anything else gives the node |(args). A condition x = v or x := v binds
// x to v; any other node c(x, ...) binds x and assumes c. A condition node
// without arguments is a Bad Argument Value error.
gen cmd_where(const gen& args, const eval_context* ctx);

}  // namespace zarn
