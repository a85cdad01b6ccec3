// Points of plane and space geometry and the point builders that the other
// constructions call.
//
// A plane point is any value read as the complex number x + i y; a space
// point a list of subtype VECT_POINT [x, y, z]. A point object is the
// graphic object pnt([geometry, attributes(, legend)]) of either.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// point(...): a point object as it is; one value as a plane point; [x, y]
// or (x, y) the plane point x + i y; three or more coordinates a space
// point (VECT_POINT); data that hold a complex number are each a point of
// their own (a sequence of point objects when there are several).
// Trailing display options apply. No data: "Invalid dimension"; two
// coordinates of which one is a list: "Bad Argument Value".
gen cmd_point(const gen& args, const eval_context* ctx);
// point2d() and point3d(): a random point object of the plane or of space
// with integer coordinates in -5 .. 5; point2d(A, B, ...) assigns one
// random point to each name and returns the list of the assigned values.
// Registered quoted: the names arrive as typed. Every name is checked
// (assignable_name) before anything is stored, else "Bad Argument Value".
gen cmd_point2d(const gen& args, const eval_context* ctx);
gen cmd_point3d(const gen& args, const eval_context* ctx);
// polar_point(r, theta): the point r exp(i theta) (theta in radians), exact
// for exact data. Anything but two arguments is a bad argument value.
gen cmd_polar_point(const gen& args, const eval_context* ctx);

// The body of point2d (space false) and point3d (space true).
gen random_points_for_names(const gen& args, bool space, const eval_context* ctx);

// A point of an object: the centre of a sphere; the centre of a circle
// given by its diameter [a, b] for index 0, a for another index; undef for
// a circle of another layout; the point of a plane (VECT_POINT); a point,
// a space point or a plain list of two or three entries as it is; element
// min(index, size - 1) of a segment, line, vector, half-line or polygon
// (undef when empty). A curve is a bad argument value.
gen object_point(const gen& object, int index, const eval_context* ctx);

// g masked by mask: an immediate integer gives g AND mask; a list the
// plain list of its elements masked the same way; anything else g.
gen gen_int_mask(const gen& g, int mask);

// g is a name that a geometry command may assign to: an identifier typed
// as a plain name (letters, digits, underscores, not starting with a
// digit) that the scanner reads as a name, not a constant (pi, infinity,
// ...), a keyword or a command.
bool assignable_name(const gen& g);
// The same test on a name's text.
bool assignable_name_text(const std::string& name);

// The attribute list a geometry command starts from: [the context's
// default display word].
vecteur geometry_default_attributes(const eval_context* ctx);

// x + i y.
gen point_affix(const gen& x, const gen& y);
// A coordinate or affix in normal form: a numeric constant as re + i im,
// each part normal, anything else (free names in it) normal as a whole.
gen normal_affix(const gen& z, const eval_context* ctx);
// normal_affix of a point, or of each coordinate of a list (subtype kept).
gen normal_coordinates(const gen& g, const eval_context* ctx);
// A plain list of two coordinates [x, y] (neither a list) as the plane
// point x + i y; anything else as it is.
gen coordinate_pair_to_affix(const gen& g);
// g is a plane point: not a list and not a geometry node (circle, curve,
// plane, sphere, surface, graphic object) nor undef.
bool is_plane_point(const gen& g);
// g is a point of space: a list of three coordinates, none a list.
bool is_space_point(const gen& g);
// A and B are the same point: their difference simplifies to zero
// (coordinate by coordinate in space). Symbolic points that cannot be
// shown equal count as different.
bool points_coincide(const gen& A, const gen& B, const eval_context* ctx);

// Registers point2d, point3d and polar_point (point is registered with the
// plotting commands).
void register_point_commands();

}  // namespace zarn
