// Fractions as values (_FRAC, a numerator and denominator pair kept without
// reduction) and the minus-one test that their invariants rest on.
#pragma once

#include "values/gen.h"

namespace zarn {

// The symbolic form of a _FRAC value: the quotient node that it prints as.
gen _FRAC2_SYMB(const gen& g);

// g is minus one: -1, -1.0, a complex or constant polynomial whose value is
// minus one, a one-element list holding it, the node -(1), a fraction n/(-n),
// a modular value congruent to -1 (modulo 2 that is one), or a user value
// that says so.
bool gen_is_minus_one(const gen& g);

}  // namespace zarn
