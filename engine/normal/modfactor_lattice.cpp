// Recombination of lifted factors by lattice reduction (a knapsack on the
// power sums of the lifted factors' roots), for the many-factor case where
// the subset search is exponential.
//
// F has integer coefficients and leading coefficient lc; the r lifted
// factors f_i are monic modulo M with lc * prod f_i = F modulo M. For a true
// factor G of F whose modular factors are the set S, and every m >= 1,
// lc^m times the m-th power sum of the roots of G is an integer T_m (lc
// times a root of F is an algebraic integer) with |T_m| <= deg(F) *
// (|lc| R)^m for R a bound on the roots of F, and it is congruent modulo M
// to sum_(i in S) t_im, t_im = lc^m times the m-th power sum of f_i. So the
// 0/1 vector of S is a short vector of the lattice spanned by the rows
// [C w | sum_i w_i c_i] (w a row of the current basis W of a lattice
// holding every such vector, C a weight) and [0 | 2^k], one such column
// per trace used, where c_i is t_im scaled to k bits (2^k <= M / bound on
// |T_m|): the scaled sum differs from a multiple of 2^k by at most
// 1 + |S|/2. Reduced by LLL, the rows whose Gram-Schmidt norm provably
// exceeds the bound (exact Gram determinants) are dropped (no short vector
// needs them) and W is what remains of the others. Round after round W
// shrinks until its columns take as many distinct values as W has rows:
// the columns then group the lifted factors into a partition, and when
// every part gives a true factor by exact division, the partition is the
// one of the irreducible factors (every true vector is a sum of parts,
// every part a union of true factors). When the short rows already are
// the 0/1 vectors of a partition, its parts are verified by division and
// each is proven irreducible by a knapsack of its own.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include <gmp.h>

#include "arith/equal.h"
#include "arith/compare.h"
#include "arith/modular.h"
#include "arith/pow.h"
#include "linalg/lll_integer.h"
#include "normal/modfactor.h"
#include "poly/poly_arith.h"
#include "poly/polynome.h"
#include "values/bigint.h"
#include "values/numbers.h"

namespace zarn {

namespace {

bool lattice_integer_value(const gen& g) { return g.type == _SMALLINT_ || g.type == _BIGINT; }

// log2 |z| for z != 0, to double precision.
double log2_abs(mpz_srcptr z) {
  long e = 0;
  const double d = mpz_get_d_2exp(&e, z);
  return static_cast<double>(e) + std::log2(std::fabs(d));
}

// An upper bound on log2 of the largest absolute value of a root of F
// (Fujiwara: 2 max |a_(n-k)/a_n|^(1/k), the constant term halved), with a
// margin for the rounding of the logarithms. F has a non-zero leading
// coefficient and degree >= 1.
double root_bound_log2(const modpoly& F) {
  const int n = static_cast<int>(F.size()) - 1;
  mpz_holder a;
  mpz_set_integer(a.z, F.front());
  const double lead = log2_abs(a.z);
  double best = -1e300;
  for (int k = 1; k <= n; ++k) {
    const gen& c = F[static_cast<std::size_t>(k)];
    if (gen_is_zero(c)) continue;
    mpz_set_integer(a.z, c);
    double v = log2_abs(a.z) - lead;
    if (k == n) v -= 1;
    best = std::max(best, v / k);
  }
  if (best < -1e299) best = -64;  // F = lc x^n: every root is 0
  return 1 + best + 1e-6;
}

// Columns of this many bits (kept within machine words and the long
// doubles' reach), and the traces the first, low precision attempt allows.
constexpr int lattice_column_bits = 40;
constexpr int lattice_first_traces = 6;
// A round of the knapsack takes one trace column per this many rows of W
// (twice as many after each round that does not shrink W).
constexpr int lattice_rows_per_column = 16;

struct lattice_recombination {
  const modpoly& F;
  const std::vector<modpoly>& lifted;
  modular_environment* env;
  const char* degrees;
  int r = 0, n = 0;
  mpz_holder M;
  long M_bits = 0;  // 2^M_bits <= M
  double lc_log2 = 0, root_log2 = 0;
  // traces[m-1][i] = lc^m times the m-th power sum of the roots of f_i,
  // symmetric modulo M.
  std::vector<std::vector<mpz_holder>> traces;
  std::vector<std::vector<mpz_holder>> power_sums;  // per factor, s_1 .. s_m computed so far

