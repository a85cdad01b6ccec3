// Integer factorisation: trial division by the primes below 10000, the rho
// method on machine words and on GMP integers, and the divisors, totient
// and nth prime built on the factor list.
#include "numbers/integer_factors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "arith/arith.h"
#include "elementary/commands.h"
#include "numbers/factorisation_commands.h"
#include "numbers/pollard_rho.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/bigint.h"
#include "values/numbers.h"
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
    for (int d = 2; d * d <= p; ++d) ASSERT_NE(p % d, 0) << p;
  }
}

TEST(SmallPrimeFactors, ListsPrimesWithMultiplicitiesAndTheRest) {
  struct row {
    gen n;
    bool keep_rest;
    std::string factors, left;
  };
  const gen p = gen(10007);  // the first prime above 10000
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
    gen n = r.n;
    const vecteur factors = small_prime_factors(n, r.keep_rest);
    EXPECT_EQ(text(factors), r.factors) << text(r.n);
    EXPECT_EQ(text(n), r.left) << text(r.n);
    for (std::size_t i = 1; i < factors.size(); i += 2) EXPECT_EQ(factors[i].type, _SMALLINT_) << text(r.n);
  }
}

// Multiplying the prime powers back gives the number: with keep_rest the
// list is a complete factorisation into primes below 10000 and one rest.
TEST(SmallPrimeFactors, ProductOfTheListGivesTheNumberBack) {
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


// Composites that the rho constants 1, -1 and 3 all fail to split: for each
// constant the two prime factors' cycles are detected at the same step, so
// every gcd is 1 or the number itself.
const char* const rho_stubborn_semiprimes[][3] = {
    {"373196531", "10313", "36187"}, {"1018418213", "31391", "32443"}, {"3604084177", "51613", "69829"}};

// The first prime after a random start in [low, high).
gen random_prime(std::mt19937_64& random, std::uint64_t low, std::uint64_t high) {
  std::uniform_int_distribution<std::uint64_t> start(low, high - 1);
  return gen_nextprime(gen_from_int64(static_cast<std::int64_t>(start(random))));
}

gen big_power(const gen& p, int e) { return gen_pow_int(p, e); }

bool divides(const gen& d, const gen& n) { return gen_is_exactly_zero(gen_irem(n, d)); }

// Both arithmetics run the same sequence: every constant finds the same
// divisor on machine words as on GMP integers, for odd composites up to
// 2^63 (two primes of 31 bits at the top).
TEST(PollardRho, WordAndGmpArithmeticFindTheSameDivisor) {
  std::mt19937_64 random(1729);
  std::vector<gen> numbers;
  for (int i = 0; i < 60; ++i) numbers.push_back(gen_mul(random_prime(random, 10000, 3000000), random_prime(random, 10000, 3000000)));
  for (int i = 0; i < 3; ++i)
    numbers.push_back(gen_mul(random_prime(random, 2000000000, 3000000000), random_prime(random, 2000000000, 3000000000)));
  numbers.push_back(big_power(gen(10007), 3));
  numbers.push_back(gen_mul(big_power(gen(10009), 2), gen(10037)));
  for (const auto& row : rho_stubborn_semiprimes) numbers.push_back(integer(row[0]));
  for (const gen& n : numbers) {
    ASSERT_LE(mpz_sizeinbase(mpz_holder(n).z, 2), 63u) << text(n);  // the word path is taken
    for (int c : {1, -1, 3, 2, 5}) {
      const gen word = pollard_rho(n, c, rho_arithmetic::automatic);
      const gen gmp = pollard_rho(n, c, rho_arithmetic::gmp_only);
      EXPECT_EQ(text(word), text(gmp)) << text(n) << " c=" << c;
      EXPECT_TRUE(divides(word, n) && !gen_is_one(word)) << text(n) << " c=" << c << ": " << text(word);
    }
  }
}

TEST(PollardRho, SplitsProductsAndFailsOnlyOnStubbornOnes) {
  EXPECT_EQ(text(pollard_rho(gen(10007 * 10009), 1)), "10007");
  for (const auto& row : rho_stubborn_semiprimes) {
    const gen n = integer(row[0]);
    for (auto arithmetic : {rho_arithmetic::automatic, rho_arithmetic::gmp_only})
      EXPECT_EQ(text(pollard_rho(n, 1, arithmetic)), row[0]);
    const gen d = pollard_rho(n, 2);
    EXPECT_TRUE(text(d) == row[1] || text(d) == row[2]) << text(d);
  }
  EXPECT_NE(error_text([] { pollard_rho(gen(1), 1); }).find("Bad Argument Value"), std::string::npos);
}

// Above one machine word and below 2^125 the search runs on two words:
// the same divisor as on GMP integers for every constant, up to the top of
// that range (a small prime times a large one, so that the searches are
// short), and on both sides of 2^64.
TEST(PollardRho, DoubleWordAndGmpArithmeticFindTheSameDivisor) {
  std::mt19937_64 random(4096);
  std::vector<gen> numbers;
  for (int i = 0; i < 24; ++i) {
    const gen small = random_prime(random, 10000, 5000000);
    // Large primes from about 2^50 up to about 2^103 = 2^125 / 2^22.
    const gen large = gen_nextprime(gen_mul(gen_from_int64(static_cast<std::int64_t>(random() >> 14)),
                                            gen_pow_int(gen(2), 2 * (i % 12))));
    numbers.push_back(gen_mul(small, large));
  }
  numbers.push_back(gen_mul(gen(10007), gen_nextprime(gen_pow_int(gen(2), 111))));  // 125 bits
  numbers.push_back(gen_mul(gen(10037), gen_nextprime(gen_pow_int(gen(2), 51))));   // 65 bits
  int double_words = 0;
  for (const gen& n : numbers) {
    const std::size_t bits = mpz_sizeinbase(mpz_holder(n).z, 2);
    if (bits < 64 || bits > 125) continue;
    ++double_words;
    for (int c : {1, -1, 3, 2}) {
      const gen words = pollard_rho(n, c, rho_arithmetic::automatic);
      const gen gmp = pollard_rho(n, c, rho_arithmetic::gmp_only);
      EXPECT_EQ(text(words), text(gmp)) << text(n) << " c=" << c;
      EXPECT_TRUE(divides(words, n) && !gen_is_one(words)) << text(n) << " c=" << c << ": " << text(words);
    }
  }
  EXPECT_GE(double_words, 20);
}

// Within a budget the search finds what the unbounded search finds and
// takes its steps from the budget; a budget too small gives up, leaving
// the divisor untouched.
TEST(PollardRho, WithinABudgetFindsTheSameDivisorOrGivesUp) {
  const gen n = gen_mul(gen(1000003), gen_nextprime(gen_pow_int(gen(10), 25)));
  for (auto arithmetic : {rho_arithmetic::automatic, rho_arithmetic::gmp_only}) {
    std::int64_t budget = 1 << 20;
    gen d;
    ASSERT_TRUE(pollard_rho_within(n, 1, budget, d, arithmetic));
    EXPECT_EQ(text(d), text(pollard_rho(n, 1, arithmetic)));
    EXPECT_LT(budget, 1 << 20);
    EXPECT_GT(budget, 0);
    std::int64_t small = 64;
    gen untouched(7);
    EXPECT_FALSE(pollard_rho_within(n, 1, small, untouched, arithmetic));
    EXPECT_EQ(untouched.val, 7);
    EXPECT_LT(small, 64);
  }
}

// A known factorisation: primes (as texts) and multiplicities.
using known_factors = std::map<std::string, int>;

std::string known_text(const known_factors& k) {
  std::string out;
  for (const auto& f : k) out += f.first + "^" + std::to_string(f.second) + " ";
  return out;
}

// Checks a flat factor list of n against what n was made of: the product
// gives n back, every factor is a probable prime with a positive machine
// multiplicity, the primes below 10000 come first and in increasing order,
// and the factors are the known ones.
void expect_factorisation(const vecteur& list, const gen& n, const known_factors& known) {
  ASSERT_EQ(list.size() % 2, 0u);
  gen product(1);
  known_factors found;
  bool large_seen = false;
  int last_small = 0;
  for (std::size_t i = 0; i < list.size(); i += 2) {
    const gen& p = list[i];
    ASSERT_EQ(list[i + 1].type, _SMALLINT_) << text(list);
    EXPECT_GT(list[i + 1].val, 0) << text(list);
    EXPECT_TRUE(is_probab_prime_p(p)) << text(p);
    product = gen_mul(product, big_power(p, list[i + 1].val));
    found[text(p)] += list[i + 1].val;
    const bool small = p.type == _SMALLINT_ && p.val < 10000;
    if (small) {
      EXPECT_FALSE(large_seen) << text(list);
      EXPECT_LT(last_small, p.val) << text(list);
      last_small = p.val;
    } else {
      large_seen = true;
    }
  }
  EXPECT_EQ(text(product), text(n));
  EXPECT_EQ(known_text(found), known_text(known)) << text(list);
}

// Numbers of about 40 digits made of known primes: small primes for the
// trial division, primes of 5 to 9 digits for the rho method (a pair whose
// product fits a machine word: the word path; a square; three at once),
// and large primes of 15 to 25 digits that only the primality test sees.
// Both arithmetics give the same list, in the same order.
TEST(IntegerFactors, FortyDigitProductsExpandBackIntoProbablePrimes) {
  std::mt19937_64 random(40);
  for (int round = 0; round < 24; ++round) {
    std::vector<std::pair<gen, int>> parts;
    switch (round % 4) {
      case 0:  // two medium primes, their product below 2^63
        parts = {{random_prime(random, 100000000, 999999999), 1}, {random_prime(random, 10000, 99999999), 1}};
        break;
      case 1:  // a square and a large prime
        parts = {{random_prime(random, 10000, 9999999), 2},
                 {random_prime(random, 100000000000000ULL, 999999999999999ULL), 1}};
        break;
      case 2:  // three medium primes, a large one
        parts = {{random_prime(random, 10000, 999999), 1},
                 {random_prime(random, 10000, 9999999), 1},
                 {random_prime(random, 10000, 99999999), 1},
                 {random_prime(random, 1000000000000000ULL, 9999999999999999ULL), 1}};
        break;
      default:  // a prime of about 30 digits and the cube of a medium one
        parts = {{gen_nextprime(gen_mul(gen_from_int64(static_cast<std::int64_t>(random() >> 4)),
                                        gen_from_int64(1000000000000LL))),
                  1},
                 {random_prime(random, 1000000, 99999999), 3}};
        break;
    }
    gen n(1);
    known_factors known;
    for (const auto& part : parts) {
      n = gen_mul(n, big_power(part.first, part.second));
      known[text(part.first)] += part.second;
    }
    // Small primes, some repeated, up to 40 digits.
    std::uniform_int_distribution<std::size_t> pick(0, small_primes_table.size() - 1);
    while (text(n).size() < 40) {
      const int p = small_primes_table[pick(random) % (round % 2 ? 30 : small_primes_table.size())];
      n = gen_mul(n, gen(p));
      known[std::to_string(p)] += 1;
    }
    const vecteur automatic = integer_factors_list(n, rho_arithmetic::automatic);
    const vecteur gmp = integer_factors_list(n, rho_arithmetic::gmp_only);
    EXPECT_EQ(text(automatic), text(gmp)) << text(n);
    expect_factorisation(automatic, n, known);
    expect_factorisation(integer_factors_list(gen_neg(n)), n, known);
  }
}

// A composite that the three rho constants cannot split is split by a
// further constant: no factor is left composite with a negative
// multiplicity.
TEST(IntegerFactors, StubbornCompositesAreSplitIntoPrimes) {
  for (const auto& row : rho_stubborn_semiprimes) {
    const gen n = integer(row[0]);
    expect_factorisation(integer_factors_list(n), n, {{row[1], 1}, {row[2], 1}});
    // With small primes and a square of the composite around it.
    const gen m = gen_mul(gen(12), gen_mul(n, n));
    expect_factorisation(integer_factors_list(m), m, {{"2", 2}, {"3", 1}, {row[1], 2}, {row[2], 2}});
  }
  // Two stubborn composites at once: the rho method meets each as a
  // factor of the other's product.
  const gen both = gen_mul(integer(rho_stubborn_semiprimes[0][0]), integer(rho_stubborn_semiprimes[1][0]));
  expect_factorisation(integer_factors_list(both), both,
                       {{"10313", 1}, {"36187", 1}, {"31391", 1}, {"32443", 1}});
}

TEST(IntegerFactors, OrderAndEdgeCases) {
  EXPECT_EQ(text(integer_factors_list(gen(1))), "[]");
  EXPECT_EQ(text(integer_factors_list(gen(-1))), "[]");
  EXPECT_EQ(text(integer_factors_list(gen(10007 * 10009))), "[10007,1,10009,1]");
  // A large prime is recognised by the primality test.
  EXPECT_EQ(text(integer_factors_list(integer("170141183460469231731687303715884105727"))),
            "[170141183460469231731687303715884105727,1]");
  EXPECT_NE(error_text([] { integer_factors_list(gen(0)); }).find("Bad Argument Value"), std::string::npos);
  gen rest = gen(1);
  EXPECT_EQ(text(extract_large_factor(rest)), "[]");
}

// Factors beyond the rho method's budget come from the elliptic curves and
// the quadratic sieve: what the rho method found first keeps its place, the
// primes of what it left follow in increasing order, whatever their
// multiplicities; both arithmetics give the same list.
TEST(IntegerFactors, FactorsBeyondTheRhoBudgetFollowInIncreasingOrder) {
  const gen p20 = gen_nextprime(gen_pow_int(gen(10), 19));                   // 20 digits
  const gen q20 = gen_nextprime(gen_mul(gen(7), gen_pow_int(gen(10), 19)));  // 20 digits, larger
  const gen a13 = gen_nextprime(gen_pow_int(gen(10), 12));                   // 13 digits
  const gen b14 = gen_nextprime(gen_mul(gen(5), gen_pow_int(gen(10), 13)));  // 14 digits
  struct row {
    gen n;
    std::string factors;
  };
  const row rows[] = {
      // 2^128 + 1: primes of 17 and 22 digits.
      {gen_add(gen_pow_int(gen(2), 128), gen(1)), "[59649589127497217,1,5704689200685129054721,1]"},
      {gen_mul(q20, p20), "[" + text(p20) + ",1," + text(q20) + ",1]"},
      // The larger prime squared: still after the smaller one.
      {gen_mul(gen_mul(b14, b14), a13), "[" + text(a13) + ",1," + text(b14) + ",2]"},
      // Small primes by trial division, 10007 by the rho method, then the rest.
      {gen_mul(gen(12 * 10007), gen_mul(b14, gen_mul(a13, a13))),
       "[2,2,3,1,10007,1," + text(a13) + ",2," + text(b14) + ",1]"},
  };
  for (const row& r : rows) EXPECT_EQ(text(integer_factors_list(r.n)), r.factors) << text(r.n);
  // The budget is charged alike on words and on GMP integers, and a
  // negative number has the factors of its absolute value.
  EXPECT_EQ(text(integer_factors_list(rows[3].n, rho_arithmetic::gmp_only)), rows[3].factors);
  EXPECT_EQ(text(integer_factors_list(gen_neg(rows[3].n))), rows[3].factors);
}

// A number that a short rho search does not split goes to the sieve first,
// and the order of its primes is told by following the rho searches modulo
// each of them: the list must be the one the searches on the number itself
// give, prime by prime in the same order, for balanced and unbalanced
// products of two primes, products of three and four, squares and primes
// above 2^63 (which take the searches on the number). Some of these lists
// are not sorted (the searches found a larger prime first within their
// budget), so the order is really told, not just sorted.
TEST(IntegerFactors, TheSieveFirstRouteGivesTheListOfTheRhoSearches) {
  std::mt19937_64 random(20261228);
  auto prime_of_digits = [&random](int digits) {
    std::string text = std::to_string(1 + random() % 9);
    while (static_cast<int>(text.size()) < digits) text += std::to_string(random() % 10);
    return gen_nextprime(integer(text.c_str()));
  };
  std::vector<gen> numbers;
  const int shapes[][4] = {{10, 10, 0, 0}, {10, 11, 0, 0}, {11, 11, 0, 0}, {12, 12, 0, 0}, {13, 13, 0, 0},
                           {6, 15, 0, 0},  {8, 13, 0, 0},  {9, 12, 0, 0},  {7, 7, 7, 0},   {6, 6, 6, 6},
                           {8, 9, 10, 0},  {5, 20, 0, 0}};
  for (const auto& shape : shapes)
    for (int k = 0; k < 6; ++k) {
      gen n(1);
      for (int digits : shape)
        if (digits != 0) n = gen_mul(n, prime_of_digits(digits));
      numbers.push_back(n);
    }
  // Products that the searches split within their budget but not within
  // the short first search, the larger prime first.
  for (const char* n : {"15606142836044993273", "26993017291274616811", "11677929199234518839", "34625290014644771921",
                        "40684368030621791867", "72468701560002421381", "35756324472922924457", "18022235064849509759",
                        "13041710523810453613", "9755795176557759743", "27733260657559539151", "43664073490034006839",
                        "146665998648829825621", "4484725586886439176697"})
    numbers.push_back(integer(n));
  const gen p11 = prime_of_digits(11), q12 = prime_of_digits(12);
  numbers.push_back(gen_mul(gen_mul(p11, p11), q12));
  numbers.push_back(gen_mul(q12, q12));
  int unsorted = 0;
  for (const gen& n : numbers) {
    const vecteur first = integer_factors_list(n, rho_arithmetic::automatic, factor_route::rho_first);
    EXPECT_EQ(text(integer_factors_list(n)), text(first)) << text(n);
    for (std::size_t i = 2; i + 1 < first.size(); i += 2)
      if (gen_is_greater(first[i - 2], first[i], nullptr)) {
        ++unsorted;
        break;
      }
  }
  EXPECT_GE(unsorted, 14);
}

// idivis: prod(e + 1) divisors, all different, each dividing n, from 1 to
// |n|.
TEST(IntegerDivisors, CountIsTheProductOfMultiplicitiesPlusOneAndEachDivides) {
  std::mt19937_64 random(12);
  std::uniform_int_distribution<int> exponent(0, 4), prime(0, 40);
  for (int round = 0; round < 40; ++round) {
    gen n(round % 3 == 0 ? -1 : 1);
    int count = 1;
    for (int k = 0; k < 4; ++k) {
      const int e = exponent(random);
      n = gen_mul(n, big_power(gen(small_primes_table[prime(random)]), e));
    }
    if (round % 5 == 0) n = gen_mul(n, gen(10007));
    const vecteur factors = integer_factors_list(n);
    for (std::size_t i = 1; i < factors.size(); i += 2) count *= factors[i].val + 1;
    const gen divisors = cmd_idivis(n);
    ASSERT_EQ(divisors.type, _VECT);
    const vecteur& d = divisors.vect();
    ASSERT_EQ(static_cast<int>(d.size()), count) << text(n);
    std::vector<std::string> texts;
    for (const gen& x : d) {
      EXPECT_TRUE(divides(x, n)) << text(x) << " | " << text(n);
      EXPECT_GT(integer_sign(x), 0);
      texts.push_back(text(x));
    }
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(std::unique(texts.begin(), texts.end()), texts.end()) << text(n);
    EXPECT_EQ(text(d.front()), "1");
    EXPECT_EQ(text(d.back()), text(gen_abs(n, nullptr)));
  }
  EXPECT_EQ(text(cmd_idivis(gen(12))), "[1,2,4,3,6,12]");
  EXPECT_NE(error_text([] { cmd_idivis(gen(0)); }).find("Bad Argument Value"), std::string::npos);
  EXPECT_NE(error_text([] { cmd_idivis(ratio(1, 2)); }).find("Bad Argument Value"), std::string::npos);
}

// euler(n) is the number of residues k in 1..|n| prime to n.
TEST(EulerPhi, CountsTheCoprimeResiduesBelow2000) {
  for (int n = 1; n < 2000; ++n) {
    int coprime = 0;
    for (int k = 1; k <= n; ++k) coprime += std::gcd(k, n) == 1;
    ASSERT_EQ(text(cmd_euler(gen(n))), std::to_string(coprime)) << n;
    if (n % 97 == 0) { ASSERT_EQ(text(cmd_euler(gen(-n))), std::to_string(coprime)) << -n; }
  }
  EXPECT_EQ(text(cmd_euler(gen(0))), "0");
  EXPECT_EQ(text(cmd_euler(gen_mul(gen(10007), gen(10009)))), std::to_string(10006 * 10008));
  EXPECT_NE(error_text([] { cmd_euler(ratio(1, 2)); }).find("Bad Argument Type"), std::string::npos);
}

TEST(NthPrime, TableRangeAndUnevaluatedCalls) {
  EXPECT_EQ(text(cmd_ithprime(gen(0))), "1");
  EXPECT_EQ(text(cmd_ithprime(gen(1))), "2");
  EXPECT_EQ(text(cmd_ithprime(gen(1229))), "9973");
  EXPECT_EQ(text(cmd_ithprime(gen(1230))), "ithprime(1230)");
  EXPECT_EQ(text(cmd_ithprime(ints({1, 2, 3}))), "[2,3,5]");
  EXPECT_NE(error_text([] { cmd_ithprime(gen(-1)); }).find("Invalid dimension"), std::string::npos);
}

TEST(IfactorsLists, FlatAndNestedFormsWithTheSign) {
  EXPECT_EQ(text(cmd_ifactors(gen(-12))), "[-1,1,2,2,3,1]");
  EXPECT_EQ(text(cmd_ifactors(gen(0))), "[0]");
  EXPECT_EQ(text(cmd_maple_ifactors(gen(-12))), "[-1,[[2,2],[3,1]]]");
  EXPECT_EQ(text(cmd_maple_ifactors(gen(1))), "[1,[]]");
  EXPECT_NE(error_text([] { cmd_ifactors(ratio(1, 2)); }).find("Bad Argument Type"), std::string::npos);
  // The product node of ifactor: one term is still a product.
  const gen eight = cmd_ifactor(gen(8));
  ASSERT_EQ(eight.type, _SYMB);
  EXPECT_TRUE(eight.symb().operation == fn_times);
  EXPECT_EQ(text(eight), "2^3");
  EXPECT_EQ(text(cmd_ifactor(gen(3))), "3");
}

}  // namespace
}  // namespace zarn
