// Density plots: a function of two variables sampled on a grid shown as
// nested regions filled with the colours of a ramp, labelled level lines
// at round values, and a colour bar of boxes below the plot.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// The graphic objects of a density plot of grid, a list of rows (along x)
// of space points [x, y, z] (along y): the background rectangle in colour
// 256, filled, then the level curves of the tracer: for each of the
// color_ramp_size levels zmin + k*(zmax - zmin)/color_ramp_size the
// filled region where the samples lie above it, in colour 257 + k, then
// the lines of the round levels between zmin and zmax (nice_levels) in
// the session's default display word, each labelled with its value. The
// corners grid[0][0] and grid[last][last] give the rectangle. A sample
// that is no finite real number leaves its node without a value. The
// one-element list [undef] when grid is not a matrix of at least one row
// whose corners are points with numeric x and y.
vecteur density_regions(const gen& grid, double zmin, double zmax, const eval_context* ctx);

// The colour bar: n boxes (n clamped to 10 .. 100) side by side from x0 to
// x1 between the heights y0 and y1, box i filled with colour
// 256 + trunc(i*color_ramp_size/n); the first box is labelled with zmin
// (legend on its upper left), the last with zmax (lower right), both to 4
// significant digits.
vecteur density_color_bar(double x0, double x1, double y0, double y1, double zmin, double zmax, int n,
                          const eval_context* ctx);

// plotdensity and densityplot: the arguments of plotfunc, in density mode.
gen cmd_plotdensity(const gen& args, const eval_context* ctx);

}  // namespace zarn