  lattice_recombination(const modpoly& F_, const std::vector<modpoly>& lifted_, modular_environment* env_,
                        const char* degrees_)
      : F(F_), lifted(lifted_), env(env_), degrees(degrees_) {}

  bool usable() {
    r = static_cast<int>(lifted.size());
    n = static_cast<int>(F.size()) - 1;
    if (r < 2 || n < 2 || !lattice_integer_value(env->modulus)) return false;
    for (const gen& c : F)
      if (!lattice_integer_value(c)) return false;
    for (const modpoly& f : lifted) {
      if (f.size() < 2 || !gen_is_one(f.front())) return false;
      for (const gen& c : f)
        if (!lattice_integer_value(c)) return false;
    }
    mpz_set_integer(M.z, env->modulus);
    if (mpz_cmp_ui(M.z, 2) <= 0 || mpz_even_p(M.z)) return false;
    M_bits = static_cast<long>(mpz_sizeinbase(M.z, 2)) - 1;
    mpz_holder lc;
    mpz_set_integer(lc.z, F.front());
    if (mpz_sgn(lc.z) == 0) return false;
    lc_log2 = log2_abs(lc.z) + 1e-6;
    root_log2 = root_bound_log2(F);
    power_sums = std::vector<std::vector<mpz_holder>>(static_cast<std::size_t>(r));
    return true;
  }

  // Bits of information the m-th trace carries: 2^k <= M / (n (|lc| R)^m).
  long usable_bits(int m) const {
    const double bound = std::log2(static_cast<double>(n)) + m * (lc_log2 + root_log2) + 1e-6;
    return M_bits - static_cast<long>(std::ceil(bound)) - 1;
  }

  void symmetric(mpz_ptr z) const {
    mpz_mod(z, z, M.z);
    mpz_holder half;
    mpz_fdiv_q_2exp(half.z, M.z, 1);
    if (mpz_cmp(z, half.z) > 0) mpz_sub(z, z, M.z);
  }

  // Appends the m-th traces (m = traces.size() + 1), by Newton's identities
  // on each monic f = x^d + a_1 x^(d-1) + ... + a_d.
  void next_traces() {
    const int m = static_cast<int>(traces.size()) + 1;
    std::vector<mpz_holder> row(static_cast<std::size_t>(r));
    mpz_holder t, a, lcm;
    mpz_set_integer(lcm.z, F.front());
    mpz_powm_ui(lcm.z, lcm.z, static_cast<unsigned long>(m), M.z);
    for (int i = 0; i < r; ++i) {
      const modpoly& f = lifted[static_cast<std::size_t>(i)];
      const int d = static_cast<int>(f.size()) - 1;
      std::vector<mpz_holder>& s = power_sums[static_cast<std::size_t>(i)];
      // s_m = -(m a_m [m <= d] + sum_(j=1)^(min(m-1,d)) a_j s_(m-j))
      mpz_set_ui(t.z, 0);
      if (m <= d) {
        mpz_set_integer(a.z, f[static_cast<std::size_t>(m)]);
        mpz_mul_ui(t.z, a.z, static_cast<unsigned long>(m));
      }
      for (int j = 1; j <= std::min(m - 1, d); ++j) {
        mpz_set_integer(a.z, f[static_cast<std::size_t>(j)]);
        mpz_addmul(t.z, a.z, s[static_cast<std::size_t>(m - j - 1)].z);
      }
      mpz_neg(t.z, t.z);
      mpz_mod(t.z, t.z, M.z);
      std::vector<mpz_holder> grown(static_cast<std::size_t>(m));
      for (int j = 0; j + 1 < m; ++j) mpz_swap(grown[static_cast<std::size_t>(j)].z, s[static_cast<std::size_t>(j)].z);
      mpz_set(grown[static_cast<std::size_t>(m - 1)].z, t.z);
      s.swap(grown);
      mpz_mul(row[static_cast<std::size_t>(i)].z, t.z, lcm.z);
      symmetric(row[static_cast<std::size_t>(i)].z);
    }
    traces.push_back(std::move(row));
  }

