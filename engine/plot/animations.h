// Animations: a plot with a parameter made once for each value of the
// parameter over a range, the frames wrapped in the node animation(list of
// frames) that the display side plays.
#pragma once

#include <vector>

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// animate_core(args, use_plotfunc): args (evaluated) is a list or sequence
// (expression, plot variables, p [= a .. b], options...) of more than two
// elements. p is the parameter, over the plot window's tmin .. tmax when
// no range is given; a third element that is neither an identifier nor
// p = a .. b with finite numeric ends, or a = b, is a bad argument value.
// frames = n (n an integer, the last such option counts; 10 without one)
// gives n + 1 frames, frame k for p = a + k (b - a)/n, the last one at b
// exactly. n < 1, or a frames value that is no integer, is a bad argument
// value; n above plot_max_axis_steps (plot/plot_options.h) is "Plot step
// count out of range". Each frame is the value of the node plot(rest)
// (use_plotfunc false) or plotfunc(rest) (true) with p replaced by its
// value, rest being args without the third element (options and
// frames = n kept, same subtype). Errors of the plot commands pass through.
gen animate_core(const gen& args, bool use_plotfunc, const eval_context* ctx);

// The parameter values of the n + 1 frames over a .. b: a + k (b - a)/n,
// computed as ((n - k) a + k b)/n so that decimal ends give the decimal
// values (0 .. 1 by 4: 0, 0.25, ...; -6 .. 6 by 10: -4.8, 2.4, ...) and
// the ends are a and b exactly. n >= 1.
std::vector<double> animation_parameter_values(double a, double b, int n);

// animate(expr, vars, p = a .. b, options...): the frames made by the
// command plot (the node plot(...) evaluated, whatever the plot command
// gives). animate3d: the frames made by plotfunc.
gen cmd_animate(const gen& args, const eval_context* ctx);
gen cmd_animate3d(const gen& args, const eval_context* ctx);

}  // namespace zarn
