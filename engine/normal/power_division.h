// Division of polynomials by increasing powers: divpc.
#pragma once

#include "values/gen.h"

namespace zarn {

// divpc(A, B, n [, x]): the polynomial Q of degree at most n in x with
// A = B Q + x^(n+1) R for a polynomial R, that is the first n + 1 terms of
// the expansion of A/B in increasing powers of x. A and B must be
// polynomials in x ("Bad Argument Value" otherwise), B not divisible by x
// (the division-by-zero error). Not a list: the unevaluated node.
gen cmd_divpc(const gen& args, const eval_context* ctx);

}  // namespace zarn
