// Continued fractions: expansions and values are inverse to each other.
#include "numbers/continued_fraction_commands.h"

#include <gtest/gtest.h>

#include "normal/random_polynomials.h"

namespace zarn {
namespace {

using stats_test::call;
using stats_test::draw;
using stats_test::same_value;

// dfc2f(dfc(q)) = q for rationals of both signs and of any size, and the
// quotients after the first are positive, the last above 1.
TEST(ContinuedFraction, ValueOfTheExpansionOfARational) {
  std::mt19937 g(3);
  for (int trial = 0; trial < 40; ++trial) {
    const gen num = trial % 5 == 4 ? eval_parsed("3^60+" + std::to_string(draw(g, 1, 999)))
                                   : gen(draw(g, -5000, 5000));
    const gen den = trial % 7 == 6 ? eval_parsed("2^50+1") : gen(draw(g, 1, 700));
    const gen q = gen_div(num, den);
    const gen expansion = cmd_dfc(q, nullptr);
    ASSERT_EQ(expansion.type, _VECT);
    const vecteur& a = expansion.vect();
    for (std::size_t i = 1; i < a.size(); ++i) EXPECT_TRUE(gen_is_strictly_positive(a[i], nullptr)) << text(a);
    if (a.size() > 1) {
      EXPECT_TRUE(gen_is_greater(a.back(), gen(1), nullptr)) << text(a);
    }
    EXPECT_TRUE(gen_equal(cmd_dfc2f(expansion, nullptr), q)) << text(q) << ": " << text(a);
  }
}

// Quadratic irrationals expand into a periodic list whose value is the
// number again, through the solution of the repeating block.
TEST(ContinuedFraction, PeriodicExpansionsOfQuadraticIrrationals) {
  const char* values[] = {"sqrt(2)", "sqrt(3)", "sqrt(7)", "sqrt(13)", "(1+sqrt(5))/2", "3+sqrt(11)/2"};
  for (const char* v : values) {
    const gen x = eval_parsed(v);
    vecteur expansion;
    ASSERT_TRUE(continued_fraction_expand(x, 30, expansion, nullptr)) << v;
    ASSERT_FALSE(expansion.empty());
    EXPECT_EQ(expansion.back().type, _VECT) << v << ": " << text(expansion);
    EXPECT_TRUE(same_value(cmd_dfc2f(gen_from_vecteur(expansion), nullptr), x)) << v << ": " << text(expansion);
  }
}

// The nested quotients of pi cancel more digits at each step: the floor
// must come from enough of them. The first 60 quotients of pi, known.
TEST(ContinuedFraction, LongExactExpansionOfPiKeepsItsDigits) {
  const int known[] = {3, 7, 15, 1, 292, 1, 1, 1, 2, 1, 3, 1, 14, 2, 1, 1, 2, 2, 2, 2, 1, 84, 2, 1, 1, 15, 3, 13, 1, 4,
                       2, 6, 6, 99, 1, 2, 2, 6, 3, 5, 1, 1, 6, 8, 1, 7, 1, 2, 3, 7, 1, 2, 1, 1, 12, 1, 1, 1, 3, 1};
  vecteur expansion;
  ASSERT_TRUE(continued_fraction_expand(eval_parsed("pi"), 60, expansion, nullptr));
  ASSERT_EQ(expansion.size(), 61u);
  for (int k = 0; k < 60; ++k) EXPECT_TRUE(gen_equal(expansion[k], gen(known[k]))) << k << ": " << text(expansion);
}

TEST(ContinuedFraction, UndecidableQuotientsLeaveTheCall) {
  vecteur out;
  EXPECT_FALSE(continued_fraction_expand(eval_parsed("y"), 3, out, nullptr));
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(eval_text("dfc(y, 3)"), "dfc(y,3)");
}

TEST(ContinuedFraction, DoublesKeepTheirSign) {
  for (const char* v : {"0.75", "-0.75", "3.14159", "-2.5", "1e-3"}) {
    const gen x = eval_parsed(v);
    const gen back = cmd_dfc2f(cmd_dfc(x, nullptr), nullptr);
    EXPECT_NEAR(numeric_value(back), numeric_value(x), 1e-9) << v;
  }
}

}  // namespace
}  // namespace zarn
