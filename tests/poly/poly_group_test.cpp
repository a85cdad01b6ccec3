// Variable grouping and structural queries.
#include <gtest/gtest.h>

#include "poly/poly_group.h"
#include "poly_test_util.h"
#include "test_util.h"

namespace zarn {
namespace {

// The chosen variables move from the exponents into polynomial coefficients: x*y+x+y+1 with one
// inner variable becomes (y+1)*x+(y+1), two terms over x alone. Merging with the same count undoes
// it.
TEST(PolyGroup, InnerSplitAndMerge) {
  const polynome p = make_poly(2, {{gen(1), {1, 1}}, {gen(1), {1, 0}}, {gen(1), {0, 1}}, {gen(1), {0, 0}}});
  const polynome s = polynome_split_inner_vars(p, 1);
  EXPECT_EQ(s.dim, 1);
  ASSERT_EQ(s.coord.size(), 2u);
  EXPECT_EQ(ptext(s.coord[0].coeff.poly()), "%%%{1,[1]%%%}+%%%{1,[0]%%%}");
  EXPECT_EQ(s.coord[0].index[0], 1);
  EXPECT_TRUE(same_poly(polynome_merge_inner_vars(s, 1), p));
  // With both variables moved, no exponent is left and p becomes the coefficient of one term; a
  // zero polynomial still gives no term.
  const polynome all = polynome_split_inner_vars(p, 2);
  EXPECT_EQ(all.dim, 0);
  ASSERT_EQ(all.coord.size(), 1u);
  EXPECT_TRUE(same_poly(all.coord[0].coeff.poly(), p));
  EXPECT_TRUE(polynome_split_inner_vars(polynome(2), 2).coord.empty());
  // A constant group becomes a number, and merges back with zeros.
  const polynome c = polynome_split_inner_vars(make_poly(2, {{gen(3), {1, 0}}}), 1);
  EXPECT_EQ(c.coord[0].coeff.type, _SMALLINT_);
  EXPECT_EQ(ptext(polynome_merge_inner_vars(c, 1)), "%%%{3,[1,0]%%%}");
}

TEST(PolyGroup, OuterSplit) {
  const polynome p = make_poly(2, {{gen(2), {1, 1}}, {gen(3), {0, 1}}, {gen(1), {1, 0}}});
  // Here x moves into the coefficients and y stays: 2*x*y+3*y+x reads as (2*x+3)*y+x.
  const polynome s = polynome_split_outer_vars(p, 1);
  EXPECT_EQ(s.dim, 1);
  ASSERT_EQ(s.coord.size(), 2u);
  EXPECT_EQ(ptext(s.coord[0].coeff.poly()), "%%%{2,[1]%%%}+%%%{3,[0]%%%}");
}

TEST(PolyGroup, DenseCoefficientsOverVariables) {
  std::vector<polynome> out;
  // x^2*y + z over [x, y]: radices 3 and 2.
  const polynome p = make_poly(3, {{gen(1), {2, 1, 0}}, {gen(1), {0, 0, 1}}});
  ASSERT_EQ(polynome_dense_coeffs_over_vars(p, {0, 1}, out), 0);
  ASSERT_EQ(out.size(), 6u);
  // x^2*y has both exponents at their maximum and takes the last of the 3*2 slots; z has neither x
  // nor y and falls in slot 0, where only its own exponent is left.
  EXPECT_EQ(ptext(out[5]), "%%%{1,[0]%%%}");
  EXPECT_EQ(ptext(out[0]), "%%%{1,[1]%%%}");
  auto degrees = [](int d) {
    polynome q(4);
    q.coord.emplace_back(gen(1), index_m({d, d, d, d}));
    return q;
  };
  // One term with all four exponents d needs (d+1)^4 slots: 11^4 = 14641 is refused, 10^4 = 10000
  // is filled, and 101*201 = 20301 below is refused. The refusals return 3 and -1, so success has
  // to be tested as 0, not by sign.
  EXPECT_EQ(polynome_dense_coeffs_over_vars(degrees(10), {0, 1, 2, 3}, out), 3);
  EXPECT_EQ(polynome_dense_coeffs_over_vars(degrees(9), {0, 1, 2, 3}, out), 0);
  EXPECT_EQ(out.size(), 10000u);
  EXPECT_EQ(polynome_dense_coeffs_over_vars(make_poly(2, {{gen(1), {100, 200}}}), {0, 1}, out), -1);
}

TEST(PolyGroup, AbsentVariablesAndTails) {
  std::vector<int> absent;
  polynome_absent_vars(make_poly(3, {{gen(1), {1, 0, 0}}, {gen(1), {2, 0, 0}}}), absent);
  EXPECT_EQ(absent, (std::vector<int>{1, 2}));
  polynome_group_map groups;
  // x*y + 2*y + 1 with k = 1.
  EXPECT_TRUE(polynome_group_by_tail(make_poly(2, {{gen(1), {1, 1}}, {gen(2), {0, 1}}, {gen(1), {0, 0}}}), 1, groups));
  // x*y and 2*y share the tail y and form the group x+2, while the constant 1 enters no group. In
  // the next call x has no y but is not constant: it gets its own group and the result is false.
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(ptext(groups.begin()->second), "%%%{1,[1]%%%}+%%%{2,[0]%%%}");
  groups.clear();
  EXPECT_FALSE(polynome_group_by_tail(make_poly(2, {{gen(1), {1, 1}}, {gen(1), {1, 0}}}), 1, groups));
  EXPECT_EQ(groups.size(), 2u);
  // Leading coefficient in variables 2..D: x*y^2 + 3*y^2 + x^5*y.
  const gen t = polynome_tail_lcoeff(make_poly(2, {{gen(1), {1, 2}}, {gen(3), {0, 2}}, {gen(1), {5, 1}}}));
  // The power of y decides before that of x, so x^5*y is left out and x+3 remains.
  EXPECT_EQ(ptext(t.poly()), "%%%{1,[1]%%%}+%%%{3,[0]%%%}");
  EXPECT_EQ(polynome_tail_lcoeff(polynome(2)).val, 0);
  const gen l = polynome_last_var_lcoeff(make_poly(2, {{gen(1), {2, 3}}, {gen(4), {2, 0}}, {gen(1), {1, 5}}}));
  EXPECT_EQ(ptext(l.poly()), "%%%{1,[2,3]%%%}+%%%{4,[2,0]%%%}");
}

TEST(PolyGroup, PatternsSignsAndLinearSplit) {
  std::vector<int> pattern;
  EXPECT_EQ(polynome_first_degree_pattern(make_poly(2, {{gen(1), {5, 0}}, {gen(1), {2, 1}}, {gen(1), {0, 0}}}), pattern), 3);
  // Entries run from degree 5 down to 0, so the ones stand for x^5, x^2 and the constant.
  EXPECT_EQ(pattern, (std::vector<int>{1, 0, 0, 1, 0, 1}));
  EXPECT_EQ(polynome_first_degree_pattern(polynome(1), pattern), 0);
  EXPECT_TRUE(pattern.empty());
  EXPECT_TRUE(polynome_lcoeff_is_positive(polynome(1)));
  EXPECT_FALSE(polynome_lcoeff_is_positive(make_poly(1, {{gen(-1), {1}}})));
  EXPECT_TRUE(polynome_lcoeff_is_positive(make_poly(1, {{gen(2), {1}}, {gen(-9), {0}}})));
  polynome a, b;
  ASSERT_TRUE(polynome_split_linear(make_poly(2, {{gen(3), {1, 1}}, {gen(1), {0, 1}}, {gen(-2), {0, 0}}}), a, b));
  EXPECT_EQ(ptext(a), "%%%{3,[1]%%%}");
  EXPECT_EQ(ptext(b), "%%%{1,[1]%%%}+%%%{-2,[0]%%%}");
  EXPECT_FALSE(polynome_split_linear(make_poly(1, {{gen(1), {2}}, {gen(1), {0}}}), a, b));
  EXPECT_EQ(ptext(a), "%%%{3,[1]%%%}");  // unchanged
  ASSERT_TRUE(polynome_split_linear(make_poly(2, {{gen(4), {0, 1}}}), a, b));
  EXPECT_TRUE(a.coord.empty());
  EXPECT_EQ(a.dim, 1);
  ASSERT_TRUE(polynome_split_linear(make_poly(2, {{gen(4), {1, 1}}}), a, b));
  EXPECT_TRUE(b.coord.empty());
  ASSERT_TRUE(polynome_split_linear(polynome(2), a, b));
  // A zero input leaves a with the input's dimension 2, not the reduced dimension 1 seen above for
  // 4*y.
  EXPECT_EQ(a.dim, 2);
}

}  // namespace
}  // namespace zarn
