// Linearity of an expression in a symbol.
#pragma once

#include "values/gen.h"

namespace zarn {

// d := the derivative of e with respect to the identifier x; when d does
// not depend on x, r := ratnormal(e - d x) and the answer is true (e is
// d x + r); otherwise false.
bool gen_is_linear_in(const gen& e, const gen& x, gen& d, gen& r, const eval_context* ctx);

}  // namespace zarn
