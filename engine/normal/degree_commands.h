// Polynomial expressions seen through their rational form over a main
// variable: degree, ldegree (also valuation), lcoeff, tcoeff, truncate,
// ptayl, reorder, sqrfree and genpoly.
//
// The main variable (the identifier x unless one is given) is put first in
// the variable list, the other variables of the expression follow; the
// expression becomes a fraction N/D of sparse polynomials over that list,
// the command works on N, and the result is turned back into an
// expression. All work is exact.
//
// A coefficient list (highest power first) is read where an expression is
// expected: a list of the dense-polynomial subtype always, a plain list
// unless it is the pair (expression, identifier).
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct polynome;
struct fraction;

// degree(P), degree(P, x), degree(L). A denominator that depends on x is
// "Bad Argument Value". The degree of 0 is 0, of the empty list -1.
gen cmd_degree(const gen& args, const eval_context* ctx);
// ldegree(P), ldegree(P, x), ldegree(L): the lowest power of x that occurs;
// -infinity for the zero polynomial 0 and for []; for a coefficient list
// the number of its trailing zeros, all of its entries for a list of zeros.
gen cmd_ldegree(const gen& args, const eval_context* ctx);
// lcoeff(P), lcoeff(P, x): the leading coefficient in x.
// lcoeff(P, [x, y, ...] [, order]): the leading term (with its monomial)
// for the lexicographic order, or tdeg (2) and revlex (4).
// lcoeff(L): the first element of a coefficient list.
gen cmd_lcoeff(const gen& args, const eval_context* ctx);
// tcoeff(P), tcoeff(P, x), tcoeff(L): the coefficient of the lowest power
// that occurs (0 for the zero polynomial).
gen cmd_tcoeff(const gen& args, const eval_context* ctx);
// truncate(P [, vars], n): the terms of total degree at most n in vars
// (default [x], n = 5), order_size terms dropped first.
gen cmd_truncate(const gen& args, const eval_context* ctx);
// ptayl(P, a [, x]) = P(x + a), ptayl(L, a) on a coefficient list. a must
// not depend on x. Not a list: the unevaluated node.
gen cmd_ptayl(const gen& args, const eval_context* ctx);
// reorder(P, [vars]): the normal form with the given main variables.
gen cmd_reorder(const gen& args, const eval_context* ctx);
// sqrfree(E): numerator and denominator as products of square-free factors
// raised to their multiplicities; lists element by element.
gen cmd_sqrfree(const gen& args, const eval_context* ctx);
// genpoly(P, b, x): the polynomial R in x, with coefficients in the
// symmetric range of base b, such that R(b) = P.
gen cmd_genpoly(const gen& args, const eval_context* ctx);

// The product, from 1, of the square-free factors of r (a rational-form
// part over vars) raised to their multiplicities, each converted back over
// vars; r converted back when it is not a polynomial.
gen sqrfree_product(const gen& r, const vecteur& vars, const eval_context* ctx);
// The expression of a rational form over vars, a numeric denominator
// divided into the coefficients (x^2/2 + 1 rather than (x^2 + 2)/2).
gen rational_form_to_expression(const fraction& f, const vecteur& vars, const eval_context* ctx);
// The exponent of the first variable in the last term of p; -1 when p has
// no term.
int polynome_first_valuation(const polynome& p);

}  // namespace zarn
