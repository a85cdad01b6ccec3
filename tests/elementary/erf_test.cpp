// The error function family: long floats against doubles, the MPFR
// precision, derivatives and the asymptotic forms.
#include "elementary/erf_commands.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>

#include "arith/arith.h"
#include "elementary/command_table.h"
#include "precision_fixture.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/print.h"

namespace zarn {
namespace {

class ErfPrecision : public PrecisionRestoringTest {};

// The long-float path and the double path compute the same function.
TEST_F(ErfPrecision, LongFloatAgreesWithTheDoubleAndKeepsItsPrecision) {
  const long bits = bits_for_decimal_digits(30);
  for (double v : {0.5, -1.25, 3.0, 1e-8}) {
    const gen lf = gen_erf(long_float(v, bits), nullptr);
    ASSERT_EQ(lf.type, _LONGFLOAT) << v;
    EXPECT_EQ(lf.lf().precision(), bits) << v;
    const gen d = gen_erf(gen(v), nullptr);
    ASSERT_EQ(d.type, _DOUBLE_) << v;
    EXPECT_NEAR(lf.lf().to_double(), d.dbl, 4e-16 * std::fabs(d.dbl)) << v;
    EXPECT_NEAR(d.dbl, std::erf(v), 4e-16 * std::fabs(d.dbl)) << v;
  }
  EXPECT_NEAR(gen_erfc(gen(0.5), nullptr).dbl, std::erfc(0.5), 1e-16);
  // erf(x) + erfc(x) = 1 through the two GSL functions.
  for (double v : {-2.0, 0.1, 4.0}) EXPECT_NEAR(gen_erf(gen(v), nullptr).dbl + gen_erfc(gen(v), nullptr).dbl, 1, 1e-15);
}

// Approximating pi at 30 digits moves MPFR's default precision; erf puts it
// back, whether the result is a node or a number.
TEST_F(ErfPrecision, DefaultPrecisionIsRestored) {
  eval_context ctx;
  eval_context_set_decimal_digits(30, &ctx);
  mpfr_set_default_prec(77);
  EXPECT_EQ(text(gen_erf(symbol_pi, &ctx)), "erf(pi)");
  EXPECT_EQ(text(gen_erfc(symbol_pi, &ctx)), "1-erf(pi)");
  EXPECT_EQ(mpfr_get_default_prec(), 77);
  EXPECT_EQ(gen_erf(long_float(0.5, 120), &ctx).lf().precision(), 120);
  EXPECT_EQ(mpfr_get_default_prec(), 77);
  // Below 15 digits the same argument gives a double.
  EXPECT_NEAR(gen_erf(symbol_pi, nullptr).dbl, std::erf(3.141592653589793), 1e-15);
  EXPECT_EQ(mpfr_get_default_prec(), 77);
}

TEST(Erf, SpecialValues) {
  EXPECT_EQ(text(gen_erf(const_plus_infinity, nullptr)), "1");
  EXPECT_EQ(text(gen_erf(const_minus_infinity, nullptr)), "-1");
  EXPECT_TRUE(gen_is_undef(gen_erf(symbol_infinity, nullptr)));
  EXPECT_TRUE(gen_is_undef(gen_erf(symbol_undef, nullptr)));
  EXPECT_EQ(gen_erf(gen(0.0), nullptr).type, _DOUBLE_);
  EXPECT_EQ(text(cmd_erf(list({gen(0), const_plus_infinity}, VECT_SET), nullptr)), "set[0,1]");
  // The auxiliary functions have limits at +infinity only.
  EXPECT_EQ(text(cmd_erfs(const_plus_infinity)), "0");
  EXPECT_EQ(text(cmd_erfs(const_minus_infinity)), "+(infinity)");
  EXPECT_TRUE(gen_is_undef(cmd_erfs(symbol_infinity)));
  EXPECT_EQ(text(cmd_Psi_minus_ln(const_plus_infinity)), "0");
  EXPECT_TRUE(gen_is_undef(cmd_Psi_minus_ln(const_minus_infinity)));
  EXPECT_TRUE(gen_equal(cmd_lnGamma_minus(const_plus_infinity), gen_div(gen_symbolic(fn_ln, const_two_pi), gen(2))));
  EXPECT_TRUE(gen_is_undef(cmd_lnGamma_minus(symbol_infinity)));
  // The complement of the exact values of erf is exact.
  EXPECT_EQ(text(gen_erfc(gen(0), nullptr)), "1");
  EXPECT_EQ(text(gen_erfc(const_plus_infinity, nullptr)), "0");
  EXPECT_EQ(text(gen_erfc(const_minus_infinity, nullptr)), "2");
  EXPECT_TRUE(gen_is_undef(gen_erfc(symbol_infinity, nullptr)));
}

TEST(Erf, Derivatives) {
  // The exponential is evaluated: exp(0) is 1.
  EXPECT_EQ(text(erf_derivative(x(), nullptr)), "2*exp(-(x^2))/sqrt(pi)");
  EXPECT_EQ(text(erf_derivative(gen(0), nullptr)), "2/sqrt(pi)");
  EXPECT_TRUE(gen_equal(erfc_derivative(x(), nullptr), gen_neg(erf_derivative(x(), nullptr))));
  EXPECT_EQ(text(erfs_derivative(x())), "2*x*erfs(x)-2/sqrt(pi)");
  EXPECT_EQ(text(erfs_derivative(gen(1))), "2*erfs(1)-2/sqrt(pi)");
}

TEST(Erf, AsymptoticForms) {
  const gen form = erf_asymptotic_form(x());
  ASSERT_TRUE(gen_is_symbolic_of(form, fn_times));
  EXPECT_EQ(text(form), "sign(x)*(1-exp(-x*x)*erfs(abs(x)))");
  EXPECT_EQ(text(psi_asymptotic_form(x())), "ln(x)+Psi_minus_ln(x)");
  EXPECT_EQ(text(gamma_asymptotic_form(x())), "exp((x-1/2)*ln(x)-x)*exp(lnGamma_minus(x))");
  // At an infinite point the auxiliary functions are already their limits.
  EXPECT_EQ(text(psi_asymptotic_form(const_plus_infinity)), "ln(+(infinity))");
}

}  // namespace
}  // namespace zarn
