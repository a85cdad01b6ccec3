// Trial division by the primes below 10000.
#include "algebra/integer_factors.h"

#include <gtest/gtest.h>

#include <string>

#include "arith/arith.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/print.h"

namespace zarn {
namespace {

TEST(SmallPrimesTable, HoldsThePrimesBelowTenThousandInOrder) {
  EXPECT_EQ(small_primes_table.front(), 2);
  EXPECT_EQ(small_primes_table[1], 3);
  EXPECT_EQ(small_primes_table.back(), 9973);
  for (std::size_t i = 1; i < small_primes_table.size(); ++i) {
    const int p = small_primes_table[i];
    EXPECT_LT(small_primes_table[i - 1], p);
    // Divisors up to the square root are enough: a composite p has one with d * d <= p.
    for (int d = 2; d * d <= p; ++d) ASSERT_NE(p % d, 0) << p;
  }
}

// The result is a flat list of prime, multiplicity, prime, multiplicity. What was not divided out
// stays in n, or with keep_rest joins the list as a last pair and leaves 1.
TEST(SmallPrimeFactors, ListsPrimesWithMultiplicitiesAndTheRest) {
  struct row {
    gen n;
    bool keep_rest;
    std::string factors, left;
  };
  const gen p = gen(10007);  // the first prime above 10000
  // The rest is listed unsplit even when it is composite: 8 * 10007^2 gives 2,3 and then
  // 100140049,1, since 10007 is beyond the table.
  const row rows[] = {
      {gen(12), false, "[2,2,3,1]", "1"},
      {gen(12), true, "[2,2,3,1]", "1"},
      {gen(1), true, "[]", "1"},
      {gen(9973), false, "[9973,1]", "1"},
      {gen(2 * 10007), false, "[2,1]", "10007"},
      {gen(2 * 10007), true, "[2,1,10007,1]", "1"},
      {gen_mul(gen(8), gen_mul(p, p)), true, "[2,3,100140049,1]", "1"},
      {integer("3802951800684688204490109616128"), true, "[2,100,3,1]", "1"},  // 3 * 2^100
      {gen(-12), false, "[2,2,3,1]", "-1"},
      {gen(-12), true, "[2,2,3,1,-1,1]", "1"},
  };
  for (const row& r : rows) {
    // small_prime_factors changes its argument, so it works on a copy and r.n stays intact for the
    // messages.
    gen n = r.n;
    const vecteur factors = small_prime_factors(n, r.keep_rest);
    EXPECT_EQ(text(factors), r.factors) << text(r.n);
    EXPECT_EQ(text(n), r.left) << text(r.n);
    // Odd positions hold the multiplicities. Their type is checked apart because the printed text
    // does not show it.
    for (std::size_t i = 1; i < factors.size(); i += 2) EXPECT_EQ(factors[i].type, _SMALLINT_) << text(r.n);
  }
}

// Multiplying the prime powers back gives the number: with keep_rest the
// list is a complete factorisation into primes below 10000 and one rest.
TEST(SmallPrimeFactors, ProductOfTheListGivesTheNumberBack) {
  // 1000000007 is itself prime and becomes the rest as a whole, while 4294967296 = 2^32 leaves
  // none.
  for (const char* digits : {"720720", "1000000007", "123456789012345678901234567890", "4294967296"}) {
    gen n = integer(digits);
    const vecteur factors = small_prime_factors(n, true);
    gen product(1);
    for (std::size_t i = 0; i + 1 < factors.size(); i += 2)
      product = gen_mul(product, gen_pow_int(factors[i], factors[i + 1].val));
    EXPECT_EQ(text(product), digits);
  }
}

TEST(SmallPrimeFactors, RejectsZeroAndNonIntegers) {
  gen zero(0);
  EXPECT_NE(error_text([&] { small_prime_factors(zero, true); }).find("Bad Argument Value"), std::string::npos);
  gen half = ratio(1, 2);
  EXPECT_NE(error_text([&] { small_prime_factors(half, false); }).find("Bad Argument Type"), std::string::npos);
}

}  // namespace
}  // namespace zarn
