// Gamma, digamma and polygamma: exact values against GSL, the recurrence
// Gamma(x + 1) = x Gamma(x) at sample points of every numeric kind, the
// degree-mode independence of the internal trigonometry, derivatives and
// Taylor hooks.
#include "elementary/gamma_functions.h"

#include <gsl/gsl_sf_gamma.h>
#include <gsl/gsl_sf_psi.h>
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <numeric>
#include <complex>
#include <string>

#include "arith/arith.h"
#include "elementary/command_table.h"
#include "elementary/erf_commands.h"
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

// The numeric value as a double, also where the approximation is a long
// float (euler_gamma at 12 digits is one).
double approximate_real(const gen& g) { return complex_numeric_value(g).real(); }

TEST(Gamma, ExactValuesAgreeWithGsl) {
  const char* const arguments[] = {"1", "2", "5", "12", "1/2", "5/2", "-1/2", "-3/2", "-7/2", "21/2"};
  for (const char* input : arguments) {
    const gen x = eval_parsed(input);
    const gen exact = gen_Gamma(x, nullptr);
    EXPECT_FALSE(gen_is_approx(exact)) << input;
    const double expected = gsl_sf_gamma(numeric_value(x));
    EXPECT_NEAR(numeric_value(exact), expected, 1e-12 * std::fabs(expected)) << input << ": " << text(exact);
  }
  EXPECT_EQ(text(gen_Gamma(gen(5), nullptr)), "24");
  EXPECT_EQ(text(gen_Gamma(eval_parsed("-3/2"), nullptr)), "4/3*sqrt(pi)");
  EXPECT_EQ(text(gen_Gamma(eval_parsed("1/2"), nullptr)), "sqrt(pi)");
  // Poles, with +infinity on one side and -infinity on the other.
  for (int pole : {0, -3}) EXPECT_TRUE(gen_equal(gen_Gamma(gen(pole), nullptr), symbol_infinity)) << pole;
  for (const char* kept : {"7/3", "x", "100000000000000000000"})
    EXPECT_EQ(text(gen_Gamma(eval_parsed(kept), nullptr)), std::string("Gamma(") + kept + ")");
}

class GammaNumeric : public PrecisionRestoringTest {};

TEST_F(GammaNumeric, RecurrenceHoldsAtSamplePoints) {
  // Doubles through GSL.
  for (double t : {0.3, 1.7, 4.5, -2.25, 10.1}) {
    const double g = gen_Gamma(gen(t), nullptr).dbl, g1 = gen_Gamma(gen(t + 1), nullptr).dbl;
    EXPECT_NEAR(g1, t * g, 1e-12 * std::fabs(g1)) << t;
  }
  EXPECT_NEAR(gen_Gamma(gen(4.5), nullptr).dbl, 11.631728396567448, 1e-12);
  // Complex numbers: the Lanczos approximation right of re = 1/2, the
  // reflection left of it; both sides of the line meet in the recurrence.
  for (const std::complex<double> z : {std::complex<double>(0.2, 1.0), std::complex<double>(1.5, -0.7),
                                       std::complex<double>(-1.3, 0.4), std::complex<double>(3.0, 2.0)}) {
    const gen x = gen_from_complex_double(z.real(), z.imag());
    const std::complex<double> g = complex_numeric_value(gen_Gamma(x, nullptr));
    const std::complex<double> g1 = complex_numeric_value(gen_Gamma(gen_add(x, gen(1)), nullptr));
    EXPECT_LT(std::abs(g1 - z * g), 1e-12 * std::abs(g1)) << z;
  }
  // Gamma(1 + i) from an exact complex number.
  EXPECT_LT(std::abs(complex_numeric_value(gen_Gamma(gauss(1, 1), nullptr)) -
                     std::complex<double>(0.49801566811835604, -0.15494982830181068)),
            1e-12);
  // Long floats at their precision; a negative one stays unevaluated.
  const gen half = long_float(0.5, 100);
  const gen g = gen_Gamma(half, nullptr);
  ASSERT_EQ(g.type, _LONGFLOAT);
  EXPECT_EQ(g.lf().precision(), 100);
  mpfr_t root_pi;
  mpfr_init2(root_pi, 100);
  mpfr_const_pi(root_pi, MPFR_RNDN);
  mpfr_sqrt(root_pi, root_pi, MPFR_RNDN);
  EXPECT_TRUE(mpfr_equal_p(root_pi, g.lf().number));
  mpfr_clear(root_pi);
  EXPECT_TRUE(gen_is_symbolic_of(gen_Gamma(long_float(-0.5, 100), nullptr), fn_Gamma));
}

