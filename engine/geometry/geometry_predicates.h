// Predicates and measures of plane and space geometry: perpendicular,
// orthogonal, parallel and collinear objects, harmonic division, the cross
// ratio, the area of polygons and circles, the point dividing a segment in
// a given ratio, and the hand-over of a polygon's vertices to the
// quadrilateral and triangle predicates.
//
// Objects are graphic objects or bare geometries; each command unwraps
// them with pnt_geometry. Tests are exact: the quantity is simplified and
// compared with zero, and one that cannot be simplified to zero counts as
// non-zero, so an undecidable test answers 0. Answers are the integers 0
// and 1 (is_collinear also 2). A command given an argument of another shape
// returns its own unevaluated call, unless it names an error.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// division_point(A, B, k): the point M with MA = k MB, (A - k B)/(1 - k),
// as a graphic object of word 0. Each argument is evaluated once more;
// k = 1 is a bad argument value.
gen cmd_division_point(const gen& arg, const eval_context* ctx);
// is_harmonic(A, B, C, D): 1 when (A, B; C, D) is a harmonic division, 0
// when not; points not on one line are a bad argument value.
gen cmd_is_harmonic(const gen& arg, const eval_context* ctx);
// cross_ratio(A, B, C, D) = ((C - A)(D - B)) / ((C - B)(D - A)), normalised.
gen cmd_cross_ratio(const gen& arg, const eval_context* ctx);

// The test behind is_perpendicular (perpendicular set) and is_orthogonal:
// two planes, a plane and a direction or a line in space (a two-row
// matrix), two lines (two-element lists), two circles. is_perpendicular
// also requires lines in space to meet (be coplanar). Another pair of
// shapes is a bad argument value; an argument that is not a pair the
// unevaluated call of the command.
gen perpendicularity_test(const gen& arg, bool perpendicular, const eval_context* ctx);
gen cmd_is_perpendicular(const gen& arg, const eval_context* ctx);
gen cmd_is_orthogonal(const gen& arg, const eval_context* ctx);
// is_parallel(P, Q): two planes, a plane and a line, two lines.
gen cmd_is_parallel(const gen& arg, const eval_context* ctx);
// is_collinear(points...): 1 when the points lie on one line, 0 when not,
// 2 when they are all one point (a single object too).
gen cmd_is_collinear(const gen& arg, const eval_context* ctx);

// The vertices of the closed polygon g (a graphic object whose geometry
// repeats its first vertex last), without the repetition, handed to pred
// as a sequence; 0 for any other value, pred not called.
gen polygon_predicate_apply(const gen& g, gen (*pred)(const gen&, const eval_context*), const eval_context* ctx);

// area(object): pi times the squared length of the radius of a circle; the
// signed area (positive counterclockwise) of a plane polygon, open or
// closed, by the shoelace rule; the area of a polygon in space (half the
// length of its vector area). undef for a point, a segment and other
// objects without an area; an arc or a sphere stays unevaluated.
gen cmd_area(const gen& arg, const eval_context* ctx);

// Registers area, is_collinear, is_parallel, cross_ratio, is_orthogonal,
// is_perpendicular, is_harmonic and division_point.
void register_geometry_predicate_commands();

}  // namespace zarn
