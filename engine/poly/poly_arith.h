// Term-wise operations on sparse polynomials: sums and differences by an
// ordered merge, negation, products and quotients by a coefficient or a
// monomial, coefficient maps, content and norms, the plain integer power
// Tpow and the trimming of leading terms. Products of two polynomials are in
// poly/poly_mul.h.
#pragma once

#include <gmp.h>

#include <vector>

#include "arith/fraction_pair.h"
#include "poly/polynome.h"
#include "values/gen.h"

namespace zarn {

using monomial_iterator = std::vector<monomial>::const_iterator;

// Ordered merge of two term lists sorted by `greater` into out (cleared):
// equal exponents give one term with the sum (difference) of the
// coefficients, left out when it is zero by gen_is_zero, sharing the first
// operand's exponent vector; the difference negates the terms found only
// in the second list. `greater` is called on unequal vectors only.
void monomials_merge_add(monomial_iterator a_begin, monomial_iterator a_end, monomial_iterator b_begin,
                         monomial_iterator b_end, std::vector<monomial>& out, exponent_order_fn greater);
void monomials_merge_sub(monomial_iterator a_begin, monomial_iterator a_end, monomial_iterator b_begin,
                         monomial_iterator b_end, std::vector<monomial>& out, exponent_order_fn greater);

// a + b and a - b, like a (b's copy when a has no terms, for the sum).
// Both poll the user interruption first.
polynome polynome_add(const polynome& a, const polynome& b);
polynome polynome_sub(const polynome& a, const polynome& b);
// out := a + b without the interruption check; out keeps its dim and
// orders unless it is assigned a or b whole.
void polynome_add_into(const polynome& a, const polynome& b, polynome& out);
// p += q; appends without merging when q lies wholly below p.
void polynome_add_assign(polynome& p, const polynome& q);

// Every term negated, exponent vectors shared.
polynome polynome_neg(const polynome& p);
// p * c (coefficient on the left) and c * p; both poll the interruption; a
// non-modular c equal to one gives a copy.
polynome polynome_mul_gen(const polynome& p, const gen& c);
polynome gen_mul_polynome(const gen& c, const polynome& p);
// out := p * c; out may be p. A non-modular c is made modular when p's
// leading coefficient is modular; a zero c leaves no terms.
void polynome_mul_gen_into(const polynome& p, const gen& c, polynome& out);
// Every coefficient divided by c (gen_div), p's orders; no zero test; c
// equal to one gives a copy.
polynome polynome_div_gen(const polynome& p, const gen& c);
// f applied to every coefficient, zero results left out, the plex pair.
polynome polynome_apply(const polynome& p, gen (*f)(const gen&));

// Multiplication by a monomial: exponents plus s; shift_mul also multiplies
// the coefficients by c (p's orders).
polynome polynome_shift(const polynome& p, const index_m& s);
polynome polynome_shift_mul(const polynome& p, const index_m& s, const gen& c);

// The gcd of the coefficients (gcd(c, c) for a single term); 1 for no terms.
gen polynome_content(const polynome& p);
// Divides p by its content and returns the content.
gen polynome_remove_content(polynome& p);
// True when every coefficient is a Gaussian integer; norm starts at 1 and
// becomes the largest Linfnorm met (up to the first failing coefficient).
bool polynome_integer_norm(const polynome& p, gen& norm);
// The largest |coefficient|, starting from 0.
gen polynome_max_abs_coeff(const polynome& p);

// p^n by repeated products (n >= 0; else "poly/Tpow n<0").
polynome Tpow(const polynome& p, int n);
// Erases the k leading terms whose first exponent is at least d when
// 0 < k < number of terms.
void polynome_trim_leading(polynome& p, int d);

// acc += a*b for immediate or big integers a and b, the product in scratch.
void bigint_add_product(mpz_t acc, mpz_t scratch, const gen& a, const gen& b);

}  // namespace zarn
