// Segments, half-lines, vectors and lines: the two-point objects [A, B] of
// plane and space geometry, whose list subtype tells the kind (VECT_GROUP
// segment, VECT_LINE line, VECT_VECTOR vector, VECT_HALFLINE half-line
// from A through B).
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

using geometry_handler = gen (*)(const gen&, const eval_context*);

// handler(sequence of count random points, ctx): plane points (dimension
// 2) or plain lists [x, y, z] (dimension 3) with integer coordinates in
// -5 .. 5 from the seeded generator, drawn again until no two are equal.
// Another dimension is an invalid dimension.
gen with_random_points(int dimension, int count, geometry_handler handler, const eval_context* ctx);

// segment(A, B): the segment object; segment(d) for d = 2 or 3 a random
// one. The ends are points or objects (a circle stands for its centre, a
// two-point object for its midpoint); a second end [x, y] is relative to
// the first. segment(A, B, E, F) also assigns the ends to the names E and F
// and the segment to the name EF joined from them, and returns the group
// of the three values; the names must be plain names (checked before any
// assignment), else a bad argument value. A non-list: bad argument value;
// fewer than two ends: invalid dimension.
gen cmd_segment(const gen& args, const eval_context* ctx);
// half_line(A, B): from A through B; half_line(d) random; half_line(A, B,
// E) also assigns the point A to the name E and returns the group [E's
// point, half-line]. A non-list: bad argument type; otherwise as segment.
gen cmd_half_line(const gen& args, const eval_context* ctx);
// vector(P): from the origin to P (a two-point object: from its first to
// its second point); vector(A, B): from A to B; vector(A, v) with v a
// vector object: v drawn at A. Coordinates [x, y] are x + i y. No data:
// invalid dimension.
gen cmd_vector(const gen& args, const eval_context* ctx);
// line(equation(s), variables) (see line_or_plane_from_equations);
// line(d) random; line(A, B) through two points; line(A, slope = m);
// line(A, direction) with A a point object (parallel); line([x(t), y(t)
// (, z(t))], t) parametric; line of a two-point object: the line through
// its points. Two points that coincide give no line (bad argument value).
gen cmd_line(const gen& args, const eval_context* ctx);

}  // namespace zarn
