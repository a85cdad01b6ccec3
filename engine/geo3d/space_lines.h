// Space lines and surfaces as other commands need them: the common
// perpendicular of two lines, the equation and parametrisation of a
// sphere, a sphere as a surface, where a line meets a plane, and the
// implicit equation of a surface at a point.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// The sphere as a hypersurface node with both its parametrisation in the
// global u, v and its equation in x, y, z. A value that is not the
// hypersphere node itself: bad argument value.
gen hypersphere_to_hypersurface(const gen& sphere);
// Where the two-point geometry line (its subtype the kind) meets the plane
// node hyperplan([n, P]): [] when the line is parallel to the plane (also
// when it lies in it), else the one point object, kept only if it lies on
// the segment or half-line. Malformed line or plane: bad argument value.
vecteur line_plane_intersection(const gen& line, const gen& plane, const eval_context* ctx);

}  // namespace zarn