  // The lifted factors grouped by equal columns of W, when there are as
  // many groups as rows; parts in order of their first factor.
  static bool partition_of(const int64_basis& W, int r, std::vector<std::vector<int>>& parts) {
    std::map<std::vector<std::int64_t>, int> seen;
    parts.clear();
    for (int i = 0; i < r; ++i) {
      std::vector<std::int64_t> column;
      for (const int64_row& w : W) column.push_back(w[static_cast<std::size_t>(i)]);
      bool zero = true;
      for (std::int64_t c : column) zero = zero && c == 0;
      if (zero) return false;
      auto it = seen.find(column);
      if (it == seen.end()) {
        seen.emplace(column, static_cast<int>(parts.size()));
        parts.push_back({i});
      } else {
        parts[static_cast<std::size_t>(it->second)].push_back(i);
      }
    }
    return parts.size() == W.size();
  }
};

// lc * the product of the chosen factors modulo M, primitive: the
// candidate the subset search builds.
modpoly candidate_of(const std::vector<modpoly>& lifted, const std::vector<int>& part, const gen& lc,
                     modular_environment* env) {
  std::vector<modpoly*> chosen;
  for (int i : part) chosen.push_back(const_cast<modpoly*>(&lifted[static_cast<std::size_t>(i)]));
  modpoly candidate;
  modpoly_product_of_array(chosen.data(), 0, static_cast<int>(chosen.size()) - 1, env, candidate);
  if (!gen_is_one(lc)) {
    candidate = modpoly_mul_scalar_mod(lc, candidate, env);
    modpoly_make_primitive(candidate);
  }
  return candidate;
}

// Every part but the largest divides what the others leave of F; the
// largest is then the quotient.
bool parts_are_true_factors(const modpoly& F, const std::vector<modpoly>& lifted,
                            const std::vector<std::vector<int>>& parts, const char* degrees, const gen& lc,
                            modular_environment* env) {
  const int degF = static_cast<int>(F.size()) - 1;
  std::size_t largest = 0;
  std::vector<int> part_degree(parts.size(), 0);
  for (std::size_t k = 0; k < parts.size(); ++k) {
    for (int i : parts[k]) part_degree[k] += static_cast<int>(lifted[static_cast<std::size_t>(i)].size()) - 1;
    if (!degrees[part_degree[k]] || !degrees[degF - part_degree[k]]) return false;
    if (parts[k].size() > parts[largest].size()) largest = k;
  }
  modpoly rest = F;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    if (k == largest) continue;
    const modpoly candidate = candidate_of(lifted, parts[k], lc, env);
    modpoly Q, R;
    if (!modpoly_divrem_exact(rest, candidate, Q, R, true) || !R.empty()) return false;
    rest = std::move(Q);
  }
  return true;
}

// Recombinations with this many lifted factors left after a true factor
// restart the whole factorisation of the quotient (as the subset search
// does).
constexpr int lattice_restart_factors = 25;

// Appends the factors of F given by the parts of `remaining` (indices into
// lifted, increasing), in the order and form in which the subset search
// finds them: by increasing number of lifted factors from k on, subsets of
// one size in lexicographic order, a part only when its degree is at most
// half the degree of what is left, and what is left last.
void emit_in_search_order(const modpoly& F, const std::vector<modpoly>& lifted, std::vector<int> remaining,
                          std::vector<std::vector<int>> parts, modular_environment* env, polynome_vector& factors,
                          const char* degrees, int k) {
  const int r = static_cast<int>(remaining.size());
  if (r == 1 || parts.size() == 1) {
    factors.push_back(modpoly_to_primitive_polynome(F));
    return;
  }
  const gen M = env->modulus;
  const gen lc = gen_smod(F.front(), M);
  const int degF = static_cast<int>(F.size()) - 1;
  auto degree_of = [&](int i) { return static_cast<int>(lifted[static_cast<std::size_t>(i)].size()) - 1; };
  for (; k < r; ++k) {
    int D0 = 0;
    for (int i = 0; i < k; ++i) D0 += degree_of(remaining[static_cast<std::size_t>(i)]);
    bool possible = false;
    for (int d = D0; 2 * d <= degF; ++d)
      if (degrees[d]) {
        possible = true;
        break;
      }
    if (!possible) break;
    // The lexicographically first part of k factors (positions in
    // remaining) of degree at most degF / 2.
    std::size_t chosen = parts.size();
    std::vector<int> chosen_positions;
    for (std::size_t q = 0; q < parts.size(); ++q) {
      if (static_cast<int>(parts[q].size()) != k) continue;
      int d = 0;
      for (int i : parts[q]) d += degree_of(i);
      if (2 * d > degF || !degrees[d]) continue;
      std::vector<int> positions;
      for (int i : parts[q])
        positions.push_back(static_cast<int>(std::lower_bound(remaining.begin(), remaining.end(), i) - remaining.begin()));
      if (chosen == parts.size() || positions < chosen_positions) {
        chosen = q;
        chosen_positions = positions;
      }
    }
    if (chosen == parts.size()) continue;
    const modpoly candidate = candidate_of(lifted, parts[chosen], lc, env);
    modpoly Q, R;
    modpoly_divrem_exact(F, candidate, Q, R, true);
    factors.push_back(modpoly_to_polynome1(candidate));
    std::vector<int> rest;
    for (int i : remaining)
      if (!std::binary_search(parts[chosen].begin(), parts[chosen].end(), i)) rest.push_back(i);
    parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(chosen));
    const int dc = static_cast<int>(candidate.size()) - 1;
    if (static_cast<int>(rest.size()) < lattice_restart_factors) {
      const int degQ = degF - dc;
      std::vector<char> shifted(static_cast<std::size_t>(degQ) + 1, 0);
      for (int i = 0; i <= degQ; ++i) shifted[static_cast<std::size_t>(i)] = degrees[i + dc];
      shifted[0] = shifted[static_cast<std::size_t>(degQ)] = 1;
      emit_in_search_order(Q, lifted, rest, parts, env, factors, shifted.data(), k);
    } else {
      int index = 3;
      factorunivsqff(modpoly_to_polynome1(Q), env, factors, index, factor_trace_level, static_cast<int>(rest.size()));
    }
    return;
  }
  factors.push_back(modpoly_to_primitive_polynome(F));
}


