// The exponential: roots of unity checked against the complex exponential,
// special values, the numeric routes, the matrix and list routes and the
// Taylor hook.
#include "elementary/exp_command.h"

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

TEST(Exp, RootsOfUnityAtMultiplesOfPiOver12AgreeWithTheComplexExponential) {
  // exp(i k pi/12) for k from -24 to 24 except k = +-1 (mod 6), which need
  // the algebraic numbers; the angle unit does not matter.
  eval_context degrees;
  eval_context_set_angle_radian(false, &degrees);
  for (int k = -24; k <= 24; ++k) {
    if (k % 6 == 1 || k % 6 == -1 || k % 6 == 5 || k % 6 == -5) continue;
    const gen argument = gen_div(gen_mul(gen_mul(gen(k), imaginary_unit), symbol_pi), gen(12));
    const std::complex<double> expected = std::exp(std::complex<double>(0, k * 3.141592653589793 / 12));
    for (const eval_context* ctx : {static_cast<const eval_context*>(nullptr), static_cast<const eval_context*>(&degrees)}) {
      const gen value = cmd_exp(argument, ctx);
      EXPECT_FALSE(gen_contains_complex(value) && gen_is_approx(value)) << text(value);
      EXPECT_FALSE(gen_is_symbolic_of(value, fn_exp)) << text(value);
      EXPECT_LT(std::abs(complex_numeric_value(value) - expected), 1e-12) << "exp(" << text(argument) << ") = " << text(value);
    }
  }
  EXPECT_EQ(text(cmd_exp(eval_parsed("i*pi"), nullptr)), "-1");
  EXPECT_EQ(text(cmd_exp(eval_parsed("2*i*pi"), nullptr)), "1");
  EXPECT_EQ(text(cmd_exp(eval_parsed("i*pi/3"), nullptr)), "1/2+(i)*sqrt(3)/2");
  // A term free of pi stays as a factor.
  EXPECT_EQ(text(cmd_exp(eval_parsed("i*pi/2+x"), nullptr)), "(i)*exp(x)");
  EXPECT_EQ(text(cmd_exp(eval_parsed("pi+1"), nullptr)), "exp(pi+1)");
}

TEST(Exp, OtherRootsOfUnityAreRootsOfCyclotomicPolynomials) {
  // A power of the distinguished root (largest real part, then largest
  // imaginary part) of the cyclotomic polynomial of order 24, 10, 14.
  EXPECT_EQ(text(cmd_exp(eval_parsed("i*pi/12"), nullptr)), "rootof([[1,0],[1,0,0,0,-1,0,0,0,1]])");
  EXPECT_EQ(text(cmd_exp(eval_parsed("i*pi/5"), nullptr)), "rootof([[1,0],[1,-1,1,-1,1]])");
  EXPECT_EQ(text(cmd_exp(eval_parsed("-3*i*pi/7"), nullptr)), "rootof([[1,0,0,0,0,0,0,0,0,0,0,0],[1,-1,1,-1,1,-1,1]])");
  // A coefficient of pi that is no number leaves the node; one that the
  // normal form makes a number is read off.
  EXPECT_EQ(text(cmd_exp(eval_parsed("x*pi"), nullptr)), "exp(x*pi)");
  EXPECT_EQ(text(cmd_exp(eval_parsed("i*pi*(x+1)-i*pi*x"), nullptr)), "-1");
  EXPECT_EQ(text(cmd_exp(eval_parsed("i*pi*(2*x+1)/2-i*x*pi+y"), nullptr)), "(i)*exp(y)");
}

