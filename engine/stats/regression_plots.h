// The arguments of the regression plots: the data, the display attributes
// and the option words that ask for the fitted equation and the
// correlation in the legend.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// For a sequence: takes out the words equation and correlation (the
// commands' function values, or the bare word equation while no command of
// that name exists), setting show_equation and show_correlation, reads the
// display options after the data into attributes (which start empty, so
// that the display attribute is 0 unless an option sets it), and returns
// the single remaining data argument or the sequence of them. Any other
// value is returned as it is, with attributes [the context's default
// display attribute] and both flags false.
gen regression_plot_arguments(const gen& args, vecteur& attributes, bool& show_equation, bool& show_correlation,
                              const eval_context* ctx);

// plotfunc(expression, x = lo .. hi) of an expression in the identifier x,
// with the display attributes applied.
gen regression_curve(const gen& expression, double lo, double hi, const vecteur& attributes, const eval_context* ctx);

}  // namespace zarn
