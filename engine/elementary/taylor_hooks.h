// Taylor hooks of abs, sign, erf and erfs.
//
// A hook is called by the series code as hook(a, order, f, direction,
// shift, ctx) and returns the list of the Taylor coefficients c0, c1, ... of
// f(a + h) in increasing powers of h. direction is 1 for an expansion from
// the right, -1 from the left, 0 for both sides; the hooks here set shift to
// 0. Order -1 is the registration call that building the function object
// makes once.
#pragma once

#include "values/function.h"
#include "values/gen.h"

namespace zarn {

// abs near a: [a, 1] where a > 0 or from the right of 0, [-a, -1] where
// a < 0 or from the left of 0. At 0 from both sides, or where the sign of a
// cannot be decided, raises "Taylor abs with unsigned limit" with
// " Error: Bad Argument Value". Order -1: 0, nothing registered.
gen taylor_abs(const gen& a, int order, const function_ref& f, int direction, gen& shift, const eval_context* ctx);
// sign near a: [1] or [-1] under the same rules; the message is
// "Taylor sign with unsigned limit".
gen taylor_sign(const gen& a, int order, const function_ref& f, int direction, gen& shift, const eval_context* ctx);
// erf: the registration call appends erf and erf_asymptotic_form to the
// asymptotic rewrite lists and returns 1; any other order is the default
// expansion by derivatives, always taken from both sides.
gen taylor_erf(const gen& a, int order, const function_ref& f, int direction, gen& shift, const eval_context* ctx);

// erfs = exp(x^2) erfc(x) at +infinity, in powers of 1/x (shift 1):
// (1/sqrt(pi)) (1/x - 1/(2x^3) + 3/(4x^5) - ...), the coefficients of the
// even powers 0, the list closed by undef. The expansion holds at +infinity
// only: any other point raises "Bad Argument Value". Order -1: 0.
gen taylor_erfs(const gen& a, int order, const function_ref& f, int direction, gen& shift, const eval_context* ctx);

}  // namespace zarn
