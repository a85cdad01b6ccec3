// The dense bivariate gcd over the integers (images of the gcd and of both
// cofactors modulo word primes, proved by a coefficient bound or by trial
// divisions) against the general modular route it stands in front of: the
// same gcd, sign and content, and the same cofactors handed back.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "arith/compare.h"
#include "arith/gcd.h"
#include "arith/modular.h"
#include "normal/modpoly_multivariate.h"
#include "poly/poly_div.h"
#include "poly/poly_gcd.h"
#include "poly/poly_gcd_modular.h"
#include "poly/poly_modular.h"
#include "poly_test_util.h"

namespace zarn {
namespace {

// A random integer of about `bits` binary digits (at least 1 in absolute
// value), of either sign.
gen random_integer(std::mt19937& rng, int bits) {
  gen v(0);
  for (int done = 0; done < bits; done += 30) {
    const int chunk = std::min(30, bits - done);
    v = gen_add(gen_mul(v, gen(1 << chunk)), gen(static_cast<int>(rng() % (1u << chunk))));
  }
  if (gen_is_zero(v)) v = gen(1);
  return rng() % 2 ? gen_neg(v) : v;
}

// A dense polynomial in x and y with every term x^i y^j, i <= dx, j <= dy.
polynome dense_poly(std::mt19937& rng, int dx, int dy, int bits) {
  polynome p(2);
  for (int i = dx; i >= 0; --i)
    for (int j = dy; j >= 0; --j) p.coord.emplace_back(random_integer(rng, bits), index_m(index_t{i, j}));
  return p;
}

struct gcd_result {
  polynome d, p, q;
};

gcd_result modular_gcd(const polynome& p, const polynome& q, bool general) {
  gcd_result r{polynome(2), p, q};
  if (general)
    EXPECT_TRUE(polynome_gcd_modular_general(r.p, r.q, r.d));
  else
    EXPECT_TRUE(polynome_gcd_modular(r.p, r.q, r.d, true));
  return r;
}

// Both routes give the same gcd and cofactors, and these multiply back.
void expect_same_as_general(const polynome& p, const polynome& q) {
  const gcd_result fast = modular_gcd(p, q, false), slow = modular_gcd(p, q, true);
  EXPECT_TRUE(same_poly(fast.d, slow.d));
  EXPECT_TRUE(same_poly(fast.p, slow.p));
  EXPECT_TRUE(same_poly(fast.q, slow.q));
  EXPECT_TRUE(well_formed(fast.d));
  EXPECT_TRUE(well_formed(fast.p));
  EXPECT_TRUE(polynome_equal(polynome_mul(fast.d, fast.p), p));
  EXPECT_TRUE(polynome_equal(polynome_mul(fast.d, fast.q), q));
}

// How the dense route answers for operands made primitive in x the way
// polynome_gcd_modular makes them.
dense_gcd_outcome dense_outcome(const polynome& p, const polynome& q, polynome& h) {
  const polynome pp = polynome_div(p, polynome_lgcd(p)), qq = polynome_div(q, polynome_lgcd(q));
  const gen gamma = gen_gcd(pp.coord.front().coeff, qq.coord.front().coeff);
  polynome a, b;
  return polynome_gcd_integer_dense_bivariate(pp, qq, gamma, h, a, b);
}

// Seeded dense pairs g*a, g*b: common factors of several degrees (none
// for coprime operands), coefficients from two digits to well past what
// one or two primes bound, negated operands (negative leading
// coefficients), contents in y shared or not, an integer content, a
// factor in x alone, one operand dividing the other.
TEST(DenseBivariateGcdInteger, SameGcdAndCofactorsAsTheGeneralRoute) {
  std::mt19937 rng(20261220);
  struct shape {
    const char* name;
    int gx, gy, ax, ay, bx, by;
  } shapes[] = {{"common factor", 4, 3, 5, 4, 4, 5},      {"linear common factor", 1, 1, 6, 6, 5, 6},
                {"coprime", 0, 0, 5, 5, 6, 4},            {"large common factor", 8, 6, 2, 2, 1, 3},
                {"factor free of y", 3, 0, 4, 4, 4, 4},   {"factor free of x", 0, 3, 4, 4, 4, 4},
                {"first divides second", 5, 5, 0, 0, 2, 3}};
  const int bit_sizes[] = {7, 15, 29, 62, 100};
  struct twist {
    const char* name;
    const char* p_factor;
    const char* q_factor;
    bool negate_p, negate_q;
  } twists[] = {{"plain", "1", "1", false, false},
                {"negative leading coefficients", "1", "1", true, true},
                {"one negated", "1", "1", false, true},
                {"shared content in y", "(y^2+1)*(y+3)", "(y^2+1)*(y-2)", false, false},
                {"contents in y apart", "y+3", "y-2", true, false},
                {"integer contents", "6", "4", false, true}};
  int outcomes[4] = {0, 0, 0, 0};
  for (const shape& s : shapes)
    for (int bits : bit_sizes)
      for (const twist& t : twists) {
        SCOPED_TRACE(testing::Message() << s.name << ", " << bits << " bits, " << t.name);
        const polynome g =
            s.gx == 0 && s.gy == 0 ? polynome_from_constant(gen(1), 2) : dense_poly(rng, s.gx, s.gy, bits);
        const polynome a =
            s.ax == 0 && s.ay == 0 ? polynome_from_constant(gen(1), 2) : dense_poly(rng, s.ax, s.ay, bits);
        polynome p = polynome_mul(polynome_mul(g, a), poly_of(t.p_factor, 2));
        polynome q = polynome_mul(polynome_mul(g, dense_poly(rng, s.bx, s.by, bits)), poly_of(t.q_factor, 2));
        if (t.negate_p) p = polynome_neg(p);
        if (t.negate_q) q = polynome_neg(q);
        expect_same_as_general(p, q);
        polynome h;
        ++outcomes[static_cast<int>(dense_outcome(p, q, h))];
      }
  // Every case is the dense route's: coprime primitive parts for the
  // coprime operands and the common factor free of x, the bound for
  // coefficients up to a few words, the divisions for the largest.
  EXPECT_EQ(outcomes[static_cast<int>(dense_gcd_outcome::declined)], 0);
  EXPECT_EQ(outcomes[static_cast<int>(dense_gcd_outcome::coprime)], 60);
  EXPECT_GE(outcomes[static_cast<int>(dense_gcd_outcome::proved_by_bound)], 100);
  EXPECT_GE(outcomes[static_cast<int>(dense_gcd_outcome::proved_by_division)], 30);
}

// The route the dense gcd takes: the bound proves small and word-size
// coefficients; for a gcd and cofactors of 300 binary digits the candidate
// settles some ten primes before the bound would pass, and the trial
// divisions prove it; coprime operands are told at once.
TEST(DenseBivariateGcdInteger, ProvesByTheBoundOrFallsBackToDivisions) {
  std::mt19937 rng(77);
  struct row {
    int bits;
    dense_gcd_outcome expected;
  } rows[] = {{7, dense_gcd_outcome::proved_by_bound},
              {20, dense_gcd_outcome::proved_by_bound},
              {40, dense_gcd_outcome::proved_by_bound},
              {300, dense_gcd_outcome::proved_by_division}};
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.bits << " bits");
    const polynome g = dense_poly(rng, 4, 4, r.bits);
    const polynome p = polynome_mul(g, dense_poly(rng, 5, 3, r.bits)), q = polynome_mul(g, dense_poly(rng, 3, 5, r.bits));
    polynome h;
    EXPECT_EQ(dense_outcome(p, q, h), r.expected);
    polynome G = g;
    polynome_remove_content(G);
    if (!gen_is_positive(G.coord.front().coeff, nullptr)) G = polynome_neg(G);
    EXPECT_TRUE(same_poly(h, G));
    expect_same_as_general(p, q);
  }
  polynome h;
  EXPECT_EQ(dense_outcome(dense_poly(rng, 5, 5, 10), dense_poly(rng, 4, 6, 10), h), dense_gcd_outcome::coprime);
}

