// Polygons constructed on a side AB: regular polygons (isopolygon,
// equilateral_triangle, square, hexagon) and the special triangles and
// quadrilaterals (isoceles_triangle, rhombus, right_triangle, rectangle,
// parallelogram), in the plane or in space.
//
// Each result is the closed polygon [A, B, ..., A] (a VECT_GROUP list
// repeating its first vertex) wrapped as a graphic object with the display
// options given after the data. In the plane a polygon lies to the left of
// the directed side AB, its vertices counterclockwise; in space a third
// point P fixes the plane and the side of AB.
//
// Named vertices: every command but isopolygon is registered quoted and
// evaluates only its data arguments. Identifiers after the data receive the
// constructed vertices in order (the given vertices are not named), each as
// a point object, through evaluated assignments; the result is then the
// group [polygon, stored point objects...]. Names beyond the constructed
// vertices are ignored. Every name used is checked (assignable_name) before
// the first is stored: a name that cannot be assigned is a bad argument
// value and nothing is stored.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// isopolygon(A, B, k) in the plane, isopolygon(A, B, P, k) in space: for
// k > 0 the regular k-gon of consecutive vertices A and B, for k < 0 the
// regular |k|-gon of centre A with B a vertex. k must be an immediate
// integer with |k| >= 2, else a bad argument value. Radian mode only.
// Fewer than three arguments give the unevaluated call; fewer than three
// data arguments raise "Invalid dimension"; space points without P raise
// "2-d instruction Error: Bad Argument Value".
gen cmd_isopolygon(const gen& args, const eval_context* ctx);

// equilateral_triangle(A, B (, P) (, names)), square(A, B (, P) (,
// names)), hexagon(A, B (, P) (, names)): the polygon on the side AB; P
// (space only, then required: "2-d instruction Error: Bad Argument Value")
// fixes the plane and the side. One datum: "Invalid dimension"; a non-list
// argument gives the unevaluated call (hexagon: a bad argument value).
gen cmd_equilateral_triangle(const gen& args, const eval_context* ctx);
gen cmd_square(const gen& args, const eval_context* ctx);
gen cmd_hexagon(const gen& args, const eval_context* ctx);

// From args = [A, B, angle datum, ...] (unevaluated): A, B (points of the
// evaluated first two arguments) and C, the image of B under the rotation
// about A by the angle. The datum is an angle t in radians in the plane;
// in space a pair [P, t] (P fixes the plane and the side) or a point P
// alone (C on the ray AP at the distance |AB| from A). Space points with a
// plane angle raise "2-d instruction Error: Bad Argument Value".
void rotated_side_vertex(const vecteur& args, gen& A, gen& B, gen& C, const eval_context* ctx);
// From args = [A, B, side datum, ...] (unevaluated): A, B, the offset v
// perpendicular to AB and C = A + v. In the plane a point object P gives
// the component of P - A perpendicular to AB (P on the opposite side), a
// number k the side AB turned a quarter turn and scaled by k; in space a
// pair [P, k] gives the length k |AB|, a point P the length |AP|, both
// towards P in the plane ABP.
void perpendicular_side_offset(const vecteur& args, gen& A, gen& B, gen& C, gen& v, const eval_context* ctx);

// isoceles_triangle(A, B, angle datum (, name)): [A, B, C, A];
// rhombus(A, B, angle datum (, names)): [A, B, B + D - A, D, A], D the
// rotated vertex; right_triangle(A, B, side datum (, name)): [A, B, A + v,
// A]; rectangle(A, B, side datum (, names)): [A, B, B + v, A + v, A];
// parallelogram(A, B, C (, name)): [A, B, C, C + A - B, A]. Fewer than
// three data arguments raise "Invalid dimension" (isoceles_triangle and
// rhombus with fewer than three arguments give the unevaluated call, as
// every one of them does for a non-list argument).
gen cmd_isoceles_triangle(const gen& args, const eval_context* ctx);
gen cmd_rhombus(const gen& args, const eval_context* ctx);
gen cmd_right_triangle(const gen& args, const eval_context* ctx);
gen cmd_rectangle(const gen& args, const eval_context* ctx);
gen cmd_parallelogram(const gen& args, const eval_context* ctx);

// Registers the nine commands (all quoted but isopolygon).
void register_polygon_construction_commands();

}  // namespace zarn
