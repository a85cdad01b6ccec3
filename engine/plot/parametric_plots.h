// Parametric plots: plotparam (also courbe_parametrique and DrawParm),
// paramplot and the polar plots plotpolar (also polarplot, courbe_polaire
// and DrawPol). A plane curve x(t) + i*y(t) or [x(t), y(t)] is sampled into
// curve objects cut at its jumps; [x, y, z] in two parameters is a sampled
// surface, in one parameter a space curve.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// The argument reader of the parametric plots, shared with the curve and
// surface commands of geometry. args is a sequence (expression, parameter
// (, options)); any other value is read as (args, t). The arguments are
// evaluated with the parameter kept symbolic; [x, y] becomes x + i*y.
// - The parameter: an identifier t or t = a .. b (a list [t] of one
//   element for a plane expression), then positional bounds (a .. b [,
//   step]) or (a, b [, step]) for a plane curve, (a .. b [, step]) or (a,
//   b) after the parameter of a space curve; positional values that are
//   not real numbers leave the window's range and the default step. The
//   options x = a .. b, y = ..., z = ... (the jump scales), t = ..., u =
//   ..., v = ... (ranges), tstep = h (every step), ustep, vstep and nstep
//   = n (an integer, n steps; for a surface trunc(sqrt(n)) per parameter),
//   then display attributes.
// - Defaults: the plot window's ranges, the parameter range tmin .. tmax,
//   (end - start)/400 as step of a curve and (end - start)/20 for each
//   parameter of a surface.
// - A plane expression gives curve_param_sampler's arcs; [x, y, z] with
//   the parameter list [u, v] (or u = .., v = ..), or with one parameter,
//   surface_param_sampler's surface or space curve.
// A parameter that is not an identifier: "2nd arg must be a free variable"
// (bad argument value); nstep with a value that is not an integer, a
// parameter list of another length: "Bad Argument Value". flag is accepted
// for the callers and has no effect.
gen plotparam_dispatch(const gen& args, bool flag, const eval_context* ctx);

// Handlers: plotparam, courbe_parametrique and DrawParm; paramplot.
gen cmd_plotparam(const gen& args, const eval_context* ctx);
gen cmd_paramplot(const gen& args, const eval_context* ctx);
// plotpolar(r, theta (, range, options...)): the curve re(r)*exp(i*theta)
// through plotparam, theta in the context's angle unit (x when absent).
gen cmd_plotpolar(const gen& args, const eval_context* ctx);

// DrawInv(f [, v]) (argument evaluated): the graph of the inverse of f,
// the curve f(v) + i*v for v (x by default) over the window's x range.
gen cmd_DrawInv(const gen& args, const eval_context* ctx);

// The calculator's instructions DrawParm and DrawInv, as its program files
// name them.
extern function_ref fn_DrawParm;
extern function_ref fn_DrawInv;

// Registers plotparam, courbe_parametrique, paramplot, DrawParm, plotpolar,
// polarplot, courbe_polaire, DrawPol and DrawInv.
void register_parametric_plot_commands();

}  // namespace zarn
