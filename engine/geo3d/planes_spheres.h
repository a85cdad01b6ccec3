// The two basic surfaces of space geometry, planes and spheres, and the
// test whether points of space lie on one sphere.
#pragma once

#include "values/gen.h"

namespace zarn {

struct eval_context;

// plane(): the plane through three random points, drawn again while they
// are collinear (also plane(k) for any integer k); plane(equation(,
// options)) through line_or_plane_from_equations;
// plane(A, B, C): normal (B - A) x (C - A) and point A; plane(A, L), L a
// line: through A and the ends of L; plane(n, P), P not a list: the object
// hyperplan([n, P]) as given. Display options follow the data. Points must
// be lists of three coordinates; collinear points (a normal that
// simplifies to zero), no data or another count: bad argument value.
gen cmd_plane(const gen& args, const eval_context* ctx);
// sphere(C, r), sphere(C, P) with P a point (the other end of a diameter
// from C: the centre becomes (C + P)/2), sphere(C, v) with v another list
// (a vector: radius its length); display options after the data. A centre
// that is not a list is [C, 0, 0]. Radian mode only; fewer than two data:
// bad argument value. Further data are kept behind the radius.
gen cmd_sphere(const gen& args, const eval_context* ctx);
// is_cospheric(points of space): 1 when some sphere passes through every
// point, 0 otherwise. Repetitions of the first point are skipped until a
// second one is found; after that a point on the line of the first two (a
// repetition of either included) gives 0 ([A, A, B] is 1, [A, B, B] is 0).
// Up to four points with no three on a line and, when four, either on one
// circle or not in one plane, give 1; four coplanar points that are not on
// one circle give 0. Plane points (complex
// numbers) lie in one plane: 1 exactly when they lie on one circle. The
// empty list gives 1; a non-list: bad argument value.
gen cmd_is_cospheric(const gen& args, const eval_context* ctx);

// The five points of space lie on one sphere or one plane (a point equal
// to A gives true): the inversion of centre A and power 1 sends B, C, D,
// E to coplanar points.
bool points_cospheric5(const gen& A, const gen& B, const gen& C, const gen& D, const gen& E,
                       const eval_context* ctx);

}  // namespace zarn
