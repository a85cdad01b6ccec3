// Sums to infinity of power-series terms: P(n) z^n, P(n) z^(n-J)/(n-J)!
// and P(n) z^(d n-O)/(d n-O)! with P a polynomial, in closed form in z.
#pragma once

#include "values/gen.h"

namespace zarn {

enum class power_series_outcome {
  summed,       // result holds the sum (undef when the series starts later)
  declined,     // the whole sum fails: the caller returns false
  handed_over,  // not a series of these shapes: the caller tries other methods
};

// The sum of e for the identifier n from the integer a to +infinity, when
// e(n+1)/e(n) is rational in n. Raises "Unable to sum ..." when the
// antidifference of P(n) z^n leaves a remainder.
power_series_outcome sum_power_series(const gen& e, const gen& n, int a, gen& result, const eval_context* ctx);

}  // namespace zarn
