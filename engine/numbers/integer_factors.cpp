// Integer factorisation: trial division over the primes below 10000, the
// rho method within a budget, the elliptic curves and the quadratic sieve
// for what is left, and what is built on the factor list.
#include "numbers/integer_factors.h"

#include <gmp.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "arith/arith.h"
#include "elementary/commands.h"
#include "numbers/factorisation_commands.h"
#include "numbers/integer_factors_sieve.h"
#include "numbers/quadratic_sieve.h"
#include "session/interrupt.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/numbers.h"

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

namespace {

// The smallest root r of a perfect power m = r^k (k >= 2), found by the
// largest exponent k; false when m is no perfect power.
bool perfect_power_root(const gen& m, gen& root) {
  mpz_holder z(m);
  if (!mpz_perfect_power_p(z.z)) return false;
  mpz_holder r;
  for (unsigned long k = mpz_sizeinbase(z.z, 2); k >= 2; --k) {
    if (mpz_root(r.z, z.z, k) == 0) continue;
    root = gen_from_mpz_narrowed(r.z);
    return true;
  }
  return false;
}

// The budget of the rho method for one factor of a number above machine
// words, in steps of the map on two machine words (numbers below 2^125);
// a step on GMP integers (above) costs gmp_step_cost of them. It is about a
// quarter of what the quadratic sieve would take on the whole number (some
// 0.8 ms at 20 digits, 3 ms at 30, from there doubling every 2.7 digits):
// a number that the sieve must split costs at most a quarter more (or a
// millisecond), and the factors that the rho method finds within it (up to
// about 10 digits at 20 digits, 11 at 40, 15 at 60) keep the order in
// which it always found them. When it is spent, what is left goes to the sieve
// (factors_by_curves_and_sieve).
constexpr std::int64_t gmp_step_cost = 7;

// The time the quadratic sieve takes on a number of that many bits.
double sieve_seconds_of(std::size_t bits) {
  const double digits = 0.30103 * static_cast<double>(bits);
  return digits < 30 ? 0.8e-3 * std::exp2(std::max(0.0, digits - 20) / 5.2) : 3e-3 * std::exp2((digits - 30) / 2.7);
}

std::int64_t rho_step_budget(std::size_t bits) {
  const double sieve_seconds = sieve_seconds_of(bits);
  // At least 2^16 steps (about a millisecond), which reach the factors of
  // up to ten digits that the rho method has always split first. Beyond
  // the sieve FLINT's elliptic curves find the factors of moderate size
  // far sooner: some 20 ms of GMP steps there.
  double steps = std::max(65536.0, sieve_seconds / 4 / 15e-9);
  if (bits > quadratic_sieve_max_bits && integer_factors_library_loaded()) steps = std::min(steps, 1048576.0);
  return static_cast<std::int64_t>(std::min(steps, 4e9));
}

// A rho search for a divisor of m > 1: without a budget for m below 2^63
// (whose factors below 2^32 every search reaches quickly) or when budget is
// null, else within *budget: false when it ran out. The budget is charged
// by the size of m, whatever the arithmetic asked for, so that both
// arithmetics give the same factorisation.
bool rho_divisor(const gen& m, int c, rho_arithmetic arithmetic, std::int64_t* budget, gen& d) {
  const std::size_t bits = mpz_sizeinbase(mpz_holder(m).z, 2);
  if (budget == nullptr || bits <= 63) {
    d = pollard_rho(m, c, arithmetic);
    return true;
  }
  const std::int64_t cost = bits <= 125 ? 1 : gmp_step_cost;
  std::int64_t steps = *budget / cost;
  const std::int64_t before = steps;
  const bool found = pollard_rho_within(m, c, steps, d, arithmetic);
  *budget -= (before - steps) * cost;
  if (!found) *budget = 0;
  return found;
}

// A proper divisor of the composite m that the rho constants 1, -1 and 3
// could not split: its root when it is a perfect power (which the rho map
// often cannot split), else the first split by a further constant. 0 and
// -2 are left out: y -> y*y and y -> y*y - 2 are no random maps. False
// when the budget ran out first.
bool split_stubborn_composite(const gen& m, rho_arithmetic arithmetic, std::int64_t* budget, gen& d) {
  if (perfect_power_root(m, d)) return true;
  for (int c = 2;; ++c) {
    if (c == 3) continue;
    check_user_interruption();
    if (!rho_divisor(m, c, arithmetic, budget, d)) return false;
    if (!gen_equal(d, m)) return true;
  }
}

// extract_large_factor with the rho searches on composites above machine
// words within *budget (none when budget is null): false when it ran out,
// n then untouched.
bool extract_large_factor_within(gen& n, rho_arithmetic arithmetic, std::int64_t* budget, vecteur& factor) {
  factor.clear();
  if (gen_is_one(n)) return true;
  if (is_probab_prime_p(n)) {
    factor = {n, gen(1)};
    n = gen(1);
    return true;
  }
  gen m = n;
  gen d;
  if (!rho_divisor(m, 1, arithmetic, budget, d)) return false;
  for (;;) {
    if (gen_equal(d, m) && !split_stubborn_composite(m, arithmetic, budget, d)) return false;
    if (is_probab_prime_p(d)) break;
    m = d;
    if (!rho_divisor(m, 1, arithmetic, budget, d)) return false;
  }
  mpz_holder rest(n), p(d);
  int e = 0;
  while (mpz_divisible_p(rest.z, p.z)) {
    mpz_divexact(rest.z, rest.z, p.z);
    ++e;
  }
  n = gen_from_mpz_narrowed(rest.z);
  factor = {d, gen(e)};
  return true;
}

// What the searches above do on a number whose prime factors are known:
// the same flow told on sets of primes (the distinct primes, each below
// 2^63, of a squarefree number), the searches by
// pollard_rho_of_known_primes. A set stands for the product of its primes.
using prime_set = std::vector<std::uint64_t>;

std::size_t bits_of_product(const prime_set& s) {
  mpz_holder product;
  mpz_set_ui(product.z, 1);
  for (std::uint64_t p : s) mpz_mul_ui(product.z, product.z, static_cast<unsigned long>(p));
  return mpz_sizeinbase(product.z, 2);
}

// The primes of s whose bits are set in found.
prime_set subset_of(const prime_set& s, unsigned found) {
  prime_set t;
  for (std::size_t i = 0; i < s.size(); ++i)
    if ((found >> i) & 1) t.push_back(s[i]);
  return t;
}

// rho_divisor on the product of m.
bool known_rho_divisor(const prime_set& m, int c, std::int64_t* budget, prime_set& d) {
  const std::size_t bits = bits_of_product(m);
  unsigned found = 0;
  if (budget == nullptr || bits <= 63) {
    pollard_rho_of_known_primes(m, c, nullptr, found);
    d = subset_of(m, found);
    return true;
  }
  const std::int64_t cost = bits <= 125 ? 1 : gmp_step_cost;
  std::int64_t steps = *budget / cost;
  const std::int64_t before = steps;
  const bool ended = pollard_rho_of_known_primes(m, c, &steps, found);
  *budget -= (before - steps) * cost;
  if (!ended) {
    *budget = 0;
    return false;
  }
  d = subset_of(m, found);
  return true;
}

// split_stubborn_composite on the product of m (two primes or more: never
// a perfect power).
bool known_split_stubborn(const prime_set& m, std::int64_t* budget, prime_set& d) {
  for (int c = 2;; ++c) {
    if (c == 3) continue;
    check_user_interruption();
    if (!known_rho_divisor(m, c, budget, d)) return false;
    if (d.size() != m.size()) return true;
  }
}

// extract_large_factor_within on the product of n: the prime taken out of
// n in p.
bool known_extract(prime_set& n, std::int64_t* budget, std::uint64_t& p) {
  if (n.size() == 1) {
    p = n[0];
    n.clear();
    return true;
  }
  prime_set m = n, d;
  if (!known_rho_divisor(m, 1, budget, d)) return false;
  for (;;) {
    if (d.size() == m.size() && !known_split_stubborn(m, budget, d)) return false;
    if (d.size() == 1) break;
    m = d;
    if (!known_rho_divisor(m, 1, budget, d)) return false;
  }
  p = d[0];
  n.erase(std::find(n.begin(), n.end(), p));
  return true;
}

// The sieve comes first up to 27 digits, where it takes a millisecond or
// two: beyond, the rho searches within their budget split more of the
// numbers before the sieve could.
constexpr std::size_t sieve_first_bits_max = 90;

// The steps of a first, real search on a number of that many bits, a
// quarter of the sieve's time (at least 4096): a factor that the rho
// method finds within them is taken as it comes, and only the numbers it
// does not split so soon are factored by the sieve first.
std::int64_t rho_patience(std::size_t bits) {
  return static_cast<std::int64_t>(std::max(4096.0, sieve_seconds_of(bits) / 4 / 15e-9));
}

// The large factors of m > 2^63 (no prime below 10000) in the order in
// which the rho searches within their budgets, then the sieve, give them,
// appended to factors: factored by the sieve at once, the order told by
// following the searches on the known primes. False, nothing appended,
// when m's factors are not all distinct primes below 2^63, or more than
// the searches can follow.
bool large_factors_by_sieve_first(const gen& m, vecteur& factors) {
  const vecteur primes = factors_by_curves_and_sieve(m);
  if (primes.empty() || primes.size() / 2 > rho_known_primes_most) return false;
  prime_set rest;
  for (std::size_t i = 0; i + 1 < primes.size(); i += 2) {
    if (!gen_is_one(primes[i + 1]) || (primes[i].type != _BIGINT && primes[i].type != _SMALLINT_)) return false;
    mpz_holder p(primes[i]);
    if (mpz_sizeinbase(p.z, 2) > 63) return false;
    rest.push_back(mpz_get_ui(p.z));
  }
  // The loop of integer_factors_list on the product of rest; the sieve's
  // list is sorted, as factors_by_curves_and_sieve gives what the budget
  // leaves.
  while (!rest.empty()) {
    std::int64_t budget = rho_step_budget(bits_of_product(rest));
    std::uint64_t p = 0;
    if (!known_extract(rest, &budget, p)) {
      std::sort(rest.begin(), rest.end());
      for (std::uint64_t q : rest) {
        factors.push_back(gen_from_int64(static_cast<std::int64_t>(q)));
        factors.push_back(gen(1));
      }
      break;
    }
    factors.push_back(gen_from_int64(static_cast<std::int64_t>(p)));
    factors.push_back(gen(1));
  }
  return true;
}

}  // namespace

