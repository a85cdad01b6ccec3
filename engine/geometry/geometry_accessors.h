// Geometry accessors: the coordinates and affixes of points and vectors,
// the centre and radius of circles and spheres, the slope of a line, and
// the conversion of lines and circles into parametrised curves (used by the
// intersections, distances and parametric equations of the geometry).
//
// Every accessor takes a graphic object or its bare geometry: the argument
// is unwrapped with pnt_geometry. A plane point is its affix (a complex
// number or expression), a point in space a three-element list.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// abscissa(x), ordinate(x): a two-element list [x, y] whose first element
// is not a graphic object gives x (y); another list is taken element by
// element. Otherwise, on the geometry g: re(g) (im(g)) of a plane point,
// the same rule on B - A of a vector [A, B], element 0 (1) of any other
// list (a point in space, or the point A (B) of a segment or line). A bare
// vector list [A, B] is read as its direction B - A like a graphic one.
gen cmd_abscissa(const gen& x, const eval_context* ctx);
gen cmd_ordinate(const gen& x, const eval_context* ctx);
// cote(x): the z coordinate g[2] of a point in space; a list element by
// element; a geometry that is not a list of at least three elements raises
// "3-d instruction Error: Bad Argument Value".
gen cmd_cote(const gen& x, const eval_context* ctx);
// affix(x): [x, y] gives x + i y, another list element by element, a
// vector [A, B] its direction B - A, anything else its geometry (a plane
// point is its own affix).
gen cmd_affix(const gen& x, const eval_context* ctx);
// coordinates(x): the coordinate list of a point ([re, im] of a plane
// point, the list itself with the point subtype dropped for a point in
// space), of a vector's direction; a plain list element by element.
gen cmd_coordinates(const gen& x, const eval_context* ctx);
// rectangular_coordinates([r, theta]) = [r cos(theta), r sin(theta)]; a
// graphic object gives its coordinates; anything else but a two-element
// list is a bad argument value.
gen cmd_rectangular_coordinates(const gen& x, const eval_context* ctx);
// polar_coordinates(x) = [abs(z), arg(z)] with z = a + i b, [a, b] the
// coordinates of a graphic object or x itself, which must be a two-element
// list (two points [A, B] as lists give their difference A - B).
gen cmd_polar_coordinates(const gen& x, const eval_context* ctx);
// radius(x): the radius (a length) of a circle or sphere, 0 for any other
// geometry.
gen cmd_radius(const gen& x, const eval_context* ctx);
// slope(x): normal(im(d)/re(d)), d = A - B of a two-point geometry [A, B]
// (another shape, a point among them, is a bad argument value); points in
// space raise "2-d instruction Error: Bad Argument Type".
gen cmd_slope(const gen& x, const eval_context* ctx);
// head(x): the first character (as a string) of a non-empty string, the
// first element of a non-empty list, anything else unchanged.
gen cmd_head(const gen& x);

// The centre and radius of a circle or sphere g (graphic object or
// geometry). A sphere hypersphere([centre, radius, ...]) gives them as
// stored. A circle circle([diameter[A, B], ...]) gives the centre
// normal((A + B)/2) and the radius vector normal((B - A)/2), from the
// centre to the point B of angle 0; with absolute set the radius is its
// length, the absolute value of that vector. False for anything else (a circle node whose argument
// is not a list led by its diameter included), and then centre and radius
// are untouched. A hand-made sphere with fewer than two entries is a bad
// argument value.
bool circle_center_radius(const gen& g, gen& centre, gen& radius, bool absolute, const eval_context* ctx);
// [x, y] -> x + i y; a value that is not a list as it is; a list of another
// length is a bad argument value.
gen point_to_complex(const gen& g);
// The geometry of g is a list of exactly two elements (segment, line,
// half-line, vector).
bool geometry_is_two_point(const gen& g);
// g is a list of exactly three elements (the coordinates of a point in
// space).
bool gen_is_vecteur3(const gen& g);
// The curve of a two-point geometry [A, B]: curve(group[pnt[P, t, lo, hi],
// g]) with P = ratnormal(t B + (1 - t) A) in a fresh parameter " t", the
// range -infinity .. +infinity for a line and 0 .. 1 otherwise. Another
// shape raises "line2curve Error: Bad Argument Value".
gen line2curve(const gen& g);
// The curve of a circle: c + r exp(i t), t from 0 to 2 pi in the
// identifier t, c the centre and r the radius vector of
// circle_center_radius (t = 0 is the diameter's second point). A geometry
// that is not a circle or sphere raises "circle2curve Error: Bad Argument
// Value".
gen circle2curve(const gen& g, const eval_context* ctx);

// Registers abscissa, ordinate, cote, affix, coordinates,
// rectangular_coordinates, polar_coordinates, radius, slope and head.
void register_geometry_accessor_commands();

}  // namespace zarn
