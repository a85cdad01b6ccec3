// Zeta and Eta: exact values against GSL, the relation
// Eta(s) = (1 - 2^(1-s)) Zeta(s) at sample points, the accelerated series
// for complex arguments, the reflection, argument checks, derivatives and
// the Taylor hook.
#include "elementary/zeta_functions.h"

#include <gsl/gsl_sf_zeta.h>
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <complex>
#include <string>

#include "arith/arith.h"
#include "elementary/command_table.h"
#include "precision_fixture.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {
namespace {

TEST(Zeta, ExactValuesAtIntegersAgreeWithGsl) {
  for (int n = -12; n <= 16; ++n) {
    if (n == 1 || (n > 1 && n % 2 == 1)) continue;
    const gen exact = gen_Zeta(gen(n), nullptr);
    EXPECT_FALSE(gen_is_symbolic_of(exact, fn_Zeta)) << n;
    const double expected = gsl_sf_zeta_int(n);
    EXPECT_NEAR(numeric_value(exact), expected, 1e-12 * (1 + std::fabs(expected))) << n << ": " << text(exact);
  }
  EXPECT_EQ(text(gen_Zeta(gen(4), nullptr)), "pi^4/90");
  EXPECT_EQ(text(gen_Zeta(gen(2), nullptr)), "pi^2/6");
  EXPECT_EQ(text(gen_Zeta(gen(-1), nullptr)), "-1/12");
  EXPECT_EQ(text(gen_Zeta(gen(-2), nullptr)), "0");
  EXPECT_TRUE(same(gen_Zeta(gen(0), nullptr), const_minus_half));
  // The pole: -infinity from the left, +infinity from the right.
  EXPECT_TRUE(gen_equal(gen_Zeta(gen(1), nullptr), symbol_infinity));
  EXPECT_EQ(text(gen_Zeta(gen(3), nullptr)), "Zeta(3)");
  EXPECT_EQ(text(gen_Zeta(x(), nullptr)), "Zeta(x)");
  // The Bernoulli numbers of large even orders are exact as well.
  EXPECT_NEAR(numeric_value(gen_Zeta(gen(40), nullptr)), gsl_sf_zeta_int(40), 1e-12);
}

TEST(Eta, ExactValuesAndTheRelationWithZeta) {
  EXPECT_EQ(text(gen_Eta(gen(2), nullptr)), "pi^2/12");
  EXPECT_EQ(text(gen_Eta(gen(1), nullptr)), "ln(2)");
  EXPECT_TRUE(gen_is_symbolic_of(gen_Eta(gen(1), nullptr), fn_ln));
  EXPECT_NEAR(numeric_value(gen_Eta(gen(0), nullptr)), 0.5, 1e-15);
  EXPECT_EQ(text(gen_Eta(gen(-4), nullptr)), "0");
  EXPECT_EQ(text(gen_Eta(gen(3), nullptr)), "Eta(3)");
  for (int n = 2; n <= 12; n += 2) {
    const double zeta = gsl_sf_zeta_int(n);
    EXPECT_NEAR(numeric_value(gen_Eta(gen(n), nullptr)), (1 - std::pow(2.0, 1 - n)) * zeta, 1e-12) << n;
  }
}

class ZetaNumeric : public PrecisionRestoringTest {};

TEST_F(ZetaNumeric, DoublesAndTheAcceleratedSeriesAgree) {
  // Eta by its accelerated series (re >= 1/2) or the reflection (re < 1/2)
  // against Zeta by GSL: Eta(s) = (1 - 2^(1-s)) Zeta(s).
  for (double s : {0.6, 0.9, 2.5, 3.0, 7.25, 0.3, -1.5, -4.75}) {
    const gen eta = gen_Eta(gen(s), nullptr);
    ASSERT_EQ(eta.type, _DOUBLE_) << s;
    EXPECT_NEAR(eta.dbl, (1 - std::pow(2.0, 1 - s)) * gsl_sf_zeta(s), 1e-12) << s;
    EXPECT_EQ(gen_Zeta(gen(s), nullptr).dbl, gsl_sf_zeta(s));
  }
  EXPECT_NEAR(gen_Eta(gen(2.5), nullptr).dbl, 0.8671998890121841, 1e-12);
  // A double real part with an exact imaginary part: Eta by the series,
  // Zeta from it. Reference values of zeta(1/2 + 14 i) and zeta(-3/2 + 2 i).
  const gen critical = gen_from_complex_parts(gen(0.5), gen(14));
  EXPECT_LT(std::abs(complex_numeric_value(gen_Zeta(critical, nullptr)) -
                     std::complex<double>(0.022241142609993, -0.103258123266869)),
            1e-12);
  const gen left = gen_from_complex_parts(gen(-1.5), gen(2));
  EXPECT_LT(std::abs(complex_numeric_value(gen_Zeta(left, nullptr)) -
                     std::complex<double>(0.124247265577775, -0.0157077495282732)),
            1e-12);
  for (const gen& s : {critical, left, gen_from_complex_parts(gen(0.7), gen(3))}) {
    const std::complex<double> z = complex_numeric_value(s);
    const std::complex<double> eta = complex_numeric_value(gen_Eta(s, nullptr));
    const std::complex<double> zeta = complex_numeric_value(gen_Zeta(s, nullptr));
    EXPECT_LT(std::abs(eta - (1.0 - std::pow(2.0, 1.0 - z)) * zeta), 1e-12) << text(s);
  }
  // Two double parts: Eta is not evaluated, the quotient keeps its node.
  const std::string both_doubles = text(gen_Zeta(gen_from_complex_double(0.5, 14.0), nullptr));
  EXPECT_EQ(both_doubles.rfind("Eta(0.5+14.0*i)/", 0), 0u) << both_doubles;
  // Long floats at their precision.
  const gen three = long_float(3.0, 100);
  const gen z3 = gen_Zeta(three, nullptr);
  ASSERT_EQ(z3.type, _LONGFLOAT);
  EXPECT_EQ(z3.lf().precision(), 100);
  mpfr_t apery;
  mpfr_init2(apery, 100);
  mpfr_zeta_ui(apery, 3, MPFR_RNDN);
  EXPECT_TRUE(mpfr_equal_p(apery, z3.lf().number));
  mpfr_clear(apery);
}

TEST_F(ZetaNumeric, DegreeModeGivesTheSameValues) {
  eval_context degrees;
  eval_context_set_angle_radian(false, &degrees);
  for (double s : {-1.5, 0.3, 2.5}) EXPECT_EQ(gen_Eta(gen(s), &degrees).dbl, gen_Eta(gen(s), nullptr).dbl) << s;
  const gen left = gen_from_complex_parts(gen(-1.5), gen(2));
  EXPECT_LT(std::abs(complex_numeric_value(gen_Zeta(left, &degrees)) - complex_numeric_value(gen_Zeta(left, nullptr))),
            1e-14);
}

TEST(ZetaEta, OrdersAndArgumentChecks) {
  EXPECT_EQ(text(cmd_Zeta(eval_parsed("x,0"), nullptr)), "Zeta(x)");
  EXPECT_EQ(text(cmd_Zeta(eval_parsed("x,1.0"), nullptr)), "Zeta(x,1)");
  EXPECT_EQ(text(cmd_Eta(eval_parsed("x,2"), nullptr)), "Eta(x,2)");
  EXPECT_NE(error_text([] { cmd_Zeta(list({x()}), nullptr); }).find("Bad Argument Value"), std::string::npos);
  EXPECT_NE(error_text([] { cmd_Eta(list({x(), gen(1), gen(2)}), nullptr); }).find("Bad Argument Value"),
            std::string::npos);
  EXPECT_NE(error_text([] { cmd_Zeta(eval_parsed("x,y"), nullptr); }).find("Bad Argument Type"), std::string::npos);
  // A numeric derivative of Eta right of 1/2 is summed directly:
  // eta'(2) = sum (-1)^k (-ln(k + 1))/(k + 1)^2.
  EXPECT_NEAR(gen_Eta_order(gen(2.0), 1, nullptr).dbl, 0.10131657816, 1e-10);
  // The others go through the derivative of the functional equation:
  // zeta'(2) = -0.9375482543158437...
  EXPECT_NEAR(gen_Zeta_order(gen(2.0), 1, nullptr).dbl, -0.9375482543158437, 1e-10);
}

TEST(ZetaEta, DerivativesAndTaylorHook) {
  EXPECT_EQ(text(Zeta_derivative(x(), nullptr)), "Zeta(x,1)");
  EXPECT_EQ(text(Eta_derivative(list({x(), gen(2)}), nullptr)), "Eta(x,3)");
  EXPECT_NE(error_text([] { Zeta_derivative(list({x(), y()}), nullptr); }).find("Invalid dimension"),
            std::string::npos);
  gen shift(4);
  EXPECT_TRUE(same(taylor_Zeta(gen(1), -1, fn_Zeta, 0, shift, nullptr), gen(0)));
  EXPECT_EQ(text(shift), "4");
  // The Laurent expansion at 1: Zeta(1 + t) = 1/t + c1 + c2 t + ..., c1 the
  // Euler constant written through Eta'(1) = euler_gamma ln(2) - ln(2)^2/2.
  EXPECT_EQ(text(taylor_Zeta(gen(1), 2, fn_Zeta, 0, shift, nullptr)),
            "[1,(2*Eta(1,1)+ln(2)^2)/(2*ln(2)),(6*Eta(1,1)*ln(2)+6*Eta(1,2)+ln(2)^3)/(12*ln(2)),undef]");
  EXPECT_EQ(text(shift), "-1");
  // Elsewhere the default expansion by derivatives.
  EXPECT_EQ(text(taylor_Zeta(gen(2), 2, fn_Zeta, 0, shift, nullptr)), "[pi^2/6,Zeta(2,1),Zeta(2,2)/2,undef]");
  EXPECT_EQ(text(shift), "0");
}

}  // namespace
}  // namespace zarn
