// Tangent and arctangent: the exact values checked against the numeric
// functions in both angle units, the period reduction, the doubled-angle
// rule of atan, the inverse rules, the derivatives and the Taylor hooks.
#include "elementary/tan_atan_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>

#include "arith/arith.h"
#include "calculus/contains.h"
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

constexpr double pi_value = 3.141592653589793;

// Searches the arguments of symbolic nodes and the elements of lists for an unevaluated tangent or
// arctangent. Other types of value count as free of them.
bool has_tan_node(const gen& g) {
  if (gen_is_symbolic_of(g, fn_tan) || gen_is_symbolic_of(g, fn_atan)) return true;
  if (g.type == _SYMB) return has_tan_node(g.symb().argument);
  if (g.type == _VECT)
    for (const gen& e : g.vect())
      if (has_tan_node(e)) return true;
  return false;
}

TEST(Tan, TableAtMultiplesOfPiOver12InBothUnits) {
  eval_context degrees;
  eval_context_set_angle_radian(false, &degrees);
  // The tangent repeats every 12 steps of pi/12, so the range covers nearly two periods on each
  // side of zero.
  for (int k = -23; k <= 23; ++k) {
    // Adding 48, a multiple of 12, keeps the left side positive, since % in C++ takes the sign of
    // the dividend. For k = -18 this gives 30 % 12 = 6, a pole, where -18 % 12 would give -6.
    if ((k + 48) % 12 == 6) continue;  // the poles, below
    const double t = k * pi_value / 12;
    const gen radians = cmd_tan(gen_div(gen_mul(gen(k), symbol_pi), gen(12)), nullptr);
    // The angle is the integer 15k, so degree mode must find the exact value just as the multiple
    // of pi does in radians.
    const gen in_degrees = cmd_tan(gen(15 * k), &degrees);
    for (const gen& v : {radians, in_degrees}) {
      EXPECT_FALSE(has_tan_node(v)) << k << ": " << text(v);
      EXPECT_NEAR(numeric_value(v), std::tan(t), 1e-12 * (1 + std::fabs(std::tan(t)))) << k << ": " << text(v);
    }
    // The same angle as a double takes the numeric route and has to agree with the exact value.
    EXPECT_NEAR(cmd_tan(gen(15.0 * k), &degrees).dbl, numeric_value(in_degrees), 1e-12 * (1 + std::fabs(std::tan(t))));
  }
  for (const char* pole : {"pi/2", "-pi/2", "3*pi/2"}) EXPECT_EQ(text(cmd_tan(eval_parsed(pole), nullptr)), "infinity");
  EXPECT_EQ(text(cmd_tan(gen(90), &degrees)), "infinity");
  EXPECT_EQ(text(cmd_tan(eval_parsed("pi/12"), nullptr)), "2-sqrt(3)");
  EXPECT_EQ(text(cmd_tan(eval_parsed("5*pi/12"), nullptr)), "2+sqrt(3)");
}