vecteur extract_large_factor(gen& n, rho_arithmetic arithmetic) {
  vecteur factor;
  extract_large_factor_within(n, arithmetic, nullptr, factor);
  return factor;
}

vecteur integer_factors_list(const gen& n, rho_arithmetic arithmetic, factor_route route) {
  if (!gen_is_plain_integer(n)) raise_bad_argument_type(nullptr);
  if (integer_sign(n) == 0) raise_bad_argument_value(nullptr);
  gen m = integer_sign(n) < 0 ? gen_neg(n) : n;
  vecteur factors = small_prime_factors(m, false);
  vecteur large;
  while (!gen_is_one(m)) {
    const std::size_t bits = mpz_sizeinbase(mpz_holder(m).z, 2);
    std::int64_t budget = rho_step_budget(bits);
    std::int64_t patience = rho_patience(bits);
    if (route == factor_route::sieve_first && bits > 63 && bits <= sieve_first_bits_max && budget > patience) {
      // A search within the patience that ends takes the steps it would
      // take within the whole budget: its factor is the one found so.
      if (extract_large_factor_within(m, arithmetic, &patience, large)) {
        factors.insert(factors.end(), large.begin(), large.end());
        continue;
      }
      if (large_factors_by_sieve_first(m, factors)) break;
    }
    if (!extract_large_factor_within(m, arithmetic, &budget, large)) {
      const vecteur rest = factors_by_curves_and_sieve(m);
      if (!rest.empty()) {
        factors.insert(factors.end(), rest.begin(), rest.end());
        break;
      }
      // Beyond the sieve without the library: the rho method without a
      // budget, as it always went.
      extract_large_factor_within(m, arithmetic, nullptr, large);
    }
    factors.insert(factors.end(), large.begin(), large.end());
  }
  return factors;
}

