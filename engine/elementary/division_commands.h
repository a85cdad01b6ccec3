// Euclidean division of polynomials as commands: quorem, quo and rem on
// dense coefficient lists, on polynomial values and on expressions in a
// variable.
#pragma once

#include "values/gen.h"

namespace zarn {

// quorem(A, B) with two coefficient lists (highest power first): the plain
// list [Q, R] of poly1 lists with A = B Q + R; two polynomial values of
// one dim: [Q, R] divided in their first variable; two expressions (and an
// optional variable, x by default): [Q, R] as expressions in it, the other
// variables being coefficients. Fewer than two arguments or a denominator
// depending on the variable raise the Bad Argument Value error,
// polynomials of different dims the Invalid dimension error.
gen cmd_quorem(const gen& args, const eval_context* ctx);
// The quotient, and the remainder, of quorem.
gen cmd_quo(const gen& args, const eval_context* ctx);
gen cmd_rem(const gen& args, const eval_context* ctx);
// The division of two coefficient lists in the coefficients' own
// arithmetic: [poly1 quotient, poly1 remainder]. Leading zeros of the
// lists are dropped; an empty or zero divisor raises "modpoly/DivRem
// Error: Bad Argument Value".
gen quorem_dense(const gen& a, const gen& b);

}  // namespace zarn
