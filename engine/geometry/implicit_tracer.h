// The implicit curve tracer: the plane curve f(x, y) = 0 inside a window,
// as exact curves where f splits into parts of degree at most two and as
// traced polygonal lines elsewhere. implicit_curve_plot (plot/geometry.h),
// the engine of implicitplot, factors f and calls implicit_curve_trace.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// The curve f = 0 in the identifiers x and y over [xmin, xmax] x [ymin,
// ymax], in this order of rules:
// - f a list: the sequence of the traces of its elements;
// - f = inv(g), or f free of x and y: the empty list;
// - a product: the list of the traces of its factors, concatenated;
// - a power g^e: the trace of g when e >= 0 ("Unable to check sign: "
//   when that cannot be decided), else the empty list;
// - degree at most two: the exact curve (geometry/implicit_curves.h) with
//   the attributes attrs;
// - otherwise the numeric trace: f sampled on an nx x ny grid (ny 0: both
//   trunc(sqrt(|nx|)); more than 10,000 cells: 100 x 100), each sign
//   change on a grid edge starts a strand unless its cell was visited; a
//   strand follows the curve by half-cell predictor steps along the
//   tangent and a corrector on one coordinate (Newton with the exact
//   gradient, bisection with tolerance 100 eps otherwise) until it leaves
//   the window, comes back onto a traced branch (closing on its recorded
//   point), stops at a singular point or jumps to another branch (then it
//   is dropped). The result is the plain list of pnt(group[points], a), a
//   = attrs[0] or the context's default display word.
// A corrector that finds no value writes "Warning! Could not loop or reach
// boundaries " and the solved expression to the log and ends its strand,
// which stays. With debug_infolevel set the rows and cells go to the log.
// A numeric trace needs at least one cell each way ("Plot step count out
// of range") and xmin < xmax, ymin < ymax, finite (bad argument value).
gen implicit_curve_trace(const gen& f, const gen& x, const gen& y, double xmin, double xmax, double ymin,
                         double ymax, int nx, int ny, double eps, const vecteur& attrs, const eval_context* ctx);

}  // namespace zarn
