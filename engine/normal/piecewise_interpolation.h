// Sampling of piecewise interpolating curves through data points at
// regular abscissas: linear_interpolate (straight segments) and
// parabolic_interpolate (parabolic arcs meeting with equal slopes).
#pragma once

#include "values/gen.h"

namespace zarn {

struct eval_context;

// The shared core of the two commands below, degree 1 or 2. args is
// [[xs, ys], xmin, xmax, step] (further elements ignored), evaluated to
// doubles. The samples are xmin, xmin + h, ... up to and including xmax,
// h = |step|; the result is [[x0, x1, ...], [y0, y1, ...]]. The points are
// sorted by abscissa first. Errors: a wrong shape, a value that is not a
// real number, a zero step or two points with one abscissa: "Bad Argument
// Value"; fewer than two points: "Invalid dimension"; a sampling range
// that leaves the range of the abscissas: "Values out of range Error: Bad
// Argument Value".
gen piecewise_interpolate(const gen& args, int degree, const eval_context* ctx);

// linear_interpolate([xs, ys], xmin, xmax, step): the ordinates of the
// polygonal line through the points.
gen cmd_linear_interpolate(const gen& args, const eval_context* ctx);
// parabolic_interpolate([xs, ys], xmin, xmax, step): the first arc has its
// vertex at the first point and passes through the second; each next arc
// continues the previous one with the same value and slope and passes
// through the next point.
gen cmd_parabolic_interpolate(const gen& args, const eval_context* ctx);

}  // namespace zarn
