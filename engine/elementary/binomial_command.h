// Binomial coefficients: the command comb (also nCr) and its core gen_comb.
#pragma once

#include "values/gen.h"

namespace zarn {

// comb([n, k]): the binomial coefficient; a matrix combines its first and
// last rows element by element; any other argument gives the node comb(x).
gen cmd_comb(const gen& x, const eval_context* ctx);

// C(n, k): exact for immediate integers (0 when n < k or k < 0, undef when
// n is negative and k <= n), otherwise the quotient
// Gamma(n+1)/Gamma(k+1)/Gamma(n-k+1). n and k within the epsilon setting
// above an integer count as that integer.
gen gen_comb(const gen& n, const gen& k, const eval_context* ctx);

// x itself, or floor(x) when the numeric value of x - floor(x) is a double
// below the context's epsilon.
gen gen_integer_if_near(const gen& x, const eval_context* ctx);

}  // namespace zarn
