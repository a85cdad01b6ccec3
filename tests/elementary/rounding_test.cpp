// Rounding to integers and binomial coefficients, called directly: the
// Taylor hooks of floor, ceil and round, the exactness of the floor of
// doubles far beyond 2^53, the integer-near test of comb, and the
// non-integer binomials that need Gamma.
#include "elementary/rounding_commands.h"

#include <gmp.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "arith/eval.h"
#include "calculus/contains.h"
#include "elementary/binomial_command.h"
#include "elementary/commands.h"
#include "session/context.h"
#include "test_util.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/print.h"
#include "values/read_number.h"
#include "values/vecteur.h"

namespace zarn {
namespace {

// googletest builds a new fixture object for each test, so each test starts with its own ctx.
// Parsing, evaluation and printing within a test share that one context.
class Rounding : public ::testing::Test {
 protected:
  gen value(const std::string& text) { return gen_eval(gen_from_text(text, &ctx), 1, &ctx); }
  std::string text(const gen& g) { return gen_print(g, &ctx); }
  eval_context ctx;
};

using hook_fn = gen (*)(const gen&, int, const function_ref&, int, gen&, const eval_context*);

// One row serves both outcomes: expected holds the printed coefficients when the hook returns and
// the message when it raises. The test tells the two apart by what error_text reports.
struct hook_case {
  hook_fn hook;
  const char* point;
  int direction;
  const char* expected;  // the coefficient list, or the error text
};

// Order 5 is asked for, yet at most one coefficient comes back, since these functions are constant
// beside the point. A constant of zero gives the empty list: floor(1/2) = 0 yields "[]", and so
// does ceil just right of -1. At a jump the direction picks the side: floor at 2 gives 1 for -1
// and 2 for 1.
TEST_F(Rounding, TaylorHooksGiveTheLocallyConstantValue) {
  const hook_case cases[] = {
      {taylor_floor, "2", -1, "[1]"},
      {taylor_floor, "2", 1, "[2]"},
      {taylor_floor, "2", 0, "Taylor of floor with unsigned limit Error: Bad Argument Value"},
      {taylor_floor, "1/2", 0, "[]"},
      {taylor_floor, "-1/2", 0, "[-1]"},
      {taylor_floor, "1", -1, "[]"},
      {taylor_ceil, "2", 1, "[3]"},
      {taylor_ceil, "2", -1, "[2]"},
      {taylor_ceil, "-1", 1, "[]"},
      {taylor_ceil, "2", 0, "Taylor of ceil with unsigned limit Error: Bad Argument Value"},
      {taylor_ceil, "-5/2", 0, "[-2]"},
      {taylor_round, "1/2", -1, "[]"},
      {taylor_round, "1/2", 1, "[1]"},
      {taylor_round, "-3/2", -1, "[-2]"},
      {taylor_round, "1/2", 0, "Taylor of round with unsigned limit Error: Bad Argument Value"},
      {taylor_round, "2", 0, "[2]"},
      {taylor_round, "1/3", 0, "[]"},
  };
  for (const hook_case& c : cases) {
    // Starting from 7 makes the later check for "0" prove that the hook wrote the shift itself.
    gen shift(7);
    std::string result;
    const std::string error = error_text([&] {
      result = text(c.hook(value(c.point), 5, fn_floor, c.direction, shift, &ctx));
    });
    if (error == "<no error>") {
      EXPECT_EQ(result, c.expected) << c.point << " direction " << c.direction;
      EXPECT_EQ(text(shift), "0");
    } else {
      EXPECT_EQ(error, c.expected) << c.point << " direction " << c.direction;
    }
  }
}

TEST_F(Rounding, TaylorHooksRegisterNothing) {
  gen shift(7);
  // At order 5 this point and direction raise the unsigned limit error. Here 0 comes back, so the
  // negative order has to be answered before the point is looked at, and shift must stay
  // untouched.
  EXPECT_EQ(text(taylor_floor(gen(2), -1, fn_floor, 0, shift, &ctx)), "0");
  EXPECT_EQ(text(taylor_round(gen(2), -1, fn_round, 0, shift, &ctx)), "0");
  EXPECT_EQ(text(shift), "7");
}

// The floor of an integral double is that very integer, digit for digit.
TEST_F(Rounding, FloorOfHugeDoublesIsExact) {
  // The literals need not be representable: 9007199254740993 is 2^53 + 1 and is held as
  // 9007199254740992. The expected digits are therefore computed from the double d, not copied
  // from the literal.
  const double doubles[] = {9007199254740993.0, -9007199254740995.0, 1e300, -1.5e200, 3.0e19};
  for (double d : doubles) {
    mpz_t z;
    mpz_init_set_d(z, d);
    // mpz_sizeinbase counts digits only, hence two more characters for a minus sign and the
    // terminating null.
    std::string digits(mpz_sizeinbase(z, 10) + 2, '\0');
    mpz_get_str(&digits[0], 10, z);
    // In base 10 the size may be one too large, so the string is cut at the first null; leftover
    // nulls would make the comparison fail.
    digits.resize(digits.find('\0'));
    mpz_clear(z);
    EXPECT_EQ(text(cmd_floor(gen(d), &ctx)), digits);
    EXPECT_EQ(text(cmd_ceil(gen(d), &ctx)), digits);
  }
  // The result type follows the size of the integer: -0.5 gives the small -1, while 4294967296.5
  // gives 2^32, which is held as a _BIGINT.
  EXPECT_EQ(cmd_floor(gen(-0.5), &ctx).type, _SMALLINT_);
  EXPECT_EQ(cmd_floor(gen(4294967296.5), &ctx).type, _BIGINT);
}

TEST_F(Rounding, NonFiniteDoublesKeepTheNode) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double d : {inf, -inf, nan}) {
    EXPECT_TRUE(gen_is_symbolic_of(cmd_floor(gen(d), &ctx), fn_floor));
    EXPECT_TRUE(gen_is_symbolic_of(cmd_ceil(gen(d), &ctx), fn_ceil));
    // Round answers with a floor node here, not with a round node.
    EXPECT_TRUE(gen_is_symbolic_of(cmd_round(gen(d), &ctx), fn_floor));
  }
}

