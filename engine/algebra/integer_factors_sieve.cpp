// The factorisation of what the rho method leaves, through FLINT's
// fmpz_factor: trial division, perfect powers, the elliptic-curve method
// for factors of moderate size and the self-initialising quadratic sieve
// for the rest. FLINT's headers define macros such as ulong and slong: this
// file is kept out of the unity batches (CMakeLists.txt) so that they reach
// no other source.
#include "algebra/integer_factors_sieve.h"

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

vecteur factors_by_curves_and_sieve(const gen& m) {
  if (!gen_is_plain_integer(m) || integer_sign(m) <= 0) raise_bad_argument_value(nullptr);
  check_user_interruption();
  mpz_holder n(m);
  fmpz_holder z;
  fmpz_set_mpz(z.z, n.z);
  fmpz_factor_holder factors;
  fmpz_factor(factors.f, z.z);
  check_user_interruption();

  std::vector<std::pair<gen, int>> primes;
  mpz_holder p, product;
  mpz_set_ui(product.z, 1);
  for (slong i = 0; i < factors.f->num; ++i) {
    fmpz_get_mpz(p.z, factors.f->p + i);
    const ulong e = factors.f->exp[i];
    for (ulong k = 0; k < e; ++k) mpz_mul(product.z, product.z, p.z);
    primes.emplace_back(gen_from_mpz_narrowed(p.z), static_cast<int>(e));
  }
  // The library's answer is taken only when it is whole: the product of
  // its prime powers is m and every factor passes the engine's own test.
  if (mpz_cmp(product.z, n.z) != 0) raise_bad_argument_value_msg("Integer factorisation failed");
  for (const auto& [q, e] : primes)
    if (!is_probab_prime_p(q)) raise_bad_argument_value_msg("Integer factorisation failed");
  std::sort(primes.begin(), primes.end(),
            [](const std::pair<gen, int>& a, const std::pair<gen, int>& b) {
              return mpz_cmp(mpz_holder(a.first).z, mpz_holder(b.first).z) < 0;
            });
  vecteur flat;
  flat.reserve(2 * primes.size());
  for (auto& [q, e] : primes) {
    flat.push_back(std::move(q));
    flat.push_back(gen(e));
  }
  return flat;
}

}  // namespace zarn