TEST(Psi, ExactValuesAgreeWithGsl) {
  // Integers, and every fraction p/q with q <= 12 in (0, 3): Gauss's theorem.
  for (int n = 1; n <= 12; ++n) {
    const gen exact = gen_Psi(gen(n), nullptr);
    EXPECT_NEAR(approximate_real(exact), gsl_sf_psi_int(n), 1e-12) << n;
  }
  for (int q = 2; q <= 12; ++q)
    for (int p = 1; p < 3 * q; ++p) {
      if (std::gcd(p, q) != 1) continue;
      const gen exact = gen_Psi(gen_div(gen(p), gen(q)), nullptr);
      EXPECT_FALSE(gen_is_symbolic_of(exact, fn_Psi)) << p << "/" << q;
      EXPECT_NEAR(approximate_real(exact), gsl_sf_psi(double(p) / q), 1e-11) << p << "/" << q << ": " << text(exact);
    }
  // Reflection left of 0.
  for (const char* input : {"-1/3", "-5/2", "-0.5"}) {
    const gen x = eval_parsed(input);
    EXPECT_NEAR(approximate_real(gen_Psi(x, nullptr)), gsl_sf_psi(numeric_value(x)), 1e-11) << input;
  }
  EXPECT_EQ(text(gen_Psi(gen(4), nullptr)), "-euler_gamma+11/6");
  EXPECT_EQ(text(gen_Psi(gen(1), nullptr)), "-euler_gamma");
  for (int pole : {0, -2}) EXPECT_TRUE(gen_is_infinity_symbol(gen_Psi(gen(pole), nullptr)));
  EXPECT_TRUE(gen_is_plus_infinity(gen_Psi(const_plus_infinity, nullptr)));
  EXPECT_TRUE(gen_is_undef(gen_Psi(symbol_infinity, nullptr)));
  for (const char* kept : {"10000", "1/13", "x"})
    EXPECT_EQ(text(gen_Psi(eval_parsed(kept), nullptr)), std::string("Psi(") + kept + ")");
  EXPECT_EQ(gen_Psi(gen(2.5), nullptr).dbl, gsl_sf_psi(2.5));
}

TEST(Psi, PolygammaOrders) {
  struct row {
    const char* input;
    const char* expected;
  };
  const row rows[] = {
      {"[1,1]", "pi^2/6"},         {"[3,1]", "pi^2/6-5/4"},    {"[x,0]", "Psi(x)"},
      {"[x,1.0]", "Psi(x,1)"},     {"[0,3]", "infinity"},      {"[-2,1]", "infinity"},
      {"[x,2]", "Psi(x,2)"},       {"[1,2]", "-2*Zeta(3)"},    {"[1,3]", "pi^4/15"},
      {"[x,-1]", "ln(Gamma(x))"},  {"[5,-1]", "ln(24)"},       {"[+infinity,2]", "0"},
      {"[1,2,3]", "Psi(1,2,3)"},
  };
  for (const row& r : rows) EXPECT_EQ(text(cmd_Psi(eval_parsed(r.input), nullptr)), r.expected) << r.input;
  // Against GSL: exact values at integers and doubles.
  for (int n = 1; n <= 4; ++n)
    for (int m = 1; m <= 6; ++m)
      EXPECT_NEAR(approximate_real(gen_Psi_order(gen(m), n, nullptr)), gsl_sf_psi_n(n, m), 1e-11) << m << "," << n;
  EXPECT_EQ(gen_Psi_order(gen(2.5), 2, nullptr).dbl, gsl_sf_psi_n(2, 2.5));
  // Where GSL refuses the argument, the node.
  EXPECT_EQ(gen_Psi_order(gen(-2.5), 1, nullptr).dbl, gsl_sf_psi_1(-2.5));
  EXPECT_EQ(text(gen_Psi_order(gen(-2.5), 2, nullptr)), "Psi(-2.5,2)");
  EXPECT_EQ(text(gen_Psi_order(gen(-2.0), 1, nullptr)), "Psi(-2.0,1)");
  // Orders below -1, and orders that are no integers, are refused.
  EXPECT_NE(error_text([] { cmd_Psi(eval_parsed("[x,-2]"), nullptr); }).find("Bad Argument Value"), std::string::npos);
  EXPECT_NE(error_text([] { cmd_Psi(eval_parsed("[x,y]"), nullptr); }).find("Bad Argument Value"), std::string::npos);
}

TEST(SpecialFunctions, DegreeModeGivesTheSameValues) {
  // The reflections and Gauss's theorem use the trigonometric functions in
  // radians whatever the angle unit.
  eval_context degrees;
  eval_context_set_angle_radian(false, &degrees);
  for (const char* input : {"1/3", "5/6", "7/12", "-1/3", "-0.75"}) {
    const gen x = eval_parsed(input);
    // Approximated in degree mode too: a trigonometric node left in the
    // value would be read in degrees.
    const gen value = gen_evalf_double(gen_Psi(x, &degrees), 1, &degrees);
    ASSERT_EQ(value.type, _DOUBLE_) << input << ": " << text(value);
    EXPECT_NEAR(value.dbl, gsl_sf_psi(numeric_value(x)), 1e-11) << input;
  }
  const gen z = gen_from_complex_double(-0.6, 0.3);
  EXPECT_LT(std::abs(complex_numeric_value(gen_Gamma(z, &degrees)) - complex_numeric_value(gen_Gamma(z, nullptr))), 1e-14);
  EXPECT_TRUE(eval_context_angle_radian(&degrees) == false);
}

