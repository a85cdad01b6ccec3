// Space geometry: the services that plotting and plane geometry use of it.
// Stand-ins until the space geometry is built.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// A copy of g; a list becomes a point in space (subtype VECT_POINT).
gen gen_as_point(const gen& g);
// The normal vector of a plane hyperplan([normal, point]), graphic wrapper
// removed; another value is a bad argument value.
vecteur hyperplan_normal(const gen& plane);
// [x, y, z], each coordinate a draw of the run time's generator divided by
// 3276 (integer division) minus 5: integers in -5 .. 5.
vecteur random_point3d();

}  // namespace zarn