// The parts of a reduced knapsack basis when its rows of squared norm at
// most bound2 are, up to sign, C times the 0/1 vectors of a partition of
// the r factors into two parts or more.
bool guessed_partition(const int64_basis& basis, int r, std::int64_t C, std::int64_t bound2,
                       std::vector<std::vector<int>>& parts) {
  parts.clear();
  std::vector<char> covered(static_cast<std::size_t>(r), 0);
  int count = 0;
  for (const int64_row& row : basis) {
    __int128 norm = 0;
    for (std::int64_t v : row) norm += static_cast<__int128>(v) * v;
    if (norm > bound2) continue;
    int sign = 0;
    std::vector<int> part;
    for (int i = 0; i < r; ++i) {
      const std::int64_t v = row[static_cast<std::size_t>(i)];
      if (v == 0) continue;
      if (v != C && v != -C) return false;
      const int si = v > 0 ? 1 : -1;
      if (sign != 0 && si != sign) return false;
      sign = si;
      if (covered[static_cast<std::size_t>(i)]) return false;
      covered[static_cast<std::size_t>(i)] = 1;
      part.push_back(i);
    }
    if (part.empty()) return false;
    count += static_cast<int>(part.size());
    parts.push_back(part);
  }
  return count == r && parts.size() >= 2;
}

