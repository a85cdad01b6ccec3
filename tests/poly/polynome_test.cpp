// The polynome record: construction, queries, sorting, renumbering and the
// text form.
#include <gtest/gtest.h>

#include "poly/polynome.h"
#include "poly_test_util.h"
#include "test_util.h"

namespace zarn {
namespace {

// Checks polynome operations mostly by comparing the printed terms in stored order, so one
// expected string covers coefficients, exponents and sequence together. Polynomes without terms
// recur as the edge case, since lookups and comparisons must not depend on a first term being
// there. The cases share no state, and the random one uses a fixed seed, so a failure can be
// repeated.
TEST(PolynomeBuild, ConstantsAndDefaults) {
  const polynome zero = polynome_from_constant(gen(0), 3);
  EXPECT_EQ(zero.dim, 3);
  EXPECT_TRUE(zero.coord.empty());
  EXPECT_TRUE(polynome_from_constant(gen(1e-12), 3).coord.empty());  // zero by the epsilon test
  const polynome five = polynome_from_constant(gen(5), 2);
  EXPECT_EQ(ptext(five), "%%%{5,[0,0]%%%}");
  EXPECT_EQ(polynome().dim, 0);
  EXPECT_EQ(polynome_order_code(polynome(2)), order_plex);
  polynome tdeg(2);
  polynome_set_order(tdeg, order_tdeg);
  // Only the order comes from the model; the dimension is the argument, 4 here against the model's
  // 2.
  const polynome like = polynome_ctor_dim_like(4, tdeg);
  EXPECT_EQ(like.dim, 4);
  EXPECT_EQ(polynome_order_code(like), order_tdeg);
  // The dimension follows from the length of the monomial's index, here 3.
  const polynome one_term = polynome_from_monomial(monomial(gen(2), index_m({1, 2, 3})));
  EXPECT_EQ(one_term.dim, 3);
  EXPECT_EQ(polynome_ctor_dim_coord(3, one_term.coord).coord.size(), 1u);
}

TEST(PolynomeQueries, OneConstantLeadingCoefficient) {
  // A polynome without terms does not count as constant in this query.
  EXPECT_FALSE(polynome_is_constant(polynome(2)));
  EXPECT_TRUE(polynome_is_one(polynome_from_constant(gen(1), 4)));
  EXPECT_TRUE(polynome_is_one(polynome_from_constant(gen(1.0), 4)));
  EXPECT_FALSE(polynome_is_one(polynome_from_constant(gen(2), 4)));
  EXPECT_EQ(polynome_lcoeff(polynome(2)).val, 0);
  const polynome p = make_poly(1, {{gen(1), {2}}, {gen(1), {1}}, {gen(1), {0}}});
  // The result is the term's position in stored order, not its degree: x^2, x, 1 sit at 0, 1, 2,
  // so exponent 2 gives 0 and exponent 0 gives 2.
  EXPECT_EQ(polynome_find_exponent(p, index_m({1})), 1);
  EXPECT_EQ(polynome_find_exponent(p, index_m({2})), 0);
  EXPECT_EQ(polynome_find_exponent(p, index_m({0})), 2);
  EXPECT_EQ(polynome_find_exponent(p, index_m({5})), -1);
  EXPECT_EQ(polynome_find_exponent(polynome(1), index_m({0})), -1);
  const polynome single = make_poly(1, {{gen(4), {3}}});
  EXPECT_EQ(polynome_find_exponent(single, index_m({3})), 0);
  EXPECT_EQ(polynome_find_exponent(single, index_m({2})), -1);
  EXPECT_EQ(polynome_constant_coeff(make_poly(1, {{gen(1), {1}}, {gen(7), {0}}})).val, 7);
  // The last term has exponent 1, so there is no constant term and the answer is 0.
  EXPECT_EQ(polynome_constant_coeff(make_poly(1, {{gen(1), {2}}, {gen(1), {1}}})).val, 0);
  // The missing coefficient is a read-only zero shared by every caller.
  const gen& missing = polynome_coeff_at(p, index_m({9}));
  EXPECT_TRUE(gen_is_exactly_zero(missing));
  EXPECT_EQ(&missing, &polynome_coeff_at(single, index_m({9})));
  EXPECT_EQ(polynome_coeff_at(single, index_m({3})).val, 4);
}

TEST(PolynomeQueries, FindInEveryOrderAndSize) {
  std::mt19937 rng(11);
  for (int order : {order_plex, order_tdeg, order_revlex}) {
    for (int size : {1, 2, 3, 7, 20}) {
      polynome p = random_poly(rng, 3, size, 4, coeff_kind::small);
      // The order is set before the lookups because the expected positions are read from the terms
      // as stored under it.
      polynome_set_order(p, order);
      for (std::size_t k = 0; k < p.coord.size(); ++k)
        EXPECT_EQ(polynome_find_exponent(p, index_m(p.coord[k].index.exponents())), static_cast<int>(k));
      // This expects -1, so the generated terms must not include [9,9,9].
      EXPECT_EQ(polynome_find_exponent(p, index_m({9, 9, 9})), -1);
    }
  }
}

TEST(PolynomeQueries, EqualityAndLeadComparison) {
  polynome a = make_poly(2, {{gen(1), {1, 0}}, {gen(2), {0, 1}}});
  polynome b = a;
  polynome_set_order(b, order_revlex);
  EXPECT_FALSE(polynome_equal(a, b));  // revlex stores 2*y before x: compared in stored order
  polynome c = a;
  // Assigning the comparators directly leaves the terms where they are, so the equality below
  // shows that the comparators themselves are not compared.
  c.monomial_order = monomial_tdeg_greater;
  c.exponent_order = index_tdeg_greater;
  EXPECT_TRUE(polynome_equal(a, c));
  // Both have no terms, so the dimension alone makes them differ.
  EXPECT_FALSE(polynome_equal(polynome(2), polynome(3)));
  EXPECT_FALSE(polynome_lead_greater(polynome(2), polynome(2)));
  EXPECT_TRUE(polynome_lead_greater(a, polynome(2)));
  EXPECT_FALSE(polynome_lead_greater(polynome(2), a));
  // The leading exponents decide: [2,0] comes before [1,0].
  EXPECT_TRUE(polynome_lead_greater(make_poly(2, {{gen(1), {2, 0}}}), a));
}

TEST(PolynomeRenumber, ReorderReverseAppend) {
  polynome p = make_poly(2, {{gen(1), {2, 1}}, {gen(3), {0, 3}}});
  polynome_reorder(p, {1, 0});
  // Swapping the variables turns [2,1] into [1,2] and [0,3] into [3,0]; the terms must then be
  // sorted again, which puts [3,0] first.
  EXPECT_EQ(ptext(p), "%%%{3,[3,0]%%%}+%%%{1,[1,2]%%%}");
  EXPECT_TRUE(well_formed(p));
  // With two variables, reversing is the same swap, so it brings back the starting polynome.
  polynome_reverse_variables(p);
  EXPECT_EQ(ptext(p), "%%%{1,[2,1]%%%}+%%%{3,[0,3]%%%}");
  // A wrong permutation changes nothing.
  EXPECT_EQ(error_text([&] { polynome_reorder(p, {0}); }),
            "Error monomial reorder(const index_t &) Error: Bad Argument Value");
  EXPECT_EQ(ptext(p), "%%%{1,[2,1]%%%}+%%%{3,[0,3]%%%}");
  // Appending leaves a polynome sharing the exponent storage unchanged.
  const polynome shared = p;
  polynome_append_var(p, 5);
  EXPECT_EQ(p.dim, 3);
  EXPECT_EQ(ptext(p), "%%%{1,[2,1,5]%%%}+%%%{3,[0,3,5]%%%}");
  EXPECT_EQ(ptext(shared), "%%%{1,[2,1]%%%}+%%%{3,[0,3]%%%}");
  polynome alone = make_poly(1, {{gen(2), {4}}});
  polynome_append_var(alone, 0);
  EXPECT_EQ(ptext(alone), "%%%{2,[4,0]%%%}");
}

TEST(PolynomeOrders, ChangeOrderFromOptionValues) {
  polynome p = make_poly(2, {{gen(1), {2, 0}}, {gen(1), {1, 1}}, {gen(1), {0, 3}}});
  polynome_change_order(p, gen(2));  // tdeg
  EXPECT_EQ(polynome_order_code(p), order_tdeg);
  // Total degree 3 comes first; the two terms of degree 2 are tied, and [2,0] precedes [1,1].
  EXPECT_EQ(ptext(p), "%%%{1,[0,3]%%%}+%%%{1,[2,0]%%%}+%%%{1,[1,1]%%%}");
  polynome_change_order(p, gen(4));  // revlex
  // Only the tie of degree 2 changes: revlex puts [1,1] before [2,0].
  EXPECT_EQ(ptext(p), "%%%{1,[0,3]%%%}+%%%{1,[1,1]%%%}+%%%{1,[2,0]%%%}");
  polynome_change_order(p, gen(3));  // plex keeps the current pair
  EXPECT_EQ(polynome_order_code(p), order_revlex);
  EXPECT_TRUE(well_formed(p));
}

TEST(PolynomeText, TermsJoinedByPlus) {
  // Without terms the text is empty, not "0".
  EXPECT_EQ(ptext(polynome(2)), "");
  // A negative coefficient keeps its sign inside its term, and the joining plus stays.
  EXPECT_EQ(ptext(make_poly(2, {{gen(3), {2, 0}}, {gen(-1), {0, 1}}})), "%%%{3,[2,0]%%%}+%%%{-1,[0,1]%%%}");
}

}  // namespace
}  // namespace zarn
