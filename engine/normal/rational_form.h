// Rational forms of expressions: a numerator and a denominator, each a
// number or a sparse polynomial whose variables are the entries of a
// variable list (normal/variable_lists.h), and the way back to an
// expression.
//
// Over a flat list the variable at 1-based position k is exponent slot
// k - 1, so the first variable is the main one. Over a nested list (rows)
// the row-0 polynomials have polynomials in the row-1 variables as
// coefficients (stored as constant row-0 polynomials), and so on.
#pragma once

#include "arith/fraction_pair.h"
#include "poly/monomial_index.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct polynome;

// The number of variables of the outermost polynomials over l: the length
// of a flat list, the length of row 0 of a nested one.
int rational_form_dimension(const vecteur& l);

// e over l with its sign convention: the denominator's leading coefficient
// is made non-negative by negating both parts.
fraction sym2r_fraction(const gen& e, const vecteur& l, const eval_context* ctx);
// sym2r_fraction as one value (gen_from_fraction: 0, the numerator alone
// over 1, a _FRAC otherwise). A list converts element by element over one
// table of kernels, each element as its numerator divided by its
// denominator.
gen sym2r_gen(const gen& e, const vecteur& l, const eval_context* ctx);
// The entry conversion: num/den of e over l in dim variables; false when a
// part could not be converted (num and den are then left as they were
// passed). A subexpression with no rational form becomes a constant
// coefficient when it holds none of the listed variables, and raises an
// error otherwise.
bool sym2r(const gen& e, const vecteur& l, int dim, gen& num, gen& den, const eval_context* ctx);

// The sign of the leading coefficient of a rational-form part (through the
// coefficients that are polynomials themselves), or of a number: 1, -1, or
// 0 when it cannot be decided without assumptions. The sign conventions of
// the conversions move a sign only when it is known.
int rational_form_leading_sign(const gen& r);

// The expression of a rational form over l (r2e_gen is the same).
gen r2sym_gen(const gen& r, const vecteur& l, const eval_context* ctx);
gen r2e_gen(const gen& r, const vecteur& l, const eval_context* ctx);
// num/den back to an expression, the denominator's sign moved up.
gen r2sym_fraction(const fraction& f, const vecteur& l, const eval_context* ctx);
// A polynomial over the flat list l: 0, its constant, or the sum of its
// terms, a negative leading coefficient taken out as a negation.
gen r2sym_polynome(const polynome& p, const vecteur& l, const eval_context* ctx);
// The sum of the terms of p in its order (reversed under the
// increasing-power setting), no sign moved.
gen r2sym_polynome_terms(const polynome& p, const vecteur& l, const eval_context* ctx);
// One monomial c * l[0]^i[0] * ... over the flat list l; an exponent vector
// of another length raises the r2sym error.
gen r2sym(const gen& c, const index_m& i, const vecteur& l);
// The product of the factors (one factor alone, none gives 1), negated
// when asked.
gen product_of_factors(vecteur factors, bool negate);
// A layered value over the rows [first, last) of a nested list.
gen r2sym_rows(const gen& r, vecteur::const_iterator first, vecteur::const_iterator last, const eval_context* ctx);
// Coefficients of an orthogonal polynomial back to an expression in x.
gen orthopoly_coeffs_to_gen(const gen& c, const gen& x, const eval_context* ctx);

}  // namespace zarn
