// Parallels and perpendiculars: the line or plane through a point parallel
// or perpendicular to a line, a direction or a plane, and the
// perpendicular bisector.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// parallel(point, object), then display options:
// - a line, segment or half-line object: the object of the same kind moved
//   so that its first point is the point; a vector object gives the line
//   of its direction;
// - a direction that is no object (x + i y, [x, y] read as x + i y, or a
//   list of three in space): the line through the point;
// - a plane: the plane through the point;
// - in space, parallel(point, line, line): the plane through the point
//   parallel to both lines; parallel([E, F], line) with E, F space points:
//   the plane through E and F parallel to the line.
// A non-list stays unevaluated; fewer than two data arguments are a bad
// argument type; data that give no line to move, a point pair with anything
// but a line, points and lines of different dimensions, or degenerate
// directions are a bad argument value.
gen cmd_parallel(const gen& args, const eval_context* ctx);
// perpendicular(point, line), perpendicular(point, P, Q), perpendicular of
// a point and a plane (either order); orthogonal with the same arguments.
// In the plane both give the line through the point perpendicular to the
// line. In space perpendicular gives the line from the point to its foot
// on the line (a point of the line has no perpendicular there: bad
// argument value), and the line through the point along a plane's normal;
// orthogonal gives the plane through the point orthogonal to the line (or
// to a direction [a, b, c]) and the same line for a plane. With a point
// pair [E, F] and a plane: orthogonal the plane through the line EF
// orthogonal to the plane, perpendicular the line of the plane through the
// point where EF meets it, perpendicular to EF.
// Errors: not a list of two or more, bad argument value; one data argument,
// invalid dimension; a second argument that is no line, plane or space
// direction without exactly three data arguments, "3 points expected";
// degenerate data, bad argument value.
gen cmd_perpendicular(const gen& args, const eval_context* ctx);
gen cmd_orthogonal(const gen& args, const eval_context* ctx);
// The body of both.
gen perpendicular_or_orthogonal(const gen& args, bool orthogonal, const eval_context* ctx);
// perpen_bisector(A, B) or of a two-point object: in the plane the line
// through the midpoint perpendicular to AB, from M - D to M + D with D the
// quarter turn clockwise of B - A; in space the plane through the midpoint
// with the normal B - A. A single value that is no object stays
// unevaluated; an object that is no two-point object raises "midpoint";
// equal points are a bad argument value.
gen cmd_perpen_bisector(const gen& args, const eval_context* ctx);

// Registers parallel, perpendicular, orthogonal and perpen_bisector.
void register_parallel_commands();

}  // namespace zarn
