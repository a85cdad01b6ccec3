// Series expansion, the mrv leading term and limits, each checked against
// another computation: evaluation near the point, the leading term of the
// series, the derivative.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "arith/arith.h"
#include "calculus/derive.h"
#include "calculus/limit.h"
#include "calculus/mrv.h"
#include "calculus/series.h"
#include "calculus/subst.h"
#include "calculus/taylor.h"
#include "normal/normal.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/construct.h"
#include "values/function.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {
namespace {

double numeric_at_x(const gen& e, double xv) { return numeric_value(gen_evalf(subst(e, x(), gen(xv), false, nullptr), 1, nullptr)); }

// The coefficient of h^k in s (0 when absent).
gen series_coefficient(const series_vector& s, int k) {
  for (const series_term& t : s)
    if (!series_term_is_remainder(t) && gen_equal(t.exponent, gen(k))) return t.coeff;
  return gen(0);
}

const struct expansion_case {
  const char* f;
  const char* a;
  int n;
} expansion_cases[] = {
    {"sin(x)", "0", 3},         {"exp(x)", "1", 3},        {"ln(1+x)", "0", 3},     {"1/(1-x)", "0", 3},
    {"sqrt(1+x)", "0", 3},      {"atan(x)", "1/2", 3},     {"tan(x)", "0", 3},      {"x/(exp(x)-1)", "1", 3},
    {"sin(x)/x", "0", 3},       {"cosh(x)^2", "0", 3},     {"ln(x)", "2", 3},       {"exp(sin(x))", "0", 3},
    {"1/(x^2+x+1)", "1", 3},    {"cos(x)^3-sin(2*x)", "1", 3},
};

// |f(a + h) - S(h)| shrinks like h^o, o the order of the series: from
// h = 1e-2 to 1e-3 by 10^o (up to half a decade). A wrong coefficient below
// the order leaves an error that shrinks more slowly.
TEST(SeriesExpansion, AgreesWithEvaluationNearThePoint) {
  const gen h = var("h");
  for (const auto& c : expansion_cases) {
    const gen f = eval_parsed(c.f), a = eval_parsed(c.a);
    series_vector s;
    series_of_expression(f, x(), a, c.n, 0, s, nullptr);
    const gen o = series_order(s);
    ASSERT_EQ(o.type, _SMALLINT_) << c.f;
    gen remainder;
    const gen S = series_to_gen(s, h, remainder, false, nullptr);
    const double av = numeric_value(gen_evalf(a, 1, nullptr));
    double err[2];
    const double steps[2] = {1e-2, 1e-3};
    for (int i = 0; i < 2; ++i) {
      const double value = numeric_at_x(f, av + steps[i]);
      const double approx = numeric_value(gen_evalf(subst(S, h, gen(steps[i]), false, nullptr), 1, nullptr));
      err[i] = std::abs(value - approx);
    }
    EXPECT_GT(err[0], 0) << c.f;
    EXPECT_GE(err[0] / err[1], std::pow(10.0, o.val - 0.5)) << c.f << " order " << o.val;
  }
}

// The derivative of the series is the series of the derivative.
TEST(SeriesExpansion, DerivativeOfTheSeriesIsTheSeriesOfTheDerivative) {
  for (const auto& c : expansion_cases) {
    const gen f = eval_parsed(c.f), a = eval_parsed(c.a);
    series_vector s, ds;
    series_of_expression(f, x(), a, c.n + 1, 0, s, nullptr);
    series_of_expression(derive_wrt(f, x(), nullptr), x(), a, c.n, 0, ds, nullptr);
    const gen o = series_order(s);
    ASSERT_EQ(o.type, _SMALLINT_) << c.f;
    for (int k = 0; k + 1 < o.val; ++k)
      EXPECT_EQ(text(cmd_normal(gen_sub(gen_mul(gen(k + 1), series_coefficient(s, k + 1)), series_coefficient(ds, k)), nullptr)), "0")
          << c.f << " at h^" << k;
  }
}

// A limit at a point where the series starts with h^0 is its constant
// term; one with a negative first exponent is infinite (signed for an even
// exponent), a positive one 0.
TEST(SeriesExpansion, LimitsAgreeWithTheLeadingTermOfTheSeries) {
  const struct {
    const char* f;
    const char* a;
    const char* limit;
  } rows[] = {
      {"sin(x)/x", "0", "1"},          {"(1-cos(x))/x^2", "0", "1/2"},    {"(exp(x)-1)/x", "0", "1"},
      {"ln(1+x)/x", "0", "1"},         {"(sqrt(1+x)-1)/x", "0", "1/2"},   {"x/tan(x)", "0", "1"},
      {"(x^2-1)/(x-1)", "1", "2"},     {"sin(x)^2/x", "0", "0"},          {"1/x^2", "0", "+(infinity)"},
      {"(tan(x)-sin(x))/x^3", "0", "1/2"},
  };
  for (const auto& r : rows) {
    const gen f = eval_parsed(r.f), a = eval_parsed(r.a);
    const gen l = gen_limit(f, x(), a, 0, nullptr);
    EXPECT_EQ(text(l), r.limit) << r.f;
    series_vector s;
    series_of_expression(f, x(), a, 6, 0, s, nullptr);
    ASSERT_FALSE(s.empty());
    const gen e0 = s.front().exponent;
    if (gen_is_zero(e0))
      EXPECT_EQ(text(cmd_normal(gen_sub(s.front().coeff, l), nullptr)), "0") << r.f;
    else if (gen_is_greater(e0, gen(0), nullptr))
      EXPECT_TRUE(gen_is_zero(l)) << r.f;
    else
      EXPECT_TRUE(gen_is_inf(l)) << r.f;
  }
}

// One-sided and infinite limits (mrv) against the two-sided ones where
// both exist, and against the values far out.
TEST(SeriesExpansion, LimitsAtInfinityAndFromOneSide) {
  const struct {
    const char* f;
    const char* a;
    int direction;
    const char* limit;
  } rows[] = {
      {"x/(x+1)", "+infinity", 0, "1"},       {"x*exp(-x)", "+infinity", 0, "0"},
      {"exp(x)/x^3", "+infinity", 0, "+(infinity)"}, {"ln(x)/x", "+infinity", 0, "0"},
      {"(1+1/x)^x", "+infinity", 0, "exp(1)"}, {"x^x", "0", 1, "1"},
      {"1/x", "0", -1, "-infinity"},          {"x*exp(x)", "-infinity", 0, "0"},
      {"sin(x)/x", "0", 1, "1"},              {"sqrt(x^2+x)-x", "+infinity", 0, "1/2"},
      {"exp(x)+exp(2*x)", "-infinity", 0, "0"},
      // Growing and oscillating: no limit.
      {"x^2*sin(x)", "+infinity", 0, "undef"},
  };
  for (const auto& r : rows) {
    const gen f = eval_parsed(r.f);
    EXPECT_EQ(text(gen_limit(f, x(), eval_parsed(r.a), r.direction, nullptr)), r.limit) << r.f;
  }
  // A bounded oscillation is a new bounded_function each time.
  const gen b1 = gen_limit(eval_parsed("sin(x)"), x(), plus_infinity, 0, nullptr);
  const gen b2 = gen_limit(eval_parsed("cos(x)"), x(), plus_infinity, 0, nullptr);
  ASSERT_TRUE(gen_is_symbolic_of(b1, fn_bounded_function));
  ASSERT_TRUE(gen_is_symbolic_of(b2, fn_bounded_function));
  EXPECT_FALSE(gen_equal(b1, b2));
}

TEST(SeriesExpansion, MrvLeadingTerms) {
  const struct {
    const char* e;
    const char* coefficient;
    const char* exponent;
  } rows[] = {
      {"7", "7", "0"},
      {"exp(x)", "1", "-1"},
      {"x", "1", "-1"},
      {"exp(x)+exp(2*x)", "1", "-2"},
      {"exp(exp(x))+exp(x)", "1", "-1"},
  };
  for (const auto& r : rows) {
    gen c(0), w(0), e(0);
    series_vector s;
    mrv_leading_term(eval_parsed(r.e), x(), c, w, e, s, limit_start_order, nullptr);
    EXPECT_EQ(text(c), r.coefficient) << r.e;
    EXPECT_EQ(text(e), r.exponent) << r.e;
    // c*w^e is equivalent to e at infinity: their ratio tends to 1.
    if (std::string(r.e) != "7") {
      EXPECT_EQ(text(gen_limit(gen_div(eval_parsed(r.e), gen_mul(c, gen_pow(w, e, nullptr))), x(), plus_infinity, 0,
                               nullptr)),
                "1")
          << r.e;
    }
  }
  int i = -1, j = -1;
  EXPECT_TRUE(find_common_element(vecteur{var("a"), var("b"), var("c")}, vecteur{var("c"), var("b")}, i, j));
  EXPECT_EQ(i, 1);
  EXPECT_EQ(j, 1);
  EXPECT_FALSE(find_common_element(vecteur(), vecteur{var("c")}, i, j));
}

TEST(SeriesExpansion, KernelsAndSpecialCases) {
  series_vector s;
  series_of_expression(gen(0), x(), gen(3), 4, 0, s, nullptr);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(text(s.front().coeff), "0");
  series_of_expression(x(), x(), gen(2), 0, 0, s, nullptr);
  gen remainder;
  EXPECT_EQ(text(series_to_gen(s, var("h"), remainder, true, nullptr)), "2+h*order_size(h)");
  // ln of the variable stays in the constant term.
  series_of_expression(eval_parsed("ln(x)"), x(), gen(0), 3, 1, s, nullptr);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(text(s.front().coeff), "ln(x)");
  // Two-sided abs at 0 has no sign; from the right it is h.
  EXPECT_EQ(error_text([&] { series_of_expression(eval_parsed("abs(x)"), x(), gen(0), 3, 0, s, nullptr); }),
            "Unable to check sign: <1,1>");
  series_of_expression(eval_parsed("abs(x)"), x(), gen(0), 3, 1, s, nullptr);
  EXPECT_EQ(text(series_to_gen(s, x(), remainder, false, nullptr)), "x");
  EXPECT_EQ(text(cmd_normal(new_bounded_function(nullptr), nullptr)).rfind("bounded_function(", 0), 0u);
}

// A function whose Taylor hook answers nothing usable.
gen no_expansion_hook(const gen&, int order, const function_ref&, int, gen&, const eval_context*) {
  return order < 0 ? gen(0) : symbol_undef;
}
gen opaque_handler(const gen& a, const eval_context*);
const unary_function_eval opaque_object(opaque_handler, nullptr, no_expansion_hook, "opaque");
gen opaque_handler(const gen& a, const eval_context*) {
  return gen_symbolic(function_ref_from_static(&opaque_object), a);
}

// An expansion that cannot be done is a lone remainder inside the engine,
// an error at the command level, and a limit that the order loop cannot
// decide raises the order error on every path.
TEST(SeriesExpansion, UnusableExpansionsAreErrorsNotAnswers) {
  const gen f = opaque_handler(x(), nullptr);
  series_vector s;
  series_of_expression(f, x(), gen(0), 3, 0, s, nullptr);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_TRUE(series_term_is_remainder(s.front()));
  EXPECT_EQ(error_text([&] { series_at_point(f, x(), gen(0), 3, 0, nullptr); }),
            "Invalid series expansion: no Taylor expansion of opaque at 0");
  EXPECT_EQ(error_text([&] { series_at_point(f, x(), gen(0), 3, 1, nullptr); }),
            "Invalid series expansion: leading term not found");
  const std::string max_order = "Max order (64) exceeded or non unidirectional series";
  // (f(x) - f(0))/x: direct substitution gives 0/0.
  const gen quotient = gen_div(gen_sub(f, opaque_handler(gen(0), nullptr)), x());
  EXPECT_EQ(error_text([&] { gen_limit(quotient, x(), gen(0), 0, nullptr); }), max_order);
  EXPECT_EQ(error_text([&] { gen_limit(quotient, x(), gen(0), 1, nullptr); }), max_order);
}

}  // namespace
}  // namespace zarn
