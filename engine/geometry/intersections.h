// Where lines, half-lines and segments meet each other and circles or
// spheres. Results are lists of graphic objects (each built with the
// session's default display attribute), empty when the objects do not meet.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// The rational normal form of a point, coordinate by coordinate for a
// point in space.
gen point_ratnormal(const gen& P);

// Of the candidate points (graphic objects or bare points), those on the
// part of the line AB that an object of the given kind covers: all of them
// for VECT_LINE; for VECT_HALFLINE those whose parameter t along A + t (B -
// A) is not strictly negative; for any other kind (a segment) those with t
// not strictly outside [0, 1]. A candidate whose sign tests cannot decide
// is kept. The kept candidates are returned as given, in order.
vecteur filter_points_by_line_kind(const gen& A, const gen& B, int kind, const vecteur& points,
                                   const eval_context* ctx);
// The meeting of the plane object through A, B of kind kind1 with the one
// through C, D of kind kind2 (kinds as for filter_points_by_line_kind).
// Crossing carriers give at most one point. Parallel carriers never reach
// the division: distinct ones give [], a common carrier the common part of
// the two objects (a line, half-line, segment or point, or [] when they do
// not overlap). An object whose two points coincide is that point.
vecteur line_line_intersection(const gen& A, const gen& B, const gen& C, const gen& D, int kind1, int kind2,
                               const eval_context* ctx);
// The meeting of the two-point geometry line (its subtype the kind) with a
// circle (plane) or sphere (space): the points H + s e and H - s e, in this
// order, with H the foot of the perpendicular from the centre, e the unit
// direction and s = sqrt(r^2 - d^2), d the distance from the centre to H,
// kept by filter_points_by_line_kind. A tangent gives two equal points, d
// > r none; d not comparable with r raises "Unable to check sign: ". A
// space line with a circle raises "3-d line/2-d circle", a plane line with
// a sphere "2-d line/sphere" (bad argument values); a line that is not two
// points or an object that is not a circle or sphere a bad argument value.
vecteur line_circle_intersection(const gen& line, const gen& circle, const eval_context* ctx);

// line_inter(object, object(, attributes)), also single_inter: the first
// object that inter finds, carrying the given display attribute (and
// legend), or undef when inter finds nothing. A non-list argument: bad
// argument type; other than two objects: invalid dimension.
gen cmd_line_inter(const gen& args, const eval_context* ctx);

// Registers line_inter and single_inter (not quoted).
void register_intersection_commands();

}  // namespace zarn