TEST_F(Rounding, IntegerIfNearFollowsTheEpsilonSetting) {
  // Both doubles lie about 1e-14 from 3, but on opposite sides. Only the one above becomes the
  // integer; the one below comes back as the same double.
  const gen above = gen(3.00000000000001), below = gen(2.99999999999999);
  const gen near = gen_integer_if_near(above, &ctx);
  EXPECT_EQ(near.type, _SMALLINT_);
  EXPECT_EQ(near.val, 3);
  const gen kept = gen_integer_if_near(below, &ctx);
  EXPECT_EQ(kept.type, _DOUBLE_);
  EXPECT_EQ(kept.dbl, below.dbl);
  EXPECT_EQ(text(gen_integer_if_near(value("5/2"), &ctx)), "5/2");
  EXPECT_EQ(text(gen_integer_if_near(value("n"), &ctx)), "n");
  // The distance of 1e-14 now exceeds the epsilon, so the value converted before stays a double.
  eval_context_epsilon(&ctx) = 1e-20;
  EXPECT_EQ(gen_integer_if_near(above, &ctx).type, _DOUBLE_);
}

TEST_F(Rounding, NonIntegerBinomialsGoThroughGamma) {
  // Gamma(n + 1)/(k! Gamma(n - k + 1)): exact at half integers, the Gamma
  // nodes elsewhere.
  const gen half_integer = cmd_comb(value("[5/2,1]"), &ctx);
  // Gamma(7/2)/Gamma(5/2) is (15/8)/(3/4) = 5/2, but the square roots of pi are not cancelled, so
  // pi must still occur in the exact result.
  EXPECT_TRUE(gen_contains(half_integer, symbol_pi)) << text(half_integer);
  EXPECT_NEAR(numeric_value(half_integer), 2.5, 1e-12) << text(half_integer);
  EXPECT_EQ(text(cmd_comb(value("[n,2]"), &ctx)), "Gamma(n+1)/2/Gamma(n-2+1)");
  // An integer n this large takes the Gamma form as well: 3! = 6, and 10^20 - 3 + 1 ends in 98.
  EXPECT_EQ(text(cmd_comb(value("[100000000000000000000,3]"), &ctx)),
            "Gamma(100000000000000000001)/6/Gamma(99999999999999999998)");
  // A k of 3.0 counts as the integer 3, so C(6,3) = 20 comes out exact.
  EXPECT_EQ(text(gen_comb(gen(6), value("3.0"), &ctx)), "20");
  EXPECT_EQ(text(gen_comb(gen(-2), gen(-3), &ctx)), "undef");
}

}  // namespace
}  // namespace zarn
