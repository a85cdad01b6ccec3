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
// The surface f(x, y, z) = 0 in the box [xmin, xmax] x [ymin, ymax] x
// [zmin, zmax], sampled on nx, ny and nz steps with the tolerance eps, as
// graphic objects with the display attributes attrs. x, y and z must be
// identifiers ("Variables must be free", a bad argument value). Unless
// factored is set, f is first factored.
gen implicit_surface_plot(const gen& f, const gen& x, const gen& y, const gen& z, double xmin, double xmax,
                          double ymin, double ymax, double zmin, double zmax, int nx, int ny, int nz, double eps,
                          const vecteur& attrs, bool factored, const eval_context* ctx);
// [x, y, z], each coordinate a draw of the run time's generator divided by
// 3276 (integer division) minus 5: integers in -5 .. 5.
vecteur random_point3d();

}  // namespace zarn
