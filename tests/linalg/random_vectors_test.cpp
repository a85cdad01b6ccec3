// Vectors of random entries.
#include <gtest/gtest.h>

#include "linalg/random_vectors.h"
#include "session/context.h"
#include "value_builders.h"

namespace zarn {
namespace {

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

}  // namespace
}  // namespace zarn
