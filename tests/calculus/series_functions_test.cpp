// The series command on every elementary and special function, at regular
// points and at poles, checked by value: f(a + h) minus the truncated
// series shrinks like h^o, o the exponent of the order term.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>

#include "arith/arith.h"
#include "calculus/rewrite.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

struct series_case {
  const char* f;
  const char* a;
  int n;
  double order;                 // exponent of the order term of series(f, x=a, n)
  const char* value = nullptr;  // f written with functions that evaluate, when f does not
  int side = 1;                 // the side of a where the values are compared
  int direction = 0;            // a one-sided series (1 or -1) where both sides differ
};

const series_case series_cases[] = {
    // Circular functions and their inverses, the secondary ones included.
    {"sin(x)", "0", 5, 6},        {"cos(x)", "1", 3, 4},        {"tan(x)", "0", 4, 5},
    {"tan(x)", "pi/2", 3, 4},     {"cot(x)", "0", 3, 4},        {"cot(x)", "pi/2", 3, 4},
    {"cot(x)", "1", 3, 4},        {"sec(x)", "0", 4, 5},        {"sec(x)", "pi/2", 2, 3},
    {"csc(x)", "0", 3, 4},        {"csc(x)", "pi", 2, 3},       {"asin(x)", "1/2", 3, 4},
    {"acos(x)", "1/2", 3, 4},     {"atan(x)", "1", 3, 4},       {"acot(x)", "1", 3, 4},
    {"acot(x)", "-2", 3, 4},      {"asec(x)", "2", 2, 3},       {"acsc(x)", "2", 2, 3},
    // Exponential, logarithm, roots, hyperbolic functions and inverses.
    {"exp(x)", "1", 3, 4},        {"ln(x)", "2", 3, 4},         {"log10(x)", "1", 2, 3},
    {"sqrt(x)", "1", 3, 4},       {"x^(1/3)", "8", 2, 3},       {"sinh(x)", "0", 4, 5},
    {"cosh(x)", "1", 3, 4},       {"tanh(x)", "1/2", 3, 4},     {"asinh(x)", "1", 3, 4},
    {"acosh(x)", "2", 2, 3},      {"atanh(x)", "1/2", 3, 4},    {"1/sinh(x)", "0", 3, 4},
    {"cosh(x)/sinh(x)", "0", 3, 4},
    // Error functions, Gamma, Psi and Zeta, regular points and poles.
    {"erf(x)", "0", 4, 5},        {"erfc(x)", "0", 3, 4},       {"erfs(x)", "0", 3, 4, "exp(x^2)*erfc(x)"},
    {"Gamma(x)", "1", 2, 3},      {"Gamma(x)", "0", 2, 3},      {"Gamma(x)", "-1", 2, 3},
    {"Psi(x)", "1", 2, 3},        {"Psi(x)", "0", 2, 3},        {"factorial(x)", "0", 2, 3, "Gamma(x+1)"},
    {"abs(x)", "1", 2, 3},
    // Branch points of the inverse sines, in half-integer powers: at 1 on
    // both sides (complex values beyond 1 as the numeric functions give
    // them), elsewhere on the side where the function is real.
    {"asin(x)", "1", 2, 3.5},     {"asin(x)", "1", 2, 3.5, nullptr, -1},
    {"acos(x)", "1", 2, 3.5},     {"acos(x)", "1", 2, 3.5, nullptr, -1},
    {"asin(x)", "-1", 2, 3.5},    {"acos(x)", "-1", 2, 3.5},
    // asec at 1: acos(1/x) beyond its own cut on the left, where the
    // right side's expansion fails; each side has its own.
    {"asec(x)", "1", 2, 2.5, nullptr, 1, 1},
    {"asec(x)", "1", 2, 2.5, nullptr, -1, -1},
};

gen without_order_term(const gen& s) {
  const vecteur nodes = gen_collect_nodes_of_op(s, fn_order_size);
  return subst_vecteur(s, nodes, vecteur(nodes.size(), gen(0)), false, nullptr);
}

std::complex<double> value_at(const gen& e, double v) {
  return complex_numeric_value(gen_evalf(subst(e, x(), gen(v), false, nullptr), 1, nullptr));
}

TEST(SeriesFunctions, TruncationErrorShrinksWithTheOrder) {
  for (const series_case& c : series_cases) {
    const std::string command = std::string("series(") + c.f + ",x=" + c.a + "," + std::to_string(c.n) +
                                (c.direction ? "," + std::to_string(c.direction) : "") + ")";
    const gen s = eval_parsed(command);
    const std::string printed = text(s);
    // No placeholder of an unknown derivative.
    EXPECT_EQ(printed.find("function_diff"), std::string::npos) << command << " = " << printed;
    const gen f = eval_parsed(c.value ? c.value : c.f);
    const gen S = without_order_term(s);
    const double a = numeric_value(eval_parsed(c.a));
    double err[2];
    const double steps[2] = {5e-2, 5e-3};
    for (int i = 0; i < 2; ++i)
      err[i] = std::abs(value_at(f, a + c.side * steps[i]) - value_at(S, a + c.side * steps[i]));
    ASSERT_TRUE(std::isfinite(err[0]) && std::isfinite(err[1])) << command << " = " << printed;
    // Below the order every coefficient is right: the error falls by
    // 10^order per decade (half a decade of slack), unless it is at the
    // level of rounding already.
    if (err[1] > 1e-12 * std::max(1.0, std::abs(value_at(f, a + c.side * steps[1])))) {
      EXPECT_GE(err[0] / err[1], std::pow(10.0, c.order - 0.5)) << command << " = " << printed;
    }
    EXPECT_LE(err[0], 1e-3) << command << " = " << printed;
  }
}

}  // namespace
}  // namespace zarn
