// The quick refutations in front of the exact divisions and the gcd's
// routes chosen by cost: every quick answer checked against the slow path
// it stands in front of.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "poly/poly_div.h"
#include "poly/poly_gcd.h"
#include "poly/poly_gcd_modular.h"
#include "arith/modular.h"
#include "normal/modpoly_multivariate.h"
#include "poly/poly_modular.h"
#include "poly/poly_pow.h"
#include "poly_test_util.h"
#include "session/context.h"

namespace zarn {
namespace {

// The refutation never contradicts the exact division: random divisors
// and quotients in one to five variables, coefficients small, near the
// prime 2^31 - 1 and beyond a word; the product is never refuted and a
// perturbed product is refuted only when the exact division fails.
TEST(DivisionRefutation, AgreesWithTheExactDivision) {
  std::mt19937 rng(4711);
  const coeff_kind kinds[] = {coeff_kind::small, coeff_kind::word, coeff_kind::big, coeff_kind::mixed_int};
  int refuted = 0;
  for (int dim = 1; dim <= 5; ++dim)
    for (coeff_kind kind : kinds)
      for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(testing::Message() << "dim " << dim << " round " << round);
        const polynome b = random_poly(rng, dim, 4, 4, kind), w = random_poly(rng, dim, 4, 4, kind);
        if (b.coord.empty() || w.coord.empty()) continue;
        const polynome a = polynome_mul(b, w);
        EXPECT_FALSE(polynome_division_refuted_modulo_prime(a, b));
        polynome q;
        ASSERT_TRUE(polynome_exact_quotient(a, b, q, false));
        EXPECT_TRUE(same_poly(q, w));
        const polynome perturbed = polynome_add(a, random_poly(rng, dim, 1, 5, coeff_kind::small));
        const bool fast = polynome_division_refuted_modulo_prime(perturbed, b);
        const bool slow = polynome_exact_quotient(perturbed, b, q, true);
        if (fast) {
          ++refuted;
          EXPECT_FALSE(slow) << ptext(perturbed) << " / " << ptext(b);
        }
      }
  // The test refutes in practice.
  EXPECT_GT(refuted, 60);
}

TEST(DivisionRefutation, EdgeCasesConcludeNothing) {
  const gen prime = gen_from_int64(2147483647);
  struct row {
    const char* name;
    polynome a, b;
  } rows[] = {
      {"zero dividend", polynome(2), poly_of("x+y", 2)},
      {"zero divisor", poly_of("x+y", 2), polynome(2)},
      // The divisor's image vanishes: p*(x+1)*y does not divide x*y + 1,
      // but modulo p nothing is seen.
      {"divisor vanishing modulo the prime", poly_of("x*y+1", 2), polynome_mul_gen(poly_of("(x+1)*y", 2), prime)},
      {"rational coefficients", polynome_mul_gen(poly_of("x^2+1", 1), ratio(1, 3)), poly_of("x+1", 1)},
      {"degree beyond the dense limit", poly_of("x^5000+1", 1), poly_of("x^2+1", 1)},
      {"divisor of degree 0 in x1", poly_of("x^3+y", 2), poly_of("y+2", 2)},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(polynome_division_refuted_modulo_prime(c.a, c.b));
  }
  // Constants: 3 does not divide 7 over the rationals either way, and a
  // constant divides everything there.
  EXPECT_FALSE(polynome_division_refuted_modulo_prime(poly_of("7", 1), poly_of("3", 1)));
  // A constant in x1 leaves a remainder against a divisor of degree 1.
  EXPECT_TRUE(polynome_division_refuted_modulo_prime(poly_of("5", 2), poly_of("x+y", 2)));
  // Coefficients a multiple of the prime apart are the same image.
  EXPECT_TRUE(polynome_division_refuted_modulo_prime(poly_of("x^2+3", 1), poly_of("x+1", 1)));
  EXPECT_FALSE(polynome_division_refuted_modulo_prime(
      polynome_add(poly_of("x^2-1", 1), polynome_from_constant(prime, 1)), poly_of("x+1", 1)));
}

// (c0 + c1 x + c2 y + c3 z + c4 t)^e + k in four variables.
polynome power_plus(const std::vector<int>& c, int k, int e) {
  polynome p(4);
  for (int v = 1; v <= 4; ++v) p.coord.push_back(monomial_variable(gen(c[static_cast<std::size_t>(v)]), v, 4));
  p.coord.push_back(monomial_constant(gen(c[0]), 4));
  return polynome_add(polynome_pow(p, e), polynome_from_constant(gen(k), 4));
}

// In four variables the EZ gcd may now answer where the modular gcd did:
// the same gcd, term by term, as the modular gcd's, whatever the signs of
// the operands, and gcdheu's operands replaced by the same cofactors.
TEST(GcdRoutes, EzBeyondTheEstimateGivesTheModularResult) {
  eval_context_set_random_seed(2412, nullptr);
  for (int e : {5, 7})
    for (int sign_a : {1, -1})
      for (int scale : {1, -6}) {
        SCOPED_TRACE(testing::Message() << "e " << e << " sign " << sign_a << " scale " << scale);
        const polynome a = polynome_mul_gen(power_plus({1, 1, 1, 1, 1}, 1, e), gen(sign_a));
        const polynome b = power_plus({1, -1, 2, -1, 1}, 2, e), c = power_plus({2, 1, -1, 1, -2}, 3, e);
        const polynome ab = polynome_mul(a, b), ac = polynome_mul_gen(polynome_mul(a, c), gen(scale));
        polynome mp = ab, mq = ac, md;
        ASSERT_TRUE(polynome_gcd_modular(mp, mq, md, false));
        EXPECT_TRUE(same_poly(polynome_gcd(ab, ac), md));
        polynome pp, qp, d;
        gen pc, qc, dc;
        gcd_route route = gcd_route::none;
        ASSERT_TRUE(gcdheu(ab, ac, pp, pc, qp, qc, d, dc, false, false, &route));
        EXPECT_TRUE(same_poly(d, md));
        if (route == gcd_route::ez || route == gcd_route::modular) {
          // Contents left as taken out: the primitive cofactors.
          EXPECT_TRUE(same_poly(polynome_mul(polynome_mul_gen(pp, pc), d), ab));
          EXPECT_TRUE(same_poly(polynome_mul(polynome_mul_gen(qp, qc), d), ac));
        }
      }
}

// A content in the other variables shared by both operands stays in the
// gcd on every route.
TEST(GcdRoutes, SharedContentInTheOtherVariables) {
  eval_context_set_random_seed(77, nullptr);
  const polynome content = poly_of("y^2+z*t+1", 4);
  const polynome a = power_plus({1, 1, 1, 1, 1}, 2, 5), b = power_plus({1, -1, 0, 1, 1}, 3, 5),
                 c = power_plus({1, 2, 1, -1, 0}, 5, 5);
  const polynome p = polynome_mul(polynome_mul(content, a), b);
  const polynome q = polynome_mul(polynome_mul(polynome_mul(content, a), c), poly_of("z-t", 4));
  polynome mp = p, mq = q, md;
  ASSERT_TRUE(polynome_gcd_modular(mp, mq, md, false));
  const polynome g = polynome_gcd(p, q);
  EXPECT_TRUE(same_poly(g, md));
  EXPECT_TRUE(same_up_to_sign(g, polynome_mul(content, a)));
}

// Dense operands of equal degrees: the exact division is ruled out without
// dividing, and the gcd is the one the modular gcd gives.
TEST(GcdRoutes, EqualDegreesWithoutExactDivision) {
  std::mt19937 rng(99);
  auto dense = [&rng](int d) {
    polynome p(2);
    for (int i = d; i >= 0; --i)
      for (int j = d - i; j >= 0; --j) {
        const int c = static_cast<int>(rng() % 19) - 9;
        if (c != 0 || i == d) p.coord.emplace_back(gen(c ? c : 1), index_m(index_t{i, j}));
      }
    return p;
  };
  for (int round = 0; round < 3; ++round) {
    const polynome a = dense(6), b = dense(6), c = dense(6);
    const polynome ab = polynome_mul(a, b), ac = polynome_mul(a, c);
    polynome mp = ab, mq = ac, md;
    ASSERT_TRUE(polynome_gcd_modular(mp, mq, md, false));
    const polynome g = polynome_gcd(ab, ac);
    EXPECT_TRUE(same_up_to_sign(g, md));
    polynome q;
    EXPECT_TRUE(polynome_exact_quotient(ab, g, q, false));
    // A multiple of an operand: the constant quotient is still found.
    EXPECT_TRUE(same_up_to_sign(polynome_gcd(ab, polynome_mul_gen(ab, gen(-3))), ab));
  }
}

// The monic gcd modulo m by the general route (xn_gcdmod), the slow path the
// dense bivariate gcd stands in front of.
polynome monic_gcd_by_interpolation(const polynome& p, const polynome& q, const gen& m) {
  polynome d(p.dim), pc(p.dim), qc(p.dim);
  EXPECT_TRUE(xn_gcdmod(polynome_smod(p, m), polynome_smod(q, m), m, d, pc, qc, false));
  if (d.coord.empty()) return d;
  return polynome_smod(polynome_mul_gen(d, gen_invmod(d.coord.front().coeff, m)), m);
}

// Dense bivariate gcds on machine words against the general modular route:
// random common factors and cofactors, contents in y, leading coefficients
// in y that vanish at the first points (unlucky points), coprime operands,
// operands of degree 0 in x, and primes from 30011 to just below 2^31.
TEST(DenseBivariateGcdMod, SameMonicGcdAsTheGeneralRoute) {
  std::mt19937 rng(31337);
  auto dense = [&rng](int dx, int dy) {
    polynome p(2);
    for (int i = dx; i >= 0; --i)
      for (int j = dy; j >= 0; --j) {
        const int c = static_cast<int>(rng() % 41) - 20;
        if (c != 0 || (i == dx && j == 0)) p.coord.emplace_back(gen(c ? c : 3), index_m(index_t{i, j}));
      }
    return p;
  };
  const gen primes[] = {gen(30011), gen(1000003), gen_from_int64(2147483629)};
  const polynome unlucky_lc = poly_of("y*(y-1)*(y-2)*x^3+x+y^2", 2);
  struct shape {
    const char* name;
    int gx, gy, cx, cy;
  } shapes[] = {{"common factor", 4, 3, 5, 4}, {"linear common factor", 1, 1, 6, 6}, {"coprime", 0, 0, 5, 5},
                {"large common factor", 8, 6, 2, 2}};
  int answered = 0;
  for (const gen& m : primes)
    for (const shape& s : shapes)
      for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(testing::Message() << s.name << " modulo " << gen_print_default(m) << " round " << round);
        polynome g = s.gx == 0 ? polynome_from_constant(gen(1), 2) : dense(s.gx, s.gy);
        if (round == 1) g = polynome_mul(g, unlucky_lc);
        polynome p = polynome_mul(g, dense(s.cx, s.cy)), q = polynome_mul(g, dense(s.cy, s.cx));
        if (round == 2) {
          // Contents in y, one of them shared.
          p = polynome_mul(p, poly_of("(y+1)*(y^2+3)", 2));
          q = polynome_mul(q, poly_of("(y+1)*(y-5)", 2));
        }
        polynome fast;
        if (!polynome_gcd_mod_dense_bivariate(p, q, m, fast)) continue;
        ++answered;
        EXPECT_TRUE(same_poly(polynome_smod(fast, m), monic_gcd_by_interpolation(p, q, m)));
        EXPECT_TRUE(same_poly(polynome_gcd_mod(p, q, m), monic_gcd_by_interpolation(p, q, m)));
      }
  EXPECT_GE(answered, 30);
  // Degree 0 in x: the gcd of the contents.
  polynome fast;
  ASSERT_TRUE(polynome_gcd_mod_dense_bivariate(poly_of("(y+1)*(y+2)", 2), poly_of("(y+1)*x+y^2+y", 2), gen(30011),
                                               fast));
  EXPECT_TRUE(same_poly(fast, poly_of("y+1", 2)));
}