// Primes the route must not trust: cofactors that agree modulo the first
// prime (2^31 - 1) or the second (2^31 - 19), so that the gcd there is of
// a larger degree in x, cofactors with a common content y+5 modulo one of
// them only (a gcd there of the same degree in x, larger in y), and
// a leading coefficient the first prime divides.
TEST(DenseBivariateGcdInteger, UnluckyPrimes) {
  std::mt19937 rng(5);
  const polynome g = dense_poly(rng, 3, 3, 12);
  const char* rows[][2] = {{"x+y+5", "x+y+5+2147483647"},
                           {"x*y+3*y+1", "x*y+3*y+1+2147483629*x"},
                           {"2147483647*x+y+1", "x+y+1"},
                           {"(y+5)*x+y+5+2147483647", "(y+5)*x^2+2147483647*x+y+5"},
                           {"(y+5)*x+y+5+2147483629", "(y+5)*x^2+2147483629*x+y+5"},
                           {"(x+y+5)*(x-y)", "(x+y+5+2147483647)*(x-y+2147483629)"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r[0] << " and " << r[1]);
    const polynome p = polynome_mul(polynome_mul(g, poly_of(r[0], 2)), dense_poly(rng, 2, 2, 12));
    const polynome q = polynome_mul(polynome_mul(g, poly_of(r[1], 2)), dense_poly(rng, 2, 1, 12));
    polynome h;
    EXPECT_EQ(dense_outcome(p, q, h), dense_gcd_outcome::proved_by_bound);
    expect_same_as_general(p, q);
  }
}

