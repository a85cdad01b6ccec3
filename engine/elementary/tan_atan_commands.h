// Tangent and arctangent: the handlers of "tan" and "atan", which the rest
// of the engine also calls, their derivatives, and the Taylor hooks of
// atan, asin and acos.
//
// tan reads its argument in the context's angle unit (long floats always in
// radians): exact values at the multiples of pi/12 (of 15 degrees) from the
// table, other rational multiples of pi reduced modulo the period, the
// inverse functions undone. atan answers in the angle unit: exact values at
// 0, +-1, sqrt(3)/3, sqrt(3) and the signed infinities, at the arguments
// whose doubled angle has one of the tangents +-1 or +-sqrt(3)/3, and
// atan(tan(u)) brought into [-p/2, p/2) for the period p (pi or 180).
#pragma once

#include "values/function.h"
#include "values/gen.h"

namespace zarn {

gen cmd_tan(const gen& x, const eval_context* ctx);
gen cmd_atan(const gen& x, const eval_context* ctx);

// tan with the argument in radians whatever the context's angle unit.
gen tan_radians(const gen& x, const eval_context* ctx);

// 1 + tan(x)^2, times pi/180 (the exact node) in degree mode.
gen derive_tan(const gen& x, const eval_context* ctx);
// 1/(1 + x^2); in degree mode atan gives degrees, so times 180/pi.
gen derive_atan(const gen& x, const eval_context* ctx);

// Taylor hooks. atan at an infinity: atan(a) followed by the coefficients
// of -atan(h) at 0 (atan(x) = +-pi/2 - atan(1/x)); elsewhere the default
// hook. asin and acos at 1 and -1: the coefficients of the powers
// h^(k + 1/2) (shift 1/2), from the series of (2 +- h)^(-1/2); elsewhere the
// default hook. The registration call (order -1) gives 0.
gen taylor_atan(const gen& a, int order, const function_ref& f, int direction, gen& shift, const eval_context* ctx);
gen taylor_asin(const gen& a, int order, const function_ref& f, int direction, gen& shift, const eval_context* ctx);
gen taylor_acos(const gen& a, int order, const function_ref& f, int direction, gen& shift, const eval_context* ctx);

}  // namespace zarn