vecteur divisors_from_factors(const vecteur& factors) {
  vecteur divisors{gen(1)};
  for (std::size_t i = 0; i + 1 < factors.size(); i += 2) {
    const gen& e = factors[i + 1];
    if (e.type != _SMALLINT_) raise_bad_argument_value_msg("Integer too large");
    const std::size_t before = divisors.size();
    gen power(1);
    for (int j = 1; j <= e.val; ++j) {
      power = gen_mul(power, factors[i]);
      for (std::size_t k = 0; k < before; ++k) divisors.push_back(gen_mul(divisors[k], power));
    }
  }
  return divisors;
}

gen nth_prime(const gen& n) {
  if (n.type != _SMALLINT_) return symb_ithprime(n);
  if (n.val < 0) raise_invalid_dimension(nullptr);
  if (n.val == 0) return gen(1);
  if (n.val <= static_cast<int>(small_primes_table.size())) return gen(small_primes_table[n.val - 1]);
  return symb_ithprime(n);
}

gen euler_phi(const gen& n) {
  if (gen_is_plain_integer(n) && integer_sign(n) == 0) return n;
  const vecteur factors = integer_factors_list(n);
  gen phi(1);
  for (std::size_t i = 0; i + 1 < factors.size(); i += 2) {
    const gen& p = factors[i];
    phi = gen_mul(phi, gen_mul(gen_sub(p, gen(1)), gen_pow_int(p, factors[i + 1].val - 1)));
  }
  return phi;
}