// The knapsack rounds: trace columns added round by round, until the
// columns of W give a partition (each part verified as a true factor when
// verify is set; a single part needs no verification: F is one), or the
// short rows guess one (guessed set: verified parts when verify is set,
// but not proven irreducible). False when the traces the modulus allows
// run out, or the reduction fails.
bool knapsack_partition(const modpoly& F, const std::vector<modpoly>& lifted, modular_environment* env,
                        const char* degrees, bool verify, std::vector<std::vector<int>>& parts, bool& guessed) {
  guessed = false;
  lattice_recombination L(F, lifted, env, degrees);
  if (!L.usable()) return false;
  const int r = L.r;
  // The weight of the factors' coordinates: the truncation error of a
  // trace column (up to |S|/2 + 1) then counts little beside them.
  const std::int64_t C = std::max(1, r / 2);
  const std::int64_t column_error2 = ((r + 2) * (r + 2) + 3) / 4;
  int64_basis W(static_cast<std::size_t>(r), int64_row(static_cast<std::size_t>(r), 0));
  for (int i = 0; i < r; ++i) W[static_cast<std::size_t>(i)][static_cast<std::size_t>(i)] = 1;
  const gen lc = gen_smod(F.front(), env->modulus);
  mpz_holder t, twoM;
  mpz_mul_2exp(twoM.z, L.M.z, 1);
  int m = 0;      // traces used
  int boost = 1;  // grows while rounds do not shrink W
  for (;;) {
    const std::size_t s = W.size();
    // Enough columns for a few bits per row: one column spread over many
    // rows lifts none of them above the bound.
    const int wanted =
        std::max(1, static_cast<int>((s + lattice_rows_per_column - 1) / lattice_rows_per_column)) * boost;
    // The squared norm bound of a true vector with `columns` columns:
    // C^2 |S| + columns (1 + |S|/2)^2, |S| <= r.
    const std::int64_t most_bound2 = C * C * r + wanted * column_error2;
    std::vector<std::vector<std::int64_t>> columns;
    std::vector<int> column_bits;
    while (static_cast<int>(columns.size()) < wanted) {
      const long available = L.usable_bits(m + 1);
      // Too few bits to separate anything from the bound: no more traces.
      if (available < static_cast<long>(std::log2(static_cast<double>(most_bound2))) + 4) break;
      ++m;
      const int kbits = static_cast<int>(std::min<long>(available, lattice_column_bits));
      L.next_traces();
      const std::vector<mpz_holder>& tm = L.traces.back();
      // c_i = round(t_im 2^k / M)
      std::vector<std::int64_t> c(static_cast<std::size_t>(r));
      for (int i = 0; i < r; ++i) {
        mpz_mul_2exp(t.z, tm[static_cast<std::size_t>(i)].z, static_cast<unsigned long>(kbits) + 1);
        mpz_add(t.z, t.z, L.M.z);
        mpz_fdiv_q(t.z, t.z, twoM.z);
        c[static_cast<std::size_t>(i)] = mpz_get_si(t.z);
      }
      columns.push_back(std::move(c));
      column_bits.push_back(kbits);
    }
    if (columns.empty()) return false;
    const std::size_t q = columns.size();
    const std::int64_t bound2 = C * C * r + static_cast<std::int64_t>(q) * column_error2;
    // Rows [C w | w.c mod 2^k for each column] for the rows w of W, then
    // [0 | 2^k] for each column.
    int64_basis basis(s + q, int64_row(static_cast<std::size_t>(r) + q, 0));
    for (std::size_t j = 0; j < s; ++j) {
      for (int i = 0; i < r; ++i) basis[j][static_cast<std::size_t>(i)] = C * W[j][static_cast<std::size_t>(i)];
      for (std::size_t col = 0; col < q; ++col) {
        const std::int64_t modulus = std::int64_t(1) << column_bits[col];
        __int128 v = 0;
        for (int i = 0; i < r; ++i)
          v += static_cast<__int128>(W[j][static_cast<std::size_t>(i)]) * columns[col][static_cast<std::size_t>(i)];
        v %= modulus;
        if (v > modulus / 2) v -= modulus;
        if (v < -modulus / 2) v += modulus;
        basis[j][static_cast<std::size_t>(r) + col] = static_cast<std::int64_t>(v);
      }
    }
    for (std::size_t col = 0; col < q; ++col)
      basis[s + col][static_cast<std::size_t>(r) + col] = std::int64_t(1) << column_bits[col];
    if (!lll_reduce_int64(basis)) return false;
    // The short rows may already be the 0/1 vectors of the parts, long
    // before every other row is provably long: a guess, to be proven.
    if (guessed_partition(basis, r, C, bound2, parts)) {
      if (!verify) {
        guessed = true;
        return true;
      }
      env->modular = true;
      if (parts_are_true_factors(F, lifted, parts, degrees, lc, env)) {
        guessed = true;
        return true;
      }
    }
    const std::size_t keep = lattice_rows_within_bound(basis, bound2);
    if (keep == 0) return false;
    if (keep >= s) {
      // Nothing learnt from these traces: more of them at once next time.
      boost *= 2;
      continue;
    }
    W.assign(keep, int64_row(static_cast<std::size_t>(r)));
    for (std::size_t j = 0; j < keep; ++j)
      for (int i = 0; i < r; ++i) W[j][static_cast<std::size_t>(i)] = basis[j][static_cast<std::size_t>(i)] / C;
    if (!lattice_recombination::partition_of(W, r, parts)) continue;
    if (parts.size() == 1) return true;
    if (!verify) return true;
    env->modular = true;
    if (parts_are_true_factors(F, lifted, parts, degrees, lc, env)) return true;
  }
}

