// The antidifference of a polynomial: the discrete analogue of its
// antiderivative, on which the symbolic sums build.
#pragma once

#include "values/vecteur.h"

namespace zarn {

// p holds the n >= 1 coefficients of a polynomial, highest degree first,
// exact values of any kind (fractions, parameters). The result holds the
// n + 1 coefficients of the polynomial P with P(k+1) - P(k) = p(k) and
// P(0) = 0, highest degree first (its last entry is the integer 0): the sum
// of p(k) for k = 0 .. m-1 is P(m).
vecteur polynomial_antidifference(const vecteur& p);

}  // namespace zarn
