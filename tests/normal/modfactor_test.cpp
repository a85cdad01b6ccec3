// Factorisation modulo a prime, linear factors by p-adic lifting, Hensel
// lifting and the Zassenhaus recombination over the integers.
#include <gtest/gtest.h>

#include <random>

#include "normal/modfactor.h"
#include "normal/modpoly_test_util.h"
#include "poly/poly_arith.h"
#include "poly/poly_mul.h"
#include "arith/compare.h"
#include "arith/pow.h"
#include "poly/polynome.h"
#include "values/print.h"

namespace zarn {
namespace {

// Coefficients run from the highest degree down, so {6, -5, 1} stands for 6x^2 - 5x + 1 and the
// last entry is the constant term.
polynome dense_int_polynome(std::initializer_list<int> v) { return modpoly_to_polynome1(mp(v)); }

TEST(ModularFactor, DistinctDegreeOfX4Plus1Mod3) {
  modular_environment env = env_mod(3);
  const modpoly f = mp({1, 0, 0, 0, 1});
  std::vector<modpoly> table, split;
  std::vector<modpoly_mult> ddf;
  // The table belongs to this f and this prime. It is built first because both the distinct-degree
  // pass and the equal-degree split below read it.
  frobenius_table(f, &env, table, 0);
  ASSERT_EQ(table.size(), 4u);
  distinct_degree_factor(f, table, &env, ddf);
  // Modulo 3, x^4 + 1 = (x^2 + x + 2)(x^2 + 2x + 2). Both pieces have degree 2, so they share one
  // entry, whose mult field holds that common degree rather than a multiplicity.
  ASSERT_EQ(ddf.size(), 1u);
  EXPECT_EQ(ddf[0].mult, 2);
  // One flag for each degree 0 to 4. Two quadratic pieces can only combine into divisors of degree
  // 0, 2 or 4, hence three flags set at even places and none at odd ones.
  char set[5];
  EXPECT_EQ(ddf_possible_degrees(ddf, set, 5), 2);
  EXPECT_EQ(set[0] + set[2] + set[4], 3);
  EXPECT_EQ(set[1] + set[3], 0);
  EXPECT_EQ(degree_set_count(set, 5), 3);
  equal_degree_split_all(ddf, table, &env, split);
  ASSERT_EQ(split.size(), 2u);
  modpoly product;
  mulmodpoly(split[0], split[1], &env, product);
  EXPECT_EQ(product, f);
}

// Random square-free monic polynomials: the split pieces multiply back and
// each piece is irreducible (a distinct-degree factorisation of one entry
// of its own degree).
TEST(ModularFactor, SplitPiecesAreIrreducible) {
  std::mt19937 rng(12);
  for (int p : {2, 3, 11, 10007}) {
    modular_environment env = env_mod(p);
    for (int round = 0; round < 8; ++round) {
      modpoly f = random_modpoly(rng, 9, p / 2 > 50 ? 50 : p / 2);
      // A leading 1 cannot vanish modulo p, so the reduction on the next line keeps the degree,
      // and the final product can be compared with f exactly.
      f.front() = gen(1);
      f = modpoly_trim_mod(f, &env);
      // A gcd other than 1 means a repeated factor, which the distinct-degree method does not
      // handle, so the round is skipped. This also covers a derivative that vanishes modulo p, as
      // for x^2 + 1 modulo 2, where the gcd is the polynomial itself.
      if (!modpoly_is_one(modpoly_gcd(f, modpoly_derivative_mod(f, &env), &env))) continue;
      std::vector<modpoly> table, split;
      std::vector<modpoly_mult> ddf;
      frobenius_table(f, &env, table, 0);
      distinct_degree_factor(f, table, &env, ddf);
      equal_degree_split_all(ddf, table, &env, split);
      modpoly product = modpoly_one();
      for (const modpoly& g : split) {
        std::vector<modpoly> t;
        std::vector<modpoly_mult> d;
        // Each piece needs its own table, since the one above was computed for f.
        frobenius_table(g, &env, t, 0);
        distinct_degree_factor(g, t, &env, d);
        ASSERT_EQ(d.size(), 1u) << "mod " << p;
        // One entry alone does not prove irreducibility: a piece of degree 6 made of two cubics
        // would also give a single entry, but with mult 3. Requiring mult to equal the full degree
        // rules that out.
        EXPECT_EQ(d[0].mult, static_cast<int>(g.size()) - 1) << "mod " << p;
        modpoly next;
        mulmodpoly(product, g, &env, next);
        product = next;
      }
      EXPECT_EQ(product, f) << "mod " << p;
    }
  }
}

TEST(LinearFactors, RootsLiftedPadically) {
  modular_environment env;
  polynome cofactor(1);
  polynome_vector factors;
  vecteur roots;
  int index = 1;
  // 6x^2 - 5x + 1 = (3x - 1)(2x - 1). The roots 1/3 and 1/2 are not integers, so the lifted values
  // have to be turned back into fractions, and both factors come out with integer coefficients.
  EXPECT_EQ(linearfind(dense_int_polynome({6, -5, 1}), &env, cofactor, factors, roots, index), 4);
  EXPECT_EQ(index, 2);  // 3 divides 6: the prime 5
  ASSERT_EQ(factors.size(), 2u);
  EXPECT_EQ(polynome_to_string(factors[0]), polynome_to_string(dense_int_polynome({3, -1})));
  EXPECT_EQ(polynome_to_string(factors[1]), polynome_to_string(dense_int_polynome({2, -1})));
  EXPECT_EQ(roots, (vecteur{gen_div(gen(1), gen(3)), gen_div(gen(1), gen(2))}));
  // Both linear factors were divided out, so nothing but the constant 1 remains.
  EXPECT_TRUE(polynome_is_one(cofactor));
  factors.clear();
  roots.clear();
  // index is both read and advanced by the search, so it goes back to 1 before each new
  // polynomial.
  index = 1;
  // x^2 - 2 has no rational root: no factor is reported and the cofactor is the whole input.
  linearfind(dense_int_polynome({1, 0, -2}), &env, cofactor, factors, roots, index);
  EXPECT_TRUE(factors.empty());
  EXPECT_EQ(polynome_to_string(cofactor), polynome_to_string(dense_int_polynome({1, 0, -2})));
  // Big roots: (x - 2^40) (x + 3^20) (x^2 + 1).
  const polynome p = polynome_mul(
      polynome_mul(polynome_sub(dense_int_polynome({1, 0}), polynome_from_constant(gen_from_int64(1LL << 40), 1)),
                   polynome_add(dense_int_polynome({1, 0}), polynome_from_constant(gen_from_int64(3486784401LL), 1))),
      dense_int_polynome({1, 0, 1}));
  factors.clear();
  roots.clear();
  index = 1;
  // x^2 + 1 has roots modulo some primes, for instance 2 and 3 modulo 5, but none over the
  // integers. Such a modular root must not be reported as a factor, so x^2 + 1 has to survive as
  // the cofactor.
  linearfind(p, &env, cofactor, factors, roots, index);
  EXPECT_EQ(factors.size(), 2u);
  EXPECT_EQ(polynome_to_string(cofactor), polynome_to_string(dense_int_polynome({1, 0, 1})));
}

TEST(Zassenhaus, IrreducibleAndRecombined) {
  EXPECT_EQ(gen_print_default(polynome_factor_bound(dense_int_polynome({1, 0, 1}))), "8");
  EXPECT_EQ(gen_print_default(modpoly_factor_bound(mp({1, 0, 0, -1}))), "12");
  // Both quartics are irreducible over the integers yet split modulo every prime, so a single
  // factor comes back only if the recombination rejoins all the pieces.
  for (const polynome& p : {dense_int_polynome({1, 0, 0, 0, 1}), dense_int_polynome({1, 0, -10, 0, 1})}) {
    modular_environment env;
    polynome_vector factors;
    int index = 1;
    factorunivsqff(p, &env, factors, index, 0, factor_primes_tried);
    ASSERT_EQ(factors.size(), 1u);
    EXPECT_EQ(polynome_to_string(factors[0]), polynome_to_string(p));
  }
  // Products of irreducible quartics with many modular factors: every one
  // is found and they multiply back.
  const polynome q[] = {dense_int_polynome({1, 0, 0, 0, 1}), dense_int_polynome({1, 0, -1, 0, 1}), dense_int_polynome({1, 1, 1, 1, 1}),
                        dense_int_polynome({1, 0, -10, 0, 1}), dense_int_polynome({1, 0, 0, 0, 3})};
  // The five quartics are distinct and irreducible, which makes their product of degree 20
  // square-free, as factorunivsqff expects.
  polynome p = polynome_from_constant(gen(1), 1);
  for (const polynome& f : q) p = polynome_mul(p, f);
  modular_environment env;
  polynome_vector factors;
  int index = 1;
  factorunivsqff(p, &env, factors, index, 0, factor_primes_tried);
  ASSERT_EQ(factors.size(), 5u);
  polynome back = polynome_from_constant(gen(1), 1);
  for (const polynome& f : factors) back = polynome_mul(back, f);
  EXPECT_EQ(polynome_to_string(back), polynome_to_string(p));
}

// Bounds far above p^25 take the quadratic lifter: products of monic
// Eisenstein polynomials (prime 2) with coefficients near 2^60 come apart
// into the factors built in, and a square-free irreducible one of degree
// 12 stays whole.
TEST(Zassenhaus, QuadraticLiftingOfBigCoefficients) {
  std::mt19937_64 rng(31);
  std::uniform_int_distribution<long long> big(-(1LL << 58), 1LL << 58);
  // Irreducible by Eisenstein's criterion at 2: monic, every lower coefficient even, constant term
  // not divisible by 4. The factors expected below are therefore known without factoring anything.
  auto eisenstein = [&](int n) {
    polynome f = polynome_from_constant(gen(1), 1);
    modpoly v(static_cast<std::size_t>(n) + 1, gen(0));
    v[0] = gen(1);
    for (int k = 1; k <= n; ++k) v[static_cast<std::size_t>(k)] = gen_from_int64(2 * big(rng));
    // Replaces the constant term set by the loop with twice an odd number. A draw of 10 gives 2 *
    // (2 * 2 + 1) = 10, and a draw of 8 also gives 10, where plain doubling would give 16, a
    // multiple of 4.
    v[static_cast<std::size_t>(n)] = gen_from_int64(2 * (2 * (big(rng) / 4) + 1));
    return modpoly_to_polynome1(v);
  };
  for (int round = 0; round < 4; ++round) {
    std::vector<polynome> built;
    polynome p = polynome_from_constant(gen(1), 1);
    for (int n : {2 + round, 3, 5}) {
      built.push_back(eisenstein(n));
      p = polynome_mul(p, built.back());
    }
    // Guards the purpose of the test: if the bound were not above this power of 31, the inputs
    // might no longer reach the quadratic lifter and the checks below would pass without
    // exercising it.
    ASSERT_TRUE(gen_is_greater(polynome_factor_bound(p), gen_pow_int_core(gen(31), quadratic_lift_exponent), nullptr));
    modular_environment env;
    polynome_vector factors;
    int index = 1;
    factorunivsqff(p, &env, factors, index, 0, factor_primes_tried);
    ASSERT_EQ(factors.size(), built.size()) << polynome_to_string(p);
    for (const polynome& b : built) {
      bool found = false;
      // The order of the factors is left open, but the text must match exactly, sign included; the
      // built polynomials are monic.
      for (const polynome& f : factors) found = found || polynome_to_string(f) == polynome_to_string(b);
      EXPECT_TRUE(found) << polynome_to_string(b);
    }
  }
  modular_environment env;
  polynome_vector factors;
  int index = 1;
  const polynome q = eisenstein(12);
  factorunivsqff(q, &env, factors, index, 0, factor_primes_tried);
  ASSERT_EQ(factors.size(), 1u);
  EXPECT_EQ(polynome_to_string(factors[0]), polynome_to_string(q));
}

// Products of several irreducible factors of assorted degrees (monic
// Eisenstein polynomials at 2, small coefficients), whose images modulo the
// chosen prime split into many pieces: the recombination must find every
// factor, including those built from pieces that come late in the list.
TEST(Zassenhaus, RecombinationFindsEveryFactor) {
  std::mt19937 rng(4242);
  std::uniform_int_distribution<int> degree(2, 12), small(-3, 3), count(2, 5);
  // The same criterion with small numbers: middle coefficients are even and lie in [-6, 6], and
  // the constant is twice an odd number between -10 and 14, so it is never 0. The loop stops
  // before n because the constant is set separately.
  auto eisenstein = [&](int n) {
    modpoly v(static_cast<std::size_t>(n) + 1, gen(0));
    v[0] = gen(1);
    for (int k = 1; k < n; ++k) v[static_cast<std::size_t>(k)] = gen(2 * small(rng));
    v[static_cast<std::size_t>(n)] = gen(2 * (2 * small(rng) + 1));
    return modpoly_to_polynome1(v);
  };
  for (int round = 0; round < 20; ++round) {
    std::vector<polynome> built;
    polynome p = polynome_from_constant(gen(1), 1);
    // The number of factors, 2 to 5, is drawn once when the loop starts; each pass then draws a
    // degree and the coefficients from the same generator.
    for (int k = count(rng); k > 0; --k) {
      built.push_back(eisenstein(degree(rng)));
      p = polynome_mul(p, built.back());
    }
    modular_environment env;
    polynome_vector factors;
    int index = 1;
    factorunivsqff(p, &env, factors, index, 0, factor_primes_tried);
    ASSERT_EQ(factors.size(), built.size()) << polynome_to_string(p);
    for (const polynome& b : built) {
      bool found = false;
      for (const polynome& f : factors) found = found || polynome_to_string(f) == polynome_to_string(b);
      EXPECT_TRUE(found) << polynome_to_string(b) << " in " << polynome_to_string(p);
    }
  }
  // Regression: the degree-9 factor is made of pieces after the first one
  // of the degree-12 factor modulo the prime used.
  const polynome q[] = {dense_int_polynome({1, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, -1, 7}),
                        dense_int_polynome({1, 0, 0, 0, 0, 0, 0, 0, -2, 0, 0, 0, 0, 0, 0, 11}),
                        dense_int_polynome({1, 1, 0, 0, 0, 0, 0, 0, 0, -5}), dense_int_polynome({1, 0, 0, 1, 1})};
  // The degrees are 12, 15, 9 and 4, so the product has degree 40.
  polynome p = polynome_from_constant(gen(1), 1);
  for (const polynome& f : q) p = polynome_mul(p, f);
  modular_environment env;
  polynome_vector factors;
  int index = 1;
  factorunivsqff(p, &env, factors, index, 0, factor_primes_tried);
  // A missed recombination would leave two true factors merged in one, giving fewer than 4.
  EXPECT_EQ(factors.size(), 4u);
}

}  // namespace
}  // namespace zarn
