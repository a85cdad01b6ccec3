// The factorisation of what the rho method leaves: the engine's quadratic
// sieve up to 53 digits (algebra/quadratic_sieve.h), FLINT's fmpz_factor
// beyond (trial division, perfect powers, the elliptic-curve method for
// factors of moderate size and its own quadratic sieve). FLINT's headers
// define macros such as ulong and slong: this file is kept out of the
// unity batches (CMakeLists.txt) so that they reach no other source.
#include "algebra/integer_factors_sieve.h"

#include "algebra/quadratic_sieve.h"

#include <gmp.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "session/interrupt.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/numbers.h"

#include <flint/fmpz.h>
#include <flint/fmpz_factor.h>

namespace zarn {

namespace {

// An fmpz_t with its own lifetime.
struct fmpz_holder {
  fmpz_t z;
  fmpz_holder() { fmpz_init(z); }
  ~fmpz_holder() { fmpz_clear(z); }
  fmpz_holder(const fmpz_holder&) = delete;
  fmpz_holder& operator=(const fmpz_holder&) = delete;
};

struct fmpz_factor_holder {
  fmpz_factor_t f;
  fmpz_factor_holder() { fmpz_factor_init(f); }
  ~fmpz_factor_holder() { fmpz_factor_clear(f); }
  fmpz_factor_holder(const fmpz_factor_holder&) = delete;
  fmpz_factor_holder& operator=(const fmpz_factor_holder&) = delete;
};

}  // namespace

namespace {

// The prime factors of m with their multiplicities from the library:
// fmpz_factor (trial division, perfect powers, elliptic curves, its sieve).
void library_factors(mpz_srcptr m, std::vector<std::pair<gen, int>>& primes) {
  fmpz_holder z;
  fmpz_set_mpz(z.z, m);
  fmpz_factor_holder factors;
  fmpz_factor(factors.f, z.z);
  mpz_holder p;
  for (slong i = 0; i < factors.f->num; ++i) {
    fmpz_get_mpz(p.z, factors.f->p + i);
    primes.emplace_back(gen_from_mpz_narrowed(p.z), static_cast<int>(factors.f->exp[i]));
  }
}

// The prime factors of m > 1 with their multiplicities, m of at most
// quadratic_sieve_max_bits bits: probable primes as they are, perfect powers
// by their roots, other composites split by the quadratic sieve (by the
// library where it gives up), each part in turn.
void sieve_factors(mpz_srcptr m, int multiplicity, std::vector<std::pair<gen, int>>& primes) {
  check_user_interruption();
  if (mpz_probab_prime_p(m, 25)) {
    primes.emplace_back(gen_from_mpz_narrowed(m), multiplicity);
    return;
  }
  mpz_holder root;
  if (mpz_perfect_power_p(m)) {
    for (unsigned long k = mpz_sizeinbase(m, 2); k >= 2; --k) {
      if (mpz_root(root.z, m, k) == 0) continue;
      sieve_factors(root.z, multiplicity * static_cast<int>(k), primes);
      return;
    }
  }
  mpz_holder d, rest;
  if (mpz_even_p(m)) {
    mpz_set_ui(d.z, 2);
  } else if (!quadratic_sieve_divisor(m, d.z)) {
    std::vector<std::pair<gen, int>> found;
    library_factors(m, found);
    for (auto& [p, e] : found) primes.emplace_back(std::move(p), e * multiplicity);
    return;
  }
  mpz_divexact(rest.z, m, d.z);
  sieve_factors(d.z, multiplicity, primes);
  sieve_factors(rest.z, multiplicity, primes);
}

}  // namespace

vecteur factors_by_curves_and_sieve(const gen& m) {
  if (!gen_is_plain_integer(m) || integer_sign(m) <= 0) raise_bad_argument_value(nullptr);
  check_user_interruption();
  mpz_holder n(m);
  std::vector<std::pair<gen, int>> found;
  if (mpz_sizeinbase(n.z, 2) <= quadratic_sieve_max_bits)
    sieve_factors(n.z, 1, found);
  else
    library_factors(n.z, found);
  check_user_interruption();

  // Equal primes from different parts are merged.
  std::sort(found.begin(), found.end(), [](const std::pair<gen, int>& a, const std::pair<gen, int>& b) {
    return mpz_cmp(mpz_holder(a.first).z, mpz_holder(b.first).z) < 0;
  });
  std::vector<std::pair<gen, int>> primes;
  for (auto& f : found) {
    if (!primes.empty() && mpz_cmp(mpz_holder(primes.back().first).z, mpz_holder(f.first).z) == 0)
      primes.back().second += f.second;
    else
      primes.push_back(std::move(f));
  }
  // The answer is taken only when it is whole: the product of its prime
  // powers is m and every factor passes the engine's own test.
  mpz_holder product, p;
  mpz_set_ui(product.z, 1);
  for (const auto& [q, e] : primes) {
    if (!is_probab_prime_p(q)) raise_bad_argument_value_msg("Integer factorisation failed");
    mpz_set(p.z, mpz_holder(q).z);
    mpz_pow_ui(p.z, p.z, static_cast<unsigned long>(e));
    mpz_mul(product.z, product.z, p.z);
  }
  if (mpz_cmp(product.z, n.z) != 0) raise_bad_argument_value_msg("Integer factorisation failed");
  vecteur flat;
  flat.reserve(2 * primes.size());
  for (auto& [q, e] : primes) {
    flat.push_back(std::move(q));
    flat.push_back(gen(e));
  }
  return flat;
}

}  // namespace zarn
