#include "stats/regression_plots.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "arith/arith.h"
#include "elementary/builders.h"
#include "elementary/command_table.h"
#include "elementary/exp_command.h"
#include "elementary/sqrt_log_commands.h"
#include "plot/graphic.h"
#include "prog/builders.h"
#include "session/context.h"
#include "stats/commands.h"
#include "stats/regressions.h"
#include "values/construct.h"
#include "values/function_ref.h"
#include "values/identifier.h"

namespace zarn {

function_ref fn_linear_regression_plot, fn_exponential_regression_plot, fn_logarithmic_regression_plot,
    fn_power_regression_plot;

namespace {

// The word equation: the command of that name as a value, or the bare
// identifier while that geometry command is not registered (the scanner
// then reads an identifier).
bool is_equation_option_word(const gen& g) {
  if (g.type == _FUNCTION) return g.func().name() == "equation";
  return g.type == _IDNT && g.idnt().name == "equation";
}

bool is_correlation_option_word(const gen& g) {
  return gen_is_function_value(g, fn_correlation);
}

enum class regression_kind { linear, exponential, logarithmic, power };

// The fit of a kind: which of x and y the logarithm transforms.
struct regression_plot_row {
  bool log_x;
  bool log_y;
};

regression_plot_row regression_plot_row_of(regression_kind kind) {
  switch (kind) {
    case regression_kind::linear: return {false, false};
    case regression_kind::exponential: return {false, true};
    case regression_kind::logarithmic: return {true, false};
    case regression_kind::power: return {true, true};
  }
  return {false, false};
}

std::string three_digit_text(double d) { return double_to_string_digits(d, 3); }

// The equation text of the fit y = ... in the kind's own form. The
// intercept keeps its own sign after the plus sign ("y=2.5*x+-0.667"): the
// text reads back as the same equation.
std::string equation_text(regression_kind kind, double m, double b) {
  switch (kind) {
    case regression_kind::linear: return "y=" + three_digit_text(m) + "*x+" + three_digit_text(b);
    case regression_kind::exponential: return "y=exp(" + three_digit_text(m) + "*x+" + three_digit_text(b) + ")";
    case regression_kind::logarithmic: return "y=" + three_digit_text(m) + "*ln(x)+" + three_digit_text(b);
    case regression_kind::power: return "y=" + three_digit_text(std::exp(b)) + "*x^" + three_digit_text(m);
  }
  return std::string();
}

// A coefficient of the equation text that is rounding noise beside the
// fitted values prints as 0: the fit of data given as doubles leaves
// residues such as -1.48e-16 where the value is 0 (the logarithm of 1.0),
// which three significant digits would show as they are.
double without_noise(double v, double scale) { return std::fabs(v) <= 1e-12 * scale ? 0.0 : v; }

// The approximate value of g as a double, false when it is not one.
bool fitted_double(const gen& g, double& out, const eval_context* ctx) {
  const gen approx = gen_evalf_double(g, 1, ctx);
  if (approx.type != _DOUBLE_) return false;
  out = approx.dbl;
  return true;
}

// plotfunc(expression, x = lo .. hi).
gen regression_function_plot(const gen& expression, double lo, double hi, const eval_context* ctx) {
  const gen range = symb_equal(default_variable, interval_make(gen(lo), gen(hi)));
  return function_ref_call(fn_plotfunc, gen_from_vecteur(vecteur_of2(expression, range), VECT_SEQUENCE), ctx);
}

// The curve of the fit y = m*x + b of the kind (of the transformed
// variables) over the data's range; the logarithmic and power curves are
// drawn over twice the width of the data, to the right of it.
gen fitted_curve(regression_kind kind, const gen& m, const gen& b, double xmin, double xmax,
                     const eval_context* ctx) {
  const gen& x = default_variable;
  switch (kind) {
    case regression_kind::linear: {
      // The line command through (0, b) and (1, m + b), points as complex
      // numbers.
      const gen A = gen_mul(imaginary_unit, b);
      const gen B = gen_add(gen(1), gen_mul(imaginary_unit, gen_add(m, b)));
      return function_ref_call(fn_line, gen_from_vecteur(vecteur_of2(A, B)), ctx);
    }
    case regression_kind::exponential:
      return regression_function_plot(gen_mul(gen_evalf_double(cmd_exp(b, ctx), 1, ctx), cmd_exp(gen_mul(m, x), ctx)),
                                      xmin, xmax, ctx);
    case regression_kind::logarithmic:
      return regression_function_plot(gen_add(gen_mul(m, cmd_ln(x, ctx)), b), xmin, xmax + (xmax - xmin), ctx);
    case regression_kind::power:
      return regression_function_plot(gen_mul(cmd_exp(b, ctx), gen_pow(x, m, ctx)), xmin, xmax + (xmax - xmin), ctx);
  }
  return gen(0);
}

// The legend joins the attributes as their legend entry. A legend given as
// an option (legend = ...) is the user's own label and is kept; the empty
// slot that 3-D options reserve before them is filled.
void add_regression_legend(vecteur& attributes, const std::string& legend) {
  if (attributes.empty()) attributes.push_back(gen(0));
  if (attributes.size() == 1)
    attributes.push_back(gen_from_string(legend, false));
  else if (attributes[1].type == _STRING && attributes[1].str().empty())
    attributes[1] = gen_from_string(legend, false);
}

gen regression_plot(regression_kind kind, const gen& args, const eval_context* ctx) {
  vecteur attributes;
  bool show_equation = false, show_correlation = false;
  const gen data = regression_plot_arguments(args, attributes, show_equation, show_correlation, ctx);
  const regression_plot_row row = regression_plot_row_of(kind);
  const gen ln = gen_from_function_ref(fn_ln, 1);
  gen m, b, r2;
  double xmin = 0, xmax = 0;
  least_squares_fit(data, row.log_x ? ln : gen(0), row.log_y ? ln : gen(0), m, b, xmin, xmax, r2, ctx);
  // The report comes first: it is written even when the curve then fails.
  double md = 0, bd = 0, r2d = 0;
  if (fitted_double(m, md, ctx) && fitted_double(b, bd, ctx) && fitted_double(r2, r2d, ctx)) {
    // The largest abscissa of the fit, after the transform of x.
    double X = std::max(std::fabs(xmin), std::fabs(xmax));
    if (row.log_x) X = xmin > 0 && xmax > 0 ? std::max(std::fabs(std::log(xmin)), std::fabs(std::log(xmax))) : 0;
    if (!std::isfinite(X)) X = 0;
    const double slope = without_noise(md, std::max(1.0, std::fabs(bd)) / std::max(1.0, X));
    const double intercept = without_noise(bd, std::max(1.0, std::fabs(md) * X));
    const std::string equation = equation_text(kind, slope, intercept);
    const std::string correlation = " , R2=" + three_digit_text(r2d);
    eval_context_log_stream(ctx) << equation << correlation << '\n';
    add_regression_legend(attributes,
                          (show_equation ? equation : std::string()) + (show_correlation ? correlation : ""));
  }
  return pnt_with_attributes_deep(fitted_curve(kind, m, b, xmin, xmax, ctx), attributes, ctx);
}

}  // namespace

gen regression_plot_arguments(const gen& args, vecteur& attributes, bool& show_equation, bool& show_correlation,
                              const eval_context* ctx) {
  show_equation = show_correlation = false;
  if (!is_sequence(args)) {
    attributes = vecteur_of1(gen(eval_context_default_graphic_attributes(ctx)));
    return args;
  }
  const vecteur& items = args.vect();
  attributes.clear();
  const int d = graphic_attributes_parse(items, attributes, ctx);
  vecteur data;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const gen& a = items[i];
    const bool equation = is_equation_option_word(a), correlation = is_correlation_option_word(a);
    show_equation = show_equation || equation;
    show_correlation = show_correlation || correlation;
    if (i < d && !equation && !correlation) data.push_back(a);
  }
  if (data.size() == 1) return data.front();
  return gen_from_vecteur(std::move(data), VECT_SEQUENCE);
}

gen regression_curve(const gen& expression, double lo, double hi, const vecteur& attributes, const eval_context* ctx) {
  return pnt_with_attributes_deep(regression_function_plot(expression, lo, hi, ctx), attributes, ctx);
}

gen cmd_linear_regression_plot(const gen& args, const eval_context* ctx) {
  return regression_plot(regression_kind::linear, args, ctx);
}

gen cmd_exponential_regression_plot(const gen& args, const eval_context* ctx) {
  return regression_plot(regression_kind::exponential, args, ctx);
}

gen cmd_logarithmic_regression_plot(const gen& args, const eval_context* ctx) {
  return regression_plot(regression_kind::logarithmic, args, ctx);
}

gen cmd_power_regression_plot(const gen& args, const eval_context* ctx) {
  return regression_plot(regression_kind::power, args, ctx);
}

}  // namespace zarn
