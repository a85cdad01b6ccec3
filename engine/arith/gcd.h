// Greatest common divisors of values: integers, Gaussian integers, dense and
// sparse polynomials, fractions and user types directly, any other pair
// through the gcd of expressions (symgcd).
#pragma once

#include "values/gen.h"

namespace zarn {

// The gcd of two values. The gcd of integers and of rational numbers is
// never negative.
gen gen_gcd(const gen& a, const gen& b);
// The gcd of two Gaussian integers normalised by a unit to a positive real
// part (3i and 6i give 3); 1 when either operand is not a Gaussian integer.
gen gen_gaussian_gcd(const gen& a, const gen& b);

// The gcd of two values that are not plain integers (polynomials, dense
// polynomials, algebraic extensions, expressions); in arith/common_factor.cpp.
gen symgcd(const gen& a, const gen& b);

}  // namespace zarn