TEST(Exp, SpecialValuesAndNumbers) {
  EXPECT_TRUE(same(cmd_exp(gen(0), nullptr), gen(1)));
  EXPECT_TRUE(same(cmd_exp(gen(0.0), nullptr), gen(1.0)));
  EXPECT_EQ(cmd_exp(gen(1.5), nullptr).dbl, std::exp(1.5));
  EXPECT_TRUE(gen_is_undef(cmd_exp(symbol_undef, nullptr)));
  EXPECT_TRUE(gen_is_undef(cmd_exp(symbol_infinity, nullptr)));
  EXPECT_TRUE(gen_is_plus_infinity(cmd_exp(const_plus_infinity, nullptr)));
  EXPECT_TRUE(same(cmd_exp(const_minus_infinity, nullptr), gen(0)));
  EXPECT_TRUE(same(cmd_exp(symb_ln(x()), nullptr), x()));
  EXPECT_EQ(text(cmd_exp(x(), nullptr)), "exp(x)");
  EXPECT_EQ(text(cmd_exp(ratio(-1, 2), nullptr)), "exp(-1/2)");
  // An exact complex number stays a node; one with a double part is
  // computed.
  EXPECT_EQ(text(cmd_exp(gauss(1, 2), nullptr)), "exp(1+2*i)");
  EXPECT_LT(std::abs(complex_numeric_value(cmd_exp(gen_from_complex_parts(gen(1.0), gen(2)), nullptr)) -
                     std::exp(std::complex<double>(1, 2))),
            1e-12);
  // Long floats keep their precision; a complex with a long-float real part
  // goes through cos and sin in radians, in degree mode too.
  const gen lf = cmd_exp(long_float(0.5, 150), nullptr);
  ASSERT_EQ(lf.type, _LONGFLOAT);
  EXPECT_EQ(lf.lf().precision(), 150);
  eval_context degrees;
  eval_context_set_angle_radian(false, &degrees);
  const gen w = gen_from_complex_parts(long_float(1.0, 60), long_float(2.0, 60));
  for (const eval_context* ctx : {static_cast<const eval_context*>(nullptr), static_cast<const eval_context*>(&degrees)})
    EXPECT_LT(std::abs(complex_numeric_value(cmd_exp(w, ctx)) - std::exp(std::complex<double>(1, 2))), 1e-12);
}

TEST(Exp, ListsMatricesAndEquations) {
  EXPECT_EQ(text(cmd_exp(list({gen(0), x()}), nullptr)), "[1,exp(x)]");
  EXPECT_EQ(text(cmd_exp(eval_parsed("x=0"), nullptr)), "exp(x)=1");
  // A matrix of doubles gets its power series; an exact matrix needs the
  // matrix function.
  const gen doubles = list({list({gen(1.0), gen(0.0)}), list({gen(0.0), gen(1.0)})});
  EXPECT_EQ(text(cmd_exp(doubles, nullptr)), "[[2.71828182845,0.0],[0.0,2.71828182845]]");
  const gen zero = list({list({gen(0.0), gen(0.0)}), list({gen(0.0), gen(0.0)})});
  EXPECT_EQ(text(cmd_exp(zero, nullptr)), "[[1,0],[0,1]]");
  const gen exact = list({list({gen(1), gen(0)}), list({gen(0), gen(1)})});
  EXPECT_EQ(text(cmd_exp(exact, nullptr)), "[[exp(1),0],[0,exp(1)]]");
}

TEST(Exp, TaylorHook) {
  gen shift(7);
  EXPECT_TRUE(same(taylor_exp(gen(0), -1, fn_exp, 0, shift, nullptr), gen(0)));
  EXPECT_EQ(text(shift), "7");  // the registration call changes nothing
  EXPECT_EQ(text(taylor_exp(gen(0), 3, fn_exp, 0, shift, nullptr)), "[1,1,1/2,1/6,undef]");
  EXPECT_EQ(text(shift), "0");
  EXPECT_EQ(text(taylor_exp(x(), 2, fn_exp, 1, shift, nullptr)), "[exp(x),exp(x),exp(x)/2,undef]");
  // The essential singularity: no expansion at all, not O(1).
  EXPECT_EQ(text(taylor_exp(symbol_infinity, 4, fn_exp, 0, shift, nullptr)), "undef");
}

}  // namespace
}  // namespace zarn
