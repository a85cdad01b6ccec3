// Polygons from lists of vertices: triangles, quadrilaterals, closed
// polygons and open polygonal lines, in the plane or in space.
//
// A closed polygon is a list of subtype VECT_GROUP that repeats its first
// vertex as last element ([A, B, C, A] for a triangle); a polygonal line
// lists every vertex once. Either is wrapped as a graphic object.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// triangle(A, B, C(, ...)): the closed polygon [A, B, C, A] of the first
// three vertices; quadrilateral(A, B, C, D(, ...)) likewise with four.
// polygon(A, B, ...) or polygon([A, B, ...]): the closed polygon of every
// vertex; open_polygon the polygonal line through them. Trailing display
// options apply. A vertex is a point, a point object, a coordinate pair
// [x, y] (the point x + i y), a space point, or an object whose first
// point is taken (a segment gives its first endpoint). A single argument
// that is not a list gives the unevaluated call back. Too few vertices
// (three, four, two, two) raise "Invalid dimension"; a vertex that has no
// point (an empty list, a circle without a diameter) is a bad argument
// value.
gen cmd_triangle(const gen& args, const eval_context* ctx);
gen cmd_quadrilateral(const gen& args, const eval_context* ctx);
gen cmd_polygon(const gen& args, const eval_context* ctx);
gen cmd_open_polygon(const gen& args, const eval_context* ctx);

// Each vertex replaced in place by its point (object_point, index 0); a
// coordinate pair [x, y] becomes x + i y, three coordinates a space point
// (VECT_POINT). A vertex without a point, or plane and space vertices
// mixed, are a bad argument value.
void polygon_vertices_normalize(vecteur& vertices, const eval_context* ctx);

// Registers triangle, quadrilateral, polygon and open_polygon.
void register_polygon_commands();

}  // namespace zarn
