// Continued fractions: dfc expands a value into its partial quotients,
// dfc2f gives the value of a list of partial quotients.
//
// The list [a0, a1, ..., an] stands for a0 + 1/(a1 + 1/(... + 1/an)). In
// an exact expansion whose quotients repeat, the last element is the list
// of the repeating quotients; an expansion stopped after its number of
// steps ends with the value that remains.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// dfc(q) for a rational q: its exact partial quotients. dfc(x) for a value
// with a numeric value, dfc(x, eps) with a double eps: the quotients of x
// as a double, until the remainder is below the precision (the context's
// epsilon by default; it grows with the square of each quotient). dfc(x,
// n) with an immediate integer n: continued_fraction_expand(x, n), or the
// unevaluated node when a quotient cannot be decided.
gen cmd_dfc(const gen& args, const eval_context* ctx);
// The exact expansion of x in at most n steps: each step takes q = floor(x)
// and goes on with the normal form of 1/(x - q); a value met before closes
// the list with the block of quotients that repeats. False (out untouched)
// when the floor of a value cannot be decided.
bool continued_fraction_expand(const gen& x, int n, vecteur& out, const eval_context* ctx);
// dfc2f([a0, ..., a(n-1), last]): the value of the continued fraction;
// last may be the list of quotients that repeat for ever, whose value is
// the larger solution of t = p1 + 1/(p2 + ... + 1/(pk + 1/t)).
gen cmd_dfc2f(const gen& args, const eval_context* ctx);

}  // namespace zarn
