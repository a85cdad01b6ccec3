// Common factors of two values: the reduction of a numerator and a
// denominator of any type by their common factor. The gcd of values that are
// not plain integers, symgcd, is declared with the other gcds.
#pragma once

#include "arith/gcd.h"  // symgcd, built in common_factor.cpp
#include "values/gen.h"

namespace zarn {

// Divides n and d in place by their common factor and returns it, so that
// the old n is the factor times the new n, and likewise for d. Approximate
// denominators are folded into the numerator (d becomes 1); fractions are
// left alone (factor 1); for exact numbers and expressions the denominator
// ends up neither purely imaginary nor with a negative leading coefficient.
gen gen_simplify_pair(gen& n, gen& d);

// The message, before " Error: Bad Argument Value", of the failure of
// gen_simplify_pair on an algebraic denominator that is a zero divisor of
// its extension (Gaussian coefficients over a minimal polynomial that
// splits over the Gaussian rationals).
inline constexpr const char* zero_divisor_message = "Zero divisor in algebraic extension";

}  // namespace zarn
