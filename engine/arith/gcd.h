// Greatest common divisors of values: integers, Gaussian integers, dense and
// sparse polynomials, fractions and user types directly, any other pair
// through the gcd of expressions.
#pragma once

#include "values/gen.h"

namespace zarn {

gen gen_gcd(const gen& a, const gen& b);

}  // namespace zarn
