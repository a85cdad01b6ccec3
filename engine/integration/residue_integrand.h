// The two quick tests by which the definite integrals by residues (and the
// sums to infinity) choose their method: the parity of an expression in a
// variable and the way it depends on that variable.
#pragma once

#include "values/gen.h"

namespace zarn {

// 1 when e is even in x, 2 when it is odd, 0 otherwise (the trigonometric
// expansions of e(x) and e(-x) compared in normal form).
int parity_test(const gen& e, const gen& x, const eval_context* ctx);

// How e depends on the identifier x ("Bad Argument Value" otherwise):
//  0  no residue method applies (a, b, k may have been overwritten);
//  1  e is a vector whose every element has a nonzero kind;
//  2  e is rational in x, or a plain value;
//  3  e depends on x through x and exp(i (a x + b)), or through x and
//     sin/cos of a x + b, with a real: a, b set, k the argument as found;
//  4  e depends on x through x and exp(a x + b), a not purely imaginary:
//     a, b set, k the argument;
//  5  e = a ln(k) + b, a and b free of ln(k) (they may depend on x).
int residue_integrand_kind(const gen& e, const gen& x, gen& a, gen& b, gen& k, const eval_context* ctx);

}  // namespace zarn
