// The command plot (also graphe): the function plots behind a reader of
// the variable and ranges, and the polygonal line of a list of pairs.
#pragma once

#include "values/gen.h"

namespace zarn {

struct eval_context;

// Arguments unevaluated: (expression [, x or x = a .. b [, y = c .. d]],
// options...). The variable defaults to x and the ranges to the plot
// window; a bare range a .. b as second argument plots the expression as a
// function of a hidden variable. A list of pairs [x, y] as first argument
// (or as the only argument) is the open polygonal line through the points
// x + i*y. Two variables [x, y] as second argument give the surface of
// plotfunc. Otherwise the result is that of plotfunc.
gen cmd_plot(const gen& args, const eval_context* ctx);

}  // namespace zarn
