// Separation of an expression into a factor in one variable times a factor
// in another (split), and the behaviour for large n of a Riemann sum
// (sum_riemann).
#pragma once

#include "values/gen.h"

namespace zarn {

struct eval_context;

// split([e, [x, y]]): [F, G] with e = F*G, F free of y and G free of x
// (factors free of both, the constants, go into G), read off the factors
// of e; [0] when a factor holds both. Not a pair, or a second element that
// is not a list: "Bad Argument Type"; not two variables: "Bad Argument
// Value".
gen cmd_split(const gen& args, const eval_context* ctx);
// sum_riemann([e, [n, k]]): with k = n*t, n*e must split into G(n) I(t);
// the sum over k of e then behaves like (integral of I over [0, 1]) times
// the expansion of G at +infinity. An expression that does not split, or
// an integral and a limit of G that make an indeterminate product, give
// the string "ce n'est probablement pas une somme de riemann". Argument
// errors as for split; n and k must be identifiers ("Bad Argument Value").
gen cmd_sum_riemann(const gen& args, const eval_context* ctx);

}  // namespace zarn
