// The evaluation helpers of the EZ gcd: good evaluation points.
#include <gtest/gtest.h>

#include "normal/ezgcd.h"
#include "poly/poly_first_var.h"
#include "poly/poly_mul.h"
#include "session/context.h"
#include "value_builders.h"

namespace zarn {
namespace {

polynome var_power(int var, int power, int dim) {
  return polynome_from_monomial(monomial_variable_power(gen(1), power, var, dim));
}

// x^2*y + x + 1 and x*y + 1 at y = 0 lose their degrees in x; the point
// moves at random until both keep them.
TEST(FindGoodEval, MovesAwayFromAPointThatDropsTheDegree) {
  eval_context_set_random_seed(12345, nullptr);
  const polynome F = polynome_add(polynome_add(polynome_mul(var_power(1, 2, 2), var_power(2, 1, 2)),
                                               var_power(1, 1, 2)),
                                  polynome_from_constant(gen(1), 2));
  const polynome G = polynome_add(polynome_mul(var_power(1, 1, 2), var_power(2, 1, 2)), polynome_from_constant(gen(1), 2));
  vecteur b{gen(0)};
  polynome Fb, Gb;
  ASSERT_TRUE(Find_good_eval(F, G, Fb, Gb, b, false, gen(0)));
  ASSERT_EQ(b.size(), 1u);
  EXPECT_NE(b[0].val, 0);
  EXPECT_GE(b[0].val, -100);
  EXPECT_LE(b[0].val, 99);
  EXPECT_EQ(Fb.dim, 1);
  EXPECT_EQ(polynome_first_degree(Fb), 2);
  EXPECT_EQ(polynome_first_degree(Gb), 1);
  // A good point stays as it is.
  vecteur good{gen(3)};
  ASSERT_TRUE(Find_good_eval(F, G, Fb, Gb, good, false, gen(0)));
  EXPECT_EQ(good[0].val, 3);
  EXPECT_EQ(polynome_to_string(Fb), "%%%{3,[2]%%%}+%%%{1,[1]%%%}+%%%{1,[0]%%%}");
}

// Modulo m at most m + 1 points are tried: modulo 2, x*(y^2+y) + 1 has
// degree 0 in x at every point.
TEST(FindGoodEval, GivesUpModuloASmallModulus) {
  eval_context_set_random_seed(7, nullptr);
  const polynome F = polynome_add(polynome_mul(var_power(1, 1, 2), polynome_add(var_power(2, 2, 2), var_power(2, 1, 2))),
                                  polynome_from_constant(gen(1), 2));
  vecteur b{gen(0)};
  polynome Fb, Gb;
  EXPECT_FALSE(Find_good_eval(F, F, Fb, Gb, b, false, gen(2)));
}

TEST(SetDimension, CutsOrPads) {
  polynome p = polynome_mul(var_power(1, 2, 3), var_power(3, 1, 3));
  polynome_set_dimension(p, 4);
  EXPECT_EQ(p.dim, 4);
  EXPECT_EQ(p.coord.front().index.exponents(), (index_t{2, 0, 1, 0}));
  polynome_set_dimension(p, 1);
  EXPECT_EQ(p.coord.front().index.exponents(), (index_t{2}));
}

}  // namespace
}  // namespace zarn
