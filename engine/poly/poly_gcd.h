// Greatest common divisors of sparse polynomials.
#pragma once

#include "poly/polynome.h"

namespace zarn {

// The gcd of two polynomials of the same dimension; polls the user
// interruption. A stand-in until the polynomial gcd is built.
polynome polynome_gcd(const polynome& p, const polynome& q);
// Divides a and b in place by their gcd and returns that gcd.
polynome polynome_simplify(polynome& a, polynome& b);
// u a + v b = d for two polynomials of the same dimension (a stand-in).
void polynome_egcd(const polynome& a, const polynome& b, polynome& u, polynome& v, polynome& d);

}  // namespace zarn