TEST(Tan, PeriodReductionAndSymbols) {
  struct row {
    const char* input;
    bool radian;
    const char* expected;
  };
  // Multiples of the half turn are removed from pure numbers and pure multiples of pi: 7pi/5 - pi
  // = 2pi/5, 200 - 180 = 20 and 1000 - 5*180 = 100. The sum pi+x is left as it is. A leading minus
  // is moved outside, as the tangent is odd.
  const row rows[] = {
      {"7*pi/5", true, "tan(2*pi/5)"}, {"pi/5", true, "tan(pi/5)"},   {"200", false, "tan(20)"},
      {"1000", false, "tan(100)"},     {"x", true, "tan(x)"},         {"x", false, "tan(x)"},
      {"pi+x", true, "tan(pi+x)"},     {"-3", true, "-(tan(3))"},     {"-x", true, "-(tan(x))"},
  };
  eval_context degrees;
  eval_context_set_angle_radian(false, &degrees);
  for (const row& r : rows) {
    const gen angle = eval_parsed(r.input);
    const gen v = cmd_tan(angle, r.radian ? nullptr : &degrees);
    EXPECT_EQ(text(v), r.expected) << r.input;
    const gen approximate = gen_evalf(v, 1, r.radian ? nullptr : &degrees);
    // This node is built without the simplifier, so its numeric value checks the reduced form
    // independently. Rows containing x do not evaluate to a double and are compared as text only.
    const gen direct = gen_evalf(gen_symbolic(fn_tan, angle), 1, r.radian ? nullptr : &degrees);
    if (approximate.type == _DOUBLE_) {
      EXPECT_NEAR(approximate.dbl, direct.dbl, 1e-12 * (1 + std::fabs(direct.dbl))) << r.input;
    }
  }
  // In approximate mode the table is not read.
  eval_context approx;
  eval_context_approx_mode(&approx) = true;
  EXPECT_EQ(text(cmd_tan(eval_parsed("pi/4"), &approx)), "tan(pi/4)");
  EXPECT_EQ(text(cmd_tan(symb_atan(x()), nullptr)), "x");
  EXPECT_EQ(text(cmd_tan(symb_asin(x()), nullptr)), "x/sqrt(1-x^2)");
  EXPECT_EQ(text(cmd_tan(symb_acos(x()), nullptr)), "sqrt(1-x^2)/x");
  // The tangent has no limit at infinity, so signed and unsigned infinity alike give undef.
  for (const gen& special : {symbol_undef, symbol_infinity, const_plus_infinity})
    EXPECT_TRUE(gen_is_undef(cmd_tan(special, nullptr)));
  EXPECT_EQ(text(cmd_tan(gen(0), nullptr)), "0");
  // Numeric routes.
  EXPECT_EQ(cmd_tan(gen(45.0), &degrees).dbl, std::tan(45.0 * 0.017453292519943295));
  EXPECT_LT(std::abs(complex_numeric_value(cmd_tan(gen_from_complex_double(0.5, 1.5), nullptr)) -
                     std::tan(std::complex<double>(0.5, 1.5))),
            1e-12);
  // At 70 bits the parts are long floats, more precise than a double, so the result is compared
  // only to double accuracy.
  const gen w = gen_from_complex_parts(long_float(0.5, 70), long_float(1.5, 70));
  EXPECT_LT(std::abs(complex_numeric_value(cmd_tan(w, nullptr)) - std::tan(std::complex<double>(0.5, 1.5))), 1e-12);
  // Degree mode multiplies both the real and the imaginary part by pi/180 before the tangent is
  // taken.
  EXPECT_LT(std::abs(complex_numeric_value(cmd_tan(w, &degrees)) - std::tan(std::complex<double>(0.5, 1.5) * 0.017453292519943295)),
            1e-12);
}

