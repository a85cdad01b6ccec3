// Where objects of space meet: two planes, a plane and a sphere, a surface
// and a curve, two surfaces; and a plane rewritten as a surface, so that it
// can meet surfaces and curves of any kind. The arguments are geometries
// (graphic-object wrappers removed); the results are lists of graphic
// objects, empty when the objects do not meet.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// The common line of two planes hyperplan([n, P]): [the line through P and
// P + d], d = n1 x n2 and P the point of plane 1 on the line. Parallel
// planes give [] when distinct and [plane1 as an object] when they are the
// same plane (nothing is divided by zero).
vecteur inter_plane_plane(const gen& plane1, const gen& plane2, const eval_context* ctx);
// A plane and a sphere: [] when the sphere misses the plane, [the point of
// contact] when it touches it, else [the circle of intersection] as a space
// curve object sampled over a full turn in steps of pi/30. A squared
// distance from the centre to the plane that cannot be compared with the
// squared radius raises "Unable to check sign: "; a sphere without a
// centre of three coordinates is a bad argument value.
vecteur inter_plane_sphere(const gen& plane, const gen& sphere, const eval_context* ctx);
// The plane hyperplan([n, P]) as the surface hypersurface([[P + u U + v V,
// [u, v]], ([x, y, z] - P).n, [x, y, z]]), U, V the basis of
// plane_basis_from_normal and u, v, x, y, z the global identifiers. Not a
// hyperplan node: bad argument value; a normal of other than three
// coordinates: invalid dimension.
gen hyperplan_to_hypersurface(const gen& plane);
// The points where a space curve meets a surface, found by solving: the
// curve substituted into the surface's equation when it has one, else the
// parametrisation of the surface set equal to the curve's. Solutions whose
// curve parameter lies strictly outside the curve's range are dropped.
// Nodes of other shapes: bad argument value.
vecteur inter_surface_curve(const gen& surface, const gen& curve, const eval_context* ctx);
// The curves where two surfaces meet, as parametric plot objects: two
// parametrised surfaces by solving for three of the four parameters, a
// parametrised and an implicit one by substituting the parametrisation into
// the equation and solving for one parameter. [] when neither surface is
// parametrised. Malformed nodes or solver results: bad argument value.
vecteur inter_surface_surface(const gen& s1, const gen& s2, const eval_context* ctx);

// Whether the value t of the parameter of the curve node lies within the
// curve's range [start, end]: false when t is a complex number or lies
// strictly outside, true when the sign tests cannot decide.
bool curve_parameter_within_range(const gen& curve, const gen& t, const eval_context* ctx);

}  // namespace zarn
