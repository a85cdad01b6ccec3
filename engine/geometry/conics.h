// Conics: the parabola, hyperbola and ellipse of their focal data, sampled
// as parametric curves in the identifier t, and the conic through five
// points. An equation given alone is drawn as an implicit curve.
#pragma once

#include "values/function_ref.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// The commands below, once registered.
extern function_ref fn_parabola, fn_hyperbola, fn_ellipse, fn_conic;

// The exact parametrisations in t that the commands below sample (plane
// points complex numbers, space points lists of three coordinates):
// - focal_hyperbola_branch: the branch G + v(t), t in -3 .. 3, of the
//   hyperbola of foci F1, F2 and semi-major axis a (sign -1: G - v(t)),
//   G the centre, v(t) = a cosh(t) u + b sinh(t) w with u the unit focal
//   direction, w the unit normal to it (in space in the plane through the
//   point D), b = sqrt(c^2 - a^2), c half the focal distance;
// - focal_ellipse: G + a cos(t) u + b sin(t) w, t in 0 .. 2 pi,
//   b = sqrt(a^2 - c^2);
// - focal_parabola: the parabola of vertex V and focus F, the point at
//   parameter t at distance t from the axis, t^2/(4 |F - V|) along it (in
//   space in the plane through S).
// D (resp. S) is undef for a plane conic. Data without a real conic
// (b^2 < 0, coinciding focus and vertex, a space conic whose plane the
// data do not fix, a plane and a space point together) raise the bad
// argument value error; a sign that cannot be decided goes on.
gen focal_hyperbola_branch(const gen& F1, const gen& F2, const gen& a, const gen& D, int sign,
                           const eval_context* ctx);
gen focal_ellipse(const gen& F1, const gen& F2, const gen& a, const gen& D, const eval_context* ctx);
gen focal_parabola(const gen& F, const gen& V, const gen& S, const eval_context* ctx);

// hyperbola(F1, F2, X) or ([F1, F2], X) (then display options), X a point
// of the curve or the semi-major axis: the list of the two branches, each
// sampled over -3 .. 3. ellipse, the same arguments: the curve sampled
// over 0 .. 2 pi. parabola(F, V (, S)): focus F, vertex V (S a third point
// fixing the plane of a space parabola, needed there); parabola(V, c), c a
// number: vertex V, focal distance c, the axis vertical, opening towards
// +y for c > 0; the curve sampled over -4 .. 4. Every curve in 60 steps,
// carrying the display word of the options (not the legend). One datum
// (an equation): the implicit curve; none: invalid dimension. Data with a
// free name leave the call unevaluated.
gen cmd_hyperbola(const gen& args, const eval_context* ctx);
gen cmd_ellipse(const gen& args, const eval_context* ctx);
gen cmd_parabola(const gen& args, const eval_context* ctx);

// The equation c0 x^2 + c1 x y + c2 y^2 + c3 x + c4 y + c5 of a conic
// through the plane points (values or point objects) in the identifiers x
// and y: the c are the first vector of the kernel of the rows [X^2, X Y,
// Y^2, X, Y, 1] of the points X + i Y (for five points in general position
// the only conic through them; any of them when repeated or too many
// collinear points leave a larger kernel). A point of space: bad argument
// value.
gen conic_equation_through(const vecteur& points, const gen& x, const gen& y, const eval_context* ctx);
// That conic of five points in the variables " x" and " y" as a bare
// geometry, implicit_quadratic_curve's (a circle, lines, sampled curves).
gen conic_through_five_points(const vecteur& points, const eval_context* ctx);
// conic(A, B, C, D, E (, display options)): that conic with the options;
// conic(equation (, variables)): the implicit plot; no data, four or more
// than five points: invalid dimension; points with a free name: the call
// unevaluated.
gen cmd_conic(const gen& args, const eval_context* ctx);

// Registers parabola, hyperbola, ellipse and conic (not quoted).
void register_conic_commands();

}  // namespace zarn
