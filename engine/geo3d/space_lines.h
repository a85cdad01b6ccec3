// Space lines and surfaces as other commands need them: the common
// perpendicular of two lines, the equation and parametrisation of a
// sphere, a sphere as a surface, where a line meets a plane, and the
// implicit equation of a surface at a point.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// For the space lines l1 and l2 (graphic objects or two-point geometries
// [A, B] of three-coordinate points): the feet P on l1 and Q on l2 of their
// common perpendicular (points, subtype VECT_POINT) and n, the normalised
// cross product of their directions. n is set before the parallel test:
// parallel (or degenerate) lines give false with n the zero list, and so do
// shapes that are not two points of three coordinates (n then untouched).
// Never raises.
bool lines3d_common_perpendicular(const gen& l1, const gen& l2, gen& P, gen& Q, vecteur& n,
                                  const eval_context* ctx);
// |X - C|^2 - r^2 in rational normal form, for the sphere (or circle) of
// centre C and radius r. Not a sphere or circle: bad argument value; a
// centre that is not a list of three coordinates: invalid dimension.
gen sphere_equation(const gen& sphere, const vecteur& X);
// [C + r [cos p cos q, cos p sin q, sin p], [p, q], [-pi/2, 0], [pi/2,
// 2 pi]] with p, q = params[0], params[1]; the errors of sphere_equation.
vecteur sphere_parametrization(const gen& sphere, const vecteur& params);
// The sphere as a hypersurface node with both its parametrisation in the
// global u, v and its equation in x, y, z. A value that is not the
// hypersphere node itself: bad argument value.
gen hypersphere_to_hypersurface(const gen& sphere);
// Where the two-point geometry line (its subtype the kind) meets the plane
// node hyperplan([n, P]): [] when the line is parallel to the plane (also
// when it lies in it), else the one point object, kept only if it lies on
// the segment or half-line. Malformed line or plane: bad argument value.
vecteur line_plane_intersection(const gen& line, const gen& plane, const eval_context* ctx);
// The implicit equation of the hypersurface([D, E, V]) node surface at the
// point X: E with V replaced by X. A surface stored without equation (E
// undef) parametrised by two parameters alone gets the equation by
// elimination (two resultants); otherwise undef. A node of another
// function: bad argument value; an argument without equation slot or
// variable list: "Hypersurface w/o equation" (bad argument value).
gen hypersurface_equation(const gen& surface, const vecteur& X, const eval_context* ctx);

// common_perpendicular(line1, line2(, attributes)): the line object through
// the feet of the common perpendicular of two space lines. Fewer than two
// arguments: bad argument value; parallel lines or data that are not space
// lines: "Parellel lines" (bad argument value).
gen cmd_common_perpendicular(const gen& args, const eval_context* ctx);

}  // namespace zarn
