// Tangent lines and planes of geometric objects, and the common points of
// two circles or two spheres.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// The common points of the circles (plane: centres complex numbers) or
// spheres (not plane: centres lists of three coordinates) of centres A, B
// and squared radii RA2, RB2: two point objects in the plane, in space the
// one-element list of the circle of intersection as a parametric curve;
// [] when they do not meet.
vecteur circle_circle_intersection(const gen& A, const gen& RA2, const gen& B, const gen& RB2, bool plane,
                                   const eval_context* ctx);

// The tangents of the objects of args = [object, ..., h] (or of the object
// an element point was taken on, at its parameter), object by object:
// - a line, segment, polygon or other list geometry: the object itself;
//   a plane: the plane itself;
// - a circle or sphere: h a point (a point object, a space point or a
//   complex number that is not real) gives the tangent line (the tangent
//   plane of a sphere) at a point on it, no line from a point inside and
//   the two lines through a point outside a circle (outside a sphere: bad
//   argument value); h real gives the tangent at the point of angle h
//   radians, measured from the direction of the radius;
// - a surface: h a pair of parameter values gives the tangent plane
//   there; h a point on a surface with an equation the plane normal to
//   the gradient ("Hypersurface w/o equation not implemented" without
//   one, "f(t)!=0:" and the value off the surface);
// - a curve: h a point object gives the tangents through it (touching at
//   it when it lies on the curve, "Unable to solve" when the parameters
//   cannot be found); any other h the tangent at that parameter.
// One object built is returned alone, otherwise the group of all of them.
// Any other object, a non-list that is not an element point, or a list of
// fewer than two elements: bad argument value.
gen tangent_core(const gen& args, const eval_context* ctx);
// tangent(objects..., h (, attributes)): tangent_core, every object built
// carrying the attributes. No data: invalid dimension.
gen cmd_tangent(const gen& args, const eval_context* ctx);

// Registers tangent (not quoted).
void register_tangent_commands();

}  // namespace zarn
