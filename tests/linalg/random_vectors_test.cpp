// Vectors of random entries.
#include <gtest/gtest.h>

#include "linalg/random_vectors.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

// Checks vectors drawn from a law under a seed held in the session context; setting the same seed
// again replays the same entries. The form of the law picks the way of drawing: 0 gives the
// default integer range, 10 gives 0 to 9, and intervals, programs and quoted expressions are each
// handled differently. The last test goes through the commands, which also convert sizes and
// reject bad arguments.
TEST(VecteurRandom, DefaultLawIntegersFromMinus100To99) {
  eval_context_set_random_seed(2024, nullptr);
  const vecteur v = vecteur_random(500, gen(0), nullptr);
  ASSERT_EQ(v.size(), 500u);
  int low = 1000, high = -1000;
  for (const gen& g : v) {
    ASSERT_EQ(g.type, _SMALLINT_);
    low = std::min(low, g.val);
    high = std::max(high, g.val);
  }
  EXPECT_GE(low, -100);
  EXPECT_LE(high, 99);
  // These bounds catch a law that is too narrow: 500 uniform draws would almost surely reach both
  // ends.
  EXPECT_LT(low, -80);
  EXPECT_GT(high, 80);
  // At least one entry, and the same seed gives the same entries.
  EXPECT_EQ(vecteur_random(0, gen(0), nullptr).size(), 1u);
  EXPECT_EQ(vecteur_random(-3, gen(0), nullptr).size(), 1u);
  eval_context_set_random_seed(2024, nullptr);
  const vecteur again = vecteur_random(500, gen(0), nullptr);
  for (std::size_t k = 0; k < v.size(); ++k) ASSERT_EQ(again[k].val, v[k].val);
}

TEST(VecteurRandom, IntegerLawDrawsLikeRand) {
  eval_context_set_random_seed(77, nullptr);
  const vecteur v = vecteur_random(50, gen(10), nullptr);
  ASSERT_EQ(v.size(), 50u);
  for (const gen& g : v) {
    ASSERT_EQ(g.type, _SMALLINT_);
    EXPECT_GE(g.val, 0);
    EXPECT_LT(g.val, 10);
  }
}

// An interval draws between its ends; a program is called for each entry;
// any other law is evaluated again for each entry.
TEST(VecteurRandom, IntervalProgramAndExpressionLaws) {
  eval_context_set_random_seed(78, nullptr);
  for (const gen& g : vecteur_random(40, eval_parsed("quote(1..2)"), nullptr)) {
    ASSERT_EQ(g.type, _DOUBLE_);
    EXPECT_GE(g.dbl, 1.0);
    EXPECT_LE(g.dbl, 2.0);
  }
  int distinct = 0;
  // The quote matters: without it rand(1000) would be drawn before the call, and the law would be
  // a plain integer.
  const vecteur drawn = vecteur_random(20, eval_parsed("quote(rand(1000))"), nullptr);
  for (std::size_t k = 1; k < drawn.size(); ++k)
    if (drawn[k].val != drawn[0].val) ++distinct;
  EXPECT_GT(distinct, 0);
  const vecteur called = vecteur_random(3, eval_parsed("() -> 7"), nullptr);
  EXPECT_EQ(text(gen_from_vecteur(called)), "[7,7,7]");
}

TEST(RandomCommands, SizesAndErrors) {
  EXPECT_EQ(cmd_randvector(gen(0), nullptr).vect().size(), 1u);
  EXPECT_EQ(cmd_randvector(gen(5), nullptr).vect().size(), 5u);
  // Fractional sizes are truncated, not rounded: 2.7 gives 2 rows and 3.9 gives 3 columns.
  const gen m = cmd_ranm(seq({gen(2.7), gen(3.9)}), nullptr);
  ASSERT_EQ(m.vect().size(), 2u);
  EXPECT_EQ(m.vect()[0].vect().size(), 3u);
  // A single size gives a flat vector, so its first element is an integer and not a row.
  EXPECT_EQ(cmd_ranm(gen(4), nullptr).vect()[0].type, _SMALLINT_);
  EXPECT_EQ(error_text([] { cmd_ranm(list({}), nullptr); }), "Bad Argument Value");
  EXPECT_EQ(error_text([] { cmd_randvector(str("a"), nullptr); }), "Bad Argument Value");
}

}  // namespace
}  // namespace zarn