// Operands whose images are the same at the first points y = 0..5 (every
// coefficient is f0(x) + y(y-1)...(y-5) f1(x, y)): the interpolated gcd
// and cofactors take the second point unchanged long before they are
// right, and only the checks at the next points tell.
TEST(DenseBivariateGcdInteger, ImagesAlikeAtTheFirstPoints) {
  const char* w = "y*(y-1)*(y-2)*(y-3)*(y-4)*(y-5)";
  const std::string g = std::string("x^3+2*x+1+") + w + "*(x^2+y*x+3)";
  const std::string a = std::string("x^4-x+5+") + w + "*(x^3+y^2*x+1)";
  const std::string b = std::string("x^4+3*x^2-2+") + w + "*(x^2*y+x+y)";
  const polynome G = poly_of(g.c_str(), 2), A = poly_of(a.c_str(), 2), B = poly_of(b.c_str(), 2);
  const polynome p = polynome_mul(G, A), q = polynome_mul(G, B);
  polynome h;
  EXPECT_EQ(dense_outcome(p, q, h), dense_gcd_outcome::proved_by_bound);
  EXPECT_TRUE(same_poly(h, G));
  expect_same_as_general(p, q);
  // Modulo a prime, against the general route's monic gcd.
  for (const gen& m : {gen(30011), gen(2147483629)}) {
    SCOPED_TRACE(testing::Message() << "modulo " << gen_print_default(m));
    polynome d, general(2), pc(2), qc(2);
    ASSERT_TRUE(polynome_gcd_mod_dense_bivariate(p, q, m, d));
    ASSERT_TRUE(xn_gcdmod(polynome_smod(p, m), polynome_smod(q, m), m, general, pc, qc, false));
    general = polynome_smod(polynome_mul_gen(general, gen_invmod(general.coord.front().coeff, m)), m);
    EXPECT_TRUE(same_poly(polynome_smod(d, m), general));
  }
}

