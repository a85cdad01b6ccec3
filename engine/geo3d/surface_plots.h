// The surface plot command plot3d (also graphe3d): the graph z = f(x, y)
// of an expression or of a function of two arguments, or a parametric
// surface given by three expressions in two parameters or by three
// functions of two arguments. The sampling is that of the function plots
// and of the parametric surface sampler.
#pragma once

#include "values/function_ref.h"
#include "values/gen.h"

namespace zarn {

struct eval_context;

// The command plot3d, set when the space commands are registered: the
// operator of the node that plot3d and graphe3d leave unevaluated.
extern function_ref fn_plot3d;

// plot3d(f, x, y), plot3d(f, x = a..b, y = c..d), plot3d(f, a..b, c..d)
// (f a function of two arguments, drawn in x and y): the graph of f, the
// ranges by default the plot window's x and y ranges, trunc(sqrt(n))
// steps per variable for the default sample count n.
// plot3d([X, Y, Z], u, v), plot3d([X, Y, Z], u = a..b, v = c..d),
// plot3d([F, G, H], a..b, c..d) (functions, drawn in s and t): the
// parametric surface, ranges by default tmin .. tmax of the plot window,
// step 0.3 in each parameter, no implicit equation. A missing third
// argument is the variable v; further arguments (display options
// included) are ignored, the surface has the default display attribute.
// A single argument: the node plot3d(arg) unevaluated. A coordinate list
// of another length than three is an invalid dimension; ranges that are
// not a variable, var = a..b or a..b with numeric ends, or the same
// variable twice, are bad argument values.
gen cmd_plot3d(const gen& args, const eval_context* ctx);

}  // namespace zarn
