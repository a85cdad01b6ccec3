// Distances between geometric objects, perimeters, the parameter of the
// nearest point of an object, and where two space lines meet.
//
// Objects are graphic objects or their geometries: plane points (complex
// numbers), space points (VECT_POINT lists), vertex chains (segments,
// half-lines, lines and polygons: lists whose subtype is the kind of their
// edges), circles, spheres, planes and curves. Distances are computed as
// exact squares; only distance takes a square root.
#pragma once

#include <vector>

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// distance2(a, b): the squared distance of two objects; two coordinate
// lists give the squared length of their difference. Anything but a
// sequence of two: bad argument value. Pairs without a rule give undef.
gen cmd_distance2(const gen& args, const eval_context* ctx);
// distance(a, b): the square root of distance2(a, b).
gen cmd_distance(const gen& args, const eval_context* ctx);
// perimetre(object): 2 pi r of a circle, the length of the closed polygon
// through the vertices of a list of more than two vertices; undef for
// anything else (a segment included).
gen cmd_perimetre(const gen& args, const eval_context* ctx);

// The squared distance of two single geometries (points, circles, spheres,
// planes, curves, and a point against a whole space line); undef when no
// rule applies. Radii are lengths.
gen squared_distance(const gen& a, const gen& b, const eval_context* ctx);
// The squared distance of any two objects: a vertex chain stands for its
// edges, the smallest distance over them is taken. A curve against a chain
// or another curve: "Distance curve/curve not implemented".
gen squared_distance_dispatch(const gen& a, const gen& b, const eval_context* ctx);
// The squared distance from the object (a point, circle or sphere) to the
// chain of vertices [first, last) whose edges are of the given kind
// (VECT_LINE, VECT_HALFLINE, else segments). An edge that meets a circle
// is at distance 0.
gen squared_distance_to_polyline(vecteur::const_iterator first, vecteur::const_iterator last, const gen& object,
                                 int kind, const eval_context* ctx);
// The squared distance from a curve to a point (the nearest point by
// object_projection_parameter); a curve or circle in place of the point:
// "Distance curve/curve not implemented".
gen curve_squared_distance(const gen& curve, const gen& object, const eval_context* ctx);
// The parameter of the point of object nearest to the plane point: t of
// A + t (B - A) for a two-point (or longer) list, the angle from the
// radius vector (the angle 0 of the circle) for a circle, the best real
// critical parameter (or the start) for a curve; undef for anything else.
// A circle, a curve or a list in place of the point: bad argument value.
gen object_projection_parameter(const gen& object, const gen& point, const eval_context* ctx);
// Where the space object through A1, B1 of kind kind1 meets the one through
// A2, B2 of kind kind2 (kinds as for filter_points_by_line_kind): the
// common point as a point object when the feet of the common perpendicular
// coincide and lie on both objects, else [] (parallel lines included).
vecteur lines3d_intersection(const gen& A1, const gen& B1, const gen& A2, const gen& B2, int kind1, int kind2,
                             const eval_context* ctx);

// Picking: the numeric point lies within eps of the displayed object
// (planes and animations never; polyhedra, long lists, sampled curves and
// surfaces through their elements or samples). Never raises.
bool point_near_object(const gen& point, const gen& object, double eps, const eval_context* ctx);
// The positions (from 0, increasing) of the entries of which a graphic
// element lies within eps of the point; none when the point is not
// numeric.
std::vector<int> objects_near_point(const vecteur& entries, const gen& point, double eps, const eval_context* ctx);

// Registers distance2, distance and perimetre (not quoted).
void register_distance_commands();

}  // namespace zarn
