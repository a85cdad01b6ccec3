// Degrees and operations on the first variable.
#include <gtest/gtest.h>

#include "poly/poly_first_var.h"
#include "poly_test_util.h"
#include "test_util.h"

namespace zarn {
namespace {

// x^3*y + x*y^2 in two variables.
polynome sample_xy() { return make_poly(2, {{gen(1), {3, 1}}, {gen(1), {1, 2}}}); }

// The zero polynomial has no terms to read exponents from, so these queries must answer 0 for it,
// and its degree vector still has one entry per variable.
TEST(FirstVarDegrees, Queries) {
  EXPECT_EQ(polynome_first_degree(polynome(2)), 0);
  EXPECT_EQ(polynome_first_degree(polynome_from_constant(gen(3), 0)), 0);
  EXPECT_EQ(polynome_first_degree(sample_xy()), 3);
  // The valuation is the least exponent of the variable over the terms: x occurs with 3 and 1,
  // which gives 1.
  EXPECT_EQ(polynome_valuation_in_var(sample_xy(), 0), 1);
  EXPECT_EQ(polynome_valuation_in_var(sample_xy(), 1), 1);
  EXPECT_EQ(polynome_degree_in_var(sample_xy(), 1), 2);
  EXPECT_EQ(polynome_degree_vector(sample_xy()), (index_t{3, 2}));
  EXPECT_EQ(polynome_degree_vector(polynome(2)), (index_t{0, 0}));
  // The largest sum within one term counts, here 3+1 against 1+2, not the sum 3+2 of the degree
  // vector.
  EXPECT_EQ(polynome_total_degree(sample_xy()), 4);
  EXPECT_EQ(polynome_total_degree(polynome(2)), 0);
  const polynome p = make_poly(2, {{gen(1), {6, 0}}, {gen(1), {4, 1}}, {gen(1), {0, 0}}});
  // The x exponents are 6, 4 and 0; the constant term's 0 leaves gcd(6, 4) = 2 unchanged.
  EXPECT_EQ(polynome_exponent_gcd(p, 0), 2);
  EXPECT_EQ(polynome_exponent_gcd(make_poly(1, {{gen(1), {6}}, {gen(1), {3}}}), 0), 3);
  EXPECT_EQ(polynome_exponent_gcd(polynome(1), 0), 0);
  // Variables are numbered from 0, so 2 is the first index refused in dimension 2.
  EXPECT_NE(error_text([&] { polynome_exponent_gcd(p, 2); }).find("k<dim"), std::string::npos);
  EXPECT_EQ(polynome_min_exponents(make_poly(2, {{gen(1), {2, 1}}, {gen(1), {1, 3}}})), (index_t{1, 1}));
  // The minimum is taken for each variable separately: x is missing from one term and y from the
  // other, so both give 0.
  EXPECT_EQ(polynome_min_exponents(make_poly(2, {{gen(1), {1, 0}}, {gen(1), {0, 1}}})), (index_t{0, 0}));
  // Unlike the degree queries, this one refuses a polynomial without terms.
  EXPECT_NE(error_text([] { polynome_min_exponents(polynome(1)); }).find("itend!=it"), std::string::npos);
}

// A constant of dimension 0 (as the rational form of an integrand over an
// algebraic extension gives) has degree and valuation 0 in any variable:
// no exponent is read past the monomials' dimension.
TEST(FirstVarDegrees, VariableBeyondTheDimension) {
  const polynome c = polynome_from_constant(gen(3), 0);
  EXPECT_EQ(polynome_valuation_in_var(c, 0), 0);
  EXPECT_EQ(polynome_degree_in_var(c, 0), 0);
  EXPECT_EQ(polynome_valuation_in_var(sample_xy(), 2), 0);
  EXPECT_EQ(polynome_degree_in_var(sample_xy(), 5), 0);
  EXPECT_NE(error_text([] { polynome_degree_in_var(sample_xy(), -1); }).find("k>=0"), std::string::npos);
}

TEST(FirstVarCoefficients, FirstAndNext) {
  const polynome p = make_poly(2, {{gen(3), {2, 1}}, {gen(1), {2, 0}}, {gen(1), {1, 0}}});
  // The terms sharing the leading x^2 form the coefficient 3*y+1; the x exponent is set to 0, but
  // the dimension stays 2.
  EXPECT_EQ(ptext(polynome_first_coeff(p)), "%%%{3,[0,1]%%%}+%%%{1,[0,0]%%%}");
  EXPECT_TRUE(polynome_first_coeff(polynome(2)).coord.empty());
  EXPECT_EQ(polynome_first_coeff(polynome(2)).dim, 2);
  const polynome q = make_poly(2, {{gen(1), {2, 1}}, {gen(1), {2, 0}}, {gen(1), {1, 2}}, {gen(5), {0, 0}}});
  auto it = q.coord.cbegin();
  std::vector<std::string> runs;
  while (it != q.coord.cend()) runs.push_back(ptext(polynome_next_coeff(it, q.coord.cend())));
  // Each call consumes one run of equal x exponents (2,2 then 1 then 0) and advances the iterator
  // past it, which is what ends the loop. Here x is removed, so the coefficients have dimension 1.
  EXPECT_EQ(runs, (std::vector<std::string>{"%%%{1,[1]%%%}+%%%{1,[0]%%%}", "%%%{1,[2]%%%}", "%%%{5,[0]%%%}"}));
  // The loop left the iterator at the end, where no run remains to be read.
  EXPECT_NE(error_text([&] { polynome_next_coeff(it, q.coord.cend()); }).find("it!=itend"), std::string::npos);
}

TEST(FirstVarVariables, DropPrependEmbedDeflateInflate) {
  const polynome p = make_poly(2, {{gen(1), {6, 0}}, {gen(1), {4, 1}}, {gen(1), {0, 0}}});
  // The x exponents 6, 4 and 0 are all divisible by 2 and become 3, 2 and 0, so inflating by 2
  // restores p exactly; y is untouched.
  const polynome d = polynome_deflate_first_var(p, 2);
  EXPECT_EQ(ptext(d), "%%%{1,[3,0]%%%}+%%%{1,[2,1]%%%}+%%%{1,[0,0]%%%}");
  EXPECT_TRUE(same_poly(polynome_inflate_first_var(d, 2), p));
  const polynome back = polynome_drop_first_var(polynome_prepend_var(p, 0));
  EXPECT_TRUE(same_poly(back, p));
  // The old exponents 2,3 go last, 4 goes first, and zeros fill up to dimension 5.
  EXPECT_EQ(ptext(polynome_embed(make_poly(2, {{gen(7), {2, 3}}}), 4, 5)), "%%%{7,[4,0,0,2,3]%%%}");
  EXPECT_NE(error_text([] { polynome_drop_first_var(polynome_from_constant(gen(1), 0)); }).find("dim"),
            std::string::npos);
}

TEST(FirstVarCalculus, DerivativeIntegralHorner) {
  const polynome p = make_poly(2, {{gen(3), {2, 1}}, {gen(1), {0, 1}}});
  // The term y is free of x, so it vanishes instead of staying with a zero coefficient.
  EXPECT_EQ(ptext(polynome_derivative_first_var(p)), "%%%{6,[1,1]%%%}");
  EXPECT_EQ(ptext(polynome_integrate_first_var(make_poly(1, {{gen(6), {1}}}))), "%%%{3,[2]%%%}");
  EXPECT_EQ(ptext(polynome_integrate_first_var(make_poly(1, {{gen(1), {0}}}))), "%%%{1,[1]%%%}");
  EXPECT_EQ(ptext(polynome_integrate_first_var(make_poly(1, {{gen(2), {2}}}))), "%%%{2/3,[3]%%%}");
  // Raising the exponent -1 gives 0, which cannot be divided by; the expected result has no terms.
  EXPECT_TRUE(polynome_integrate_first_var(make_poly(1, {{gen(2), {-1}}})).coord.empty());
  // x^2*y + 3*x + y at x = 2 is 5*y + 6; at x = 0 it is y.
  const polynome h = make_poly(2, {{gen(1), {2, 1}}, {gen(3), {1, 0}}, {gen(1), {0, 1}}});
  // The values 4*y and y must merge into one term, and x is gone from the result's dimension.
  EXPECT_EQ(ptext(polynome_horner_first_var(h, gen(2))), "%%%{5,[1]%%%}+%%%{6,[0]%%%}");
  EXPECT_EQ(ptext(polynome_horner_first_var(h, gen(0))), "%%%{1,[1]%%%}");
  // Any order of the input: the terms are sorted lexicographically first.
  polynome t = h;
  polynome_set_order(t, order_revlex);
  EXPECT_EQ(ptext(polynome_horner_first_var(t, gen(2))), "%%%{5,[1]%%%}+%%%{6,[0]%%%}");
}

}  // namespace
}  // namespace zarn
