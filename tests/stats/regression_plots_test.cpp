// Regression plots: the log line against the regression commands on exact
// and seeded data, the reading of the option words, and the curve and
// legend handed to the plotting commands (replaced here by a recorder of
// what they are handed).
#include "stats/regression_plots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "arith/arith.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "plot/graphic.h"
#include "session/context.h"
#include "stats/regressions.h"
#include "stats/statistics_data.h"
#include "test_util.h"
#include "values/construct.h"
#include "values/function.h"
#include "values/identifier.h"

namespace zarn {
namespace {

// The numbers of a log line: [m, b, r2] of the fit, whatever the kind's
// wording (the power line shows exp(b), then m).
struct log_numbers {
  double m = NAN, b = NAN, r2 = NAN;
};

const std::string number = "(-?[0-9.]+(?:e[-+][0-9]+)?)";

bool read_log_line(const std::string& kind, const std::string& line, log_numbers& out) {
  std::smatch match;
  const std::string r2 = " , R2=" + number + "\n";
  if (kind == "linear" && std::regex_match(line, match, std::regex("y=" + number + "\\*x\\+" + number + r2))) {
    out = {std::stod(match[1]), std::stod(match[2]), std::stod(match[3])};
    return true;
  }
  if (kind == "exponential" &&
      std::regex_match(line, match, std::regex("y=exp\\(" + number + "\\*x\\+" + number + "\\)" + r2))) {
    out = {std::stod(match[1]), std::stod(match[2]), std::stod(match[3])};
    return true;
  }
  if (kind == "logarithmic" &&
      std::regex_match(line, match, std::regex("y=" + number + "\\*ln\\(x\\)\\+" + number + r2))) {
    out = {std::stod(match[1]), std::stod(match[2]), std::stod(match[3])};
    return true;
  }
  if (kind == "power" && std::regex_match(line, match, std::regex("y=" + number + "\\*x\\^" + number + r2))) {
    out = {std::stod(match[2]), std::log(std::stod(match[1])), std::stod(match[3])};
    return true;
  }
  return false;
}

// [m, b, r2] from the regression command of the kind and the correlation
// of the transformed data: exponential_regression gives (exp(m), exp(b)),
// power_regression (m, exp(b)).
log_numbers command_numbers(const std::string& kind, const std::vector<double>& x, const std::vector<double>& y) {
  const gen args = call_args(double_list(x), double_list(y));
  gen fit;
  if (kind == "linear") fit = cmd_linear_regression(args, nullptr);
  if (kind == "exponential") fit = cmd_exponential_regression(args, nullptr);
  if (kind == "logarithmic") fit = cmd_logarithmic_regression(args, nullptr);
  if (kind == "power") fit = cmd_power_regression(args, nullptr);
  EXPECT_TRUE(is_list_of(fit, 2)) << text(fit);
  log_numbers n;
  n.m = numeric_value(fit.vect()[0]);
  n.b = numeric_value(fit.vect()[1]);
  if (kind == "exponential") n.m = std::log(n.m);
  if (kind == "exponential" || kind == "power") n.b = std::log(n.b);
  std::vector<double> tx = x, ty = y;
  for (double& v : tx)
    if (kind == "logarithmic" || kind == "power") v = std::log(v);
  for (double& v : ty)
    if (kind == "exponential" || kind == "power") v = std::log(v);
  const double r = numeric_value(cmd_correlation(call_args(double_list(tx), double_list(ty)), nullptr));
  n.r2 = r * r;
  return n;
}

// A 3-significant-digit text of expected.
void expect_three_digits(double logged, double expected, const std::string& what) {
  EXPECT_NEAR(logged, expected, 5e-3 * std::fabs(expected) + 1e-12) << what;
}

const char* const kinds[] = {"linear", "exponential", "logarithmic", "power"};

// The log text of the kind's plot of (x, y) with the given option words,
// and the error the plot raised ("<no error>" when none).
struct plot_run {
  std::string log, error;
  gen result;
};

plot_run run_plot(const std::string& kind, const std::string& data, const std::string& options = "") {
  eval_context ctx;
  std::ostringstream log;
  eval_context_set_log_stream(&log, &ctx);
  const std::string input = kind + "_regression_plot(" + data + options + ")";
  gen result;
  const std::string error = error_text([&] { result = eval_parsed(input, &ctx); });
  return {log.str(), error, result};
}

std::string list_text(const std::vector<double>& v) { return text(double_list(v)); }

TEST(RegressionPlots, LogLineHoldsTheCoefficientsOfTheRegressionCommand) {
  std::mt19937_64 rng(2026);
  std::vector<std::pair<std::vector<double>, std::vector<double>>> sets = {
      {{1, 2, 3}, {2, 4, 7}}, {{1, 2, 4}, {3, 6, 12}}, {{0.5, 1, 8, 30}, {0.2, 9, 3, 700}}};
  for (std::size_t n : {3, 7, 40}) {
    std::vector<double> x = uniform_doubles(rng, n, 0.5, 20), y = uniform_doubles(rng, n, 0.1, 50);
    sets.push_back({x, y});
  }
  for (const auto& set : sets) {
    for (const std::string kind : kinds) {
      const std::string data = list_text(set.first) + "," + list_text(set.second);
      const std::string what = kind + " " + data;
      const plot_run run = run_plot(kind, data);
      log_numbers logged;
      ASSERT_TRUE(read_log_line(kind, run.log, logged)) << what << ": " << run.log;
      const log_numbers expected = command_numbers(kind, set.first, set.second);
      expect_three_digits(logged.m, expected.m, what + " slope");
      if (kind == "power")
        expect_three_digits(std::exp(logged.b), std::exp(expected.b), what + " exp(intercept)");
      else
        expect_three_digits(logged.b, expected.b, what + " intercept");
      expect_three_digits(logged.r2, expected.r2, what + " R2");
      // The curve is built after the report; the line of the linear fit
      // passes through points of y = m x + b.
      EXPECT_EQ(run.error, "<no error>") << what;
      if (kind == "linear") {
        const gen line = pnt_geometry(run.result);
        ASSERT_TRUE(line.type == _VECT && line.subtype == VECT_LINE && line.vect().size() == 2) << text(run.result);
        for (const gen& P : line.vect()) {
          const std::complex<double> z = complex_numeric_value(P);
          expect_three_digits(z.imag(), expected.m * z.real() + expected.b, what + " point of the line");
        }
        const std::complex<double> d = complex_numeric_value(line.vect()[1]) - complex_numeric_value(line.vect()[0]);
        expect_three_digits(d.imag() / d.real(), expected.m, what + " slope of the line");
      }
    }
  }
}

TEST(RegressionPlots, LogLineTexts) {
  struct log_case {
    const char* kind;
    const char* data;
    const char* line;
  };
  const log_case cases[] = {
      // The intercept keeps its own sign after the plus sign; 75/76 = 0.987.
      {"linear", "[1,2,3],[2,4,7]", "y=2.5*x+-0.667 , R2=0.987\n"},
      {"linear", "[[1,2],[2,4],[3,7]]", "y=2.5*x+-0.667 , R2=0.987\n"},
      {"linear", "[1,2,3],[2,4,7],[1,1,2]", "y=2.55*x+-0.727 , R2=0.99\n"},
      {"exponential", "[0,1,2],[1,2,4]", "y=exp(0.693*x+0) , R2=1\n"},
      {"logarithmic", "[1,2,4],[1,2,3]", "y=1.44*ln(x)+1 , R2=1\n"},
      {"power", "[1.0,2.0,4.0],[3.0,6.0,12.0]", "y=3*x^1 , R2=1\n"},
      {"power", "[1,10,100],[2,2000,2000000]", "y=2*x^3 , R2=1\n"},
      // Large and small numbers take the exponent form.
      {"linear", "[0,1],[0,123456]", "y=1.23e+05*x+0 , R2=1\n"},
      // Data whose coefficients are not numbers write no line.
      {"linear", "[1,2,3],[a,4,7]", ""},
      // All x equal: the slope is undefined.
      {"linear", "[1,1],[2,3]", ""},
  };
  for (const log_case& c : cases) EXPECT_EQ(run_plot(c.kind, c.data).log, c.line) << c.kind << " " << c.data;
}

TEST(RegressionPlots, ArgumentErrorsComeBeforeAnyLogLine) {
  struct error_case {
    const char* kind;
    const char* data;
    const char* error;
  };
  const error_case cases[] = {
      {"linear", "5", "linear_regression_plot Bad Argument Value"},
      {"linear", "[1,2],[1,2,3]", "linear_regression_plot Bad Argument Value"},
      {"linear", "equation", "linear_regression_plot Bad Argument Value"},
      {"exponential", "[[1,2],[2,4]],0,5", "exponential_regression_plot Invalid dimension"},
      // The logarithm of a real number that is not positive has no fit.
      {"logarithmic", "[-1,2,3],[0,1,3]", "logarithmic_regression_plot Bad Argument Value"},
      {"power", "[1,2,3],[0,1,3]", "power_regression_plot Bad Argument Value"},
      {"exponential", "[1,2,3],[1,-2,3]", "exponential_regression_plot Bad Argument Value"},
  };
  for (const error_case& c : cases) {
    const plot_run run = run_plot(c.kind, c.data);
    EXPECT_EQ(run.error, c.error) << c.kind << " " << c.data;
    EXPECT_EQ(run.log, "") << c.kind << " " << c.data;
  }
}

TEST(RegressionPlots, OptionWordsAreReadAndRemoved) {
  struct words_case {
    const char* input;
    const char* data;
    bool equation, correlation;
    const char* attributes;
  };
  const words_case cases[] = {
      {"([1,2],[3,4],equation,correlation)", "[1,2],[3,4]", true, true, "[0]"},
      {"([1,2],[3,4],correlation)", "[1,2],[3,4]", false, true, "[0]"},
      {"(correlation,[[1,2],[3,4]])", "[[1,2],[3,4]]", false, true, "[0]"},
      {"([[1,2],[3,4]],equation)", "[[1,2],[3,4]]", true, false, "[0]"},
      // Options after the data; a word after them still counts.
      {"([1,2],[3,4],color=1,legend=\"fit\",equation)", "[1,2],[3,4]", true, false, "[1,\"fit\"]"},
      {"([1,2],[3,4])", "[1,2],[3,4]", false, false, "[0]"},
      // No data left: the empty sequence.
      {"(equation,correlation)", "NULL", true, true, "[0]"},
  };
  for (const words_case& c : cases) {
    bool equation = false, correlation = false;
    vecteur attributes;
    const gen args = eval_parsed("(" + std::string(c.input) + ")");
    const gen data = regression_plot_arguments(args, attributes, equation, correlation, nullptr);
    EXPECT_EQ(equation, c.equation) << c.input;
    EXPECT_EQ(correlation, c.correlation) << c.input;
    EXPECT_EQ(text(attributes), c.attributes) << c.input;
    EXPECT_EQ(text(data), c.data) << c.input;
  }
  // A single value is the data itself, with the session's default word.
  const scoped_value<int> word(eval_context_default_graphic_attributes(nullptr), 3);
  bool equation = true, correlation = true;
  vecteur attributes;
  const gen matrix = eval_parsed("[[1,2],[3,4]]");
  EXPECT_EQ(text(regression_plot_arguments(matrix, attributes, equation, correlation, nullptr)), text(matrix));
  EXPECT_EQ(text(attributes), "[3]");
  EXPECT_FALSE(equation);
  EXPECT_FALSE(correlation);
}

TEST(RegressionPlots, ThreeDigitTexts) {
  const std::pair<double, const char*> cases[] = {
      {2.5, "2.5"},     {-2.0 / 3, "-0.667"}, {75.0 / 76, "0.987"},      {3, "3"},
      {1e-16, "1e-16"}, {123456, "1.23e+05"}, {0.000123456, "0.000123"}, {-0.0, "-0"}};
  for (const auto& c : cases) EXPECT_EQ(double_to_string_digits(c.first, 3), c.second) << c.first;
  EXPECT_EQ(double_to_string_digits(M_PI, 1), "3.1");
  EXPECT_EQ(double_to_string_digits(M_PI, 40), "3.14159265358979");
}

// The curve commands replaced by a recorder of their argument that returns
// the geometry 0, so that the attributes the plot applies can be read.
gen recorded_curve;
gen record_curve(const gen& args, const eval_context*) {
  recorded_curve = args;
  return gen(0);
}
const unary_function_eval curve_recorder(record_curve, "curve_recorder");

struct recorded_plot {
  gen curve;   // the argument of line or plotfunc
  gen object;  // the plot's result
  std::string log;
};

recorded_plot record_plot(const std::string& input) {
  const scoped_value<function_ref> line(fn_line, function_ref_from_static(&curve_recorder));
  const scoped_value<function_ref> plotfunc(fn_plotfunc, function_ref_from_static(&curve_recorder));
  eval_context ctx;
  std::ostringstream log;
  eval_context_set_log_stream(&log, &ctx);
  recorded_curve = gen(0);
  const gen object = eval_parsed(input, &ctx);
  return {recorded_curve, object, log.str()};
}

// The attributes of the graphic object pnt([geometry, word(, legend)]).
vecteur object_parts(const gen& object) {
  EXPECT_TRUE(gen_is_symbolic_of(object, fn_pnt)) << text(object);
  if (!gen_is_symbolic_of(object, fn_pnt) || object.symb().argument.type != _VECT) return {};
  return object.symb().argument.vect();
}

// The value of the expression at x = at.
double value_at(const gen& expression, double at) {
  return numeric_value(subst(expression, default_variable, gen(at), false, nullptr));
}

TEST(RegressionPlots, LegendHoldsTheTextsTheOptionWordsAskFor) {
  const std::string data = "[1,2,3],[2,4,7]";
  const std::pair<const char*, const char*> cases[] = {
      {"", "\"\""},
      {",equation", "\"y=2.5*x+-0.667\""},
      {",correlation", "\" , R2=0.987\""},
      {",equation,correlation", "\"y=2.5*x+-0.667 , R2=0.987\""},
      {",correlation,equation", "\"y=2.5*x+-0.667 , R2=0.987\""},
      // A legend option is the user's own label.
      {",equation,legend=\"mine\"", "\"mine\""},
  };
  for (const auto& c : cases) {
    const recorded_plot plot = record_plot("linear_regression_plot(" + data + c.first + ")");
    EXPECT_EQ(plot.log, "y=2.5*x+-0.667 , R2=0.987\n") << c.first;
    const vecteur parts = object_parts(plot.object);
    ASSERT_EQ(parts.size(), 3u) << text(plot.object);
    EXPECT_EQ(text(parts[2]), c.second) << c.first;
  }
  // Display options reach the curve; without coefficients there is no
  // legend.
  const vecteur red = object_parts(record_plot("linear_regression_plot(" + data + ",equation,color=red)").object);
  ASSERT_EQ(red.size(), 3u);
  EXPECT_EQ(text(red[1]), "1");
  // A 3-D option (key 78, a material) reserves an empty legend slot before
  // it: the legend fills it.
  const vecteur material = object_parts(record_plot("linear_regression_plot(" + data + ",equation,78=1)").object);
  ASSERT_EQ(material.size(), 3u) << text(material);
  EXPECT_EQ(text(material[2]), "\"y=2.5*x+-0.667\"");
  const vecteur symbolic = object_parts(record_plot("linear_regression_plot([1,2,3],[a,4,7],equation)").object);
  EXPECT_EQ(symbolic.size(), 2u) << text(symbolic);
}

TEST(RegressionPlots, CurvesAndRanges) {
  // The line through (0, b) and (1, m + b).
  const recorded_plot line = record_plot("linear_regression_plot([1,2,3],[2,4,7])");
  ASSERT_TRUE(is_list_of(line.curve, 2)) << text(line.curve);
  EXPECT_EQ(text(line.curve), text(eval_parsed("[-2/3*i,1+11/6*i]")));

  struct curve_case {
    const char* input;
    double lo, hi;
    std::vector<std::pair<double, double>> values;  // x, y on the curve
  };
  const curve_case cases[] = {
      // Not extended: the data's own range.
      {"exponential_regression_plot([0,1,2],[1.0,2.0,4.0])", 0, 2, {{0, 1}, {3, 8}}},
      // Extended to the right by the width of the data.
      {"power_regression_plot([1.0,2.0,4.0],[3.0,6.0,12.0],equation)", 1, 7, {{2, 6}, {5, 15}}},
      {"logarithmic_regression_plot([1,2,4],[1,2,3])", 1, 7, {{1, 1}, {8, 4}}},
      // The range comes from the raw x, classes by their centres.
      {"power_regression_plot([[1..3,2],[3..5,8]])", 2, 6, {{2, 2}, {3, 4.5}}},
  };
  for (const curve_case& c : cases) {
    const recorded_plot plot = record_plot(c.input);
    ASSERT_TRUE(is_sequence(plot.curve) && plot.curve.vect().size() == 2) << c.input << ": " << text(plot.curve);
    const gen& expression = plot.curve.vect()[0];
    const gen& range = plot.curve.vect()[1];
    ASSERT_TRUE(gen_is_symbolic_of(range, fn_equal)) << text(range);
    EXPECT_EQ(text(range.symb().argument.vect()[0]), "x");
    const gen& interval = range.symb().argument.vect()[1];
    ASSERT_TRUE(is_list_of(interval.symb().argument, 2)) << text(range);
    EXPECT_DOUBLE_EQ(numeric_value(interval.symb().argument.vect()[0]), c.lo) << c.input;
    EXPECT_DOUBLE_EQ(numeric_value(interval.symb().argument.vect()[1]), c.hi) << c.input;
    for (const auto& p : c.values) EXPECT_NEAR(value_at(expression, p.first), p.second, 1e-9) << c.input;
    ASSERT_EQ(object_parts(plot.object).size(), 3u) << c.input;
  }
}

}  // namespace
}  // namespace zarn