TEST(DenseBivariateGcdMod, DeclinesWhatItDoesNotTake) {
  polynome d;
  const polynome p = poly_of("(x+y+1)^3*(x-y)", 2), q = poly_of("(x+y+1)^2*(x+2*y)", 2);
  // A prime too small for the points it may need.
  EXPECT_FALSE(polynome_gcd_mod_dense_bivariate(p, q, gen(7), d));
  // Sparse operands of high degree.
  EXPECT_FALSE(polynome_gcd_mod_dense_bivariate(poly_of("x^60*y^60+1", 2), poly_of("x^60+y^60", 2), gen(30011), d));
  // Three variables, zero, rational coefficients.
  EXPECT_FALSE(polynome_gcd_mod_dense_bivariate(poly_of("x+y+z", 3), poly_of("x-z", 3), gen(30011), d));
  EXPECT_FALSE(polynome_gcd_mod_dense_bivariate(polynome(2), q, gen(30011), d));
  EXPECT_FALSE(polynome_gcd_mod_dense_bivariate(polynome_mul_gen(p, ratio(1, 2)), q, gen(30011), d));
  // The same operands are taken with a large prime.
  ASSERT_TRUE(polynome_gcd_mod_dense_bivariate(p, q, gen(30011), d));
  EXPECT_TRUE(same_poly(d, polynome_smod(poly_of("(x+y+1)^2", 2), gen(30011))));
}

}  // namespace
}  // namespace zarn
