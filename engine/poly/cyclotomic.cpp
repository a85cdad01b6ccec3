// Cyclotomic polynomials and the trial division of integers by the primes
// up to 541.
#include "poly/cyclotomic.h"

#include <cmath>
#include <cstdint>
#include <tuple>

#include "arith/arith.h"
#include "normal/modpoly.h"
#include "numbers/integer_factors.h"
#include "session/interrupt.h"
#include "values/errors.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// The trial division stops at 541, the 100th prime.
constexpr std::size_t trial_division_prime_count = 100;
static_assert(trial_division_prime_count <= std::tuple_size<decltype(small_primes_table)>::value,
              "the primes up to 541 are in the table");

// The prime factors of c > 1, none of which is at most 541, each with its
// multiplicity, by trial division with the odd numbers from 543 up to the
// square root (at most about 23000 of them for a machine integer).
std::vector<gen_with_multiplicity> factors_above_541(int c) {
  std::vector<gen_with_multiplicity> out;
  std::int64_t rest = c;
  for (std::int64_t d = 543; d * d <= rest; d += 2) {
    if (rest % d != 0) continue;
    int e = 0;
    while (rest % d == 0) {
      rest /= d;
      ++e;
    }
    out.emplace_back(gen(static_cast<int>(d)), e);
  }
  if (rest > 1) out.emplace_back(gen(static_cast<int>(rest)), 1);
  return out;
}

}  // namespace

std::vector<gen_with_multiplicity> integer_trial_division_factors(gen& n) {
  if (!gen_is_plain_integer(n)) raise_bad_argument_type(nullptr);
  if (gen_is_exactly_zero(n)) raise_bad_argument_value(nullptr);
  std::vector<gen_with_multiplicity> factors;
  for (std::size_t i = 0; i < trial_division_prime_count; ++i) {
    const gen p(small_primes_table[i]);
    if (gen_is_exactly_zero(gen_irem(n, p))) {
      int count = 0;
      do {
        n = gen_iquo(n, p);
        ++count;
      } while (gen_is_exactly_zero(gen_irem(n, p)));
      factors.emplace_back(p, count);
    }
    if (gen_is_greater(gen_mul(p, p), n, nullptr)) break;
  }
  if (!gen_is_one(n)) factors.emplace_back(n, 1);
  return factors;
}

vecteur cyclotomic(int n) {
  if (n == 0) raise_bad_argument_value(nullptr);
  gen rest(n);
  std::vector<gen_with_multiplicity> factors = integer_trial_division_factors(rest);
  // When all the primes of the table were tried, what is left can be a
  // product of larger primes (547^2 for instance): the radical below needs
  // every prime of n, so such a cofactor is split.
  if (!factors.empty()) {
    const gen last = factors.back().value;
    if (last.type == _SMALLINT_ && last.val > 541 && !is_probab_prime_p(last)) {
      factors.pop_back();
      for (const gen_with_multiplicity& f : factors_above_541(last.val)) factors.push_back(f);
    }
  }
  // The degree phi(n) = n prod (1 - 1/p) of the result, checked against
  // the memory before the lists are built.
  double degree = std::abs(static_cast<double>(n));
  for (const gen_with_multiplicity& f : factors)
    if (f.value.type == _SMALLINT_) degree = degree / f.value.val * (f.value.val - 1);
  check_list_size(degree + 1, nullptr);
  vecteur phi{gen(1), gen(-1)};
  int radical = 1;
  for (const gen_with_multiplicity& f : factors) {
    check_user_interruption();
    if (f.value.type != _SMALLINT_) raise_bad_argument_value_msg("gausspol/cyclotomic");
    const int p = f.value.val;
    radical *= p;
    phi = modpoly_operator_div(x_to_xp(phi, p), phi);
  }
  return x_to_xp(phi, n / radical);
}

}  // namespace zarn
