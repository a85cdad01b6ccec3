// Implicit curves of degree at most two: the exact line, circle or conic
// that an equation f(x, y) = 0 describes. The implicit curve tracer, the
// conic through five points and the locus build their exact curves here
// and fall back on numeric tracing (or an error) when it declines.
#pragma once

#include "values/gen.h"

namespace zarn {

struct eval_context;

// equation: an equation a = b (read as a - b) or an expression, of which
// only the numerator counts; x and y the identifiers of the plane. When f
// has degree at most two in x and y and a gradient that is not zero,
// writes into result the bare geometry (no display attributes) and
// returns 1:
// - degree one: the line [i p, i p + b - i a] through (0, p) for
//   a x + b y + c (coefficients divided by their gcd first), or the
//   vertical line [p, p + i] when b is zero; subtype VECT_LINE;
// - x^2 and y^2 with equal coefficients and no x y term: the full circle
//   circle(vect_pnt[group[m - r, m + r], 0, 2 pi]) of centre m and radius
//   r; a squared radius that is negative gives no part (the empty
//   sequence), one that cannot be signed keeps its square root;
// - any other conic: the parts found by the conic reduction (lines and
//   points as they are, parametric curves sampled by the parametric plot),
//   one part alone, several (or none) as a VECT_SEQUENCE. The reduction's
//   verdict ("Empty ellipsis", "2 parallel lines" ...) goes to the log.
// Returns 0 and leaves result untouched for a degree above two or a zero
// gradient. Errors of derivation and of the conic reduction propagate.
int implicit_quadratic_curve(const gen& equation, const gen& x, const gen& y, gen& result, const eval_context* ctx);

}  // namespace zarn
