// Numeric series used by the elementary functions: the exponential of a
// matrix by its power series, and the accelerated sum of an alternating
// series.
#pragma once

#include "values/gen.h"

namespace zarn {

// exp(A) = I + A + A^2/2! + ... for a square matrix A of floating numbers:
// terms are added while their maximum norm is above eps, at most 98 of them
// after the identity.
gen matrix_exp_series(const gen& A, double eps, const eval_context* ctx);

// The sum over k >= 0 of (-1)^k a_k, a_k being term with var replaced by k
// (and evaluated), from the first n terms, by algorithm 1 of Cohen,
// Villegas and Zagier ("Convergence acceleration of alternating series",
// 2000). The arithmetic is exact: rational terms give a rational sum, with
// an error of about 5.8^-n for a totally monotone sequence. n >= 1.
gen alternating_series_sum(const gen& term, const gen& var, int n, const eval_context* ctx);

}  // namespace zarn
