// The sparse product against two independent computations: the schoolbook
// product, and the values of the factors and of the product at seeded points
// modulo the prime 2^61 - 1. Operands in 1 to 8 variables, sparse and dense,
// with coefficients at the limits of each accumulator of the machine-word
// paths (signed 64-bit sums just inside the bound that selects them, 128-bit
// and 192-bit sums, integers beyond 64 bits), products whose terms cancel,
// and zero or constant factors.
#include <gtest/gtest.h>

#include <gmp.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "poly/poly_mul.h"
#include "poly_test_util.h"
#include "values/bigint.h"

namespace zarn {
namespace {
namespace product_accumulators {

using path = smallmult_path;
using u64 = std::uint64_t;

constexpr u64 prime = (u64(1) << 61) - 1;

u64 mul_mod(u64 a, u64 b) { return static_cast<u64>(static_cast<unsigned __int128>(a) * b % prime); }

u64 coeff_mod(const gen& c) {
  if (c.type == _SMALLINT_) {
    const long long v = c.val;
    return v >= 0 ? static_cast<u64>(v) % prime : (prime - static_cast<u64>(-v) % prime) % prime;
  }
  EXPECT_EQ(c.type, _BIGINT);
  return mpz_fdiv_ui(gen_mpz(c), prime);
}

u64 pow_mod(u64 x, int e) {
  u64 r = 1;
  for (; e > 0; e >>= 1, x = mul_mod(x, x))
    if (e & 1) r = mul_mod(r, x);
  return r;
}

u64 value_mod(const polynome& p, const std::vector<u64>& point) {
  u64 sum = 0;
  for (const monomial& m : p.coord) {
    u64 term = coeff_mod(m.coeff);
    for (std::size_t v = 0; v < m.index.size(); ++v) term = mul_mod(term, pow_mod(point[v], m.index[v]));
    sum = (sum + term) % prime;
  }
  return sum;
}

// A polynome of up to `terms` terms with exponents below maxdeg, each
// coefficient drawn by coeff(rng).
template <class Coeff>
polynome seeded_poly(std::mt19937_64& rng, int dim, int terms, int maxdeg, Coeff coeff) {
  std::map<index_t, gen> chosen;
  std::uniform_int_distribution<int> e(0, maxdeg - 1);
  for (int k = 0; k < terms; ++k) {
    index_t v(static_cast<std::size_t>(dim));
    for (int& x : v) x = e(rng);
    chosen[v] = coeff(rng);
  }
  polynome p(dim);
  for (const auto& t : chosen) p.coord.emplace_back(t.second, index_m(t.first));
  polynome_sort(p);
  return p;
}

// Coefficients m - r, r below 1000 (0 for m below 2000), of one sign or of
// random signs.
struct magnitude {
  gen m;     // the largest magnitude
  int sign;  // +1, -1, or 0 for random signs
};

gen draw(std::mt19937_64& rng, const magnitude& mag) {
  const bool small = mag.m.type == _SMALLINT_ && mag.m.val < 2000;
  gen c = small ? mag.m : gen_sub(mag.m, gen(static_cast<int>(rng() % 1000)));
  const int s = mag.sign ? mag.sign : (rng() & 1 ? 1 : -1);
  return s < 0 ? gen_neg(c) : c;
}

gen power_of_two(int k) { return gen_pow_int(gen(2), k); }

// The largest m with m * m * terms below 2^63: the machine-integer sums
// of the 64-bit path come just below the signed 64-bit range.
gen int64_limit(int terms) {
  return gen_from_int64(static_cast<std::int64_t>(std::floor(std::sqrt(std::ldexp(1.0, 63) / terms))) - 1);
}

polynome schoolbook(const polynome& a, const polynome& b) {
  polynome out = polynome_ctor_dim_like(a.dim, a);
  polynome_mul_schoolbook(a, b, out);
  return out;
}

void check_product(const polynome& a, const polynome& b, const char* what, std::mt19937_64& rng, path* taken) {
  polynome r = polynome_ctor_dim_like(a.dim, a);
  *taken = smallmult_traced(a, b, r, gen(0));
  EXPECT_TRUE(well_formed(r)) << what;
  EXPECT_TRUE(same_poly(r, schoolbook(a, b))) << what;
  for (int k = 0; k < 3; ++k) {
    std::vector<u64> point(static_cast<std::size_t>(a.dim));
    for (u64& x : point) x = rng() % prime;
    EXPECT_EQ(value_mod(r, point), mul_mod(value_mod(a, point), value_mod(b, point))) << what << ", point " << k;
  }
}

struct accumulator_case {
  const char* what;
  int dim, terms_a, terms_b, maxdeg;
  magnitude a, b;
  path expected;
};

TEST(ProductAccumulators, SumsAtTheLimitOfEachAccumulator) {
  const gen near63 = gen_sub(power_of_two(63), gen(1));  // the largest signed 64-bit integer
  const accumulator_case cases[] = {
      // 64-bit words, machine integers: the bound just below 2^63.
      {"64-bit sums, positive", 3, 60, 60, 40, {int64_limit(60), 1}, {int64_limit(60), 1}, path::int64_64},
      {"64-bit sums, negative", 3, 60, 60, 40, {int64_limit(60), -1}, {int64_limit(60), 1}, path::int64_64},
      {"64-bit sums, mixed signs", 4, 80, 70, 14, {int64_limit(80), 0}, {int64_limit(80), 0}, path::int64_64},
      {"64-bit sums, one variable", 1, 200, 150, 30000, {int64_limit(200), 1}, {int64_limit(200), -1}, path::int64_64},
      // Just past it: 128-bit sums, then sums near 2^125 and past it.
      {"128-bit sums, just past 2^63", 3, 60, 60, 40, {gen_add(int64_limit(55), gen(1000)), 1},
       {gen_add(int64_limit(55), gen(1000)), 1}, path::general64},
      {"128-bit sums near 2^125", 3, 50, 50, 40, {power_of_two(59), 1}, {power_of_two(59), -1}, path::general64},
      {"192-bit sums", 3, 50, 50, 40, {near63, 1}, {near63, 1}, path::general64},
      {"192-bit sums, mixed signs", 2, 60, 60, 300, {near63, 0}, {near63, 0}, path::general64},
      {"negative 2^63 and beyond", 3, 40, 40, 40, {power_of_two(63), -1}, {power_of_two(64), 0}, path::general64},
      {"big integers", 2, 40, 40, 300, {power_of_two(100), 0}, {gen(7), 1}, path::general64},
      // The same limits in 32-bit words.
      {"32-bit words, 64-bit sums", 2, 60, 60, 20, {int64_limit(60), 1}, {int64_limit(60), 1}, path::int64_32},
      {"32-bit words, 192-bit sums", 2, 40, 40, 20, {near63, 0}, {near63, 1}, path::general32},
  };
  std::mt19937_64 rng(20261220);
  for (const accumulator_case& c : cases) {
    for (int round = 0; round < 2; ++round) {
      const polynome a = seeded_poly(rng, c.dim, c.terms_a, c.maxdeg, [&](std::mt19937_64& g) { return draw(g, c.a); });
      const polynome b = seeded_poly(rng, c.dim, c.terms_b, c.maxdeg, [&](std::mt19937_64& g) { return draw(g, c.b); });
      path taken;
      check_product(a, b, c.what, rng, &taken);
      EXPECT_EQ(taken, c.expected) << c.what;
    }
  }
}

struct shape_case {
  int dim, terms, maxdeg;  // maxdeg: exponents below it
  coeff_kind kind;
};

TEST(ProductAccumulators, SparseAndDenseOperandsInOneToEightVariables) {
  const shape_case cases[] = {
      {1, 300, 20000, coeff_kind::small}, {1, 60, 70, coeff_kind::word},       // sparse, dense
      {2, 300, 200, coeff_kind::small},   {2, 200, 16, coeff_kind::mixed_int},  //
      {3, 400, 40, coeff_kind::word},     {3, 300, 8, coeff_kind::small},       //
      {4, 500, 12, coeff_kind::small},    {4, 500, 5, coeff_kind::word},        //
      {5, 400, 7, coeff_kind::mixed_int}, {5, 300, 3, coeff_kind::small},       //
      {6, 300, 5, coeff_kind::small},     {6, 300, 3, coeff_kind::word},        //
      {7, 300, 4, coeff_kind::word},      {7, 200, 2, coeff_kind::small},       //
      {8, 300, 3, coeff_kind::small},     {8, 200, 2, coeff_kind::big},         //
  };
  std::mt19937_64 rng(8);
  std::mt19937 coeffs(8);
  for (const shape_case& c : cases) {
    const polynome a = seeded_poly(rng, c.dim, c.terms, c.maxdeg, [&](std::mt19937_64&) { return random_coeff(coeffs, c.kind); });
    const polynome b =
        seeded_poly(rng, c.dim, c.terms / 2 + 9, c.maxdeg, [&](std::mt19937_64&) { return random_coeff(coeffs, c.kind); });
    path taken;
    check_product(a, b, ("dim " + std::to_string(c.dim) + ", exponents below " + std::to_string(c.maxdeg)).c_str(), rng,
                  &taken);
  }
}

// a(x1, ...) * a(-x1, ...) is even in x1: every term of odd degree in x1
// cancels and must be left out, on every path.
TEST(ProductAccumulators, CancelledTermsAreLeftOut) {
  const magnitude limits[] = {{int64_limit(80), 0}, {power_of_two(62), 0}, {power_of_two(80), 0}, {gen(3), 0}};
  std::mt19937_64 rng(5);
  for (const magnitude& mag : limits) {
    const polynome a = seeded_poly(rng, 3, 80, 40, [&](std::mt19937_64& g) { return draw(g, mag); });
    polynome b = a;
    for (monomial& m : b.coord)
      if (m.index[0] % 2) m.coeff = gen_neg(m.coeff);
    path taken;
    check_product(a, b, "a(x) * a(-x)", rng, &taken);
    polynome r = polynome_mul(a, b);
    for (const monomial& m : r.coord) EXPECT_EQ(m.index[0] % 2, 0) << polynome_to_string(r);
  }
}

TEST(ProductAccumulators, ZeroAndConstantFactors) {
  std::mt19937_64 rng(11);
  const polynome a = seeded_poly(rng, 4, 200, 12, [](std::mt19937_64& g) { return gen(static_cast<int>(g() % 9) + 1); });
  const polynome zero(4);
  const polynome seven = polynome_from_constant(gen(7), 4);
  const polynome huge = polynome_from_constant(gen_neg(power_of_two(70)), 4);
  path taken;
  for (const polynome* p : {&zero, &seven, &huge}) {
    check_product(a, *p, "constant factor", rng, &taken);
    EXPECT_EQ(taken, path::trivial);
    check_product(*p, a, "constant factor, first", rng, &taken);
  }
  EXPECT_TRUE(polynome_mul(a, zero).coord.empty());
  EXPECT_TRUE(polynome_mul(zero, a).coord.empty());
}

}  // namespace product_accumulators
}  // namespace
}  // namespace zarn
