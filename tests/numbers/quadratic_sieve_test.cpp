// The self-initialising quadratic sieve: proper divisors of products of
// two primes of every size it takes, of products of several primes and of
// numbers with a small factor; refusals outside its range.
#include "numbers/quadratic_sieve.h"

#include <gtest/gtest.h>
#include <gmp.h>

#include <string>
#include <vector>

namespace zarn {
namespace {

struct mpz {
  mpz_t z;
  mpz() { mpz_init(z); }
  explicit mpz(const std::string& text) { mpz_init_set_str(z, text.c_str(), 10); }
  ~mpz() { mpz_clear(z); }
  mpz(const mpz&) = delete;
  mpz& operator=(const mpz&) = delete;
};

// The first prime after start.
std::string next_prime(const std::string& start) {
  mpz p(start);
  mpz_nextprime(p.z, p.z);
  char* s = mpz_get_str(nullptr, 10, p.z);
  std::string text(s);
  void (*release)(void*, size_t);
  mp_get_memory_functions(nullptr, nullptr, &release);
  release(s, text.size() + 1);
  return text;
}

// n = the product of the primes; the divisor found must be a proper one
// and a product of some of them.
void expect_proper_divisor(const std::vector<std::string>& primes) {
  mpz n, d, rest;
  mpz_set_ui(n.z, 1);
  for (const std::string& p : primes) {
    mpz q(p);
    mpz_mul(n.z, n.z, q.z);
  }
  ASSERT_TRUE(quadratic_sieve_divisor(n.z, d.z)) << primes.front();
  EXPECT_GT(mpz_cmp_ui(d.z, 1), 0);
  EXPECT_LT(mpz_cmp(d.z, n.z), 0);
  ASSERT_TRUE(mpz_divisible_p(n.z, d.z));
  // d is made of the primes: dividing them out of d leaves 1.
  mpz_set(rest.z, d.z);
  for (const std::string& p : primes) {
    mpz q(p);
    if (mpz_divisible_p(rest.z, q.z)) mpz_divexact(rest.z, rest.z, q.z);
  }
  EXPECT_EQ(mpz_cmp_ui(rest.z, 1), 0);
}

TEST(QuadraticSieve, SplitsBalancedSemiprimesOfEverySize) {
  // Two primes of half the digits each, from 14 to 44 digits.
  for (int digits = 14; digits <= 44; digits += 3) {
    const int half = digits / 2;
    const std::string p = next_prime("3" + std::string(static_cast<std::size_t>(half - 1), '1'));
    const std::string q = next_prime("7" + std::string(static_cast<std::size_t>(digits - half - 1), '3'));
    SCOPED_TRACE(digits);
    expect_proper_divisor({p, q});
  }
}

TEST(QuadraticSieve, SplitsProductsOfSeveralPrimesAndOfASquareWithAPrime) {
  const std::string a = next_prime("1000000000"), b = next_prime("20000000000"), c = next_prime("300000000000");
  expect_proper_divisor({a, b, c});
  // A square times a prime: not a perfect power, and the square's prime
  // may come out squared.
  expect_proper_divisor({a, a, next_prime("50000000000000000")});
  // A small prime beside a large one.
  expect_proper_divisor({"10007", next_prime("123456789012345678901")});
}

TEST(QuadraticSieve, RefusesWhatItDoesNotTake) {
  const std::string p = next_prime("1000000000000");
  mpz square(p);
  mpz_mul(square.z, square.z, square.z);
  mpz beyond;
  mpz_ui_pow_ui(beyond.z, 3, 200);  // odd, 317 bits
  ASSERT_GT(mpz_sizeinbase(beyond.z, 2), quadratic_sieve_max_bits);
  mpz even("2000000016000000062"), small("1000000007"), one("1");
  for (mpz* n : {&even, &small, &one, &square, &beyond}) {
    mpz d;
    EXPECT_FALSE(quadratic_sieve_divisor(n->z, d.z));
  }
}

}  // namespace
}  // namespace zarn