TEST(Atan, ExactValuesAgreeWithTheArctangentInBothUnits) {
  eval_context degrees;
  eval_context_set_angle_radian(false, &degrees);
  // The values come with both signs, and 1/(sqrt(2)+1) is sqrt(2)-1 written with the root in the
  // denominator, so recognition may not depend on one spelling.
  const char* const arguments[] = {"1",         "-1",          "sqrt(3)/3", "-sqrt(3)/3", "sqrt(3)",
                                   "-sqrt(3)",  "sqrt(2)-1",   "1-sqrt(2)", "sqrt(2)+1",  "-1-sqrt(2)",
                                   "2-sqrt(3)", "sqrt(3)-2",   "2+sqrt(3)", "-2-sqrt(3)", "1/(sqrt(2)+1)",
                                   "0"};
  for (const char* input : arguments) {
    const gen a = eval_parsed(input);
    const double expected = std::atan(numeric_value(a));
    const gen radians = cmd_atan(a, nullptr), in_degrees = cmd_atan(a, &degrees);
    EXPECT_FALSE(has_tan_node(radians)) << input << ": " << text(radians);
    EXPECT_FALSE(has_tan_node(in_degrees)) << input << ": " << text(in_degrees);
    // In degrees the exact result must be a plain number; a remaining pi would mean that the
    // radian value was not converted completely.
    EXPECT_FALSE(gen_contains(in_degrees, symbol_pi)) << input << ": " << text(in_degrees);
    EXPECT_NEAR(numeric_value(radians), expected, 1e-12) << input << ": " << text(radians);
    EXPECT_NEAR(numeric_value(in_degrees), expected * 180 / pi_value, 1e-10) << input << ": " << text(in_degrees);
    EXPECT_NEAR(cmd_atan(gen(numeric_value(a)), &degrees).dbl, numeric_value(in_degrees), 1e-10) << input;
  }
  // For t = sqrt(2)-1 both 2t and 1-t^2 equal 2sqrt(2)-2, so the doubled angle has tangent 1. It
  // is therefore pi/4, and the angle itself pi/8.
  EXPECT_EQ(text(cmd_atan(eval_parsed("sqrt(2)-1"), nullptr)), "pi/8");
  EXPECT_EQ(text(cmd_atan(eval_parsed("-1-sqrt(2)"), nullptr)), "-3*pi/8");
  EXPECT_EQ(text(cmd_atan(eval_parsed("-1-sqrt(2)"), &degrees)), "-135/2");
  EXPECT_EQ(text(cmd_atan(eval_parsed("2-sqrt(3)"), nullptr)), "pi/12");
  EXPECT_EQ(text(cmd_atan(eval_parsed("-sqrt(3)"), nullptr)), "-pi/3");
  EXPECT_EQ(text(cmd_atan(const_plus_infinity, nullptr)), "pi/2");
  EXPECT_EQ(text(cmd_atan(const_minus_infinity, &degrees)), "-90");
  // Unsigned infinity leaves open whether pi/2 or -pi/2 is meant, so the result is undef.
  EXPECT_TRUE(gen_is_undef(cmd_atan(symbol_infinity, nullptr)));
  // Arguments whose doubled angle has another tangent stay nodes, decided
  // exactly for one square root and by value otherwise.
  for (const char* input : {"2", "sqrt(5)", "sqrt(2)", "pi", "3+sqrt(2)", "sqrt(2)*sqrt(3)"}) {
    // For t = 2 the doubled angle has tangent 4/(1-4) = -4/3, which belongs to none of the exact
    // angles, so the atan node remains.
    const gen v = cmd_atan(eval_parsed(input), nullptr);
    EXPECT_TRUE(gen_is_symbolic_of(v, fn_atan)) << input << ": " << text(v);
  }
}

TEST(Atan, NumbersInverseRulesAndDegreeMode) {
  eval_context degrees;
  eval_context_set_angle_radian(false, &degrees);
  EXPECT_EQ(cmd_atan(gen(1.0), nullptr).dbl, std::atan(1.0));
  EXPECT_NEAR(cmd_atan(gen(1.0), &degrees).dbl, 45, 1e-12);
  const gen lf = cmd_atan(long_float(2.0, 90), &degrees);  // radians whatever the unit
  ASSERT_EQ(lf.type, _LONGFLOAT);
  EXPECT_NEAR(lf.lf().to_double(), std::atan(2.0), 1e-15);
  const std::complex<double> z(0.5, 2.0);
  EXPECT_LT(std::abs(complex_numeric_value(cmd_atan(gen_from_complex_double(0.5, 2.0), nullptr)) - std::atan(z)), 1e-12);
  EXPECT_LT(std::abs(complex_numeric_value(cmd_atan(gen_from_complex_double(0.5, 2.0), &degrees)) -
                     std::atan(z) * 57.29577951308232),
            1e-10);
  EXPECT_EQ(text(cmd_atan(neg(x()), nullptr)), "-(atan(x))");
  EXPECT_EQ(text(cmd_atan(gen(-2), nullptr)), "-(atan(2))");
  // The subtracted multiple of the period brings the angle back into the principal range. For 4
  // radians, 4/pi + 1/2 is about 1.77, its floor is 1, and 4 - pi is left.
  EXPECT_EQ(text(cmd_atan(symb_tan(x()), nullptr)), "x-floor(x/pi+1/2)*pi");
  EXPECT_EQ(text(cmd_atan(symb_tan(x()), &degrees)), "x-floor(x/180+1/2)*180");
  // atan(tan(u)) for a number u lands in [-pi/2, pi/2).
  EXPECT_NEAR(numeric_value(cmd_atan(symb_tan(gen(4)), nullptr)), 4 - pi_value, 1e-12);
  // A list is handled element by element, and the equation below has the function applied to both
  // of its sides.
  EXPECT_EQ(text(cmd_atan(list({gen(0), gen(1)}), nullptr)), "[0,pi/4]");
  EXPECT_EQ(text(cmd_atan(eval_parsed("x=1"), nullptr)), "atan(x)=(pi/4)");
}