// The parts of knapsack_partition, each proven irreducible: a guessed
// partition's parts are true factors (verified), and each is split again
// by its own knapsack (its lifted factors are those of the part), until
// every part is proven. With verify unset, a guess is returned as it is.
bool knapsack_parts(const modpoly& F, const std::vector<modpoly>& lifted, modular_environment* env,
                    const char* degrees, bool verify, std::vector<std::vector<int>>& parts) {
  bool guessed = false;
  if (!knapsack_partition(F, lifted, env, degrees, verify, parts, guessed)) return false;
  if (!guessed || !verify) return true;
  const gen lc = gen_smod(F.front(), env->modulus);
  std::vector<std::vector<int>> proven;
  for (const std::vector<int>& part : parts) {
    if (part.size() == 1) {
      proven.push_back(part);
      continue;
    }
    const modpoly G = candidate_of(lifted, part, lc, env);
    std::vector<modpoly> sub;
    for (int i : part) sub.push_back(lifted[static_cast<std::size_t>(i)]);
    // The degrees of G's possible factors: subset sums of its pieces.
    const int degG = static_cast<int>(G.size()) - 1;
    std::vector<char> possible(static_cast<std::size_t>(degG) + 1, 0);
    possible[0] = 1;
    for (const modpoly& h : sub) {
      const int d = static_cast<int>(h.size()) - 1;
      for (int k = degG - d; k >= 0; --k)
        if (possible[static_cast<std::size_t>(k)]) possible[static_cast<std::size_t>(k + d)] = 1;
    }
    std::vector<std::vector<int>> subparts;
    if (!knapsack_parts(G, sub, env, possible.data(), true, subparts)) return false;
    for (const std::vector<int>& q : subparts) {
      std::vector<int> mapped;
      for (int i : q) mapped.push_back(part[static_cast<std::size_t>(i)]);
      proven.push_back(mapped);
    }
  }
  parts = std::move(proven);
  return true;
}

}  // namespace

