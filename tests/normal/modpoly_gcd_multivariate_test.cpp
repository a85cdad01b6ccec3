// The multivariate gcd modulo a prime by evaluation of the last variable:
// against the gcd modulo p that interpolates the first variable, checked by
// division, with the cofactors checked by products.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "arith/modular.h"
#include "normal/modpoly_multivariate.h"
#include "poly/poly_div.h"
#include "poly/poly_div_mod.h"
#include "poly/poly_gcd_modular.h"
#include "poly/poly_modular.h"
#include "poly/poly_test_util.h"
#include "session/context.h"
#include "test_util.h"

namespace zarn {
namespace {

// p made monic modulo m.
polynome monic_modulo(const polynome& p, const gen& m) {
  if (p.coord.empty()) return p;
  return polynome_smod(polynome_mul_gen(p, gen_invmod(p.coord.front().coeff, m)), m);
}

polynome product_modulo(const polynome& a, const polynome& b, const gen& m) {
  return polynome_smod(polynome_mul(a, b), m);
}

// b divides a modulo m.
bool divides_modulo(const polynome& a, const polynome& b, const gen& m) {
  polynome q(a.dim), r(a.dim);
  return hashdivrem(a, b, m, q, r) && r.coord.empty();
}

// The gcd of xn_gcdmod (with cofactors) is the monic gcd of the other
// route (contents in x1, then the interpolation of x1), and the cofactors give back P and Q up to one constant.
void expect_gcd_and_cofactors(const polynome& P, const polynome& Q, const gen& m, const std::string& where) {
  polynome D, cP, cQ;
  ASSERT_TRUE(xn_gcdmod(P, Q, m, D, cP, cQ, true)) << where;
  polynome cont(P.dim), prim(P.dim);
  contentgcdmod(polynome_smod(P, m), polynome_smod(Q, m), m, cont, prim);
  const polynome expected = product_modulo(cont, prim, m);
  EXPECT_TRUE(same_poly(monic_modulo(D, m), monic_modulo(expected, m))) << where;
  EXPECT_TRUE(divides_modulo(P, D, m)) << where;
  EXPECT_TRUE(divides_modulo(Q, D, m)) << where;
  EXPECT_TRUE(same_poly(monic_modulo(product_modulo(D, cP, m), m), monic_modulo(P, m))) << where;
  EXPECT_TRUE(same_poly(monic_modulo(product_modulo(D, cQ, m), m), monic_modulo(Q, m))) << where;
  // Without cofactors: the same gcd.
  polynome D2, unused_p, unused_q;
  ASSERT_TRUE(xn_gcdmod(P, Q, m, D2, unused_p, unused_q, false)) << where;
  EXPECT_TRUE(same_poly(monic_modulo(D2, m), monic_modulo(D, m))) << where;
}

TEST(XnGcdmod, TrivialOperands) {
  const gen m(31);
  const polynome Q = poly_of("x*y + 3*y^2", 2), zero(2), one = poly_of("1", 2);
  polynome D, cP, cQ;
  ASSERT_TRUE(xn_gcdmod(zero, Q, m, D, cP, cQ, true));
  EXPECT_TRUE(same_poly(D, Q));
  EXPECT_TRUE(cP.coord.empty());
  EXPECT_TRUE(polynome_is_one(cQ));
  ASSERT_TRUE(xn_gcdmod(Q, one, m, D, cP, cQ, true));
  EXPECT_TRUE(polynome_is_one(D));
  EXPECT_TRUE(same_poly(cP, Q));
  EXPECT_TRUE(polynome_is_one(cQ));
  ASSERT_TRUE(xn_gcdmod(Q, zero, m, D, cP, cQ, true));
  EXPECT_TRUE(same_poly(D, Q));
  EXPECT_TRUE(cQ.coord.empty());
}

// One variable: the univariate gcd modulo p.
TEST(XnGcdmod, OneVariableIsTheUnivariateGcd) {
  const gen m(101);
  const polynome P = poly_of("(x+3)^2*(x-5)", 1), Q = poly_of("(x+3)*(x^2+7)", 1);
  polynome D, cP, cQ, D1, c1, c2;
  ASSERT_TRUE(xn_gcdmod(P, Q, m, D, cP, cQ, true));
  bool real = false;
  polynome_gcdmod_dim1(P, Q, m, D1, c1, c2, true, real);
  EXPECT_TRUE(same_poly(D, D1));
  EXPECT_EQ(ptext(D), "%%%{1,[1]%%%}+%%%{3,[0]%%%}");
  EXPECT_TRUE(same_poly(cP, c1));
}

// x1*x2 + x1 and x1*x2^2 + x1: the gcd x1 does not involve the last
// variable; it is the content in x2.
TEST(XnGcdmod, GcdFreeOfTheLastVariable) {
  polynome D, cP, cQ;
  ASSERT_TRUE(xn_gcdmod(poly_of("x*y + x", 2), poly_of("x*y^2 + x", 2), gen(31), D, cP, cQ, true));
  EXPECT_EQ(ptext(D), "%%%{1,[1,0]%%%}");
  EXPECT_EQ(ptext(cP), "%%%{1,[0,1]%%%}+%%%{1,[0,0]%%%}");
  EXPECT_EQ(ptext(cQ), "%%%{1,[0,2]%%%}+%%%{1,[0,0]%%%}");
  // Contents in both directions at once.
  expect_gcd_and_cofactors(poly_of("(x^2+1)*(y-2)*(x*y+z+1)*(z+3)", 3), poly_of("(x^2+1)*(y-2)*(x*y-z)*(z-3)", 3),
                           gen(1009), "contents");
}

TEST(XnGcdmod, KnownGcds) {
  struct row {
    const char *p, *q;
    int dim;
  };
  const row rows[] = {
      {"(x+y+1)^3", "(x+y+1)*(x-y)^2", 2},
      {"(x*y+y^2+3)*(x-y+2)", "(x*y+y^2+3)*(x+y^3)", 2},
      {"(y^2+x*y+1)*(y^3+x+1)", "(y^2+x*y+1)*(y^3+x+2)", 2},
      {"(x+y+z+1)^2*(x-z)", "(x+y+z+1)*(x*z+y+2)", 3},
      {"(x*y*z+t+1)*(x+t^2)", "(x*y*z+t+1)*(y-t+x*z)", 4},
      {"(x*z^3+y*z+1)*(z^2+x)", "(x*z^3+y*z+1)*(z^2+y)", 3},
      {"x^3*y^2 - x*y", "x^2*y^3 - x*y^2", 2},
  };
  for (const row& r : rows)
    expect_gcd_and_cofactors(poly_of(r.p, r.dim), poly_of(r.q, r.dim), gen(30011), r.p);
}

// Many terms and a gcd of half the degree in the last variable: the cost
// estimate interpolates the cofactors too (the full lift).
TEST(XnGcdmod, FullLiftInterpolatesTheCofactors) {
  std::mt19937 rng(2102);
  polynome f(2), g(2), h(2);
  for (int k = 0; k < 70; ++k) {
    f.coord.push_back(monomial(gen(1 + static_cast<int>(rng() % 9)), index_m(index_t{k, 0})));
    g.coord.push_back(monomial(gen(1 + static_cast<int>(rng() % 9)), index_m(index_t{k, 0})));
    h.coord.push_back(monomial(gen(1 + static_cast<int>(rng() % 9)), index_m(index_t{k, 0})));
  }
  for (polynome* p : {&f, &g, &h}) polynome_sort(*p);
  const polynome y = poly_of("y", 2);
  const polynome a = polynome_add(y, f), b = polynome_add(y, g), c = polynome_add(y, h);
  const polynome P = polynome_mul(a, b), Q = polynome_mul(a, c);
  const int saved = debug_infolevel;
  debug_infolevel = 1;
  testing::internal::CaptureStderr();
  polynome D, cP, cQ;
  const bool ok = xn_gcdmod(P, Q, gen(30011), D, cP, cQ, true);
  const std::string trace = testing::internal::GetCapturedStderr();
  debug_infolevel = saved;
  ASSERT_TRUE(ok);
  EXPECT_NE(trace.find("compute cofactors=1"), std::string::npos);
  EXPECT_NE(trace.find("gcdmod end dim 2"), std::string::npos);
  EXPECT_TRUE(same_poly(monic_modulo(D, gen(30011)), monic_modulo(a, gen(30011))));
  EXPECT_TRUE(same_poly(monic_modulo(product_modulo(D, cP, gen(30011)), gen(30011)), monic_modulo(P, gen(30011))));
  EXPECT_TRUE(same_poly(monic_modulo(product_modulo(D, cQ, gen(30011)), gen(30011)), monic_modulo(Q, gen(30011))));
}

TEST(XnGcdmod, RandomProductsAgreeWithTheFirstVariableInterpolation) {
  std::mt19937 rng(2103);
  for (int round = 0; round < 25; ++round) {
    const int dim = 2 + static_cast<int>(rng() % 3);
    const polynome a = random_poly(rng, dim, 4, 3, coeff_kind::small);
    const polynome b = random_poly(rng, dim, 4, 3, coeff_kind::small);
    const polynome c = random_poly(rng, dim, 4, 3, coeff_kind::small);
    if (a.coord.empty() || b.coord.empty() || c.coord.empty()) continue;
    const gen m = round % 2 ? gen(30011) : gen(101);
    expect_gcd_and_cofactors(polynome_mul(a, b), polynome_mul(a, c), m, "round " + std::to_string(round));
  }
}

// Modulo 3 there are only three evaluation points for a gcd of degree 3 in
// the last variable: the sparse interpolation (a row reduction modulo 3)
// still finds it, or the routine reports that the points ran out; it never
// answers a wrong gcd.
TEST(XnGcdmod, FewPointsModuloASmallPrime) {
  eval_context_set_random_seed(2104, nullptr);
  const polynome g = poly_of("y^3 + x + 1", 2);
  const polynome P = polynome_mul(g, poly_of("x + y", 2)), Q = polynome_mul(g, poly_of("x - y", 2));
  const debug_level_guard debugging(1);  // for the trace of the failure
  testing::internal::CaptureStderr();
  polynome D, cP, cQ;
  const bool ok = xn_gcdmod(P, Q, gen(3), D, cP, cQ, false);
  const std::string trace = testing::internal::GetCapturedStderr();
  if (ok)
    EXPECT_TRUE(same_poly(monic_modulo(D, gen(3)), monic_modulo(g, gen(3))));
  else
    EXPECT_NE(trace.find("Modgcd: no suitable evaluation point\n"), std::string::npos);
}

TEST(XnGcdmod, ContentInTheLastVariable) {
  // (x + 1)*y^2 + (x^2 - 1)*y + (x + 1)^2: content x + 1 over the powers
  // of y; the folded form is divided by it.
  polynome F;
  polynome_fold_last(poly_of("(x+1)*y^2 + (x^2-1)*y + (x+1)^2", 2), F);
  polynome c;
  ASSERT_TRUE(polynome_content_last_mod(F, gen(31), c));
  EXPECT_EQ(ptext(monic_modulo(c, gen(31))), "%%%{1,[1]%%%}+%%%{1,[0]%%%}");
  polynome back;
  polynome_unfold_last(F, back);
  EXPECT_TRUE(same_poly(monic_modulo(back, gen(31)), monic_modulo(poly_of("y^2 + (x-1)*y + x + 1", 2), gen(31))));
  // A constant content becomes 1 and leaves F as it is.
  polynome_fold_last(poly_of("x*y + 1", 2), F);
  const polynome before = F;
  ASSERT_TRUE(polynome_content_last_mod(F, gen(31), c));
  EXPECT_TRUE(polynome_is_one(c));
  EXPECT_TRUE(same_poly(F, before));
}

}  // namespace
}  // namespace zarn
