// Circles and arcs of plane geometry, and the circle of space through a
// third point.
//
// A plane circle is the graphic object of circle(vect_pnt[group[P, Q],
// start angle, end angle]) (circle_make): centre M = (P + Q)/2, radius
// vector R = (Q - P)/2, the point at angle t is M + R exp(i t), so angle 0
// is the diameter's second point Q. A full circle runs from 0 to 2 pi.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// circle(...), registered quoted: the data are evaluated here, the names
// of the arc ends are taken as written. Forms, after the display options
// are split off:
// - circle(equation): the implicit curve of the equation (the implicit
//   plot; the options are not passed on);
// - circle(D): D a two-point object or a two-element list, the diameter;
// - circle(P, Q): Q a graphic object, the diameter [P, Q];
// - circle(C, r): r a number (or a list led, at any depth, by it), the
//   diameter [C - r, C + r] (a complex r turns the angle origin);
// - then optionally a1, a2: the arc from angle a1 to angle a2 (radians);
//   N1 (and N2) after them: the point at a1 (and at a2) is stored under
//   that name and the result is group[arc, stored points];
// - circle(D, S), circle(P, Q, S) with space points: the circle of
//   diameter [P, Q] in the plane of P, Q and S, sampled as a space curve.
// Every name is checked (assignable_name) before the first one is stored.
// No argument, no diameter: "cercle Error: Bad Argument Value"; a centre
// that is a list with a numeric radius, an empty radius list, a
// diameter that is not two points, a single angle, more than two names:
// bad argument value; a space diameter without exactly one further
// argument: "2-d instruction Error: Bad Argument Value"; a space circle
// through points that fix no plane: bad argument value.
gen cmd_circle(const gen& args, const eval_context* ctx);

// The point that a circle construction takes from an object: object_point,
// except that a circle gives its centre (whatever the index) and that a
// point given as a list [x, y] is x + i y. undef when the object has none.
gen construction_point(const gen& object, int index, const eval_context* ctx);

}  // namespace zarn
