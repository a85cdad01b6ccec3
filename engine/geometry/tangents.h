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

}  // namespace zarn
