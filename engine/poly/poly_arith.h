// Sums and differences of sparse polynomials and of fraction records: the
// services of the polynomial subsystem that the value sums call. Until that
// subsystem is built these entry points are stand-ins. (The polynome
// negation is with the products, in poly/poly_mul.h.)
#pragma once

#include <vector>

#include "poly/fraction.h"
#include "poly/polynome.h"
#include "values/gen.h"

namespace zarn {

using monomial_iterator = std::vector<monomial>::const_iterator;

// Ordered merge of two monomial lists sorted by `greater` into out:
// monomials with equal exponents give one monomial whose coefficient is
// their sum (difference), dropped when gen_is_zero finds it zero; the
// difference copies monomials found only in the second list negated.
void monomials_merge_add(monomial_iterator a_begin, monomial_iterator a_end, monomial_iterator b_begin,
                         monomial_iterator b_end, std::vector<monomial>& out, monomial_order greater);
void monomials_merge_sub(monomial_iterator a_begin, monomial_iterator a_end, monomial_iterator b_begin,
                         monomial_iterator b_end, std::vector<monomial>& out, monomial_order greater);

// a*b + c*d computed in one pass.
gen foisplus(const polynome& a, const polynome& b, const polynome& c, const polynome& d);

// Fraction records (no reduction unless stated).
fraction fraction_sub(const fraction& a, const fraction& b);  // reduced by the common factor
fraction gen_add_fraction(const gen& g, const fraction& f);   // (g*den + num)/den
fraction fraction_add_gen(const fraction& f, const gen& g);   // (num + den*g)/den
fraction gen_sub_fraction(const gen& g, const fraction& f);   // (g*den - num)/den
fraction fraction_sub_gen(const fraction& f, const gen& g);   // (num - den*g)/den

// True for the zero polynome, else whether the coefficient of its leading
// monomial is non-negative (gen_is_positive, default context).
bool polynome_lcoeff_is_positive(const polynome& p);

}  // namespace zarn
