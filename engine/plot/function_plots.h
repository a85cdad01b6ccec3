// Plots of a function of one or two variables: plotfunc (also DrawFunc),
// funcplot and Graph. A function of one variable is not sampled: the
// result is the node plotfunc([expression, variable]) that the client
// draws. A function of two variables is sampled on a grid and becomes a
// surface object.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// Arguments unevaluated: (expression, variable range, options...) with the
// range x, x = a .. b, [x, y] or [x = a .. b, y = c .. d] and, for two
// variables, an optional z range; or the positional form (expression,
// x, xmin, xmax [, attribute, nstep, jstep]) and (expression, [x, y],
// [xmin, ymin], [xmax, ymax] [, [zmin, zmax], attribute, nstep, jstep]).
// A single list [f, x] with an identifier second is the node's own argument:
// plotfunc([f, x]) evaluates to itself.
gen cmd_plotfunc(const gen& args, const eval_context* ctx);
gen cmd_funcplot(const gen& args, const eval_context* ctx);
gen cmd_Graph(const gen& args, const eval_context* ctx);

// The command equation given as a value among the arguments of a plot (the
// bare word equation): it is dropped, it has no effect.
bool plot_is_equation_function(const gen& g);

// Reads the arguments of a function plot (density mode for the density
// plots) and hands them to plotfunc_core.
gen plotfunc_read_args(const gen& args, bool density, const eval_context* ctx);

// The plot of f (an expression, or a list of expressions plotted one by
// one) in vars (an identifier, or a list of two). nstep steps along x;
// for two variables jstep along y, or trunc(sqrt(nstep)) along both when
// jstep is 0. The x range must give steps of positive length and at most
// 100000 of them ("Plotfunc, unable to discretize: ..."); a grid of more
// than 10^6 points, or a count below 1, raises "Plot step count out of
// range".
gen plotfunc_core(const gen& f, const gen& vars, const vecteur& attributes, bool density, double xmin, double xmax,
                  double ymin, double ymax, double zmin, double zmax, int nstep, int jstep, const eval_context* ctx);

// The node plotfunc([f, x]) drawn for a writer that cannot leave it to
// the client: the graph of f over xmin .. xmax sampled at
// plot_sample_count + 1 evenly spaced abscissae, as curve nodes, one for
// each run of samples that are finite real numbers (a pole where a
// sample is left out cuts the graph). Empty for anything else than such
// a node, or a range that is not finite.
vecteur plotfunc_node_curves(const gen& node, double xmin, double xmax, const eval_context* ctx);

}  // namespace zarn
