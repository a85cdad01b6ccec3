// Stand-ins until the space geometry is built.
#include "geo3d/space_geometry.h"

#include "values/errors.h"

namespace zarn {

gen gen_as_point(const gen&) { not_yet_available("points in space"); }

vecteur hyperplan_normal(const gen&) { not_yet_available("normal of a plane"); }

gen implicit_surface_plot(const gen&, const gen&, const gen&, const gen&, double, double, double, double, double,
                          double, int, int, int, double, const vecteur&, bool, const eval_context*) {
  not_yet_available("implicit surface plot");
}

vecteur random_point3d() { not_yet_available("random points in space"); }

}  // namespace zarn
