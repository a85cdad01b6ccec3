// Rounding to integers: floor, ceil (also ceiling) and round, with the
// Taylor hooks that expand them as locally constant functions.
//
// Integers and rationals are rounded exactly; doubles and long floats, and a
// lone constant with a numeric value (pi, euler_gamma), through their
// numeric value; the result is always an exact integer. Anything else gives
// the command's own unevaluated node. cmd_floor is the engine's single
// definition of the integer floor of a value.
#pragma once

#include "values/function_ref.h"
#include "values/gen.h"

namespace zarn {

// Infinities and undef come back unchanged; lists are rounded element by
// element (subtype kept); a complex number part by part.
gen cmd_floor(const gen& x, const eval_context* ctx);
// The floor of an exact real value: rationals exactly; another value from
// its values at growing precision, taken when farther from every integer
// than their difference, or the integer it provably equals. False when it
// cannot be decided.
bool exact_floor(const gen& q, gen& out, const eval_context* ctx);
gen cmd_ceil(const gen& x, const eval_context* ctx);
// round(x) is floor(x + 1/2); the sequence round(value, n) with an immediate
// integer n rounds to n decimals through the double 10^n (n may be
// negative) and gives the quotient by that double. Any other list, a pair
// included, is rounded element by element.
gen cmd_round(const gen& x, const eval_context* ctx);

// Taylor hooks: the expansion of floor(u), ceil(u) or round(u) at a, as the
// list of its coefficients ([] for the constant 0, else [value]). direction
// 1 approaches a from above, -1 from below; 0 at a jump point raises
// "Taylor of floor with unsigned limit" (resp. ceil, round) followed by
// " Error: Bad Argument Value". A negative order (the call made when the
// object is built) gives 0.
gen taylor_floor(const gen& a, int order, const function_ref& f, int direction, gen& shift,
                 const eval_context* ctx);
gen taylor_ceil(const gen& a, int order, const function_ref& f, int direction, gen& shift,
                const eval_context* ctx);
gen taylor_round(const gen& a, int order, const function_ref& f, int direction, gen& shift,
                 const eval_context* ctx);

}  // namespace zarn
