// Coefficients, content and primitive part of a polynomial expression:
// coeff (also coeffs), content (also icontent) and primpart.
//
// In one variable (the identifier x unless one is given) the expression is
// read through its dense coefficient list; over a list of variables
// through its sparse polynomial in them, whose coefficients are
// polynomials in the remaining variables of the expression (the inner
// variables), taken in the order of the terms, leading term first.
#pragma once

#include "values/gen.h"

namespace zarn {

// What coefficient_query returns.
enum coefficient_selector : int {
  selector_all_coefficients = -1,
  selector_primitive_part = -2,
  selector_content = -3
  // n >= 0: the coefficient of v^n (one-variable form only).
};

// The core of the three commands: args is (P), (P, v), (P, v^k) or
// (P, [vars] [, exponents]). A third argument in the one-variable form is
// "Bad Argument Value", as is a power selector in the variable-list form.
gen coefficient_query(const gen& args, int which, const eval_context* ctx);

// coeff(P [, v] [, n]): the coefficient of v^n, or the list of all
// coefficients highest power first; coeff(P, v^n); coeff(P, [vars]) the
// coefficients of the terms, coeff(P, [vars], [exponents]) the coefficient
// of one term. In the Maple syntax mode coeff(P, v) is the coefficient of
// v^1.
gen cmd_coeff(const gen& args, const eval_context* ctx);
// content(P [, v]): the gcd of the coefficients (divided by the
// denominator of P in the one-variable form only).
gen cmd_content(const gen& args, const eval_context* ctx);
// primpart(P [, v]): P divided by its content; the one-variable form drops
// the denominator of P, the variable-list form keeps it.
gen cmd_primpart(const gen& args, const eval_context* ctx);

}  // namespace zarn
