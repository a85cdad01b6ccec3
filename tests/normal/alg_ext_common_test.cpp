// The common extension of two algebraic extensions: the primitive element's
// minimal polynomial and the two roots written in it, the choice of the
// factor that has the wanted root, the distinguished root kept through the
// i*alpha shortcut, and arithmetic on values over different minimal
// polynomials checked against their numeric values.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "arith/arith.h"
#include "normal/alg_ext.h"
#include "normal/modpoly.h"
#include "poly/poly_convert.h"
#include "poly/poly_factor.h"
#include "poly/polynome.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/numbers.h"

namespace zarn {
namespace {

gen root_of(std::initializer_list<int> pmin) { return make_EXT(ints({1, 0}), ints(pmin)); }

// The numeric value of an extension value (or of a fraction of one) at the
// distinguished root of its minimal polynomial, through the engine.
// A value over a rewritten minimal polynomial is reduced to the common
// extension first, as the arithmetic does.
std::complex<double> value_of(const gen& g) {
  return complex_numeric_value(gen_evalf(g.type == _EXT ? ext_reduce_EXT(g) : g, 1, nullptr));
}

TEST(AlgExtCommon, MinimalPolynomialOfSqrt2PlusSqrt3) {
  gen root1, root2;
  int r = -1;
  const gen G = common_minimal_polynomial(ints({1, 0, -2}), ints({1, 0, -3}), root1, root2, r, nullptr);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(text(G), "[1,0,-10,0,1]");
  // alpha = (theta^3 - 9 theta)/2 and beta = (-theta^3 + 11 theta)/2.
  ASSERT_EQ(root1.type, _FRAC);
  EXPECT_EQ(text(root1.frac().num.pair()[0]), "[1,0,-9,0]");
  EXPECT_TRUE(same(root1.frac().den, gen(2)));
  ASSERT_EQ(root2.type, _FRAC);
  EXPECT_EQ(text(root2.frac().num.pair()[0]), "[-1,0,11,0]");
  // The closed form of theta is recorded, so the roots evaluate to
  // sqrt(2) and sqrt(3).
  gen closed;
  ASSERT_TRUE(closed_form_lookup(G, closed));
  EXPECT_NEAR(numeric_value(gen_evalf(closed, 1, nullptr)), std::sqrt(2.0) + std::sqrt(3.0), 1e-12);
  EXPECT_NEAR(value_of(root1).real(), std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(value_of(root2).real(), std::sqrt(3.0), 1e-9);
}

TEST(AlgExtCommon, FlatteningAndItsErrors) {
  // alpha*beta + 1 with d1 = d2 = 2 is Y^3 + 1 for alpha = Y^2, beta = Y.
  polynome p(2);
  p.coord.emplace_back(gen(1), index_m(index_t{1, 1}));
  p.coord.emplace_back(gen(1), index_m(index_t{0, 0}));
  vecteur out;
  polynome2vecteur(p, 2, 2, out);
  EXPECT_EQ(text(out), "[1,0,0,1]");
  EXPECT_EQ(error_text([] {
              vecteur v;
              polynome2vecteur(polynome(3), 2, 2, v);
            }),
            "alg_ext/polynome2vecteur Error: Bad Argument Value");
  gen a = gen(3), b = ints({1, 0, -2});
  EXPECT_EQ(error_text([&] { common_EXT(a, b, nullptr); }), "alg_ext/common_EXT Error: Bad Argument Value");
}

TEST(AlgExtCommon, ClosedFormsOfRoots) {
  gen out;
  ASSERT_TRUE(closed_form_of_root(vecteur{gen(1), gen(0), gen(-2)}, out, nullptr));
  EXPECT_EQ(text(out), "sqrt(2)");
  // A negative leading coefficient still names the largest root.
  ASSERT_TRUE(closed_form_of_root(vecteur{gen(-1), gen(0), gen(5)}, out, nullptr));
  EXPECT_EQ(text(out), "sqrt(5)");
  ASSERT_TRUE(closed_form_of_root(vecteur{gen(1), gen(0), gen(2)}, out, nullptr));
  EXPECT_NEAR(complex_numeric_value(gen_evalf(out, 1, nullptr)).imag(), std::sqrt(2.0), 1e-12);
  EXPECT_FALSE(closed_form_of_root(vecteur{gen(1), gen(0), gen(0), gen(-2)}, out, nullptr));
  EXPECT_FALSE(closed_form_of_root(vecteur{gen(1), ratio(1, 2), gen(-2)}, out, nullptr));
}

// i*alpha is the distinguished root of X^2 - k only for k < 0. With
// alpha = sqrt(-2) = i*sqrt(2), i*alpha would be -sqrt(2): the general path
// must run, and sqrt(2) keep its sign in the values sharing its payload.
TEST(AlgExtCommon, ShortcutKeepsTheDistinguishedRoot) {
  {
    gen p1 = ints({1, 0, -2}), p2 = ints({1, 0, 2});
    const gen G = common_EXT(p1, p2, nullptr);
    EXPECT_EQ(text(G), "[1,0,-2]");  // the shortcut: sqrt(-2) = i*sqrt(2)
    EXPECT_NEAR(value_of(make_EXT(ints({1, 0}), p2)).imag(), std::sqrt(2.0), 1e-9);
  }
  {
    gen p1 = ints({1, 0, 2}), p2 = ints({1, 0, -2});
    const gen G = common_EXT(p1, p2, nullptr);
    ASSERT_EQ(G.type, _VECT);
    EXPECT_EQ(G.vect().size(), 5u);
    const std::complex<double> a = value_of(make_EXT(ints({1, 0}), p1));
    const std::complex<double> b = value_of(make_EXT(ints({1, 0}), p2));
    EXPECT_NEAR(a.real(), 0, 1e-9);
    EXPECT_NEAR(a.imag(), std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(b.real(), std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(b.imag(), 0, 1e-9);
  }
  // Through the arithmetic: sqrt(-2) + sqrt(2) with sqrt(-2) first.
  const gen s = gen_add(root_of({1, 0, 2}), root_of({1, 0, -2}));
  EXPECT_NEAR(value_of(s).real(), std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(value_of(s).imag(), std::sqrt(2.0), 1e-9);
}

// A second polynomial that splits over the first field: the factor with
// the distinguished root is chosen, and beta is written in alpha.
TEST(AlgExtCommon, SplittingSecondPolynomialPicksTheRightFactor) {
  gen p1 = ints({1, 0, -2}), p2 = ints({1, 0, -8});
  const gen G = common_EXT(p1, p2, nullptr);
  EXPECT_EQ(text(G), "[1,0,-2]");
  EXPECT_NEAR(value_of(make_EXT(ints({1, 0}), p2)).real(), std::sqrt(8.0), 1e-9);
}

// Sums and products of square roots over different minimal polynomials
// agree with the numeric values of the roots, whatever the order of the
// operands and the signs.
TEST(AlgExtCommon, ArithmeticOverDifferentExtensionsAgreesWithNumbers) {
  const int radicands[] = {2, 3, 5, 6, -1, -3};
  for (int a : radicands)
    for (int b : radicands) {
      if (a == b) continue;
      const gen u = root_of({1, 0, -a}), v = root_of({1, 0, -b});
      const std::complex<double> su = std::sqrt(std::complex<double>(a)), sv = std::sqrt(std::complex<double>(b));
      const std::complex<double> sum = value_of(gen_add(u, v));
      const std::complex<double> product = value_of(gen_mul(gen_neg(u), v));
      EXPECT_NEAR(std::abs(sum - (su + sv)), 0, 1e-8) << a << " " << b;
      EXPECT_NEAR(std::abs(product + su * sv), 0, 1e-8) << a << " " << b;
    }
}

// sqrt(6) - sqrt(2)*sqrt(3) is 0: the third root splits over the field of
// the first two.
TEST(AlgExtCommon, RelationsBetweenRootsCancel) {
  const gen p = gen_mul(root_of({1, 0, -2}), root_of({1, 0, -3}));
  EXPECT_TRUE(gen_is_zero(gen_sub(root_of({1, 0, -6}), p))) << text(gen_sub(root_of({1, 0, -6}), p));
}

// The factors over Q(alpha) that the common extensions use (value lists,
// gcds through images modulo primes) are those of the general
// factorisation over the extension, by degree, multiplicity and value of
// every coefficient: splittings, a polynomial that stays irreducible, a
// repeated factor, a cube root beside its conjugates, i.
TEST(AlgExtCommon, FactorsByValuesAreTheGeneralFactors) {
  struct factor_case {
    std::vector<int> field, p;
    std::size_t factors;
  };
  const factor_case cases[] = {
      {{1, 0, 0, 0, -2}, {1, 0, -2}, 2},                // sqrt(2) over 2^(1/4)
      {{1, 0, -2}, {1, 0, 0, 0, -2}, 2},                // 2^(1/4) over sqrt(2)
      {{1, 0, -7}, {1, 0, -66, 0, 837}, 2},             // sqrt(33+6*sqrt(7)) over sqrt(7)
      {{1, 0, 1}, {1, 0, 0, 0, 1}, 2},                  // x^4+1 over i
      {{1, 0, 0, -2}, {1, 0, 0, -2}, 2},                // 2^(1/3): a line and a quadratic
      {{1, 0, -3}, {1, 0, -2}, 1},                      // sqrt(2) stays over sqrt(3)
      {{1, 0, -5}, {1, 0, -10, 0, 1}, 1},               // sqrt(2)+sqrt(3) over sqrt(5)
      {{1, 0, -2}, {1, 0, -4, 0, 4}, 2},                // (x^2-2)^2 over sqrt(2): two lines, twice
      {{1, 0, -10, 0, 1}, {1, 0, -2}, 2},               // sqrt(2) over sqrt(2)+sqrt(3)
      {{1, 0, 0, 0, -10}, {1, 0, 0, 0, -250}, 2},       // (250)^(1/4) over 10^(1/4)
  };
  for (const factor_case& c : cases) {
    vecteur field_list, p_list;
    for (int x : c.field) field_list.push_back(gen(x));
    for (int x : c.p) p_list.push_back(gen(x));
    const std::string label = text(gen_from_vecteur(p_list)) + " over " + text(gen_from_vecteur(field_list));
    const gen field = make_EXT(ints({1, 0}), gen_from_vecteur(field_list));
    const polynome P = polynome_from_univariate_vecteur(p_list);
    std::vector<polynome_mult> by_values, general;
    ASSERT_TRUE(polynome_factor_algext_values(P, field, by_values)) << label;
    gen coef;
    polynome content(1);
    ASSERT_TRUE(polynome_factor_algext(P, field, coef, content, general, false)) << label;
    ASSERT_EQ(by_values.size(), c.factors) << label;
    ASSERT_EQ(general.size(), c.factors) << label;
    int degrees = 0;
    for (const polynome_mult& f : by_values) {
      const vecteur a = polynome_univariate_to_vecteur(f.fact);
      degrees += f.mult * (static_cast<int>(a.size()) - 1);
      bool matched = false;
      for (const polynome_mult& g : general) {
        const vecteur b = polynome_univariate_to_vecteur(g.fact);
        if (a.size() != b.size() || f.mult != g.mult) continue;
        bool same = true;
        for (std::size_t k = 0; k < a.size() && same; ++k)
          same = std::abs(value_of(a[k]) - value_of(gen_div(b[k], b.front()))) < 1e-9 * (1 + std::abs(value_of(a[k])));
        matched = matched || same;
      }
      EXPECT_TRUE(matched) << label << ": " << text(gen_from_polynome(f.fact));
    }
    EXPECT_EQ(degrees, static_cast<int>(p_list.size()) - 1) << label;
  }
}

}  // namespace
}  // namespace zarn
