// Monomials: constructors, term-level transformations and the text form.
#include <gtest/gtest.h>

#include "poly/monomial.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

// Variables are numbered from 1: number 2 of 3 sets the middle exponent. Numbers outside 1 .. 3,
// such as 0 and 4, raise no error but give zero exponents, that is, a constant term.
// monomial_variable_power takes the exponent before the variable's number.
TEST(MonomialBuild, VariablesAndPowers) {
  EXPECT_EQ(monomial_variable(gen(2), 2, 3).index.exponents(), (index_t{0, 1, 0}));
  EXPECT_EQ(monomial_variable(gen(2), 0, 3).index.exponents(), (index_t{0, 0, 0}));
  EXPECT_EQ(monomial_variable(gen(2), 4, 3).index.exponents(), (index_t{0, 0, 0}));
  EXPECT_EQ(monomial_variable_power(gen(2), 5, 1, 2).index.exponents(), (index_t{5, 0}));
  EXPECT_EQ(monomial_constant(gen(7), 2).index.exponents(), (index_t{0, 0}));
  EXPECT_EQ(monomial_constant(gen(7), 2).coeff.val, 7);
}

TEST(MonomialTransform, TermLevelOperations) {
  const monomial m(gen(3), index_m({2, 3}));
  const monomial n = monomial_neg(m);
  EXPECT_EQ(n.coeff.val, -3);
  EXPECT_TRUE(n.index.shares_storage_with(m.index));  // negation shares the exponents
  // The result is the absolute value of the coefficient alone, not a monomial.
  EXPECT_EQ(monomial_abs(n).val, 3);
  EXPECT_EQ(monomial_shift(m, index_m({1, 1})).index.exponents(), (index_t{3, 4}));
  // Adds the exponents and multiplies the coefficients: {2,3} + {0,1} is {2,4}, and 3 * 5 is 15.
  const monomial s = monomial_shift_mul(m, index_m({0, 1}), gen(5));
  EXPECT_EQ(s.coeff.val, 15);
  EXPECT_EQ(s.index.exponents(), (index_t{2, 4}));
  EXPECT_EQ(monomial_drop_first(m).index.exponents(), (index_t{3}));
  EXPECT_EQ(monomial_prepend(m, 7).index.exponents(), (index_t{7, 2, 3}));
  // The new length is 5: the given 4 comes first, the old exponents go to the end and zeros fill
  // the two places between. With length 3 there is no gap, and the result matches
  // monomial_prepend.
  EXPECT_EQ(monomial_embed(m, 4, 5).index.exponents(), (index_t{4, 0, 0, 2, 3}));
  EXPECT_EQ(monomial_embed(m, 4, 3).index.exponents(), monomial_prepend(m, 4).index.exponents());
  EXPECT_EQ(monomial_index_first_zero(m).exponents(), (index_t{0, 3}));
  EXPECT_EQ(m.index.exponents(), (index_t{2, 3}));  // the argument is unchanged
  EXPECT_EQ(error_text([&] { monomial_shift(m, index_m({1})); }), "index index_m operator + Error: Bad Argument Value");
  EXPECT_NE(error_text([&] { monomial_drop_first(monomial(gen(1), index_m())); }).find("!itt.empty()"),
            std::string::npos);
  // m has two exponents, so the new length must be at least 3 to leave room for the leading one.
  EXPECT_NE(error_text([&] { monomial_embed(m, 1, 2); }).find("s<dim"), std::string::npos);
}

TEST(MonomialTransform, ReorderAndReverse) {
  monomial m(gen(1), index_m({2, 1}));
  // Holds a share of the old storage, so the check below can tell whether reorder moved to a new
  // one.
  const index_m before = m.index;
  reorder(m, {0, 1});
  EXPECT_EQ(m.index.exponents(), (index_t{2, 1}));
  EXPECT_FALSE(m.index.shares_storage_with(before));  // new storage even for the identity
  reorder(m, {1, 0});
  EXPECT_EQ(m.index.exponents(), (index_t{1, 2}));
  // The permutation's length must equal the number of exponents, and it is checked before m is
  // changed.
  EXPECT_EQ(error_text([&] { reorder(m, {0, 1, 2}); }),
            "Error monomial reorder(const index_t &) Error: Bad Argument Value");
  EXPECT_EQ(m.index.exponents(), (index_t{1, 2}));  // unchanged by the failed call
  monomial r(gen(1), index_m({1, 2, 3}));
  monomial_reverse(r);
  EXPECT_EQ(r.index.exponents(), (index_t{3, 2, 1}));
}

TEST(MonomialText, FramedCoefficient) {
  // The framed text is the coefficient, a comma and the exponents in their bracketed form.
  EXPECT_EQ(monomial_to_string(monomial(gen(3), index_m({2, 1}))), "%%%{3,[2,1]%%%}");
  EXPECT_EQ(monomial_to_string(monomial(gen(-4), index_m({0}))), "%%%{-4,[0]%%%}");
  EXPECT_EQ(monomial_to_string(monomial(ratio(1, 2), index_m({1}))), "%%%{1/2,[1]%%%}");
}

TEST(MonomialEquality, ValuesAndExponents) {
  const monomial a(gen(3), index_m({1, 2})), b(gen(3), index_m({1, 2})), c(gen(4), index_m({1, 2})),
      d(gen(3), index_m({2, 1}));
  EXPECT_TRUE(monomial_equal(a, b));
  EXPECT_FALSE(monomial_equal(a, c));
  EXPECT_FALSE(monomial_equal(a, d));
  EXPECT_TRUE(monomial_lex_greater(d, a));
  EXPECT_TRUE(monomial_tdeg_greater(d, a));    // equal degrees: plex
  EXPECT_TRUE(monomial_revlex_greater(a, d));  // equal degrees: the smaller first entry wins
  std::vector<monomial> v{a, d, monomial(gen(1), index_m({0, 5}))};
  // Sorts from greatest to smallest. {0,5} comes last despite its degree of 5, since lex order
  // looks at the first exponent before all else.
  monomial_list_sort_lex(v);
  EXPECT_EQ(v[0].index.exponents(), (index_t{2, 1}));
  EXPECT_EQ(v[2].index.exponents(), (index_t{0, 5}));
}

}  // namespace
}  // namespace zarn
