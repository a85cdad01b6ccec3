// The sample counts every plotting command starts from and the reader of
// the trailing plot options: the step options xstep = h, ystep = h,
// zstep = h and nstep = n turn into point counts, display attributes are
// collected.
#pragma once

#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// The default total number of samples of a plot: a function or surface
// plot uses it as its step count, grid plots its square root per axis.
extern int plot_sample_count;
// The number of steps of the colour ramp of density plots.
extern int color_ramp_size;

// The largest count of steps along one axis, and of points of a grid.
constexpr double plot_max_axis_steps = 100000;
constexpr double plot_max_grid_points = 1e6;

// Raises "Plot step count out of range" (a bad argument value) unless the
// count, given as a double, is a number from 1 to plot_max_axis_steps.
void plot_check_step_count(double count);

// Appends the display attributes found in args (nested lists included) to
// attributes, and reads the step options: xstep, ystep and zstep = h set
// nx, ny and nz to trunc((max - min)/|h| + 0.5) of their range when h has
// a numeric value (other values are ignored); nstep = n with n an integer
// written as such sets nx to |n|. Counts are changed only by an option
// that names them, the last one read wins; a count out of 1 ..
// plot_max_axis_steps raises "Plot step count out of range".
void plot_options_read(const vecteur& args, double xmin, double xmax, double ymin, double ymax, double zmin,
                       double zmax, vecteur& attributes, int& nx, int& ny, int& nz, const eval_context* ctx);
// The same reader under the name other plot commands call it by.
void plot_options_read_nested(const vecteur& args, double xmin, double xmax, double ymin, double ymax, double zmin,
                              double zmax, vecteur& attributes, int& nx, int& ny, int& nz, const eval_context* ctx);
// plot_options_read with the plot window's z range and no z count.
void plot_options_read_2d(const vecteur& args, double xmin, double xmax, double ymin, double ymax,
                          vecteur& attributes, int& nx, int& ny, const eval_context* ctx);

}  // namespace zarn
