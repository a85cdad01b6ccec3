// Factorisation of square-free integer polynomials by the Zassenhaus
// scheme: distinct-degree factorisation modulo several small primes (their
// possible-degree sets intersected), the prime with the fewest modular
// factors lifted by Hensel, and the lifted factors recombined by a subset
// search with degree, second-coefficient and constant-term filters. Many
// lifted factors go to the lattice recombination first
// (modfactor_lattice.cpp), which gives the subset search's factors in the
// same order without its exponential cost.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <vector>

#include <gmp.h>

#include "arith/add.h"
#include "arith/compare.h"
#include "arith/equal.h"
#include "arith/iquo.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "arith/parts.h"
#include "arith/pow.h"
#include "normal/modfactor.h"
#include "poly/poly_arith.h"
#include "poly/polynome.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

namespace {

// Recombinations with this many lifted factors left after a true factor
// restart the whole factorisation of the quotient instead.
constexpr int recombine_restart_factors = 25;

// The quotient of x * 2^32 by M reduced modulo 2^32: the fixed-point
// fraction x/M of a turn, where only the fractional part matters.
std::uint32_t fixed_point_fraction(const gen& x, const gen& M) {
  const gen scaled = gen_iquo(gen_mul(x, gen_pow_int_core(gen(2), 32)), M);
  const gen low = gen_irem(scaled, gen_from_int64(std::int64_t(1) << 32));
  std::int64_t v = low.type == _SMALLINT_ ? low.val : 0;
  if (low.type == _BIGINT) {
    // |low| < 2^32: two halves through immediate integers.
    const gen hi = gen_iquo(low, gen(65536));
    const gen lo = gen_irem(low, gen(65536));
    v = static_cast<std::int64_t>(gen_to_int(hi)) * 65536 + gen_to_int(lo);
  }
  return static_cast<std::uint32_t>(v);
}

bool is_integer_value(const gen& g) { return g.type == _SMALLINT_ || g.type == _BIGINT; }

// The constant-term test of a candidate on GMP integers kept from one
// candidate to the next: the symmetric residue c0 modulo M (odd) of the
// product of its factors' constant terms must divide F0 (c0 = 0 only when
// F0 = 0); the same test as through values, without a value made per
// candidate, the products of the subsets' first positions kept.
struct constant_term_test {
  bool usable = true;
  std::vector<mpz_holder> constants;
  mpz_holder modulus, half, f0, product;
  constant_term_test(const vecteur& constant, const gen& M, const gen& F0) : constants(constant.size()) {
    usable = is_integer_value(M) && is_integer_value(F0) && integer_sign(M) > 0;
    for (const gen& g : constant) usable = usable && is_integer_value(g);
    if (!usable) return;
    for (std::size_t i = 0; i < constant.size(); ++i) set(constants[i], constant[i]);
    set(modulus, M);
    usable = mpz_odd_p(modulus.z) != 0;
    mpz_fdiv_q_2exp(half.z, modulus.z, 1);
    set(f0, F0);
  }
  static void set(mpz_holder& h, const gen& g) { mpz_set_integer(h.z, g); }
  // out = the symmetric residue of a * constants[i] modulo M.
  void times_constant(mpz_ptr out, mpz_srcptr a, int i) {
    mpz_mul(out, a, constants[static_cast<std::size_t>(i)].z);
    mpz_fdiv_r(out, out, modulus.z);
    if (mpz_cmp(out, half.z) > 0) mpz_sub(out, out, modulus.z);
  }
  // The products of the constants of the first positions of a subset.
  std::vector<mpz_holder> prefix;
  void start_prefixes(int k) {
    prefix = std::vector<mpz_holder>(static_cast<std::size_t>(k));
    mpz_set_ui(prefix[0].z, 1);
  }
  void extend_prefix(int position, int factor) {
    times_constant(prefix[static_cast<std::size_t>(position) + 1].z, prefix[static_cast<std::size_t>(position)].z,
                   factor);
  }
  // The prefix of the first `length` positions times constants[i] divides
  // F0.
  bool constant_divides(int length, int i) {
    times_constant(product.z, prefix[static_cast<std::size_t>(length)].z, i);
    if (mpz_sgn(product.z) == 0) return mpz_sgn(f0.z) == 0;
    return mpz_divisible_p(f0.z, product.z) != 0;
  }
};

}  // namespace

polynome modpoly_to_primitive_polynome(const modpoly& v) {
  polynome p = modpoly_to_polynome1(v);
  polynome_remove_content(p);
  return p;
}