TEST(TanAtan, DerivativesInBothUnits) {
  eval_context degrees;
  eval_context_set_angle_radian(false, &degrees);
  EXPECT_EQ(text(derive_tan(x(), nullptr)), "1+tan(x)^2");
  // In degree mode the inner angle is x*pi/180, and the chain rule brings that factor out in
  // front.
  EXPECT_EQ(text(derive_tan(x(), &degrees)), "pi/180*(1+tan(x)^2)");
  EXPECT_EQ(text(derive_atan(x(), nullptr)), "1/(1+x^2)");
  // atan answers in degrees there: its derivative grows by 180/pi, like
  // those of asin and acos.
  EXPECT_EQ(text(derive_atan(x(), &degrees)), "180/pi/(1+x^2)");
  // At 1 the derivative is 180/pi divided by 1 + 1, which is 90/pi.
  EXPECT_NEAR(numeric_value(derive_atan(gen(1), &degrees)), 90 / pi_value, 1e-12);
}

TEST(TanAtan, TaylorHooks) {
  gen shift(3);
  // With order -1 the three hooks return 0 and leave the shift at 3. All of them are passed
  // fn_atan, so this answer does not depend on the function argument.
  for (auto hook : {taylor_atan, taylor_asin, taylor_acos}) {
    EXPECT_TRUE(same(hook(gen(0), -1, fn_atan, 0, shift, nullptr), gen(0)));
    EXPECT_EQ(text(shift), "3");
  }
  // atan at +infinity in powers of 1/x: pi/2 - 1/x + 1/(3x^3) - ...
  EXPECT_EQ(text(taylor_atan(const_plus_infinity, 3, fn_atan, 0, shift, nullptr)), "[pi/2,-1,0,1/3,undef]");
  // The shift is 0, so entry i of the list belongs to (1/x)^i. Order 3 gives four coefficients,
  // and the closing undef stands for the unknown remainder.
  EXPECT_EQ(text(shift), "0");
  // asin(-1 + t) = -pi/2 + sqrt(2t) (1 + t/12 + 3t^2/160 + ...): shift 1/2.
  EXPECT_EQ(text(taylor_asin(gen(-1), 3, fn_asin, 0, shift, nullptr)),
            "[sqrt(2),sqrt(2)/12,3*sqrt(2)/160,5*sqrt(2)/896,undef]");
  // With this shift entry i belongs to t^(i+1/2), so sqrt(2) goes with t^(1/2) and sqrt(2)/12 with
  // t^(3/2). The constant -pi/2 is not in the list.
  EXPECT_EQ(text(shift), "1/2");
  // Outside [-1, 1]: the logarithmic form, and the derivative
  // -1/sqrt(1-x^2) at 2 is -1/(i*sqrt(3)).
  EXPECT_EQ(text(taylor_acos(gen(2), 3, fn_acos, 0, shift, nullptr)),
            "[(-i)*ln(sqrt(3)+2),-1/((-1)^(1/2)*sqrt(3)),(-1)^(-1/2)/(3*sqrt(3)),-(-1)^(-1/2)/(6*sqrt(3)),undef]");
}

}  // namespace
}  // namespace zarn
