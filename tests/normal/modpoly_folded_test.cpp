// The folded form of multivariate polynomials modulo p: folding and
// unfolding, the content in the last variable's lists, the evaluation of
// the last variable and zero patterns.
#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "modpoly_test_util.h"
#include "normal/modpoly_multivariate.h"
#include "poly/poly_modular.h"
#include "poly/poly_test_util.h"

namespace zarn {
namespace {

// x1^2*x2 + 3*x1^2*x2^3 + x2 folds into two terms, and back.
TEST(FoldedPolynome, FoldsTheLastVariableIntoLists) {
  const polynome P = poly_of("x^2*y + 3*x^2*y^3 + y", 2);
  polynome F;
  polynome_fold_last(P, F);
  ASSERT_EQ(F.dim, 1);
  ASSERT_EQ(F.coord.size(), 2u);
  EXPECT_EQ(F.coord[0].index.exponents(), (index_t{2}));
  EXPECT_EQ(text(F.coord[0].coeff), "poly1[3,0,1,0]");
  EXPECT_EQ(F.coord[0].coeff.subtype, VECT_POLY1);
  EXPECT_EQ(F.coord[1].index.exponents(), (index_t{0}));
  EXPECT_EQ(text(F.coord[1].coeff), "poly1[1,0]");
  polynome back;
  polynome_unfold_last(F, back);
  EXPECT_TRUE(same_poly(back, P));
  // A coefficient that is not a list unfolds at exponent 0.
  polynome G(1);
  G.coord.emplace_back(gen(5), index_m(index_t{1}));
  polynome_unfold_last(G, back);
  EXPECT_EQ(ptext(back), "%%%{5,[1,0]%%%}");
}

TEST(FoldedPolynome, FoldAndUnfoldAreInverseOnRandomPolynomes) {
  std::mt19937 rng(2101);
  for (int round = 0; round < 40; ++round) {
    const int dim = 1 + static_cast<int>(rng() % 4);
    const polynome P = random_poly(rng, dim, 1 + static_cast<int>(rng() % 30), 5, coeff_kind::mixed_int);
    polynome F, back;
    polynome_fold_last(P, F);
    EXPECT_EQ(F.dim, dim - 1);
    for (const monomial& t : F.coord) {
      ASSERT_EQ(t.coeff.type, _VECT);
      EXPECT_FALSE(gen_is_zero(t.coeff.vect().front()));  // no leading zero
    }
    polynome_unfold_last(F, back);
    EXPECT_TRUE(same_poly(back, P)) << round;
  }
}

// (x2 + 1)*x1 + (x2^2 - 1) modulo 7: content x2 + 1, F = x1 + (x2 - 1).
TEST(FoldedPolynome, PrimitivePartOverTheOtherVariables) {
  const modular_environment env = env_mod(7);
  polynome F;
  polynome_fold_last(poly_of("(y+1)*x + y^2 - 1", 2), F);
  modpoly c;
  polynome_primitive_part_mod(F, c, &env);
  EXPECT_EQ(text(c), "[1,1]");
  ASSERT_EQ(F.coord.size(), 2u);
  EXPECT_EQ(text(F.coord[0].coeff), "poly1[1]");
  EXPECT_EQ(text(F.coord[1].coeff), "poly1[1,-1]");
  // A constant content other than 1 scales by its inverse modulo p.
  polynome_fold_last(poly_of("2*x*y + 4", 2), F);
  polynome_divide_content_mod(F, mp({2}), &env);
  polynome back;
  polynome_unfold_last(F, back);
  EXPECT_EQ(ptext(back), "%%%{1,[1,1]%%%}+%%%{2,[0,0]%%%}");
}

TEST(FoldedPolynome, DividingByAContentNeedsTheRightShapes) {
  polynome F;
  polynome_fold_last(poly_of("2*x*y + 4", 2), F);
  // A constant other than 1 outside a modular environment.
  EXPECT_EQ(error_text([&] { polynome_divide_content_mod(F, mp({2}), nullptr); }), "Bad Argument Value");
  // A coefficient that is not a list beside a content of degree 1.
  polynome G(1);
  G.coord.emplace_back(gen(3), index_m(index_t{0}));
  const modular_environment env = env_mod(7);
  EXPECT_EQ(error_text([&] { polynome_divide_content_mod(G, mp({1, 1}), &env); }), "Bad Argument Value");
}

TEST(FoldedPolynome, EvaluationOfTheLastVariable) {
  // x1*[1,0] + [1] at 0: the term of x1-degree 1 vanishes, so the slot
  // holding the degree vector [1] is emptied.
  polynome F;
  polynome_fold_last(poly_of("x*y + 1", 2), F);
  for (bool fast : {true, false}) {
    std::optional<index_t> slot = index_t{1};
    polynome R;
    polynome_eval_last_mod(R, F, gen(0), gen(7), slot, fast);
    EXPECT_EQ(ptext(R), "%%%{1,[0]%%%}");
    EXPECT_FALSE(slot.has_value());
    // At 3 nothing vanishes: 3*x1 + 1, and the slot stays.
    slot = index_t{1};
    polynome_eval_last_mod(R, F, gen(3), gen(7), slot, fast);
    EXPECT_EQ(ptext(R), "%%%{3,[1]%%%}+%%%{1,[0]%%%}");
    EXPECT_TRUE(slot.has_value());
  }
  // The machine and the general evaluations agree, values symmetric.
  std::mt19937 rng(77);
  for (int round = 0; round < 20; ++round) {
    const polynome P = polynome_smod(random_poly(rng, 3, 20, 6, coeff_kind::small), gen(101));
    polynome G;
    polynome_fold_last(P, G);
    const gen alpha(static_cast<int>(rng() % 101));
    std::optional<index_t> a, b;
    polynome R1, R2;
    polynome_eval_last_mod(R1, G, alpha, gen(101), a, true);
    polynome_eval_last_mod(R2, G, alpha, gen(101), b, false);
    EXPECT_TRUE(same_poly(R1, R2));
    for (const monomial& t : R1.coord) EXPECT_LE(std::abs(t.coeff.val), 50);
  }
}

TEST(FoldedPolynome, ZeroPatterns) {
  index_t pattern;
  EXPECT_EQ(zero_pattern(mp({1, 0, 3, 0}), pattern), 2);
  EXPECT_EQ(pattern, (index_t{1, 0, 1, 0}));
  EXPECT_EQ(zero_pattern(mp({4}), pattern), 0);
  EXPECT_EQ(pattern, (index_t{1}));
}

}  // namespace
}  // namespace zarn
