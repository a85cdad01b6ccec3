// Square-free decomposition in characteristic 0.
#include <gtest/gtest.h>

#include <random>

#include "poly/poly_div.h"
#include "poly/poly_first_var.h"
#include "poly/poly_gcd.h"
#include "poly/poly_sqff.h"
#include "poly/poly_test_util.h"

namespace zarn {
namespace {

// Splits polynomes into square-free factors with multiplicities and checks them against fixed
// tables, against random products, and on coefficients that are not finite. The degrees that count
// are those in the first variable, so contents free of it may be missing from the factor list.
// Fixed cases compare factors by position, while random ones test the properties of the list and
// rebuild the polynome from it. This helper only renders a factor list for the failure messages.
std::string factors_text(const std::vector<polynome_mult>& factors) {
  std::string s;
  for (const polynome_mult& f : factors) s += "(" + ptext(f.fact) + ")^" + std::to_string(f.mult) + " ";
  return s;
}

TEST(SquareFree, FactorsWithMultiplicities) {
  const struct {
    const char* p;
    int dim;
    std::vector<std::pair<const char*, int>> factors;
  } rows[] = {
      {"x^3-x^2-x+1", 1, {{"x+1", 1}, {"x-1", 2}}},
      {"x^2+1", 1, {{"x^2+1", 1}}},
      {"(x+1)^3", 1, {{"x+1", 3}}},
      {"2*(x+1)^2", 1, {{"x+1", 2}}},
      {"7", 1, {}},
      {"y^2+1", 2, {}},
      {"(x-y)^2*(x+y)*y", 2, {{"x+y", 1}, {"x-y", 2}}},
  };
  // The rows list factors by rising multiplicity, as they are compared by position. What is free
  // of x is not returned: the 2 of 2*(x+1)^2, the y of the last row, and the whole of 7 or y^2+1.
  for (const auto& r : rows) {
    const auto factors = polynome_squarefree_factors(poly_of(r.p, r.dim));
    // Stops on a different count, since the loop indexes both lists with the same k.
    ASSERT_EQ(factors.size(), r.factors.size()) << r.p << ": " << factors_text(factors);
    for (std::size_t k = 0; k < factors.size(); ++k) {
      // The sign of a factor is not fixed by the polynome: (x-1)^2 and (1-x)^2 are the same.
      EXPECT_TRUE(same_up_to_sign(factors[k].fact, poly_of(r.factors[k].first, r.dim))) << r.p;
      EXPECT_EQ(factors[k].mult, r.factors[k].second) << r.p;
    }
  }
}

// Fractional coefficients: the content 1/4 of x^2*y^2+x^2*y+x^2/4-1/2
// must come out whole, or the cofactors of Yun's first gcd disagree and
// the square-free polynomial comes back as a square.
TEST(SquareFree, FractionalCoefficientsKeepTheMultiplicities) {
  const struct {
    const char* p;
    int divisor;
    std::vector<std::pair<const char*, int>> factors;
  } rows[] = {
      {"4*x^2*y^2+4*x^2*y+x^2-2", 4, {{"4*x^2*y^2+4*x^2*y+x^2-2", 1}}},
      {"(4*x^2*y^2+4*x^2*y+x^2-2)*(6*x*y+1)^2", 12, {{"4*x^2*y^2+4*x^2*y+x^2-2", 1}, {"6*x*y+1", 2}}},
  };
  for (const auto& r : rows) {
    // poly_of reads integers only, so the fractions come from this division; 4 turns the first row
    // into x^2*y^2+x^2*y+x^2/4-1/2.
    const polynome p = polynome_div_gen(poly_of(r.p, 2), gen(r.divisor));
    const auto factors = polynome_squarefree_factors(p);
    // A constant factor may appear for the fractional content, so constants are set aside before
    // the count is compared.
    std::vector<std::pair<polynome, int>> non_constant;
    for (const polynome_mult& f : factors)
      if (!polynome_is_constant(f.fact)) non_constant.emplace_back(f.fact, f.mult);
    ASSERT_EQ(non_constant.size(), r.factors.size()) << r.p << ": " << factors_text(factors);
    for (std::size_t k = 0; k < non_constant.size(); ++k) {
      const polynome want = poly_of(r.factors[k].first, 2);
      polynome q, rest;
      // A factor may differ from the expected one by a constant. Dividing one by the other must
      // therefore leave no remainder and a constant quotient.
      ASSERT_TRUE(polynome_divrem_recursive(non_constant[k].first, want, q, rest, true, false)) << r.p;
      EXPECT_TRUE(rest.coord.empty() && polynome_is_constant(q)) << r.p << ": " << factors_text(factors);
      EXPECT_EQ(non_constant[k].second, r.factors[k].second) << r.p << ": " << factors_text(factors);
    }
  }
}

// Random products of powers: the factors are square-free, pairwise coprime,
// and their product with multiplicities divides p with a quotient free of
// the first variable.
TEST(SquareFree, RandomProductsRebuildThePolynomial) {
  std::mt19937 rng(1903);
  for (int round = 0; round < 20; ++round) {
    polynome p = poly_of("1", 2);
    // Builds f1 * f2^2 * f3^3 with a new random f for each k. The exponents in f are at most 2, so
    // the degree in x is at most 2 + 4 + 6 = 12.
    for (int k = 1; k <= 3; ++k) {
      const polynome f = random_poly(rng, 2, 2, 3, coeff_kind::small);
      for (int j = 0; j < k; ++j) p = polynome_mul(p, f);
    }
    const auto factors = polynome_squarefree_factors(p);
    polynome product = poly_of("1", 2);
    for (const polynome_mult& f : factors) {
      // A factor repeated within f.fact would also divide its derivative, so a gcd of degree 0 in
      // x shows that none depending on x is.
      EXPECT_EQ(polynome_first_degree(polynome_gcd(f.fact, polynome_derivative_first_var(f.fact))), 0)
          << ptext(f.fact);
      for (int j = 0; j < f.mult; ++j) product = polynome_mul(product, f.fact);
    }
    for (std::size_t i = 0; i < factors.size(); ++i)
      for (std::size_t j = i + 1; j < factors.size(); ++j)
        EXPECT_EQ(polynome_first_degree(polynome_gcd(factors[i].fact, factors[j].fact)), 0);
    // Equal degrees in x mean that the quotient of the division below has no x left: only content
    // free of x may be lacking from the product.
    EXPECT_EQ(polynome_first_degree(product), polynome_first_degree(p)) << ptext(p);
    polynome q, r;
    ASSERT_TRUE(polynome_divrem_recursive(p, product, q, r, true, false)) << ptext(p);
    EXPECT_TRUE(r.coord.empty()) << ptext(p);
  }
}

// An infinite, NaN or undef coefficient: Yun's derivative combination would
// never vanish; p is its own single factor.
TEST(SquareFree, NonFiniteCoefficientsLeaveThePolynomialWhole) {
  for (const gen& c : {gen(HUGE_VAL), gen(std::nan("")), symbol_undef}) {
    const polynome p = make_poly(1, {{gen(1), {2}}, {c, {1}}});  // x^2 + c x
    const auto factors = polynome_squarefree_factors(p);
    ASSERT_EQ(factors.size(), 1u) << gen_print(c, nullptr);
    // The texts are compared because a NaN is not equal to itself.
    EXPECT_EQ(ptext(factors[0].fact), ptext(p));
    EXPECT_EQ(factors[0].mult, 1);
  }
}

}  // namespace
}  // namespace zarn
