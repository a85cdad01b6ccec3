// Inverse trigonometric and hyperbolic functions: the sign rule, the exact
// values checked against the numeric routes, long floats, logarithmic forms
// and derivatives.
#include "elementary/inverse_trig_commands.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <complex>
#include <string>

#include "arith/arith.h"
#include "elementary/commands.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {
namespace {

using complex_double = std::complex<double>;
using inverse_function = gen (*)(const gen&, const eval_context*);

complex_double complex_value(const gen& g) { return gen_to_complex_double(gen_evalf(g, 1, nullptr)); }

bool is_minus_of(const gen& g, const gen& inner) {
  return gen_is_symbolic_of(g, fn_minus) && gen_equal(g.symb().argument, inner);
}

TEST(PullOutMinus, MovesMinusSignsOutOfFractionsAndProducts) {
  const gen minus_x = neg(x());
  EXPECT_TRUE(is_minus_of(pull_out_minus(ratio(-1, 2), nullptr), ratio(1, 2)));
  EXPECT_TRUE(is_minus_of(pull_out_minus(product({minus_x, y()}), nullptr), product({x(), y()})));
  EXPECT_TRUE(gen_equal(pull_out_minus(product({minus_x, neg(y())}), nullptr), product({x(), y()})));
  // One factor left: the product is that factor.
  EXPECT_TRUE(is_minus_of(pull_out_minus(product({minus_x}), nullptr), x()));
  // A negative fraction among the factors counts as a minus sign.
  EXPECT_TRUE(is_minus_of(pull_out_minus(product({ratio(-1, 2), x()}), nullptr), product({ratio(1, 2), x()})));
  // Left alone: negative integers and doubles, big numerators, other nodes.
  for (const gen& g : {gen(-3), gen(-0.5), frac(big("-100000000000000000000"), gen(3)), product({gen(-2), x()}),
                       minus_x, sum({minus_x, y()})})
    EXPECT_TRUE(gen_equal(pull_out_minus(g, nullptr), g)) << text(g);
}

// Every exact rule is compared with the value of the same handler at the
// double argument (the machine or the complex route), or, where that route
// has no complex value (atanh beyond 1), with the standard library.
TEST(InverseTrig, ExactValuesAgreeWithTheNumericRoutes) {
  struct row {
    inverse_function f;
    const char* name;
    const char* argument;
    complex_double (*oracle)(const complex_double&);
  };
  const row rows[] = {
      {cmd_asin, "asin", "0", nullptr},          {cmd_asin, "asin", "1/2", nullptr},
      {cmd_asin, "asin", "-1/2", nullptr},       {cmd_asin, "asin", "sqrt(2)/2", nullptr},
      {cmd_asin, "asin", "sqrt(3)/2", nullptr},  {cmd_asin, "asin", "-sqrt(3)/2", nullptr},
      {cmd_asin, "asin", "1", nullptr},          {cmd_asin, "asin", "-1", nullptr},
      {cmd_asin, "asin", "2", nullptr},          {cmd_asin, "asin", "-3", nullptr},
      {cmd_asin, "asin", "3/2", nullptr},        {cmd_asin, "asin", "-3/2", nullptr},
      {cmd_acos, "acos", "0", nullptr},          {cmd_acos, "acos", "1/2", nullptr},
      {cmd_acos, "acos", "-1/2", nullptr},       {cmd_acos, "acos", "sqrt(2)/2", nullptr},
      {cmd_acos, "acos", "-sqrt(3)/2", nullptr}, {cmd_acos, "acos", "1", nullptr},
      {cmd_acos, "acos", "-1", nullptr},         {cmd_atanh, "atanh", "0", nullptr},
      {cmd_atanh, "atanh", "1/2", nullptr},      {cmd_atanh, "atanh", "-1/3", nullptr},
      {cmd_atanh, "atanh", "3", std::atanh},     {cmd_atanh, "atanh", "-3", std::atanh},
      {cmd_acosh, "acosh", "1", nullptr},        {cmd_acosh, "acosh", "2", nullptr},
      {cmd_acosh, "acosh", "0", nullptr},        {cmd_acosh, "acosh", "1/2", nullptr},
      {cmd_acosh, "acosh", "-1", nullptr},       {cmd_acosh, "acosh", "-2", nullptr},
      {cmd_acosh, "acosh", "-3/2", nullptr},     {cmd_asinh, "asinh", "0", nullptr},
      {cmd_asinh, "asinh", "1", nullptr},        {cmd_asinh, "asinh", "-1", nullptr},
      {cmd_asinh, "asinh", "1/2", nullptr},      {cmd_asinh, "asinh", "-2", nullptr},
  };
  for (const row& r : rows) {
    const std::string label = std::string(r.name) + "(" + r.argument + ")";
    const gen argument = eval_parsed(r.argument);
    const gen exact = r.f(argument, nullptr);
    EXPECT_FALSE(gen_is_approx(exact)) << label << " = " << text(exact);
    const double point = numeric_value(argument);
    const complex_double expected =
        r.oracle ? r.oracle(complex_double(point, 0.0)) : complex_value(r.f(gen(point), nullptr));
    EXPECT_LT(std::abs(complex_value(exact) - expected), 1e-12) << label << " = " << text(exact);
  }
}

TEST(InverseTrig, DegreeModeGivesDegreesExactAndApproximate) {
  eval_context ctx;
  eval_context_set_angle_radian(false, &ctx);
  struct row {
    inverse_function f;
    const char* argument;
    int degrees;
  };
  const row rows[] = {{cmd_asin, "1/2", 30},        {cmd_asin, "-1/2", -30}, {cmd_asin, "sqrt(2)/2", 45},
                      {cmd_asin, "sqrt(3)/2", 60},  {cmd_asin, "1", 90},     {cmd_acos, "1/2", 60},
                      {cmd_acos, "-sqrt(3)/2", 150}, {cmd_acos, "0", 90},     {cmd_acos, "-1", 180}};
  for (const row& r : rows) {
    const gen argument = eval_parsed(r.argument);
    EXPECT_EQ(text(r.f(argument, &ctx)), std::to_string(r.degrees)) << r.argument;
    const gen approximate = r.f(gen(numeric_value(argument)), &ctx);
    ASSERT_EQ(approximate.type, _DOUBLE_) << r.argument;
    EXPECT_NEAR(approximate.dbl, r.degrees, 1e-12) << r.argument;
  }
  // Beyond 1 the complex route converts its value too.
  const complex_double radians = complex_value(cmd_asin(gen(2.0), nullptr));
  EXPECT_LT(std::abs(complex_value(cmd_asin(gen(2.0), &ctx)) - radians * 57.29577951308232), 1e-12);
}

TEST(InverseTrig, LongFloatsKeepTheirPrecisionInBothUnits) {
  eval_context degrees;
  eval_context_set_angle_radian(false, &degrees);
  for (long bits : {60L, 300L}) {
    const gen a = cmd_asin(long_float(0.5, bits), nullptr);
    ASSERT_EQ(a.type, _LONGFLOAT);
    EXPECT_EQ(a.lf().precision(), bits);
    mpfr_t expected;
    mpfr_init2(expected, bits);
    mpfr_set_d(expected, 0.5, MPFR_RNDN);
    mpfr_asin(expected, expected, MPFR_RNDN);
    EXPECT_TRUE(mpfr_equal_p(a.lf().number, expected)) << bits;
    mpfr_clear(expected);

    const gen in_degrees = cmd_asin(long_float(0.5, bits), &degrees);
    ASSERT_EQ(in_degrees.type, _LONGFLOAT);
    EXPECT_EQ(in_degrees.lf().precision(), bits);
    // 30 degrees to the last few bits of the precision.
    mpfr_t error;
    mpfr_init2(error, bits);
    mpfr_sub_ui(error, in_degrees.lf().number, 30, MPFR_RNDN);
    EXPECT_LT(std::fabs(mpfr_get_d(error, MPFR_RNDN)), std::ldexp(1.0, static_cast<int>(8 - bits))) << bits;
    mpfr_clear(error);

    for (inverse_function f : {cmd_acos, cmd_atanh, cmd_asinh})
      EXPECT_EQ(f(long_float(0.5, bits), nullptr).lf().precision(), bits);
    EXPECT_EQ(cmd_acosh(long_float(2, bits), nullptr).lf().precision(), bits);
  }
}

TEST(InverseTrig, LogarithmicFormsAreTheFunctions) {
  struct row {
    gen (*form)(const gen&, const eval_context*);
    complex_double (*oracle)(const complex_double&);
    double point;
  };
  const row rows[] = {{asin_by_ln, std::asin, 0.3},   {asin_by_ln, std::asin, -0.8},  {acosh_by_ln, std::acosh, 3.0},
                      {acosh_by_ln, std::acosh, 0.25}, {asinh_by_ln, std::asinh, 2.0}, {asinh_by_ln, std::asinh, -0.6},
                      {atan_by_ln, std::atan, 0.7},  {atan_by_ln, std::atan, -5.0}};
  for (const row& r : rows)
    EXPECT_LT(std::abs(complex_value(r.form(gen(r.point), nullptr)) - r.oracle(complex_double(r.point, 0.0))), 1e-12)
        << r.point;
  // Exact arguments give exact forms.
  EXPECT_EQ(text(asin_by_ln(gen(2), nullptr)), "(i)*ln(sqrt(3)+2)+pi/2");
  EXPECT_EQ(text(asinh_by_ln(gen(1), nullptr)), "ln(1+sqrt(2))");
}

TEST(InverseTrig, DoublesOverTheirWholeRange) {
  // asinh far from zero on both sides, where a logarithmic form would
  // cancel or overflow.
  for (double v : {-1e10, -1e200, -3.5, 1e-300, 1e200}) {
    const gen a = cmd_asinh(gen(v), nullptr);
    ASSERT_EQ(a.type, _DOUBLE_) << v;
    EXPECT_NEAR(a.dbl, std::asinh(v), 1e-12 * std::abs(std::asinh(v))) << v;
  }
  // No domain test for atanh: infinities at +-1, NaN beyond.
  EXPECT_TRUE(std::isinf(cmd_atanh(gen(1.0), nullptr).dbl));
  EXPECT_TRUE(std::isnan(cmd_atanh(gen(2.0), nullptr).dbl));
  EXPECT_EQ(cmd_atanh(gen(0.5), nullptr).dbl, 0.5493061443340549);
  EXPECT_EQ(cmd_asin(gen(0.5), nullptr).dbl, 0.5235987755982989);
}

TEST(InverseTrig, Derivatives) {
  EXPECT_EQ(text(atanh_derivative(ratio(1, 2), nullptr)), "4/3");
  EXPECT_EQ(text(atanh_derivative(gen(2), nullptr)), "-1/3");
  // The others bring the square root to normal form: exact values at 1/2
  // that agree with the formulas.
  const double h = 0.5;
  const struct {
    inverse_function d;
    std::complex<double> value;
  } rows[] = {{asin_derivative, 1 / std::sqrt(1 - h * h)},
              {acos_derivative, -1 / std::sqrt(1 - h * h)},
              {asinh_derivative, 1 / std::sqrt(h * h + 1)},
              {acosh_derivative, 1.0 / std::sqrt(std::complex<double>(h * h - 1))}};
  for (const auto& r : rows) {
    const gen v = r.d(ratio(1, 2), nullptr);
    EXPECT_NE(v.type, _DOUBLE_) << text(v);
    EXPECT_NEAR(std::abs(complex_numeric_value(v) - r.value), 0, 1e-12) << text(v);
  }
  EXPECT_EQ(text(asin_derivative(x(), nullptr)), "1/(sqrt(-x^2+1))");
}

TEST(InverseTrig, ListsMatricesAndEquations) {
  EXPECT_EQ(text(cmd_asin(list({gen(0), ratio(1, 2)}, VECT_SET), nullptr)), "set[0,pi/6]");
  // Square matrices go to the matrix functions: f(N) = N for a nilpotent N
  // of order 2 where f(0) = 0 and f'(0) = 1.
  const gen nilpotent = list({list({gen(0), gen(1)}), list({gen(0), gen(0)})});
  for (inverse_function f : {cmd_asin, cmd_atanh, cmd_asinh}) EXPECT_EQ(text(f(nilpotent, nullptr)), "[[0,1],[0,0]]");
  EXPECT_EQ(text(cmd_acos(nilpotent, nullptr)), "[[pi/2,-1],[0,pi/2]]");
  // A one-row matrix that is not square goes element by element.
  EXPECT_EQ(text(cmd_acosh(list({list({gen(1), gen(1)})}), nullptr)), "[[0,0]]");
  EXPECT_EQ(text(cmd_atanh(eval_parsed("0=1/2"), nullptr)), "0=(ln(3)/2)");
}

}  // namespace
}  // namespace zarn
