// The prime factors that trial division and the rho method leave: the
// self-initialising quadratic sieve (numbers/quadratic_sieve.h) up to 53
// digits, the elliptic-curve method and the quadratic sieve of the
// FLINT library beyond, which scale where the rho method's time grows with
// the square root of the smallest factor.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// The flat factor list [p1, e1, p2, e2, ...] of the integer m > 1, every
// p a probable prime, in increasing order of p; the empty list when m is
// beyond what the sieve takes and FLINT cannot be loaded. The sieve polls
// the interruption flag between its polynomials; the library call cannot
// be interrupted, the flag is polled before and after it.
vecteur factors_by_curves_and_sieve(const gen& m);

// Whether FLINT's library was found (loaded on first use).
bool integer_factors_library_loaded();

}  // namespace zarn
