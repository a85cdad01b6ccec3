// Commands that act on both sides of an equation.
#pragma once

#include "values/elementwise.h"
#include "values/gen.h"

namespace zarn {

// For an equation lhs = rhs the equation f(lhs) = f(rhs) (an equation whose
// argument list is empty raises "Bad Argument Value"); otherwise f(g).
gen equation_apply_to_sides(const gen& g, gen_fn1_ctx f, const eval_context* ctx);
// The same for a handler without context.
gen equation_apply_to_sides_unary(const gen& g, gen_fn1 f);

}  // namespace zarn