gen ifactors_list(const gen& n, bool maple_form) {
  if (!gen_is_plain_integer(n)) raise_bad_argument_type(nullptr);
  const int sign = integer_sign(n);
  if (sign == 0) return maple_form ? gen_from_vecteur({gen(0), gen_from_vecteur(vecteur())}) : gen_from_vecteur({gen(0)});
  const vecteur factors = integer_factors_list(n);
  if (maple_form) {
    vecteur pairs;
    for (std::size_t i = 0; i + 1 < factors.size(); i += 2)
      pairs.push_back(gen_from_vecteur({factors[i], factors[i + 1]}));
    return gen_from_vecteur({gen(sign), gen_from_vecteur(std::move(pairs))});
  }
  if (sign > 0) return gen_from_vecteur(factors);
  vecteur flat{gen(-1), gen(1)};
  flat.insert(flat.end(), factors.begin(), factors.end());
  return gen_from_vecteur(std::move(flat));
}

gen ifactor_product(const gen& n) {
  const vecteur factors = integer_factors_list(n);
  vecteur terms;
  for (std::size_t i = 0; i + 1 < factors.size(); i += 2) {
    const gen& e = factors[i + 1];
    terms.push_back(gen_is_one(e) ? factors[i] : gen_symbolic(fn_pow, gen_from_vecteur({factors[i], e})));
  }
  return gen_symbolic(fn_times, gen_from_vecteur(std::move(terms)));
}

gen integer_divisors(const gen& n) { return gen_from_vecteur(divisors_from_factors(integer_factors_list(n))); }

}  // namespace zarn
