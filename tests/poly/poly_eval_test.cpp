// Evaluation of polynomes at values.
#include <gtest/gtest.h>

#include <stdexcept>

#include "arith/modular.h"
#include "poly/poly_eval.h"
#include "poly/poly_first_var.h"
#include "poly/poly_modular.h"
#include "poly_test_util.h"

namespace zarn {
namespace {

TEST(Peval, ExamplesOfThePaths) {
  const polynome p = poly_of("x^2*y+3*y+1", 2);
  // At [2]: 7y + 1, a polynome of one variable.
  gen v = polynome_peval(p, vecteur{gen(2)}, gen(0));
  ASSERT_EQ(v.type, _POLYNOME);
  EXPECT_TRUE(same_poly(v.poly(), poly_of("7*x+1", 1)));
  // At [0]: the terms free of x.
  v = polynome_peval(p, vecteur{gen(0)}, gen(0));
  ASSERT_EQ(v.type, _POLYNOME);
  EXPECT_TRUE(same_poly(v.poly(), poly_of("3*x+1", 1)));
  // At [1/2] with split fractions: (13y + 4)/4.
  v = polynome_peval(p, vecteur{gen_div(gen(1), gen(2))}, gen(0), true);
  ASSERT_EQ(v.type, _FRAC);
  ASSERT_EQ(v.frac().num.type, _POLYNOME);
  EXPECT_TRUE(same_poly(v.frac().num.poly(), poly_of("13*x+4", 1)));
  EXPECT_TRUE(same(v.frac().den, gen(4)));
  // Every variable: a number.
  EXPECT_TRUE(same(polynome_peval(p, vecteur{gen(2), gen(3)}, gen(0)), gen(22)));
  EXPECT_TRUE(same(polynome_peval(polynome(2), vecteur{gen(2)}, gen(0)), gen(0)));
}

TEST(Peval, FastPathGivesTruncatingRemainders) {
  // 2^3 + 2 + 1 = 11 modulo 7: 4 on the fast path (the general path: -3).
  EXPECT_TRUE(same(polynome_peval(poly_of("x^3+x+1", 1), vecteur{gen(2)}, gen(7)), gen(4)));
  std::vector<int_term32> cache;
  polynome out;
  ASSERT_TRUE(polynome_peval_small_mod(poly_of("x^2*y+3*y+1", 2), gen(2), 7, out, &cache));
  EXPECT_FALSE(cache.empty());
  EXPECT_TRUE(same_poly(out, poly_of("1", 1)));  // 7y vanishes modulo 7: no zero term
  EXPECT_TRUE(well_formed(out));
  // The cache is reused for another point.
  ASSERT_TRUE(polynome_peval_small_mod(poly_of("x^2*y+3*y+1", 2), gen(1), 7, out, &cache));
  EXPECT_TRUE(same_poly(out, poly_of("4*x+1", 1)));
  // A dense size above 32767 is refused (the general path runs).
  EXPECT_FALSE(polynome_peval_small_mod(poly_of("x^200*y^200+1", 2), gen(2), 7, out, nullptr));
}

TEST(Peval, TooManyValues) {
  try {
    polynome_peval(poly_of("x*y", 2), vecteur{gen(1), gen(2), gen(3)}, gen(0));
    ADD_FAILURE() << "three values for two variables";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Too much substitution variables Error: Bad Argument Value");
  }
}

TEST(Peval, HelpersOnPackedTerms) {
  unsigned P = 0;
  index_t deg{3, 4};
  EXPECT_TRUE(radices_from_degrees(deg, P));
  EXPECT_EQ(deg, (index_t{4, 5}));
  EXPECT_EQ(P, 20u);
  deg = {200, 200};
  EXPECT_FALSE(radices_from_degrees(deg, P));
  std::vector<int_term32> a{{3, 5}, {4, 2}}, b{{4, 5}, {1, 1}}, out;
  int_terms_add_mod(a, b, 7, out);
  ASSERT_EQ(out.size(), 2u);  // 3 + 4 = 7 vanishes
  EXPECT_EQ(out[0].word, 2u);
  int_terms_scale_mod(0, a, 7);
  EXPECT_TRUE(a.empty());
}

// The value at random integer points two ways: peval substituting several
// variables at once (with and without a modulus: machine path, packed fast
// path, general path), and one Horner evaluation per variable.
TEST(Peval, AgreesWithHornerVariableByVariable) {
  std::mt19937 rng(1805);
  for (int round = 0; round < 40; ++round) {
    const int dim = 1 + round % 4;
    const polynome p = random_poly(rng, dim, 10, 5, round % 5 == 0 ? coeff_kind::big : coeff_kind::small);
    const int n = 1 + static_cast<int>(rng() % static_cast<unsigned>(dim));
    vecteur values;
    polynome h = p;
    for (int j = 0; j < n; ++j) {
      values.push_back(gen(static_cast<int>(rng() % 41) - 20));
      h = polynome_horner_first_var(h, values.back());
    }
    const gen expected = gen_from_polynome(h);
    EXPECT_TRUE(same(polynome_peval(p, values, gen(0)), expected)) << ptext(p);
    for (int m : {13, 30011}) {
      const gen reduced = gen_smod(polynome_peval(p, values, gen(m)), gen(m));
      EXPECT_TRUE(same(reduced, gen_smod(expected, gen(m)))) << ptext(p) << " modulo " << m;
    }
  }
}

}  // namespace
}  // namespace zarn
