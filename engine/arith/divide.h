// Quotients and inverses of values.
//
// gen_div and the operator / take no context and pass the default one;
// gen_div_ctx passes the caller's context on to the steps that need one (an
// inverse, a normal form, a numeric value). Two immediate integers are
// divided inline; every other pair goes through the type-pair dispatcher
// (arith/dispatch.h), then the ordered general rules, and ends in the
// symbolic quotient a * inv(b).
//
// Exact values stay exact: integers give an integer or a rational number in
// lowest terms with a positive denominator; doubles give doubles (an IEEE
// infinity or NaN for a zero double divisor); an exact zero divisor gives
// `infinity`, or `undef` for 0/0, never an error.
//
// Operands are never modified.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

class real_object;

gen gen_div(const gen& a, const gen& b);
// The same operation under a second name, for callers bound to it.
gen gen_div_inline(const gen& a, const gen& b);
gen gen_div_ctx(const gen& a, const gen& b, const eval_context* ctx);

// The dispatcher, for a key (arith/dispatch.h) other than 0. Counts
// interruption_counter and polls the user interruption every 256th call.
gen gen_div_dispatch(const gen& a, const gen& b, int key, const eval_context* ctx);
// The ordered rules for the pairs the dispatcher does not handle: undef,
// units, one and minus one, zero, infinities, equal operands, approximate
// operands, long floats, user types, fractions, equations, strings, then
// the symbolic quotient. Starts with the user-interruption check.
gen gen_div_general(const gen& a, const gen& b, const eval_context* ctx);

gen operator/(const gen& a, const gen& b);
gen& operator/=(gen& a, const gen& b);

// a / b for two integers or Gaussian integers that do not divide exactly:
// the fraction in lowest integer terms, with a positive denominator when
// the denominator is real.
gen gen_integer_ratio(const gen& a, const gen& b);

// The product of a long float and any value: a number or fraction is
// converted at r's precision and gives a long float, a long float the
// product of the two, anything else the symbolic product.
gen real_object_mul_gen(const real_object& r, const gen& g);

// The multiplicative inverse 1/g; exact whenever g is. Zero (exact, or the
// double 0.0) gives `infinity`; a value without a numeric inverse gives the
// unevaluated node inv(g). The context goes to every nested call that takes
// one.
gen gen_inv(const gen& g, const eval_context* ctx);
// The same operation under a second name, for callers bound to it.
gen gen_inv_entry(const gen& g, const eval_context* ctx);
// The inverse matrix of a square matrix; for any other list the inverses of
// its elements, in order.
vecteur vecteur_inv(const vecteur& v, const eval_context* ctx);
// A copy of the graphic-object list v whose first element (the geometry) is
// inverted in the default context; an empty list is copied unchanged.
vecteur pnt_inv(const vecteur& v);

}  // namespace zarn