int lattice_recombination_factors = 16;

bool recombine_factors_lattice(modpoly& F, std::vector<modpoly>& lifted, modular_environment* env,
                               polynome_vector& factors, char* degrees, int k) {
  std::vector<std::vector<int>> parts;
  if (!knapsack_parts(F, lifted, env, degrees, true, parts)) return false;
  std::vector<int> all(lifted.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
  env->modular = true;
  emit_in_search_order(F, lifted, all, parts, env, factors, degrees, k);
  return true;
}

bool factor_by_lattice(const modpoly& F, const std::vector<modpoly>& factors_mod_p, modular_environment* env,
                       const gen& B, const char* degrees, polynome_vector& factors) {
  const int n = static_cast<int>(F.size()) - 1;
  const int r = static_cast<int>(factors_mod_p.size());
  if (r < 2 || n < 2 || !lattice_integer_value(env->modulus)) return false;
  for (const gen& c : F)
    if (!lattice_integer_value(c)) return false;
  mpz_holder a;
  mpz_set_integer(a.z, F.front());
  const double trace_bits = log2_abs(a.z) + root_bound_log2(F);
  const double full_bits = gen_bindigits(B);
  // Enough for a few traces of full columns.
  const double first_bits =
      std::log2(static_cast<double>(n)) + lattice_first_traces * trace_bits + lattice_column_bits + 8;
  // The precisions tried: low ones while well below the bound (the
  // partition there is only a guess unless it has one part), the bound
  // itself (the lifting the subset search would use), then beyond it.
  std::vector<double> levels;
  for (double bits = first_bits; bits < 0.8 * full_bits; bits *= 1.5) levels.push_back(bits);
  levels.push_back(0);  // B itself
  for (double bits = std::max(2 * full_bits, first_bits), i = 0; i < 2; bits *= 2, ++i) levels.push_back(bits);
  const gen p = env->modulus;
  bool verified_only = false;
  for (double bits : levels) {
    const bool full = bits == 0 || bits >= full_bits;
    if (verified_only && !full) continue;
    modpoly G = F;
    std::vector<modpoly> lifted = factors_mod_p;
    polynome_vector found;
    std::vector<char> shifted(degrees, degrees + n + 1);
    gen bound = bits == 0 ? B : gen_pow_int_core(gen(2), static_cast<unsigned>(bits));
    env->modulus = p;
    env->field_size = p;
    env->modular = true;
    int k = 1;
    if (gen_is_greater(bound, gen_pow_int_core(p, quadratic_lift_exponent), nullptr)) {
      k = hensel_lift_quadratic(env, G, bound, lifted, found, shifted.data());
      if (k == 0) return false;
    } else {
      hensel_lift_linear(env, G, bound, lifted, found);
    }
    // True factors found on the way: the caller's own lifting finds them
    // the same way.
    if (!found.empty() || static_cast<int>(lifted.size()) != r) return false;
    std::vector<std::vector<int>> parts;
    if (!knapsack_parts(G, lifted, env, shifted.data(), full, parts)) continue;
    if (parts.size() == 1) {
      factors.push_back(modpoly_to_primitive_polynome(G));
      return true;
    }
    if (!full) {
      // Several parts: their factors need the full precision.
      verified_only = true;
      continue;
    }
    std::vector<int> all(lifted.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    env->modular = true;
    emit_in_search_order(G, lifted, all, parts, env, factors, shifted.data(), k);
    return true;
  }
  return false;
}

}  // namespace zarn
