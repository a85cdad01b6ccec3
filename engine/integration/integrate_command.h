// The integrate command and its companions ibpdv and the evaluation of an
// antiderivative between bounds.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// Handler of integrate (quoted: the argument arrives as typed) and of its
// alias integrer: integrate(f [, x [, a, b]]) and integrate(f, x = a..b).
gen cmd_integrate(const gen& args, const eval_context* ctx);
// var = a..b as the second of two arguments becomes var, a, b (n becomes
// 4); fewer than two arguments raise Bad Argument Value, a range that is
// not an interval Bad Argument Type.
void range_args_normalise(vecteur& v, int& n, const eval_context* ctx = nullptr);
// F(b) - F(a) by one-sided limits taken from inside [a, b] (two-sided when
// the order of the bounds is undecided). x must be an identifier.
gen antiderivative_bounds_diff(const gen& F, const gen& x, const gen& a, const gen& b, const eval_context* ctx);
// The limit of the antiderivative F as x tends to c from the side direction
// (-1 from below, 1 from above, 0 both), its floor terms taken at their
// value on that side first (they have no series).
gen antiderivative_limit(const gen& F, const gen& x, const gen& c, int direction, const eval_context* ctx);
// Handler of ibpdv: one step of integration by parts, chainable.
gen cmd_ibpdv(const gen& args, const eval_context* ctx);

}  // namespace zarn
