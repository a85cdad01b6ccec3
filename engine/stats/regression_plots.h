// Regression plots: the curve of a least-squares fit as a graphic object,
// optionally labelled with the fitted equation and the coefficient of
// determination, which are also written to the session log.
//
// | command                      | fit (stats/regressions.h) | curve                    |
// |------------------------------|---------------------------|--------------------------|
// | linear_regression_plot       | y = m*x + b               | the line of the fit      |
// | exponential_regression_plot  | ln(y) = m*x + b           | exp(b)*exp(m*x), xmin..xmax |
// | logarithmic_regression_plot  | y = m*ln(x) + b           | m*ln(x) + b, extended    |
// | power_regression_plot        | ln(y) = m*ln(x) + b       | exp(b)*x^m, extended     |
//
// xmin and xmax are the least and greatest x of the data that are real
// numbers; "extended" draws from xmin to xmax + (xmax - xmin). Each command
// takes data [, equation] [, correlation] [, display options]: the bare
// words equation and correlation put the equation text and the text
// " , R2=" r2 into the legend (a legend = ... option wins). The log line (equation, then the R2 text)
// is written whenever m, b and r2 are real numbers, with every number in
// the C library's %g form with 3 significant digits, before the curve is
// built: a failure of the plotting command comes after the report.
#pragma once

#include <string>

#include "plot/plot_ranges.h"
#include "values/function_ref.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

extern function_ref fn_linear_regression_plot, fn_exponential_regression_plot, fn_logarithmic_regression_plot,
    fn_power_regression_plot;

// The arguments of a regression plot. A value that is not a sequence is the
// data itself: attributes becomes [the session's default display word] and
// both flags false. A sequence: its display options are read into
// attributes, which starts empty (graphic_attributes_parse, so the display
// word is 0 unless an option sets it); among the data arguments, the bare
// word equation (the command of that name as a value, or the identifier
// while no such command exists) sets show_equation, the command correlation
// as a value sets show_correlation, and both words are removed. The result
// is the single remaining data argument, else the sequence of them (empty
// when none remains).
gen regression_plot_arguments(const gen& args, vecteur& attributes, bool& show_equation, bool& show_correlation,
                              const eval_context* ctx);

// plotfunc(expression, x = lo .. hi) of an expression in the identifier x,
// with the display attributes applied: the curve of the polynomial and
// logistic regression plots.
gen regression_curve(const gen& expression, double lo, double hi, const vecteur& attributes, const eval_context* ctx);


gen cmd_linear_regression_plot(const gen& args, const eval_context* ctx);
gen cmd_exponential_regression_plot(const gen& args, const eval_context* ctx);
gen cmd_logarithmic_regression_plot(const gen& args, const eval_context* ctx);
gen cmd_power_regression_plot(const gen& args, const eval_context* ctx);

}  // namespace zarn
