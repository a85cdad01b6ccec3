// The implicit plot command (plotimplicit, implicitplot): the curve
// f(x, y) = 0 or the surface f(x, y, z) = 0 of an expression or equation.
// The command reads the variables, their ranges and the plot options; the
// curve tracer of plane geometry and the surface plotter of space geometry
// draw.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// What the command hands to the tracer (surface false) or to the surface
// plotter (surface true). expression is the difference whose zero set is
// drawn (every equation a = b, through lists, as a - b). A variable that
// could not be read is the integer 0 (the plotters reject it); z, zmin,
// zmax and nz only count for a surface. factored is always false: the
// plotters factor the expression first.
struct implicit_plot_request {
  bool surface = false;
  gen expression;
  gen x, y, z;
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0, zmin = 0, zmax = 0;
  int nx = 0, ny = 0, nz = 0;
  double eps = 0;
  vecteur attributes;
  bool factored = false;
};

// Reads the arguments (evaluated) of plotimplicit:
// - a single value f: the curve f = 0 in the predefined x and y over the
//   plot window, plot_sample_count steps along x;
// - (f, x range [, y range [, z range]], options...): a range is an
//   identifier or identifier = a .. b (the window's range by default; a
//   range that is not numeric keeps it); the variables may be given as one
//   list [x range, y range] or [x range, y range, z range]. Without a y
//   range the predefined y over the window's y range is taken. A fourth argument that
//   reads as a variable makes a surface; anything else there (an option
//   such as xstep = 0.1) keeps the plot plane. The options xstep, ystep,
//   zstep and nstep set the counts (nx, ny and nz are plot_sample_count, 0
//   and 0 by default), display attributes go after the session's default
//   attribute word.
// A list of fewer than two elements is a bad argument value; errors of the
// option reader propagate.
implicit_plot_request implicit_plot_prepare(const gen& args, const eval_context* ctx);

// Hands the request to implicit_curve_plot or implicit_surface_plot and
// returns what they return.
gen implicit_plot_draw(const implicit_plot_request& request, const eval_context* ctx);

// The handler of plotimplicit and implicitplot (arguments evaluated): the
// drawing of implicit_plot_prepare(args).
gen cmd_plotimplicit(const gen& args, const eval_context* ctx);

// Registers plotimplicit and implicitplot (called by
// register_graphic_commands).
void register_implicit_plot_commands();

}  // namespace zarn
