// Sums to infinity checked against a partial sum plus a bound of the tail:
// for seeded convergent series of positive terms, the closed form S of the
// sum from a and the partial sum s_N up to N satisfy 0 <= S - s_N <= tail(N).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>

#include "arith/arith.h"
#include "arith/eval.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "integration/sum_command.h"
#include "integration/sum_infinite.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/construct.h"
#include "values/identifier.h"

namespace zarn {
namespace {

struct convergent_series {
  const char* term;  // in n, with the parameter z
  std::function<double(double z, int N)> tail;  // a bound of the terms past N
  int zden_low;                                 // z = 1/zden with zden >= zden_low
  int start_low = 0;                            // the first start drawn
};

TEST(SumInfinite, AgreesWithPartialSumPlusTailBound) {
  std::mt19937 rng(2531);
  std::uniform_int_distribution<int> start(0, 6), zden(2, 9);
  const gen n = var("n");
  const convergent_series table[] = {
      {"z^n/n!", [](double z, int N) { return 2 * std::pow(z, N + 1) / std::tgamma(N + 2); }, 2},
      {"(n^2+1)*z^n/n!", [](double z, int N) { return 4 * (N + 2) * (N + 2) * std::pow(z, N + 1) / std::tgamma(N + 2); }, 2},
      {"n*z^n/n!", [](double z, int N) { return 2 * (N + 1) * std::pow(z, N + 1) / std::tgamma(N + 2); }, 2},
      {"z^(2*n)/(2*n)!", [](double z, int N) { return 2 * std::pow(z, 2 * N + 2) / std::tgamma(2 * N + 3); }, 2},
      {"(n+1)*z^(2*n+1)/(2*n+1)!", [](double z, int N) { return 2 * (N + 2) * std::pow(z, 2 * N + 3) / std::tgamma(2 * N + 4); }, 2},
      {"z^(3*n)/(3*n)!", [](double z, int N) { return 2 * std::pow(z, 3 * N + 3) / std::tgamma(3 * N + 4); }, 2},
      {"n*z^n", [](double z, int N) { return (N + 1) * std::pow(z, N + 1) / ((1 - z) * (1 - z) * (1 - z)); }, 2},
      {"(3*n+2)*z^n", [](double z, int N) { return (3 * N + 5) * std::pow(z, N + 1) / ((1 - z) * (1 - z) * (1 - z)); }, 2},
      {"1/n^2", [](double, int N) { return 1.0 / N; }, 2, 1},
      {"z/(n^2+1)", [](double z, int N) { return z / N; }, 2},
      {"1/(n^2+z)", [](double, int N) { return 1.0 / N; }, 2},
      // A denominator of the term's own (the tail of z^n times a factor
      // at most 1 is at most 2 z^(N+1) for z <= 1/2).
      {"z^n/(n+1)", [](double z, int N) { return 2 * std::pow(z, N + 1); }, 2},
      {"z^n/n", [](double z, int N) { return 2 * std::pow(z, N + 1); }, 2, 1},
      {"z^n/(2*n+1)", [](double z, int N) { return 2 * std::pow(z, N + 1); }, 2},
      {"z^n/(n^2+3*n+2)", [](double z, int N) { return 2 * std::pow(z, N + 1); }, 2},
      {"n*z^n/(n+2)", [](double z, int N) { return 2 * std::pow(z, N + 1); }, 2},
      {"z^n/(n*(n+1))", [](double z, int N) { return 2 * std::pow(z, N + 1); }, 2, 1},
  };
  for (const convergent_series& row : table) {
    for (int round = 0; round < 3; ++round) {
      const int a = start(rng) + row.start_low;
      const int q = std::max(zden(rng), row.zden_low);
      const double z = 1.0 / q;
      const gen e = subst(eval_parsed(row.term), var("z"), gen_div(gen(1), gen(q)), false, nullptr);
      gen S;
      ASSERT_TRUE(sum_infinite(e, n, gen(a), plus_infinity, S, nullptr)) << row.term;
      const int N = a + 40;
      const double closed = numeric_value(S);
      const double partial = numeric_value(sum_over_int_range(e, n, a, N, nullptr));
      EXPECT_GE(closed - partial, -1e-12) << row.term << " from " << a << " z=1/" << q << ": " << text(S);
      EXPECT_LE(closed - partial, row.tail(z, N) + 1e-12) << row.term << " from " << a << " z=1/" << q << ": " << text(S);
    }
  }
}

// The whole line: the sum of an even term over all integers is twice the
// sum from 1 plus the term at 0.
TEST(SumInfinite, WholeLineAgreesWithBothHalves) {
  const gen n = var("n");
  for (const char* term : {"1/(n^2+1)", "1/(n^2+4)", "1/(4*n^2+1)^2"}) {
    const gen e = eval_parsed(term);
    gen whole, half;
    ASSERT_TRUE(sum_infinite(e, n, gen_neg(plus_infinity), plus_infinity, whole, nullptr)) << term;
    ASSERT_TRUE(sum_infinite(e, n, gen(1), plus_infinity, half, nullptr)) << term;
    const double at0 = numeric_value(subst(e, n, gen(0), false, nullptr));
    EXPECT_NEAR(numeric_value(whole), 2 * numeric_value(half) + at0, 1e-10) << term << ": " << text(whole);
    // Added in doubles: the exact partial sum's fraction is too large for
    // a double. Each tail past |n| = N is below 1/N.
    constexpr int N = 2000;
    double partial = 0;
    for (int k = -N; k <= N; ++k) partial += numeric_value(subst(e, n, gen(k), false, nullptr));
    EXPECT_GE(numeric_value(whole) - partial, -1e-12) << term;
    EXPECT_LE(numeric_value(whole) - partial, 2.0 / N) << term;
  }
}

// Divergent series and series that meet a pole or start before their first
// term give undef; terms no method knows are declined.
TEST(SumInfinite, UndefAndDeclined) {
  const gen n = var("n");
  const auto summed = [&](const char* term, const gen& a, gen& S) {
    return sum_infinite(eval_parsed(term), n, a, plus_infinity, S, nullptr);
  };
  gen S;
  ASSERT_TRUE(summed("1/n^2", gen_neg(plus_infinity), S));
  EXPECT_TRUE(gen_is_undef(S)) << text(S);
  ASSERT_TRUE(summed("z^n/n!", gen(-1), S));
  EXPECT_TRUE(gen_is_undef(S)) << text(S);
  ASSERT_TRUE(summed("n/(n+1)", gen(0), S));
  EXPECT_TRUE(gen_is_undef(S)) << text(S);
  ASSERT_TRUE(summed("1/(n^2-4)", gen(0), S));
  EXPECT_TRUE(gen_is_undef(S)) << text(S);
  // A denominator that vanishes at an integer of the range.
  ASSERT_TRUE(summed("z^n/n", gen(0), S));
  EXPECT_TRUE(gen_is_undef(S)) << text(S);
  ASSERT_TRUE(summed("z^n/((n-1)*n!)", gen(0), S));
  EXPECT_TRUE(gen_is_undef(S)) << text(S);
  ASSERT_TRUE(summed("z^n/(n-3)", gen(1), S));
  EXPECT_TRUE(gen_is_undef(S)) << text(S);
  // Its integral has no elementary closed form (the exponential integral).
  EXPECT_FALSE(summed("z^n/(n*n!)", gen(1), S));
  // Rational but odd: the one-sided residue sum does not apply.
  EXPECT_FALSE(summed("1/(n*(n+1))", gen(1), S));
  EXPECT_FALSE(sum_infinite(eval_parsed("1/n^2"), eval_parsed("2"), gen(1), plus_infinity, S, nullptr));
}

}  // namespace
}  // namespace zarn
