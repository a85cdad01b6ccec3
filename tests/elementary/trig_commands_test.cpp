// Sine and cosine: every exact value checked against the numeric function
// at the approximate argument in both angle units, the reduction of other
// rational multiples of pi, the numeric routes and the inverse-function
// rules.
#include "elementary/trig_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>

#include "arith/arith.h"
#include "elementary/commands.h"
#include "elementary/elementary_builders.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {
namespace {

constexpr double pi_double = 3.141592653589793;

// No node of sin or cos is left in an exact value.
bool has_circular_node(const gen& g) {
  if (gen_is_symbolic_of(g, fn_sin) || gen_is_symbolic_of(g, fn_cos)) return true;
  if (g.type == _SYMB) return has_circular_node(g.symb().argument);
  if (g.type == _VECT)
    for (const gen& e : g.vect())
      if (has_circular_node(e)) return true;
  return false;
}

TEST(SinCos, ExactValuesAtMultiplesOfPiOver12AgreeWithTheDoubles) {
  // Every multiple k pi/12 from -2 pi to 2 pi with k != +-1 (mod 6) has an
  // exact value; the others reduce to a node and are checked by value too.
  for (int k = -24; k <= 24; ++k) {
    const gen angle = gen_div(gen_mul(gen(k), symbol_pi), gen(12));
    const double t = k * pi_double / 12;
    const gen s = cmd_sin(angle, nullptr), c = cmd_cos(angle, nullptr);
    const bool tabled = k % 6 != 1 && k % 6 != -1 && k % 6 != 5 && k % 6 != -5;
    EXPECT_EQ(has_circular_node(s), !tabled) << "sin(" << text(angle) << ") = " << text(s);
    EXPECT_EQ(has_circular_node(c), !tabled) << "cos(" << text(angle) << ") = " << text(c);
    EXPECT_FALSE(gen_is_approx(s)) << text(s);
    EXPECT_NEAR(numeric_value(s), std::sin(t), 1e-12) << "sin(" << text(angle) << ") = " << text(s);
    EXPECT_NEAR(numeric_value(c), std::cos(t), 1e-12) << "cos(" << text(angle) << ") = " << text(c);
  }
}

TEST(SinCos, DegreeModeHasTheExactValuesAtMultiplesOf15) {
  eval_context degrees;
  eval_context_set_angle_radian(false, &degrees);
  for (int k = -30; k <= 30; ++k) {
    const int angle = 15 * k;
    const double t = angle * pi_double / 180;
    const gen s = cmd_sin(gen(angle), &degrees), c = cmd_cos(gen(angle), &degrees);
    const bool tabled = k % 6 != 1 && k % 6 != -1 && k % 6 != 5 && k % 6 != -5;
    EXPECT_EQ(has_circular_node(s), !tabled) << "sin(" << angle << ") = " << text(s);
    EXPECT_EQ(has_circular_node(c), !tabled) << "cos(" << angle << ") = " << text(c);
    // The value approximated in degree mode against the numeric function
    // and against the double routes of the same handlers.
    const gen s_value = gen_evalf(s, 1, &degrees), c_value = gen_evalf(c, 1, &degrees);
    ASSERT_EQ(s_value.type, _DOUBLE_) << text(s);
    ASSERT_EQ(c_value.type, _DOUBLE_) << text(c);
    EXPECT_NEAR(s_value.dbl, std::sin(t), 1e-12) << angle;
    EXPECT_NEAR(c_value.dbl, std::cos(t), 1e-12) << angle;
    EXPECT_NEAR(cmd_sin(gen(double(angle)), &degrees).dbl, s_value.dbl, 1e-12) << angle;
    EXPECT_NEAR(cmd_cos(gen(double(angle)), &degrees).dbl, c_value.dbl, 1e-12) << angle;
  }
  // Degree mode never reads pi; a long float is still taken in radians.
  EXPECT_EQ(text(cmd_sin(eval_parsed("pi/6"), &degrees)), "sin(pi/6)");
  EXPECT_EQ(text(cmd_sin(gen(30.0), &degrees)), text(gen(std::sin(30 * 0.017453292519943295))));
  const gen one = long_float(1.0, 80);
  EXPECT_TRUE(gen_equal(cmd_sin(one, &degrees), cmd_sin(one, nullptr)));
}

TEST(SinCos, OtherRationalMultiplesOfPiAreReduced) {
  struct row {
    const char* input;
    const char* sine;
    const char* cosine;
  };
  const row rows[] = {
      {"7*pi/12", "sin(5*pi/12)", "-(cos(5*pi/12))"},
      {"3*pi/5", "sin(2*pi/5)", "-(cos(2*pi/5))"},
      {"pi/10", "cos(2*pi/5)", "sin(2*pi/5)"},
      {"3*pi/10", "cos(pi/5)", "sin(pi/5)"},
      {"pi/12", "sin(pi/12)", "cos(pi/12)"},
      {"9*pi/7", "-(sin(2*pi/7))", "-(cos(2*pi/7))"},
      {"17*pi/8", "sin(pi/8)", "cos(pi/8)"},
  };
  for (const row& r : rows) {
    const gen angle = eval_parsed(r.input);
    const gen s = cmd_sin(angle, nullptr), c = cmd_cos(angle, nullptr);
    EXPECT_EQ(text(s), r.sine) << r.input;
    EXPECT_EQ(text(c), r.cosine) << r.input;
    EXPECT_NEAR(numeric_value(s), std::sin(numeric_value(angle)), 1e-12) << r.input;
    EXPECT_NEAR(numeric_value(c), std::cos(numeric_value(angle)), 1e-12) << r.input;
  }
  // A multiple of pi/12 plus a term free of pi is expanded with the table.
  EXPECT_EQ(text(cmd_sin(eval_parsed("2*pi+x"), nullptr)), "sin(x)");
  EXPECT_EQ(text(cmd_cos(eval_parsed("pi/2+x"), nullptr)), "-(sin(x))");
  EXPECT_EQ(text(cmd_cos(eval_parsed("pi+x"), nullptr)), "-(cos(x))");
  // pi/5 + x is not reduced, nor is pi x.
  EXPECT_EQ(text(cmd_sin(eval_parsed("pi/5+x"), nullptr)), "sin(pi/5+x)");
  EXPECT_EQ(text(cmd_sin(eval_parsed("pi*x"), nullptr)), "sin(pi*x)");
  // Other forms of the angle are split by the linearity test, whose
  // coefficient of pi and rest are brought to normal form.
  EXPECT_EQ(text(cmd_sin(eval_parsed("pi*(x+1)-pi*x"), nullptr)), "0");
  EXPECT_EQ(text(cmd_cos(eval_parsed("pi*(x^2-1)/(x-1)-pi*x"), nullptr)), "-1");
  EXPECT_EQ(text(cmd_sin(eval_parsed("(x+2)*pi-x*pi+y"), nullptr)), "sin(y)");
  EXPECT_EQ(text(cmd_cos(eval_parsed("pi*(2*x+1)/2-x*pi+y"), nullptr)), "-(sin(y))");
}

TEST(SinCos, NumbersSignsAndSpecialValues) {
  EXPECT_EQ(text(cmd_sin(gen(0), nullptr)), "0");
  EXPECT_EQ(text(cmd_cos(gen(0), nullptr)), "1");
  EXPECT_EQ(cmd_sin(gen(0.0), nullptr).type, _DOUBLE_);
  EXPECT_EQ(cmd_cos(gen(2.0), nullptr).dbl, std::cos(2.0));
  EXPECT_EQ(text(cmd_sin(gen(-3), nullptr)), "-(sin(3))");
  EXPECT_EQ(text(cmd_cos(gen(-3), nullptr)), "cos(3)");
  EXPECT_EQ(text(cmd_sin(ratio(-1, 2), nullptr)), "-(sin(1/2))");
  EXPECT_EQ(text(cmd_cos(neg(x()), nullptr)), "cos(x)");
  for (const gen& special : {symbol_undef, symbol_infinity, const_plus_infinity, const_minus_infinity}) {
    EXPECT_TRUE(gen_is_undef(cmd_sin(special, nullptr))) << text(special);
    EXPECT_TRUE(gen_is_undef(cmd_cos(special, nullptr))) << text(special);
  }
  EXPECT_EQ(text(cmd_sin(list({gen(1), gen(2)}, VECT_SET), nullptr)), "set[sin(1),sin(2)]");
  EXPECT_EQ(text(cmd_sin(eval_parsed("x=y"), nullptr)), "sin(x)=(sin(y))");
  EXPECT_EQ(text(cmd_sin(x(), nullptr)), "sin(x)");
  // A complex number with a double part gives a complex of two doubles,
  // even when its imaginary part is 0.
  const gen z = cmd_cos(complex(gen(1.0), gen(0.0)), nullptr);
  ASSERT_EQ(z.type, _COMPLEX);
  EXPECT_EQ(z.pair()[1].type, _DOUBLE_);
  EXPECT_LT(std::abs(complex_numeric_value(cmd_sin(gen_from_complex_double(1.0, 2.0), nullptr)) -
                     std::sin(std::complex<double>(1.0, 2.0))),
            1e-12);
  // Long floats keep their precision; a complex with a long-float real
  // part goes through sinh and cosh.
  const gen lf = cmd_sin(long_float(0.5, 200), nullptr);
  ASSERT_EQ(lf.type, _LONGFLOAT);
  EXPECT_EQ(lf.lf().precision(), 200);
  const gen w = gen_from_complex_parts(long_float(1.0, 60), long_float(2.0, 60));
  for (const bool sine : {true, false}) {
    const gen v = sine ? cmd_sin(w, nullptr) : cmd_cos(w, nullptr);
    const std::complex<double> expected = sine ? std::sin(std::complex<double>(1, 2)) : std::cos(std::complex<double>(1, 2));
    EXPECT_LT(std::abs(complex_numeric_value(v) - expected), 1e-12) << text(v);
  }
}

TEST(SinCos, InverseFunctionsAreUndone) {
  EXPECT_EQ(text(cmd_sin(symb_asin(x()), nullptr)), "x");
  EXPECT_EQ(text(cmd_cos(symb_acos(x()), nullptr)), "x");
  EXPECT_EQ(text(cmd_cos(symb_asin(x()), nullptr)), "sqrt(1-x^2)");
  EXPECT_EQ(text(cmd_sin(symb_acos(x()), nullptr)), "sqrt(1-x^2)");
  EXPECT_EQ(text(cmd_sin(symb_atan(x()), nullptr)), "x/sqrt(x^2+1)");
  EXPECT_EQ(text(cmd_cos(symb_atan(x()), nullptr)), "1/(sqrt(x^2+1))");
}

TEST(SinCos, RadianVariantsIgnoreTheAngleUnit) {
  eval_context degrees;
  eval_context_set_angle_radian(false, &degrees);
  EXPECT_EQ(text(sin_radians(eval_parsed("pi/6"), &degrees)), "1/2");
  EXPECT_EQ(sin_radians(gen(1.0), &degrees).dbl, std::sin(1.0));
  EXPECT_EQ(cos_radians(gen(1.0), &degrees).dbl, std::cos(1.0));
  EXPECT_TRUE(eval_context_angle_radian(&degrees) == false);
}

TEST(SinCos, DerivativesCarryPiOver180InDegreeMode) {
  eval_context degrees;
  eval_context_set_angle_radian(false, &degrees);
  EXPECT_EQ(text(derive_sin(x(), nullptr)), "cos(x)");
  EXPECT_EQ(text(derive_cos(x(), nullptr)), "-(sin(x))");
  EXPECT_EQ(text(derive_sin(x(), &degrees)), "pi/180*cos(x)");
  EXPECT_EQ(text(derive_cos(x(), &degrees)), "-pi/180*sin(x)");
  // d/dx sin(x degrees) at 60 degrees is cos(60 degrees) pi/180.
  EXPECT_NEAR(numeric_value(derive_sin(gen(60), &degrees)), 0.5 * pi_double / 180, 1e-15);
}

}  // namespace
}  // namespace zarn