// What the dense route leaves to the general one, and the edge operands
// both take the same way: a gcd of leading coefficients 15000 times or
// more that of the gcd (whose sign the general route takes from its first
// prime), sparse or non-integer operands, constants.
TEST(DenseBivariateGcdInteger, DeclinesWhatItDoesNotTake) {
  std::mt19937 rng(9);
  const polynome g = dense_poly(rng, 3, 3, 8), a = dense_poly(rng, 3, 2, 8), b = dense_poly(rng, 2, 3, 8);
  const polynome p = polynome_mul(g, a), q = polynome_mul(g, b);
  polynome h, u, v;
  EXPECT_EQ(polynome_gcd_integer_dense_bivariate(p, q, gen(0), h, u, v), dense_gcd_outcome::declined);
  // Coefficients of 1000 binary digits: the bound needs more primes than the
  // route takes.
  {
    std::mt19937 big(3);
    const polynome G = dense_poly(big, 2, 2, 1000);
    const polynome P = polynome_mul(G, dense_poly(big, 2, 1, 10)), Q = polynome_mul(G, dense_poly(big, 1, 2, 10));
    EXPECT_EQ(dense_outcome(P, Q, h), dense_gcd_outcome::declined);
    expect_same_as_general(P, Q);
  }
  EXPECT_EQ(polynome_gcd_integer_dense_bivariate(polynome(2), q, gen(1), h, u, v), dense_gcd_outcome::declined);
  EXPECT_EQ(polynome_gcd_integer_dense_bivariate(poly_of("x^40*y^40+1", 2), poly_of("x^40+y^40", 2), gen(1), h, u, v),
            dense_gcd_outcome::declined);
  EXPECT_EQ(polynome_gcd_integer_dense_bivariate(polynome_mul_gen(p, ratio(1, 2)), q, gen(1), h, u, v),
            dense_gcd_outcome::declined);
  EXPECT_EQ(polynome_gcd_integer_dense_bivariate(poly_of("x+y+z", 3), poly_of("x-z", 3), gen(1), h, u, v),
            dense_gcd_outcome::declined);
  // Cofactors whose leading coefficients share a factor near 15000, on
  // both sides of it; the gcd's leading coefficient 1 or 7.
  for (int shared : {14999, 15000, 15013, 29989, 100003})
    for (int lead : {1, 7}) {
      SCOPED_TRACE(testing::Message() << "shared factor " << shared << ", leading coefficient " << lead);
      const polynome G = polynome_add(polynome_mul_gen(poly_of("x^4*y^3", 2), gen(lead)), g);
      const polynome A = polynome_add(polynome_mul_gen(poly_of("x^4*y^2", 2), gen(shared)), a);
      const polynome B = polynome_add(polynome_mul_gen(poly_of("x^3*y^4", 2), gen(3 * shared)), b);
      const polynome P = polynome_mul(G, A), Q = polynome_mul(G, B);
      const dense_gcd_outcome outcome = dense_outcome(P, Q, h);
      EXPECT_EQ(outcome == dense_gcd_outcome::declined, shared >= 15000) << static_cast<int>(outcome);
      expect_same_as_general(P, Q);
    }
  // Constant operands and an operand free of x.
  expect_same_as_general(polynome_from_constant(gen(6), 2), polynome_mul_gen(q, gen(4)));
  expect_same_as_general(polynome_mul(g, poly_of("y^2+1", 2)), poly_of("(y^2+1)*(y-3)", 2));
}

// The general route on operands whose image modulo its first prime (30011)
// has a common content y+5 beside the gcd: the image has the gcd's degree
// in x but a larger one in y, and must be set aside like a gcd of too
// large a degree in x, not combined with the images of the other primes.
TEST(GeneralModularGcd, ImageWithAnExtraContentModuloTheFirstPrime) {
  const char* rows[][3] = {{"x+y+1", "(y+5)*x+y+5+30011", "(y+5)*x^2+30011*x+y+5"},
                           {"x*y^2+3*x+y-7", "(y+5)*x^2+30011*y+y+5", "(y+5)*x^3+30011*x+30011+y+5"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r[0] << " times " << r[1] << " and " << r[2]);
    const polynome g = poly_of(r[0], 2);
    const polynome p = polynome_mul(g, poly_of(r[1], 2)), q = polynome_mul(g, poly_of(r[2], 2));
    gcd_result general = modular_gcd(p, q, true);
    EXPECT_TRUE(same_poly(general.d, g));
    EXPECT_TRUE(polynome_equal(polynome_mul(general.d, general.p), p));
    EXPECT_TRUE(polynome_equal(polynome_mul(general.d, general.q), q));
  }
}

}  // namespace
}  // namespace zarn
