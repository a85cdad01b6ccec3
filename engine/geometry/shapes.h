// The vertices of geometric objects, the shape tests of triangles and
// quadrilaterals, and the angle at a vertex, between two lines or between a
// line and a plane.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// The vertex list of an object, each vertex a bare point (complex number
// or space point):
// - a space point: itself;
// - a plain list of objects (one of them at least not a point): the
//   vertices of each in turn, the points among them as they are;
// - a circle: the two ends of its stored diameter; a sphere: its centre;
// - a plane: its point followed by the two directions of its basis
//   (plane_basis_from_normal);
// - a polyhedron: every vertex of every face once, in order of first
//   appearance (a face that is not a matrix is a bad argument value);
// - any other list geometry (segment, polygon, sequence of points ...):
//   its elements, without the closing repetition of the first vertex when
//   drop_closing is set; a value that is no list: the one-element list.
vecteur object_vertices(const gen& object, bool drop_closing);

// vertices(object) and vertices_abc(object): the vertices as point objects,
// the closing vertex of a polygon dropped; vertices_abca keeps it. Points
// are not named automatically while they are built.
gen cmd_vertices(const gen& arg, const eval_context* ctx);
gen cmd_vertices_abca(const gen& arg, const eval_context* ctx);

// The shape tests, exact (an undecidable condition counts as false), each
// given the vertices (points, a polygon object, a list) and answering an
// integer; a wrong number of vertices leaves the call unevaluated, an
// object that is not a closed polygon gives 0.
// is_rectangle: 3 vertices: where the right angle is (1, 2, 3), 0 none;
// 4 vertices: 2 square, 1 rectangle, 0 neither.
gen cmd_is_rectangle(const gen& arg, const eval_context* ctx);
// is_rhombus (4): 2 square, 1 rhombus, 0 neither.
gen cmd_is_rhombus(const gen& arg, const eval_context* ctx);
// is_square (4): 1 or 0.
gen cmd_is_square(const gen& arg, const eval_context* ctx);
// is_parallelogram (4): 4 square, 3 rectangle, 2 rhombus, 1 parallelogram,
// 0 not a parallelogram.
gen cmd_is_parallelogram(const gen& arg, const eval_context* ctx);
// is_equilateral (3): 1 or 0.
gen cmd_is_equilateral(const gen& arg, const eval_context* ctx);
// is_isoceles (3): the apex 1, 2 or 3, 4 equilateral, 0 not isosceles.
gen cmd_is_isoceles(const gen& arg, const eval_context* ctx);

// angle(z): the argument of z. angle(V, A, B) the oriented angle at V from
// A to B in the plane (in (-pi, pi]), the unoriented one in space;
// angle(V, [A, B]) the same; angle(L1, L2) at the common point of two
// lines, from the second point of L1 to the second point of L2 (a line
// whose second point is the common point in its own direction instead);
// angle(L, P) or angle(P, L), a line and a plane: the angle between the
// plane's normal and the line's direction; undef when a side has length
// zero. The value is in the session's
// angle unit (a double in degree mode when numeric). A legend (a last
// string argument or a legend option) asks for the marks: the result is
// then the sequence (value, mark, sides), the mark a right-angle corner or
// an arc at the vertex carrying the legend (followed by the value when the
// legend ends with "="), the sides the polyline A V B; space angles and a
// line with a plane give the value alone. The computation runs in radian
// mode; the session's mode is restored on every exit.
gen cmd_angle(const gen& args, const eval_context* ctx);

// Registers vertices, vertices_abc, vertices_abca, the six shape tests and
// angle (none quoted).
void register_shape_commands();

}  // namespace zarn