void recombine_factors(modpoly& F, std::vector<modpoly>& lifted, modular_environment* env,
                       polynome_vector& factors, char* degrees, int k) {
  if (lifted.empty()) return;
  const int r = static_cast<int>(lifted.size());
  const gen M = env->modulus;
  env->modular = true;
  if (factor_trace_level >= 1) std::cout << "Starting combining with " << r << " factors" << std::endl;
  const gen lc = gen_smod(F.front(), M);
  if (r == 1) {
    // One modular factor: F is irreducible. F itself is appended rather
    // than lc times the lifted factor, which equals F only when the
    // coefficients of F are below half the modulus.
    factors.push_back(modpoly_to_primitive_polynome(F));
    return;
  }
  if (r >= lattice_recombination_factors && recombine_factors_lattice(F, lifted, env, factors, degrees, k)) return;
  const int degF = static_cast<int>(F.size()) - 1;
  std::vector<int> deg(r);
  std::vector<std::uint32_t> second(r);
  vecteur second_exact(r), constant(r);
  for (int i = 0; i < r; ++i) {
    deg[i] = static_cast<int>(lifted[i].size()) - 1;
    second_exact[i] = deg[i] >= 1 ? lifted[i][1] : gen(0);
    second[i] = fixed_point_fraction(second_exact[i], M);
    constant[i] = lifted[i].back();
  }
  gen maxnorm;
  vecteur_maxnorm(maxnorm, F, nullptr);
  // The second coefficient of a monic true factor is minus the sum of its
  // roots, each below maxnorm + 1 in absolute value.
  const gen T = gen_add(gen_iquo(gen_mul(gen_mul(gen_mul(gen_add(maxnorm, gen(1)), gen(degF)), gen_abs(lc, nullptr)),
                                         gen_pow_int_core(gen(2), 32)),
                                 M),
                        gen(1));
  const bool filter_second = T.type == _SMALLINT_;
  const std::int64_t T64 = filter_second ? T.val : 0;
  const gen F0 = F.back();
  constant_term_test words(constant, M, F0);
  for (; k < r; ++k) {
    if (factor_trace_level >= 1) std::cout << "Testing combination of " << k << " factors" << std::endl;
    // The lifted factors come by increasing degree: the first k have the
    // smallest degree sum of any k of them.
    int D0 = 0;
    for (int i = 0; i < k; ++i) D0 += deg[i];
    bool possible = false;
    for (int d = D0; 2 * d <= degF; ++d)
      if (degrees[d]) {
        possible = true;
        break;
      }
    if (!possible) {
      factors.push_back(modpoly_to_primitive_polynome(F));
      return;
    }
    std::vector<int> x(k);
    for (int i = 0; i < k; ++i) x[i] = i;
    // The degree, the second-coefficient fraction and the constant term of
    // the first i positions, kept from one prefix to the next: a move of
    // position j recomputes them from j on only.
    std::vector<int> prefix_degree(static_cast<std::size_t>(k), 0);
    std::vector<std::uint32_t> prefix_fraction(static_cast<std::size_t>(k), 0);
    vecteur prefix_constant(words.usable ? 0 : static_cast<std::size_t>(k), gen(1));
    if (words.usable) words.start_prefixes(k);
    int changed = 0;
    for (;;) {
      for (int i = changed; i + 1 < k; ++i) {
        const std::size_t u = static_cast<std::size_t>(i);
        prefix_degree[u + 1] = prefix_degree[u] + deg[x[i]];
        prefix_fraction[u + 1] = prefix_fraction[u] + second[x[i]];
        if (words.usable)
          words.extend_prefix(i, x[i]);
        else
          prefix_constant[u + 1] = gen_smod(gen_mul(prefix_constant[u], constant[x[i]]), M);
      }
      const int D = prefix_degree[static_cast<std::size_t>(k) - 1];
      const gen C = words.usable ? gen(0) : prefix_constant[static_cast<std::size_t>(k) - 1];
      // The wrapping sum of the factors' own fractions: each is truncated
      // once, so that it is within k - 1 units of the prefix sum's fraction.
      const std::uint32_t Pk = prefix_fraction[static_cast<std::size_t>(k) - 1];
      for (; x[k - 1] < r; ++x[k - 1]) {
        const int xl = x[k - 1];
        const int Dtot = D + deg[xl];
        if (2 * Dtot > degF) break;
        if (!degrees[Dtot]) continue;
        if (filter_second) {
          // Wrapping 32-bit sum: the fractional parts add modulo one turn.
          const std::int32_t sum = static_cast<std::int32_t>(Pk + second[xl]);
          // Each of the k fixed-point fractions is truncated once: allow
          // for it.
          if (std::llabs(static_cast<long long>(sum)) >= T64 + k + 1) continue;
        }
        if (words.usable) {
          if (!words.constant_divides(k - 1, xl)) continue;
        } else {
          const gen c0 = gen_smod(gen_mul(C, constant[xl]), M);
          if (gen_is_zero(c0) ? !gen_is_zero(F0) : !gen_is_zero(gen_irem(F0, c0))) continue;
        }
        std::vector<modpoly*> chosen;
        for (int i = 0; i < k; ++i) chosen.push_back(&lifted[x[i]]);
        modpoly candidate;
        modpoly_product_of_array(chosen.data(), 0, k - 1, env, candidate);
        if (!gen_is_one(lc)) {
          candidate = modpoly_mul_scalar_mod(lc, candidate, env);
          modpoly_make_primitive(candidate);
        }
        modpoly Q, R;
        if (!modpoly_divrem_exact(F, candidate, Q, R, true) || !R.empty()) continue;
        polynome found = modpoly_to_polynome1(candidate);
        if (factor_trace_level >= 1) std::cout << "Found:" << polynome_to_string(found) << std::endl;
        factors.push_back(found);
        std::vector<modpoly> remaining;
        for (int i = 0, j = 0; i < r; ++i) {
          if (j < k && x[j] == i) {
            ++j;
            continue;
          }
          remaining.push_back(lifted[i]);
        }
        const int dc = static_cast<int>(candidate.size()) - 1;
        if (static_cast<int>(remaining.size()) < recombine_restart_factors) {
          const int degQ = degF - dc;
          std::vector<char> shifted(static_cast<std::size_t>(degQ) + 1, 0);
          for (int i = 0; i <= degQ; ++i) shifted[i] = degrees[i + dc];
          // A factor of Q and its cofactor in Q are both possible.
          shifted[0] = shifted[degQ] = 1;
          if (factor_trace_level >= 1) degree_set_print(shifted.data(), degQ);
          recombine_factors(Q, remaining, env, factors, shifted.data(), k);
        } else {
          int index = 3;
          factorunivsqff(modpoly_to_polynome1(Q), env, factors, index, factor_trace_level,
                         static_cast<int>(remaining.size()));
        }
        return;
      }
      // Next prefix: move the rightmost position that can still move and
      // reset the later ones to follow it. With the degrees increasing, the
      // reset subset has the smallest degree of all that share its first
      // j+1 positions: when it is above half the degree of F, so is every
      // later one with the same first j positions, and position j-1 moves
      // instead. (Going on to the next size there would skip the subsets
      // with a later first position, whose degree can be smaller.)
      int j = k - 2;
      for (;;) {
        while (j >= 0 && x[j] == r - (k - j)) --j;
        if (j < 0) break;
        ++x[j];
        for (int i = j + 1; i < k; ++i) x[i] = x[i - 1] + 1;
        int smallest = 0;
        for (int i = 0; i < k; ++i) smallest += deg[x[i]];
        if (2 * smallest <= degF) break;
        --j;
      }
      if (j < 0) break;
      changed = j;
    }
  }
  factors.push_back(modpoly_to_primitive_polynome(F));
}

