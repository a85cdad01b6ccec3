// Plane geometry: the point and vector objects, as the value arithmetic
// uses them when graphic objects are added or scaled.
#pragma once

#include "geometry/lines.h"
#include "geometry/points.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {


// The curve f(x, y) = 0 traced in [xmin, xmax] x [ymin, ymax] on a grid of
// nx (and ny, 0 for the tracer's own choice) steps with the tolerance eps,
// as graphic objects (one object or a list) with the display attributes
// attrs (geometry/implicit_tracer.h). x and y must be identifiers, else
// "Variables must be free" (a bad argument value); counts out of 1 ..
// plot_max_axis_steps (ny may be 0) are "Plot step count out of range", a
// window of no or infinite extent a bad argument value (reversed ends are
// swapped). Unless factored is set, f is first factored over the
// rationals.
gen implicit_curve_plot(const gen& f, const gen& x, const gen& y, double xmin, double xmax, double ymin, double ymax,
                        int nx, int ny, double eps, const vecteur& attrs, bool factored, const eval_context* ctx);

}  // namespace zarn
