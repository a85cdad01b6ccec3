// Quadratic surds p + q sqrt(k): reading values, and the arithmetic checked
// against the doubles.
#include "elementary/quadratic_surds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "arith/arith.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {
namespace {

// When q is zero the value is p alone and k is not read, because a rational number leaves the
// radicand without meaning.
double surd_value(const quadratic_surd& s) {
  const double root = gen_is_exactly_zero(s.q) ? 0 : std::sqrt(numeric_value(s.k));
  return numeric_value(s.p) + numeric_value(s.q) * root;
}

// Sums, quotients and integer powers, negative ones included, are accepted as long as one square
// root is enough: (2+sqrt(3))^(-2) is 7-4 sqrt(3).
TEST(QuadraticSurds, ReadsTheFormsOfOneSquareRoot) {
  const char* const readable[] = {"3",           "-5/7",          "sqrt(2)",        "sqrt(3)/3",   "2-sqrt(3)",
                                  "-1-sqrt(2)",  "1/(sqrt(2)+1)", "(sqrt(2)-1)^3",  "sqrt(12)",    "(1+sqrt(5))/2",
                                  "(2+sqrt(3))^(-2)", "-(sqrt(3)/2)"};
  for (const char* input : readable) {
    const gen g = eval_parsed(input);
    quadratic_surd s;
    ASSERT_TRUE(quadratic_surd_from(g, s)) << input;
    EXPECT_NEAR(surd_value(s), numeric_value(g), 1e-12) << input;
  }
  // Two different roots are refused even in the product sqrt(2)*sqrt(3), which equals the single
  // root sqrt(6). The double 0.5 is refused although 1/2 is rational, because surds hold exact
  // numbers.
  for (const char* input : {"x", "pi", "sqrt(2)+sqrt(3)", "sqrt(2)*sqrt(3)", "0.5", "ln(2)", "2^(1/3)"}) {
    quadratic_surd s;
    EXPECT_FALSE(quadratic_surd_from(eval_parsed(input), s)) << input;
  }
  // Large powers are not expanded.
  quadratic_surd s;
  // The limit on the exponent is 64 inclusive, so the pair 65 and 64 pins both sides of it.
  EXPECT_FALSE(quadratic_surd_from(power(eval_parsed("1+sqrt(2)"), gen(65)), s));
  EXPECT_TRUE(quadratic_surd_from(power(eval_parsed("1+sqrt(2)"), gen(64)), s));
}

// Results are compared part by part as p, q and k, without doubles. The inverse of -1+sqrt(2)
// divides the conjugate -1-sqrt(2) by 1-2 = -1, which gives p = 1, q = 1, k = 2.
TEST(QuadraticSurds, ArithmeticIsExact) {
  quadratic_surd a, b, out;
  ASSERT_TRUE(quadratic_surd_from(eval_parsed("sqrt(2)-1"), a));
  ASSERT_TRUE(quadratic_surd_from(eval_parsed("sqrt(2)+1"), b));
  ASSERT_TRUE(quadratic_surd_mul(a, b, out));
  EXPECT_TRUE(quadratic_surd_equals(out, gen(1), gen(0), gen(0)));
  ASSERT_TRUE(quadratic_surd_inverse(a, out));
  EXPECT_TRUE(quadratic_surd_equals(out, gen(1), gen(1), gen(2)));
  ASSERT_TRUE(quadratic_surd_add(a, quadratic_surd_negate(a), out));
  EXPECT_TRUE(quadratic_surd_equals(out, gen(0), gen(0), gen(5)));  // the radicand of 0 does not matter
  // The sum just computed is zero, which has no inverse.
  EXPECT_FALSE(quadratic_surd_inverse(out, out));
  quadratic_surd c;
  ASSERT_TRUE(quadratic_surd_from(eval_parsed("sqrt(3)"), c));
  // With radicands 2 and 3 neither the sum nor the product fits one square root: the product would
  // be sqrt(6)-sqrt(3).
  EXPECT_FALSE(quadratic_surd_add(a, c, out));
  EXPECT_FALSE(quadratic_surd_mul(a, c, out));
}

}  // namespace
}  // namespace zarn
