// Degrees, coefficients, Taylor shifts, square-free products and base
// expansions, each checked against a second computation of the same value.
#include "normal/degree_commands.h"

#include <gtest/gtest.h>

#include "normal/factor_lists.h"
#include "calculus/derive.h"
#include "calculus/subst.h"
#include "normal/commands.h"
#include "poly/polynome.h"
#include "values/construct.h"
#include "normal/random_polynomials.h"
#include "values/identifier.h"

namespace zarn {
namespace {

using stats_test::call;
using stats_test::draw;
using stats_test::same_value;

const gen& X() { return default_variable; }
const gen& Y() { return letter_gen('y'); }

// P built from chosen terms: degree, ldegree, lcoeff and tcoeff must name
// the highest and lowest of them.
TEST(PolynomialDegree, DegreeValuationAndEndCoefficientsOfChosenTerms) {
  std::mt19937 g(20240611);
  for (int trial = 0; trial < 40; ++trial) {
    const int low = draw(g, 0, 4), high = low + draw(g, 0, 4);
    const int c_low = draw(g, 1, 9) * (draw(g, 0, 1) ? 1 : -1), c_high = draw(g, 1, 9) * (draw(g, 0, 1) ? 1 : -1);
    std::string input = "(" + std::to_string(c_high) + ")*y*x^" + std::to_string(high);
    if (high != low) {
      input += "+(" + std::to_string(c_low) + ")*x^" + std::to_string(low);
      for (int k = low + 1; k < high; ++k) input += "+(" + std::to_string(draw(g, -9, 9)) + ")*x^" + std::to_string(k);
    }
    const gen p = eval_parsed(input);
    EXPECT_EQ(text(call(cmd_degree, {p, X()})), std::to_string(high)) << input;
    EXPECT_EQ(text(call(cmd_ldegree, {p})), std::to_string(low)) << input;
    EXPECT_TRUE(same_value(call(cmd_lcoeff, {p, X()}), gen_mul(gen(c_high), Y()))) << input;
    const gen trail = high == low ? gen_mul(gen(c_high), Y()) : gen(c_low);
    EXPECT_TRUE(same_value(call(cmd_tcoeff, {p}), trail)) << input;
  }
}

TEST(PolynomialDegree, FirstValuationReadsTheLastTerm) {
  polynome p(2);
  EXPECT_EQ(polynome_first_valuation(p), -1);
  p.coord.emplace_back(gen(1), index_m(index_t{3, 0}));
  p.coord.emplace_back(gen(2), index_m(index_t{1, 4}));
  EXPECT_EQ(polynome_first_valuation(p), 1);
}

// ptayl(P, a) against P(x + a) by substitution, for shifts that are
// integers, fractions and expressions in another variable, and on the
// coefficient list against the coefficients of the expression's shift.
TEST(PolynomialDegree, PtaylIsTheSubstitutedPolynomial) {
  std::mt19937 g(7);
  const char* shifts[] = {"0", "1", "-3", "1/2", "-5/3", "y", "y/2+1", "2*y^2-y"};
  for (int trial = 0; trial < 30; ++trial) {
    const gen p = eval_parsed(stats_test::random_polynomial(g, 5, trial % 2 == 1));
    const gen a = eval_parsed(shifts[trial % 8]);
    const gen shifted = call(cmd_ptayl, {p, a});
    const gen expected = subst(p, X(), gen_add(X(), a), false, nullptr);
    EXPECT_TRUE(same_value(shifted, expected)) << text(p) << " shifted by " << text(a) << " gives "
                                               << text(shifted);
    const gen list = cmd_e2r(gen_from_vecteur({p, X()}, VECT_SEQUENCE), nullptr);
    if (list.type != _VECT) continue;
    const gen shifted_list = call(cmd_ptayl, {gen_with_subtype(list, VECT_LIST), a});
    const gen shifted_back = cmd_r2e(gen_from_vecteur({shifted_list, X()}, VECT_SEQUENCE), nullptr);
    EXPECT_TRUE(same_value(shifted_back, expected)) << text(list) << " shifted by " << text(a);
  }
}

// genpoly(n, b, x) is n at x = |b|, with every coefficient in the symmetric
// range of the base.
TEST(PolynomialDegree, GenpolyAtTheBaseIsTheInteger) {
  std::mt19937 g(99);
  const char* integers[] = {"0", "1", "-1", "27", "-27", "123456789", "2^70+12345", "-(3^45)", "10^20"};
  for (int trial = 0; trial < 36; ++trial) {
    const gen n = eval_parsed(integers[trial % 9]);
    const int b = draw(g, 2, 40) * (trial % 4 == 3 ? -1 : 1);
    const gen r = call(cmd_genpoly, {n, gen(b), X()});
    EXPECT_TRUE(same_value(subst(r, X(), gen(std::abs(b)), false, nullptr), n)) << text(n) << " base " << b;
    const gen coeffs = cmd_e2r(gen_from_vecteur({r, X()}, VECT_SEQUENCE), nullptr);
    for (const gen& c : gen_to_vecteur(coeffs)) {
      EXPECT_TRUE(gen_is_integer(c)) << text(r);
      EXPECT_FALSE(gen_is_greater(gen_mul(gen(2), gen_abs(c, nullptr)), gen(std::abs(b)), nullptr))
          << text(r) << " in base " << b;
    }
  }
}

// P a product of random factors with multiplicities: sqrfree(P) expands
// back to P, and each base of the result has no repeated factor.
TEST(PolynomialDegree, SqrfreeExpandsBackIntoSquareFreeBases) {
  std::mt19937 g(31);
  for (int trial = 0; trial < 25; ++trial) {
    std::string input = std::to_string(draw(g, 1, 6) * (draw(g, 0, 1) ? 1 : -1));
    const int factors = draw(g, 1, 3);
    for (int f = 0; f < factors; ++f)
      input += "*(" + stats_test::random_polynomial(g, 2, trial % 3 == 0) + "+x^3)^" + std::to_string(draw(g, 1, 3));
    const gen p = cmd_ratnormal(eval_parsed(input));
    const gen s = cmd_sqrfree(p, nullptr);
    EXPECT_TRUE(same_value(s, p)) << input << " gives " << text(s);
    const vecteur parts = product_factors_list(s);
    for (std::size_t i = 0; i < parts.size(); i += 2) {
      const gen d = call(cmd_degree, {parts[i], X()});
      if (d.type != _SMALLINT_ || d.val == 0) continue;
      const gen common = symbolic_gcd(parts[i], derive_wrt(parts[i], X(), nullptr));
      EXPECT_EQ(text(call(cmd_degree, {common, X()})), "0") << text(parts[i]) << " in " << text(s);
    }
  }
}

}  // namespace
}  // namespace zarn
