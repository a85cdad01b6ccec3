// Points on graphic objects and point builders: the point of an object at
// a parameter, the point objects that remember the object and parameter
// they were taken from, the parameter of a point on a curve, and the
// objects built from lists of points (segments, lines, vectors and
// half-lines through points, the line of a linear parametrisation, the
// polyline through coordinate pairs), the reflection of a point in a plane
// and the pixels of the calculator screen.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// The point of the object args[0] at the parameter args.back():
// - a segment, line, half-line, vector or polygon [P0, ..., Pn-1] at a
//   value t: P0 + t (P1 - P0), t kept in 0 .. 1 on a segment or polygon
//   and at least 0 on a half-line; at [k, s] (k an integer): the point
//   Pk + s (Pk+1 - Pk) of side k (a k past the last side is the last side);
// - a circle at the angle t: c + r exp(i t), r the radius vector from the
//   centre c to the diameter's second point (the angle 0);
// - a curve: its expression at t, a bare point (not a graphic object).
// Points are graphic objects with the object's display word (the default
// word when the object is bare). Another object gives 0. Fewer than two
// arguments, a negative side or a malformed side parameter raise
// "plot.cc/parameter2point Error: Bad Argument Value".
gen parameter2point(const vecteur& args, const eval_context* ctx);

// The core of element: an interval a..b (alone, or followed by more
// arguments) gives the unevaluated slider parameter(a..b) (parameter(a, b,
// ...)); an object with a parameter (1/2, the middle, when there is none)
// gives the point object pnt[G, [word, [object, parameter]]] (legend
// attrs[1] appended when given), which keeps where it was taken. An object
// that has no points is a bad argument value.
gen element_of_object(const gen& args, const vecteur& attrs, const eval_context* ctx);

// The parameter t in [t0, t1] at which the curve (a curve node or its
// parametrisation [e, v, t0, t1]) passes through the point M: true with
// the first such t, false when there is none. A parametrisation of another
// shape raises "on Error: Bad Argument Type"; a bound that cannot be
// compared raises "Unable to check sign: ".
bool curve_parameter_of_point(const gen& curve, const gen& point, gen& t, const eval_context* ctx);

// The object of the given list subtype (segment, line, vector, half-line)
// through the points of args: a circle stands for its centre, a two-point
// object for its midpoint, a list of other than two coordinates for a point
// in space; coordinates [x, y] are the point x + i y, relative to the first
// point for every point after the first.
gen pnt_from_points(const gen& args, int subtype, const vecteur& attrs, const eval_context* ctx);

// The line of the linear parametrisation [V, t] (V a list of two or three
// coordinates in t): through V(0) with direction V'(t). A coordinate that
// is not linear in t raises "Not a line! Error: Bad Argument Value";
// another shape is a bad argument value.
gen line_from_parametric(const vecteur& args, const vecteur& attrs, const eval_context* ctx);

// The polyline through the points x + i y of the pairs [x, y]; an element
// that is not a pair is a bad argument value.
gen polyline_from_pairs(const vecteur& pairs, const vecteur& attrs, const eval_context* ctx);

// The mirror image of the point M (a list of coordinates) in the plane of
// normal n through P0, plane_data = [n, P0, n.n]: M - 2 (n.(M - P0))/(n.n) n,
// a point in space. Data of another shape, a normal, plane point or point
// that is not a list of one length, or a zero normal are a bad argument
// value.
gen reflect_point_in_plane(const gen& plane_data, const gen& M, const eval_context* ctx);

// A point in space [x, y, z] whose z is a complex number gets |z| instead;
// anything else as it is.
gen point_third_coord_modulus(const gen& p, const eval_context* ctx);

// pixon([x, y(, colour)]): the pixel object of the unevaluated node
// pixon(x, y, colour), word 0, the colour the default word when not given;
// fewer than two entries are a bad argument value. pixoff([x, y]) is
// pixon([x, y, 7]) (white); another shape is a bad argument value.
gen cmd_pixon(const gen& args, const eval_context* ctx);
gen cmd_pixoff(const gen& args, const eval_context* ctx);

// Registers pixon and pixoff.
void register_points_on_objects_commands();

}  // namespace zarn
