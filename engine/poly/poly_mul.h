// Products of sparse polynomials and of fraction records, and the polynome
// negation: the services of the polynomial subsystem that the value product
// and negation call.
#pragma once

#include "poly/fraction.h"
#include "poly/polynome.h"
#include "values/gen.h"

namespace zarn {

// Exactly one monomial, with coefficient one and all exponents zero.
bool polynome_is_one(const polynome& p);

// Every coefficient multiplied by c (p's coefficient on the left, c on the
// right, and c on the left for gen_mul_polynome). Both poll the user
// interruption first; a c equal to one (and not modular) gives a copy.
polynome polynome_mul_gen(const polynome& p, const gen& c);
polynome gen_mul_polynome(const gen& c, const polynome& p);
// Every monomial multiplied by c and its exponents increased by shift.
polynome polynome_shift_mul(const polynome& p, const index_m& shift, const gen& c);
// out := a * b; with modulus 0 the product over the integers, computed
// modulo several machine primes and recombined.
void smallmult(const polynome& a, const polynome& b, polynome& out, const gen& modulus);
// Every coefficient negated, order kept.
polynome polynome_neg(const polynome& p);

// Products of fraction records, the cross factors reduced by their common
// factor before the products.
fraction fraction_mul(const fraction& a, const fraction& b);
fraction fraction_mul_gen(const fraction& f, const gen& g);
fraction gen_mul_fraction(const gen& g, const fraction& f);
// Numerator and denominator divided by their common factor.
fraction fraction_normal(const fraction& f);

}  // namespace zarn
