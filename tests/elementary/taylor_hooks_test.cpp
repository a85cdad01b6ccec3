// Taylor hooks of abs, sign and erf, the exponential series of a matrix and
// the accelerated alternating sum.
#include "elementary/taylor_hooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "arith/arith.h"
#include "elementary/commands.h"
#include "elementary/erf_commands.h"
#include "elementary/series_helpers.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/function.h"
#include "values/print.h"

namespace zarn {
namespace {

// The coefficients a hook gives at a, or the error text.
std::string hook_result(taylor_hook hook, const gen& a, int direction) {
  gen shift(7);
  std::string out;
  const std::string error = error_text([&] { out = text(hook(a, 3, fn_abs, direction, shift, nullptr)); });
  if (error != "<no error>") return error;
  EXPECT_EQ(text(shift), "0");
  return out;
}

TEST(TaylorHooks, AbsAndSignAreLocallyLinearOrConstant) {
  struct row {
    gen a;
    int direction;
    const char *abs, *sign;
  };
  const std::string unsigned_abs = "Taylor abs with unsigned limit Error: Bad Argument Value";
  const std::string unsigned_sign = "Taylor sign with unsigned limit Error: Bad Argument Value";
  const row rows[] = {
      {gen(2), 0, "[2,1]", "[1]"},
      {gen(-2), 0, "[2,-1]", "[-1]"},
      {gen(3), -1, "[3,1]", "[1]"},
      {gen(-3), 1, "[3,-1]", "[-1]"},
      {gen(0), 1, "[0,1]", "[1]"},
      {gen(0), -1, "[0,-1]", "[-1]"},
      {ratio(-1, 2), 0, "[1/2,-1]", "[-1]"},
      {gen(0), 0, unsigned_abs.c_str(), unsigned_sign.c_str()},
      {x(), 1, unsigned_abs.c_str(), unsigned_sign.c_str()},
  };
  for (const row& r : rows) {
    EXPECT_EQ(hook_result(taylor_abs, r.a, r.direction), r.abs) << text(r.a) << " " << r.direction;
    EXPECT_EQ(hook_result(taylor_sign, r.a, r.direction), r.sign) << text(r.a) << " " << r.direction;
  }
}

TEST(TaylorHooks, RegistrationCalls) {
  const std::size_t before = asymptotic_rewrite_functions.size();
  gen shift(0);
  EXPECT_EQ(text(taylor_abs(gen(0), -1, fn_abs, 0, shift, nullptr)), "0");
  EXPECT_EQ(text(taylor_sign(gen(0), -1, fn_sign, 0, shift, nullptr)), "0");
  EXPECT_EQ(asymptotic_rewrite_functions.size(), before);

  EXPECT_EQ(text(taylor_erf(gen(0), -1, fn_erf, 0, shift, nullptr)), "1");
  ASSERT_EQ(asymptotic_rewrite_functions.size(), before + 1);
  ASSERT_EQ(asymptotic_rewrite_forms.size(), before + 1);
  EXPECT_EQ(asymptotic_rewrite_functions.back(), &fn_erf);
  EXPECT_EQ(asymptotic_rewrite_forms.back(), &erf_asymptotic_form);
  asymptotic_rewrite_functions.pop_back();
  asymptotic_rewrite_forms.pop_back();
}

TEST(TaylorHooks, GammaPsiAndErfAreRegisteredAtStartUp) {
  // One entry per hook that registers a form, in the order in which the
  // objects are built.
  ASSERT_EQ(asymptotic_rewrite_functions.size(), 3u);
  ASSERT_EQ(asymptotic_rewrite_forms.size(), 3u);
  EXPECT_EQ(asymptotic_rewrite_functions[0], &fn_Gamma);
  EXPECT_EQ(asymptotic_rewrite_forms[0], &gamma_asymptotic_form);
  EXPECT_EQ(asymptotic_rewrite_functions[1], &fn_Psi);
  EXPECT_EQ(asymptotic_rewrite_forms[1], &psi_asymptotic_form);
  EXPECT_EQ(asymptotic_rewrite_functions[2], &fn_erf);
  EXPECT_EQ(asymptotic_rewrite_forms[2], &erf_asymptotic_form);
  EXPECT_EQ(fn_erf.object->taylor, &taylor_erf);
  EXPECT_EQ(fn_abs.object->taylor, &taylor_abs);
  EXPECT_EQ(fn_sign.object->taylor, &taylor_sign);
  // At an order the erf hook hands over to the default expansion by
  // derivatives: erf(t) = 2/sqrt(pi) (t - t^3/3 + ...).
  gen shift(5);
  EXPECT_EQ(text(taylor_erf(gen(0), 2, fn_erf, 1, shift, nullptr)), "[0,2/sqrt(pi),0,undef]");
  EXPECT_EQ(text(shift), "0");
}

TEST(TaylorHooks, ErfsAtPlusInfinity) {
  gen shift(5);
  EXPECT_EQ(text(taylor_erfs(gen(0), -1, fn_erfs, 0, shift, nullptr)), "0");
  EXPECT_EQ(text(shift), "5");
  // (1/sqrt(pi)) (1/x - 1/(2x^3) + 3/(4x^5) - ...), shift 1.
  const gen four = taylor_erfs(const_plus_infinity, 4, fn_erfs, 0, shift, nullptr);
  EXPECT_EQ(text(shift), "1");
  ASSERT_EQ(four.type, _VECT);
  ASSERT_EQ(four.vect().size(), 7u);
  const double coefficients[] = {1, 0, -0.5, 0, 0.75, 0};
  for (int k = 0; k < 6; ++k)
    EXPECT_NEAR(numeric_value(four.vect()[k]), coefficients[k] / std::sqrt(M_PI), 1e-15) << k;
  EXPECT_TRUE(gen_is_undef(four.vect()[6]));
  EXPECT_EQ(text(taylor_erfs(const_plus_infinity, 0, fn_erfs, 0, shift, nullptr)), "[1/(sqrt(pi)),0,undef]");
  // At a finite point erfs is exp(x^2)*erfc(x): 1 - 2/sqrt(pi) x + x^2 at 0.
  EXPECT_EQ(text(taylor_erfs(gen(0), 2, fn_erfs, 0, shift, nullptr)), "[1,-2/sqrt(pi),1,undef]");
  EXPECT_EQ(text(shift), "0");
  // The expansion at infinity holds at +infinity only: erfs grows like
  // 2 exp(x^2) at -infinity.
  for (const gen& elsewhere : {const_minus_infinity, symbol_infinity}) {
    EXPECT_NE(error_text([&] { taylor_erfs(elsewhere, 2, fn_erfs, 0, shift, nullptr); }).find("Bad Argument Value"),
              std::string::npos)
        << text(elsewhere);
  }
}

TEST(MatrixExpSeries, StopsAtTheFirstNegligibleTerm) {
  const gen zero = list({list({gen(0.0), gen(0.0)}), list({gen(0.0), gen(0.0)})});
  EXPECT_EQ(text(matrix_exp_series(zero, 1e-10, nullptr)), "[[1,0],[0,1]]");
  const gen tiny = list({list({gen(1e-12), gen(0.0)}), list({gen(0.0), gen(0.0)})});
  EXPECT_EQ(text(matrix_exp_series(tiny, 1e-10, nullptr)), "[[1,0],[0,1]]");
  // Terms above the tolerance are added until one is negligible: the
  // diagonal becomes exp(1) and exp(2).
  const gen big_term = list({list({gen(1.0), gen(0.0)}), list({gen(0.0), gen(2.0)})});
  EXPECT_EQ(text(matrix_exp_series(big_term, 1e-10, nullptr)), "[[2.71828182845,0.0],[0.0,7.38905609888]]");
  const gen not_square = list({gen(1.0), gen(2.0)});
  EXPECT_NE(error_text([&] { matrix_exp_series(not_square, 1e-10, nullptr); }).find("Bad Argument Type"),
            std::string::npos);
}

TEST(AlternatingSeriesSum, ApproximatesLogTwoWithARational) {
  const gen k = var("k");
  const gen term = gen_inv(gen_add(k, gen(1)), nullptr);  // 1/(k+1): 1 - 1/2 + 1/3 - ... = ln 2
  const gen ten = alternating_series_sum(term, k, 10, nullptr);
  ASSERT_EQ(ten.type, _FRAC);
  EXPECT_NEAR(numeric_value(ten), std::log(2.0), 1e-7);
  const gen twenty = alternating_series_sum(term, k, 20, nullptr);
  EXPECT_NEAR(numeric_value(twenty), std::log(2.0), 1e-14);
  // 1/(2k+1): 1 - 1/3 + 1/5 - ... = pi/4.
  const gen odd = gen_inv(gen_add(gen_mul(gen(2), k), gen(1)), nullptr);
  EXPECT_NEAR(numeric_value(alternating_series_sum(odd, k, 20, nullptr)), std::atan(1.0), 1e-14);
  // One term: a_0 (d - 1)/d with d = 3.
  EXPECT_EQ(text(alternating_series_sum(term, k, 1, nullptr)), "2/3");
}

}  // namespace
}  // namespace zarn
