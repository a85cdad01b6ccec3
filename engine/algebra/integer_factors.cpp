// Integer factorisation by trial division over the primes below 10000.
#include "algebra/integer_factors.h"

#include <gmp.h>

#include <cstddef>

#include "values/bigint.h"
#include "values/construct.h"
#include "values/errors.h"

namespace zarn {

namespace {

constexpr int small_prime_bound = 10000;

// The sieve of Eratosthenes below small_prime_bound, run by the compiler.
constexpr std::array<int, 1229> sieve_small_primes() {
  std::array<bool, small_prime_bound> composite{};
  std::array<int, 1229> primes{};
  std::size_t count = 0;
  for (int n = 2; n < small_prime_bound; ++n) {
    if (composite[n]) continue;
    primes[count++] = n;
    for (int m = n * n; m < small_prime_bound; m += n) composite[m] = true;
  }
  return primes;
}

constexpr std::array<int, 1229> sieved_small_primes = sieve_small_primes();
static_assert(sieved_small_primes[0] == 2 && sieved_small_primes[1228] == 9973,
              "1229 primes below 10000, from 2 to 9973");

}  // namespace

const std::array<int, 1229> small_primes_table = sieved_small_primes;

vecteur small_prime_factors(gen& n, bool keep_rest) {
  if (!gen_is_plain_integer(n)) raise_bad_argument_type(nullptr);
  mpz_holder m(n);
  if (mpz_sgn(m.z) == 0) raise_bad_argument_value(nullptr);
  vecteur factors;
  bool reached_one = mpz_cmp_ui(m.z, 1) == 0;
  for (int p : small_primes_table) {
    if (reached_one) break;
    int e = 0;
    while (mpz_divisible_ui_p(m.z, static_cast<unsigned long>(p))) {
      mpz_divexact_ui(m.z, m.z, static_cast<unsigned long>(p));
      ++e;
    }
    if (e == 0) continue;
    factors.push_back(gen(p));
    factors.push_back(gen(e));
    reached_one = mpz_cmp_ui(m.z, 1) == 0;
  }
  n = gen_from_mpz_narrowed(m.z);
  if (keep_rest && !reached_one) {
    factors.push_back(n);
    factors.push_back(gen(1));
    n = gen(1);
  }
  return factors;
}

}  // namespace zarn
