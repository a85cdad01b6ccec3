// The multi-prime completion of the machine-integer product: which primes
// it takes, and exact results where the 64-bit image or a prime image
// misses a coefficient.
#include <gtest/gtest.h>

#include <regex>

#include "arith/modular.h"
#include "poly/poly_mul.h"
#include "poly_test_util.h"
#include "session/context.h"

namespace zarn {
namespace {

// The primes announced by the traces of one product, and the product.
std::vector<long long> primes_used(const polynome& a, const polynome& b, polynome& out, smallmult_path& taken) {
  const int saved = debug_infolevel;
  debug_infolevel = 6;
  testing::internal::CaptureStderr();
  out = polynome_ctor_dim_like(a.dim, a);
  taken = smallmult_traced(a, b, out, gen(0));
  const std::string trace = testing::internal::GetCapturedStderr();
  debug_infolevel = saved;
  std::vector<long long> primes;
  const std::regex line(" prime ([0-9]+)");
  for (auto it = std::sregex_iterator(trace.begin(), trace.end(), line); it != std::sregex_iterator(); ++it)
    primes.push_back(std::stoll((*it)[1]));
  return primes;
}

// n terms c(k) x^(n-1-k) in one variable.
template <class F>
polynome dense_univariate(int n, F c) {
  polynome p(1);
  for (int k = 0; k < n; ++k) p.coord.emplace_back(c(k), index_m({n - 1 - k}));
  return p;
}

polynome reference(const polynome& a, const polynome& b) {
  polynome out(a.dim);
  polynome_mul_schoolbook(a, b, out);
  return out;
}

long long first_small_prime(long long m) {
  const long long start = static_cast<long long>(std::floor(3037000499.0 / std::sqrt(static_cast<double>(std::max(m, 4LL)))));
  return gen_to_int(gen_prevprime(gen(static_cast<int>(start))));
}

TEST(MultiPrime, OneSmallPrimeAndAMissingWordOf2To64) {
  // 2^32 * 2^32 = 2^64: the top coefficient is 0 in the 64-bit image.
  auto c = [](int k) { return k == 0 ? gen_from_int64(1LL << 32) : gen(k); };
  const polynome a = dense_univariate(8, c), b = dense_univariate(8, c);
  polynome out;
  smallmult_path taken;
  const auto primes = primes_used(a, b, out, taken);
  EXPECT_EQ(taken, smallmult_path::int64_32_multiprime);
  EXPECT_EQ(primes, (std::vector<long long>{first_small_prime(8)}));
  EXPECT_TRUE(same_poly(out, reference(a, b)));
  EXPECT_EQ(text(out.coord.front().coeff), "18446744073709551616");
}

TEST(MultiPrime, OneBigPrime) {
  // ma * mb * 8 / 2^63 is about 1.5e9: above the first small prime.
  auto c = [](int k) { return gen_from_int64(41900000000000LL + 17 * k); };
  const polynome a = dense_univariate(8, c), b = dense_univariate(8, c);
  polynome out;
  smallmult_path taken;
  const auto primes = primes_used(a, b, out, taken);
  EXPECT_EQ(taken, smallmult_path::int64_32_multiprime);
  EXPECT_EQ(primes, (std::vector<long long>{2147483647LL}));
  EXPECT_TRUE(same_poly(out, reference(a, b)));
}

TEST(MultiPrime, CoefficientDividedByThePrimeIsTheLastTerm) {
  const long long p = first_small_prime(8);
  // The constant term of the product is p * 2^33: missing from the image
  // modulo p, and the smallest word of the product.
  auto ca = [p](int k) { return k == 7 ? gen_from_int64(p) : gen(k + 1); };
  auto cb = [](int k) { return k == 7 ? gen_from_int64(1LL << 33) : gen(2 * k + 1); };
  const polynome a = dense_univariate(8, ca), b = dense_univariate(8, cb);
  polynome out;
  smallmult_path taken;
  const auto primes = primes_used(a, b, out, taken);
  EXPECT_EQ(primes, (std::vector<long long>{p}));
  EXPECT_TRUE(same_poly(out, reference(a, b)));
  EXPECT_EQ(out.coord.back().index[0], 0);
}

TEST(MultiPrime, FewTermsUseTheBoundOfFour) {
  // 2 terms against 51: M = 2, the first small prime uses max(M, 4).
  auto c = [](int k) { return gen_from_int64((1LL << 40) + k); };
  const polynome a = dense_univariate(2, c), b = dense_univariate(51, c);
  polynome out;
  smallmult_path taken;
  const auto primes = primes_used(a, b, out, taken);
  EXPECT_EQ(taken, smallmult_path::int64_32_multiprime);
  ASSERT_FALSE(primes.empty());
  EXPECT_EQ(primes.front(), first_small_prime(2));
  EXPECT_EQ(first_small_prime(2), first_small_prime(4));
  EXPECT_TRUE(same_poly(out, reference(a, b)));
}

TEST(MultiPrime, SeveralPrimesRandomSigns) {
  std::mt19937 rng(31);
  for (int round = 0; round < 4; ++round) {
    const long long scale = 1LL << (45 + 5 * round);
    auto c = [&](int) {
      const long long v = scale - static_cast<long long>(rng() % 100000);
      return gen_from_int64(rng() % 2 ? v : -v);
    };
    const polynome a = dense_univariate(20, c), b = dense_univariate(30, c);
    polynome out;
    smallmult_path taken;
    const auto primes = primes_used(a, b, out, taken);
    EXPECT_EQ(taken, smallmult_path::int64_32_multiprime) << round;
    EXPECT_GE(primes.size(), 1u);
    EXPECT_LE(primes.size(), 4u);
    EXPECT_TRUE(same_poly(out, reference(a, b))) << round;
  }
}

}  // namespace
}  // namespace zarn
