// Quotients of sparse polynomials and of fraction records, and the content
// and constant builders that the value quotients need: the services of the
// polynomial subsystem that division calls.
#pragma once

#include "poly/fraction.h"
#include "poly/polynome.h"
#include "values/gen.h"

namespace zarn {

// Every coefficient divided by c with gen_div, in p's order; no zero test;
// c equal to one gives a copy.
polynome polynome_div_gen(const polynome& p, const gen& c);

// Division with remainder of a by b into q and r (both reset to the
// dimension of a); false when the division cannot be carried out. Flag 0:
// success with an empty r is an exact division.
bool hashdivrem1(const polynome& a, const polynome& b, polynome& q, polynome& r, int flag);

// The gcd of all coefficients, stopping once it reaches one; 1 for the
// zero polynomial.
gen polynome_content(const polynome& p);

// The constant c as a polynomial of dimension dim: one monomial with all
// exponents zero, none when c is exactly zero.
polynome polynome_from_constant(const gen& c, int dim);

// Quotients of fraction records, the cross factors reduced by their common
// factor before the products; the final pair is not reduced further.
fraction fraction_div(const fraction& a, const fraction& b);
fraction fraction_div_gen(const fraction& f, const gen& g);
fraction gen_div_fraction(const gen& g, const fraction& f);

}  // namespace zarn
