// Sturm sequences, real root counts and signs: counts against the known
// roots of products of linear factors, decided signs against the values.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "arith/arith.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "normal/normal.h"
#include "normal/sign.h"
#include "normal/sturm.h"
#include "values/numbers.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

// The product of (x - r)^m over the roots, times c.
gen product_of_roots(const std::vector<std::pair<gen, int>>& roots, const gen& c) {
  gen p = c;
  for (const auto& r : roots) p = gen_mul(p, gen_pow_int(gen_sub(x(), r.first), r.second));
  return p;
}

// Random rationals p/q with |p| <= 12, 1 <= q <= 4.
gen random_rational(std::mt19937& rng) {
  return gen_div(gen(std::uniform_int_distribution<int>(-12, 12)(rng)), gen(std::uniform_int_distribution<int>(1, 4)(rng)));
}

TEST(Sturm, CountsTheDistinctRootsOfOddMultiplicityInTheHalfOpenInterval) {
  std::mt19937 rng(31);
  for (int round = 0; round < 40; ++round) {
    std::vector<std::pair<gen, int>> roots;
    const int n = std::uniform_int_distribution<int>(1, 4)(rng);
    for (int k = 0; k < n; ++k) roots.push_back({random_rational(rng), std::uniform_int_distribution<int>(1, 3)(rng)});
    const gen c = gen(std::uniform_int_distribution<int>(0, 1)(rng) ? 3 : -2);
    const gen p = product_of_roots(roots, c);
    gen a = random_rational(rng), b = random_rational(rng);
    if (gen_is_greater(a, b, nullptr)) std::swap(a, b);
    // The expected count: distinct roots r with a < r <= b and an odd total
    // multiplicity.
    std::vector<gen> seen;
    int expected = 0;
    for (const auto& r : roots) {
      bool repeated = false;
      for (const gen& s : seen) repeated = repeated || gen_equal(s, r.first);
      if (repeated) continue;
      seen.push_back(r.first);
      int multiplicity = 0;
      for (const auto& t : roots)
        if (gen_equal(t.first, r.first)) multiplicity += t.second;
      if (multiplicity % 2 == 1 && gen_is_greater(r.first, a, nullptr) && !gen_is_greater(r.first, b, nullptr)) ++expected;
    }
    const int count = sturmab_count(p, x(), a, b, nullptr);
    if (expected > 0) {
      EXPECT_EQ(count, expected) << text(p) << " on (" << text(a) << ", " << text(b) << "]";
    } else {
      // No sign change: the sign just right of a, read from the value at a
      // point inside the interval that is not a root.
      const gen inside = gen_div(gen_add(gen_mul(gen(7), a), gen_mul(gen(3), b)), gen(10));
      const gen value = gen_eval(subst(p, x(), inside, false, nullptr), 1, nullptr);
      if (gen_is_exactly_zero(value) || gen_equal(a, b)) continue;
      EXPECT_EQ(count, gen_is_greater(value, gen(0), nullptr) ? 0 : -1) << text(p) << " on (" << text(a) << ", "
                                                                            << text(b) << "]";
    }
  }
}

TEST(Sturm, PolesCountLikeRootsAndBoundsMayBeExchanged) {
  const gen e = eval_parsed("(x-1)/((x+2)*(x-3)^2)");
  EXPECT_EQ(sturmab_count(e, x(), gen(-3), gen(4), nullptr), 2);
  EXPECT_EQ(sturmab_count(e, x(), gen(4), gen(-3), nullptr), 2);
  EXPECT_EQ(sturmab_count(e, x(), gen(2), gen(4), nullptr), 0);
  // The sequences at infinity: the signs of the leading terms.
  EXPECT_EQ(sturmab_count(eval_parsed("x^5-5*x^3+4*x"), x(), const_minus_infinity, const_plus_infinity, nullptr), 5);
  EXPECT_EQ(error_text([] { sturmab_count(list({x()}), x(), gen(0), gen(1), nullptr); }), "Bad Argument Value");
}

TEST(Sturm, SignStructureOfTheNumeratorAndTheDenominator) {
  // The square-free factors of odd multiplicity only; the constant left by
  // the decomposition goes into the content.
  EXPECT_EQ(text(list(sturmseq_core(eval_parsed("-2*(x-1)^2*(x+1)"), x(), nullptr))),
            "[-2,[[1,1],[1]],1]");
  EXPECT_EQ(text(list(sturmseq_core(eval_parsed("y*(x^2-3)"), x(), nullptr))), "[y,[[1,0,-3],[2,0],[12]],1]");
  EXPECT_EQ(text(list(sturmseq_core(gen(5), gen(0), nullptr))), "[5,1]");
}

// Every decided sign agrees with the values at random points; the
// expressions are built to have a sign.
TEST(Sign, DecidedSignsAgreeWithValues) {
  const char* inputs[] = {"x^2+1",           "-(x^4+x^2+2)",        "(x-1)^2*(x^2+3)",   "1-sqrt(2)",
                          "sqrt(3)-1",       "x^2*y^2+1",           "-exp(x)*(x^2+1)",   "1/(x^2+x+1)",
                          "sqrt(2)*x^2+1",   "(x^2+1)/(-x^2-5)",    "3-2*sqrt(2)",       "sin(x)^2+2"};
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> coordinate(-3, 3);
  for (const char* input : inputs) {
    const gen e = eval_parsed(input);
    const int s = sign_of_expression(e, nullptr);
    ASSERT_NE(s, 0) << input;
    for (int k = 0; k < 4; ++k) {
      const gen at = subst_vecteur(e, {x(), y()}, {gen(coordinate(rng)), gen(coordinate(rng))}, false, nullptr);
      const double v = numeric_value(gen_evalf(gen_eval(at, 1, nullptr), 1, nullptr));
      EXPECT_EQ(v > 0 ? 1 : -1, s) << input;
    }
  }
}

TEST(Sign, UndecidedSignsAreZero) {
  for (const char* input : {"x", "x*y", "x^2-2", "sin(x)", "exp(x)-1", "x^2+a"})
    EXPECT_EQ(sign_of_expression(eval_parsed(input), nullptr), 0) << input;
  // Unevaluated sums holding undef (a loop step as the parser sees it): as
  // a polynomial coefficient undef never cancels, and the Sturm sequences
  // of x+undef did not end.
  for (const char* input : {"x+undef", "x^2+undef*x+1"}) {
    EXPECT_EQ(sign_of_expression(parse(input), nullptr), 0) << input;
    EXPECT_FALSE(gen_is_positive(parse(input), nullptr)) << input;
  }
  gen radicand;
  EXPECT_TRUE(sqrt_radicand(eval_parsed("sqrt(x+1)"), radicand));
  EXPECT_EQ(text(radicand), "x+1");
  EXPECT_FALSE(sqrt_radicand(eval_parsed("x^(1/3)"), radicand));
  vecteur intervals;
  value_range_intervals(eval_parsed("sin(2)"), intervals, nullptr);
  EXPECT_EQ(text(list(intervals)), "[line[-1,1]]");
  value_range_intervals(gen(3), intervals, nullptr);
  EXPECT_EQ(text(list(intervals)), "[line[-infinity,+(infinity)]]");
}

}  // namespace
}  // namespace zarn
