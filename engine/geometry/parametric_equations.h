// Parametric equations of geometric objects and membership tests: the
// parametrisation of a circle, two-point object, curve, sphere, plane or
// parametric surface, whether a point lies on an object (or where a value
// sits in a list), whether points of space lie in one plane, and how two
// plane lines meet.
#pragma once

#include "values/gen.h"

namespace zarn {

struct eval_context;

// parameq(object(, p(, q))): a circle c + r exp(i p) (angle 0 at the
// diameter's second point), a two-point object [A, B] p B + (1 - p) A, a
// curve its expression in p, a point itself; a sphere C + R [cos p cos q,
// cos p sin q, sin p]; a plane p U + q V + Q with U, V the basis of
// plane_basis_from_normal; a parametric surface its stored expression. The
// defaults are t (plane objects) and u, v (sphere, plane), each checked to
// be free. A group [object, named points] gives the object's equation. A
// list of fewer than two elements, or a sphere whose centre is not a list:
// bad argument value; a centre of other than three coordinates: invalid
// dimension; a polygon: the error of line2curve.
gen cmd_parameq(const gen& args, const eval_context* ctx);

// Whether the point lies on the object (both graphic objects or bare
// geometries), exactly: a condition that cannot be simplified to zero
// counts as false.
// - a list, sequence or set: the 1-based position of the value, 0 absent;
// - a segment or vector: on the line and between its ends; a half-line:
//   on the line, on the side of its second point; a line: on it;
// - a polygon or polyline (three or more vertices): on one of its sides;
// - a circle: on the circle, and for an arc within its angles (angles
//   that cannot be evaluated numerically give 0 unless the arc is a full
//   turn);
// - a sphere, a plane: on it; a curve: curve_parameter_of_point finds a
//   parameter in its range;
// - anything else: 0.
int point_on_object(const gen& point, const gen& object, const eval_context* ctx);
// How two plane lines, each given as an indexable value whose elements 0
// and 1 are two of its points, meet: 0 crossing, 1 identical, 2 distinct
// and parallel.
int line_pair_parallel_test(const gen& L1, const gen& L2, const eval_context* ctx);

// is_element(point, object): point_on_object as an integer; any other
// argument stays the unevaluated is_element(argument).
gen cmd_is_element(const gen& args, const eval_context* ctx);
// is_coplanar(points and two-point objects): 1 when all the points (both
// ends of each two-point object) lie in one plane, 0 otherwise; repeated
// and collinear points do not count, so fewer than four independent points
// give 1. A non-list: bad argument value; plane points with four
// independent ones: "3-d instruction Error: Bad Argument Value".
gen cmd_is_coplanar(const gen& args, const eval_context* ctx);

// Registers parameq, is_element and is_coplanar (none quoted).
void register_parametric_equation_commands();

}  // namespace zarn
