// Contour and inequation plots: the level curves of a function of two
// variables sampled on a grid, and the filled region where an inequation
// (or every inequation of a list) holds.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// Arguments unevaluated: (expression [, [x range, y range] [, levels]],
// options and display attributes...). The variables default to x and y
// over the plot window's ranges; a range is an identifier or identifier =
// a .. b. Levels: a non-empty list of values, [0, 1, ..., 10] when not
// given; a third argument that is not a non-empty list draws no level.
// The function is sampled on (nx + 1) x (ny + 1) nodes, nx = ny =
// trunc(sqrt(plot_sample_count)) unless xstep, ystep or nstep say
// otherwise. The curves are labelled with their levels.
gen cmd_plotcontour(const gen& args, const eval_context* ctx);

// Arguments unevaluated: (inequation or list of inequations [, [x range,
// y range]], options...). The region where the difference of the sides
// (the minimum of the differences for a list or a conjunction with and,
// the maximum for a disjunction with or) lies above 0 is filled.
gen cmd_plotinequation(const gen& args, const eval_context* ctx);

// The plain list of the curve objects of a contour plot (contour true:
// lines labelled with their levels) or an inequation plot (contour false:
// every level filled, no legend, levels [0] by default).
gen contour_plot_core(const gen& args, bool contour, const eval_context* ctx);

// An expression whose sign says where a relation holds: a < b and a <= b
// give b - a; a > b, a >= b and a = b give a - b. A list is converted
// element by element and keeps its subtype; anything else is unchanged.
gen inequality_to_expression(const gen& g);

}  // namespace zarn