TEST(GammaPsi, Derivatives) {
  EXPECT_EQ(text(Gamma_derivative(x(), nullptr)), "Psi(x)*Gamma(x)");
  EXPECT_EQ(text(Psi_derivative(x(), nullptr)), "Psi(x,1)");
  EXPECT_EQ(text(Psi_derivative(list({x(), gen(2)}), nullptr)), "Psi(x,3)");
  EXPECT_EQ(text(Psi_derivative(gen(1), nullptr)), "pi^2/6");
  for (const gen& bad : {list({x(), y()}), list({x(), gen(1), gen(2)})})
    EXPECT_NE(error_text([&] { Psi_derivative(bad, nullptr); }).find("Invalid dimension"), std::string::npos) << text(bad);
  EXPECT_EQ(text(Psi_minus_ln_derivative(x())), "Psi(x,1)-1/x");
  EXPECT_EQ(text(lnGamma_minus_derivative(x())), "Psi(x)+1-ln(x)-(x-1/2)/x");
  // The descriptors of the objects hold these functions.
  EXPECT_EQ(text((*fn_Gamma.object->derivative)(1).object->call(gen(1), nullptr)), "-euler_gamma");
}

TEST(GammaPsi, TaylorHooks) {
  gen shift(9);
  // Registration: Gamma and Psi append their asymptotic forms (undone here).
  const std::size_t before = asymptotic_rewrite_functions.size();
  EXPECT_EQ(text(taylor_Gamma(gen(0), -1, fn_Gamma, 0, shift, nullptr)), "1");
  EXPECT_EQ(text(taylor_Psi(gen(0), -1, fn_Psi, 0, shift, nullptr)), "1");
  ASSERT_EQ(asymptotic_rewrite_functions.size(), before + 2);
  EXPECT_EQ(asymptotic_rewrite_functions[before], &fn_Gamma);
  EXPECT_EQ(asymptotic_rewrite_forms[before], &gamma_asymptotic_form);
  EXPECT_EQ(asymptotic_rewrite_functions[before + 1], &fn_Psi);
  EXPECT_EQ(asymptotic_rewrite_forms[before + 1], &psi_asymptotic_form);
  asymptotic_rewrite_functions.resize(before);
  asymptotic_rewrite_forms.resize(before);
  EXPECT_EQ(text(shift), "9");
  // The asymptotic companions at +infinity.
  EXPECT_EQ(text(taylor_Psi_minus_ln(const_plus_infinity, 4, fn_Psi_minus_ln, 0, shift, nullptr)),
            "[-1/2,-1/12,0,1/120,0,undef]");
  EXPECT_EQ(text(shift), "1");
  EXPECT_EQ(text(taylor_lnGamma_minus(const_plus_infinity, 4, fn_lnGamma_minus, 0, shift, nullptr)),
            "[ln(2*pi)/2,1/12,0,-1/360,0,undef]");
  EXPECT_EQ(text(shift), "0");
  for (const gen& elsewhere : {gen(0), const_minus_infinity, symbol_infinity}) {
    EXPECT_NE(error_text([&] { taylor_Psi_minus_ln(elsewhere, 2, fn_Psi_minus_ln, 0, shift, nullptr); })
                  .find("Bad Argument Value"),
              std::string::npos);
    EXPECT_NE(error_text([&] { taylor_lnGamma_minus(elsewhere, 2, fn_lnGamma_minus, 0, shift, nullptr); })
                  .find("Bad Argument Value"),
              std::string::npos);
  }
  // The Laurent expansions at the poles: Gamma(t) = 1/t - euler_gamma + ...,
  // Psi(-1 + t) = -1/t + (1 - euler_gamma) + ...; a pole at a big integer
  // is refused first.
  EXPECT_EQ(text(taylor_Gamma(gen(0), 2, fn_Gamma, 0, shift, nullptr)), "[1,-euler_gamma,undef]");
  EXPECT_EQ(text(shift), "-1");
  EXPECT_EQ(text(taylor_Psi(gen(-1), 2, fn_Psi, 0, shift, nullptr)), "[-1,1-euler_gamma,1+pi^2/6,1-Zeta(3),undef]");
  EXPECT_EQ(text(shift), "-1");
  EXPECT_NE(error_text([&] { taylor_Gamma(big("-100000000000000000000"), 2, fn_Gamma, 0, shift, nullptr); })
                .find("Bad Argument Value"),
            std::string::npos);
}

}  // namespace
}  // namespace zarn