void factorunivsqff(const polynome& p, modular_environment* env, polynome_vector& factors, int& prime_index,
                    int trace_level, int primes) {
  factor_trace_level = trace_level;
  if (p.coord.empty()) return;
  if (p.dim != 1) raise_bad_argument_value_msg("modfactor/factorunivsqff");
  const int n = p.coord.front().index[0];
  if (n == 0) return;
  if (n == 1) {
    factors.push_back(p);
    return;
  }
  const gen lc = gen_re_default(p.coord.front().coeff);
  gen B = gen_mul(polynome_factor_bound(p), gen_abs(lc, nullptr));
  const double L = gen_bindigits(B) * std::log(2.0);
  if (factor_trace_level >= 2) std::cout << "Bound " << gen_print_default(B) << " log:" << L << std::endl;
  std::vector<char> degrees(static_cast<std::size_t>(n) + 1), other(static_cast<std::size_t>(n) + 1);
  int used = 0;
  struct best_prime {
    int prime = 0;
    int count = 0;
    gen M;
    std::vector<modpoly> table;
    std::vector<modpoly_mult> ddf;
  } best;
  for (; used < primes; ++prime_index) {
    if (prime_index >= factor_prime_table_size) {
      if (best.prime == 0) raise_bad_argument_value_msg("modfactor/factorunivsqff");
      break;
    }
    const int P = factor_small_prime(prime_index);
    if (gen_is_zero(gen_smod(lc, gen(P)))) {
      if (factor_trace_level >= 1) std::cout << "Non constant degree modulo " << P << std::endl;
      continue;
    }
    modpoly f = modularize(p, gen(P), env);
    f = modpoly_mul_scalar_mod(gen_invmod(lc, gen(P)), f, env);
    if (!modpoly_is_one(modpoly_gcd(f, modpoly_derivative_mod(f, env), env))) {
      if (factor_trace_level >= 1) std::cout << "Not square-free modulo " << P << std::endl;
      continue;
    }
    std::vector<modpoly> table;
    std::vector<modpoly_mult> ddf;
    frobenius_table(f, env, table, 0);
    distinct_degree_factor(f, table, env, ddf);
    if (factor_trace_level >= 1) std::cout << "Trying prime " << P << std::endl;
    int c;
    if (used == 0) {
      c = ddf_possible_degrees(ddf, degrees.data(), n + 1);
    } else {
      c = ddf_possible_degrees(ddf, other.data(), n + 1);
      degree_set_intersect(degrees.data(), other.data(), n + 1);
    }
    if (factor_trace_level >= 1) {
      std::cout << "Possible degrees after intersection:";
      degree_set_print(degrees.data(), n);
    }
    if (c == 1 || degree_set_count(degrees.data(), n + 1) < 3) {
      factors.push_back(p);
      env->modular = false;
      return;
    }
    const double ratio = L / std::log(static_cast<double>(P));
    const int k1 = std::max(0, static_cast<int>(std::ceil(std::log2(ratio))));
    const int k2 = std::max(1, static_cast<int>(std::ceil(std::log2(0.6666666666666666 * ratio))));
    if (factor_trace_level >= 1) std::cout << "Would use min " << k1 << "," << k2 << " steps modulo " << P << std::endl;
    const gen M1 = gen_pow_int_core(gen(P), 1u << std::min(k1, 30));
    const gen M2 = gen_pow_int_core(gen(P), 3u << std::min(k2 - 1, 29));
    const gen M = gen_is_greater(M2, M1, nullptr) ? M1 : M2;
    if (used == 0 || c < best.count || (c == best.count && gen_is_greater(best.M, M, nullptr))) {
      best.prime = P;
      best.count = c;
      best.M = M;
      best.table = std::move(table);
      best.ddf = std::move(ddf);
    }
    ++used;
  }
  env->modulus = gen(best.prime);
  env->field_size = gen(best.prime);
  env->modular = true;
  env->complex = false;
  if (factor_trace_level >= 1) std::cout << "Using prime " << best.prime << std::endl;
  std::vector<modpoly> lifted;
  equal_degree_split_all(best.ddf, best.table, env, lifted);
  modpoly F = modularize(p, gen(0), env);
  env->modulus = gen(best.prime);
  if (static_cast<int>(lifted.size()) >= lattice_recombination_factors) {
    // Many modular factors: the lattice, from a low precision on; when it
    // does not decide, everything goes on from the same state.
    const modular_environment saved = *env;
    if (factor_by_lattice(F, lifted, env, B, degrees.data(), factors)) {
      env->modular = false;
      return;
    }
    *env = saved;
  }
  if (gen_is_greater(B, gen_pow_int_core(gen(best.prime), quadratic_lift_exponent), nullptr)) {
    const int r = hensel_lift_quadratic(env, F, B, lifted, factors, degrees.data());
    if (r != 0) recombine_factors(F, lifted, env, factors, degrees.data(), r);
    env->modular = false;
    return;
  }
  hensel_lift_linear(env, F, B, lifted, factors);
  if (static_cast<int>(F.size()) - 1 != n) {
    // True factors left during lifting: the degrees still possible are the
    // subset sums of the remaining lifted factors.
    const int m = static_cast<int>(F.size()) - 1;
    std::fill(degrees.begin(), degrees.end(), 0);
    degrees[0] = 1;
    for (const modpoly& h : lifted) {
      const int d = static_cast<int>(h.size()) - 1;
      for (int s = m - d; s >= 0; --s)
        if (degrees[s]) degrees[s + d] = 1;
    }
  }
  recombine_factors(F, lifted, env, factors, degrees.data(), 1);
  env->modular = false;
  if (factor_trace_level >= 1) std::cout << "End combine" << std::endl;
}

}  // namespace zarn
