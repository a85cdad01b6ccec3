// Readers of the variable and range arguments of the plot commands: a
// bare variable (the default range applies), an equation x = a .. b, and
// the step option tstep = h of parametric plots. They read doubles and
// never build graphic objects.
#pragma once

#include <string>

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// The parameter step of parametric plots when no tstep option is given.
constexpr double plot_default_parameter_step = 0.3;

// The variable a range argument names: an identifier itself, the
// left side of an equation of two sides (whatever it is), else undef.
gen plot_variable_of(const gen& range);
// lo .. hi of a node a .. b whose ends evaluate to doubles; false (lo and
// hi untouched) otherwise. The range need not increase.
bool interval_to_doubles(const gen& g, double& lo, double& hi, const eval_context* ctx);
// lo, hi := the defaults first. An identifier range: var := range, true. An
// equation v = r with v an identifier: var := v and the range read from r
// (false, defaults kept, when it is not numeric). Anything else: false,
// var untouched.
bool read_var_range(const gen& range, double default_lo, double default_hi, gen& var, double& lo, double& hi,
                    const eval_context* ctx);
// Finds and removes, from args[first] on, the range of var (an argument
// naming var, or var itself given as var = range) and the option tstep = h
// (step := |h|; a step that is no real number keeps the default, the
// option is removed all the same). Missing ranges default to the plot
// window's tmin .. tmax, the step to plot_default_parameter_step. var
// given as an equation becomes its left side.
void plot_read_param_range(vecteur& args, gen& var, std::size_t first, double& lo, double& hi, double& step,
                           bool& range_found, bool& step_found, const eval_context* ctx);

// d in the C library's %g notation with digits significant digits (clamped
// to 2 .. 15): fixed or exponent form, trailing zeros dropped.
std::string double_to_string_digits(double d, int digits);

// The unevaluated plot node plotfunc([a, b]) of an expression a in the
// variable b, which the client draws.
gen symb_plotfunc(const gen& a, const gen& b);

}  // namespace zarn
