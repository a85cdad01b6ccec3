// Factorisation of square-free monic polynomials over a finite field:
// Frobenius table, distinct-degree factorisation, Cantor-Zassenhaus
// equal-degree splitting and the search for roots by evaluation.
#include "normal/modfactor.h"

#include <cstdint>
#include <iostream>

#include "arith/add.h"
#include "arith/equal.h"
#include "arith/iquo.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "arith/pow.h"
#include "numbers/integer_factors.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

// Splits square-free monic polynomials over a finite field into irreducible factors. The Frobenius
// table of f turns raising to the q-th power into a linear combination of rows; distinct-degree
// factorisation uses it to group factors by degree, and equal-degree splitting then separates each
// group by random gcds or, for linear factors over a small field, by trying the elements. The
// table stays usable for divisors of f once its results are reduced modulo them. Coefficients are
// stored highest degree first, and the environment supplies the modulus and field size.
int factor_trace_level = 0;

// The index must be below factor_prime_table_size; the prime loops test this before calling.
int factor_small_prime(int i) { return small_primes_table[static_cast<std::size_t>(i)]; }

namespace {

// The empty polynomial is zero and gets degree -1, so tests such as dg >= 1 exclude it along with
// the constants.
int modpoly_degree(const modpoly& f) { return static_cast<int>(f.size()) - 1; }

// f mod g in the environment's field.
modpoly reduce_mod(const modpoly& a, const modpoly& f, const modular_environment* env) {
  if (a.size() < f.size()) return a;
  modpoly q, r;
  DivRem(a, f, env, q, r, true);
  return r;
}

modpoly mulmod(const modpoly& a, const modpoly& b, const modpoly& f, const modular_environment* env) {
  modpoly p;
  modpoly_mul_into(a, b, env, p);
  return reduce_mod(p, f, env);
}

// Residues small enough that a product fits 31 bits and a column of up to
// 2^32 products fits 63 bits.
bool machine_residues(const modular_environment* env) {
  // 46339 squared is 2147302921, just under 2^31.
  return env->modular && !env->complex && env->modulus.type == _SMALLINT_ && env->modulus.val > 0 &&
         env->modulus.val <= 46339;
}

// Largest e with 2^e = q, or 0 when q is not a power of 2.
int log2_exact(const gen& q) {
  if (q.type != _SMALLINT_ || q.val < 2) return 0;
  const int v = q.val;
  // v & (v - 1) clears the lowest set bit: 8 & 7 is 0, but 12 & 11 is 8.
  if ((v & (v - 1)) != 0) return 0;
  int e = 0;
  while ((1 << e) < v) ++e;
  return e;
}

}  // namespace

// Row k of the table is x^(q*k) modulo f, starting from 1 at k = 0. A count of 0 asks for as many
// rows as the degree of f, enough for any polynomial already reduced modulo f.
void frobenius_table(const modpoly& f, modular_environment* env, std::vector<modpoly>& table, int count) {
  table.clear();
  if (count == 0) count = modpoly_degree(f);
  modular_environment_set_field_size(*env);
  table.reserve(static_cast<std::size_t>(count > 0 ? count : 1));
  table.push_back(modpoly_one());
  const gen& q = env->field_size;
  // For q up to the degree of f, each row is the previous one shifted by q places and reduced,
  // which avoids a full product. For larger q, x^q is computed once and multiplied in.
  if (q.type == _SMALLINT_ && q.val < static_cast<int>(f.size())) {
    for (int k = 1; k < count; ++k) {
      modpoly row = table.back();
      modpoly_mul_xn_in_place(row, q.val);
      table.push_back(reduce_mod(row, f, env));
    }
    return;
  }
  const modpoly xq = powmod(modpoly_x(), q, f, env);
  for (int k = 1; k < count; ++k) table.push_back(mulmod(table.back(), xq, f, env));
}

// Computes a^q. In a field of q elements a_k^q = a_k and the cross terms vanish, so the result is
// the sum of a_k * x^(q*k), a combination of table rows. out is cleared before a is read, so the
// two must be different objects.
void frobenius_apply(const modpoly& a, const std::vector<modpoly>& table, modular_environment* env, int limit,
                     modpoly& out) {
  out.clear();
  if (a.empty()) return;
  modular_environment_set_field_size(*env);
  const int m = modpoly_degree(a);
  const gen& q = env->field_size;
  // Below the limit the power is just a with its exponents multiplied by q: x^2 + 1 with q = 3
  // becomes x^6 + 1, and no table row is needed.
  if (limit > 0 && q.type == _SMALLINT_ && static_cast<std::int64_t>(m) * q.val < limit) {
    out = x_to_xp(a, q.val);
    return;
  }
  if (m >= static_cast<int>(table.size())) raise_bad_argument_value(nullptr);
  std::size_t columns = 1;
  for (int k = 0; k <= m; ++k) columns = std::max(columns, table[static_cast<std::size_t>(k)].size());
  // Column c (from the low end) collects a_k * row_k[c].
  vecteur sums(columns, gen(0));
  if (machine_residues(env)) {
    // Products are summed unreduced in 64 bits, leaving one reduction per column.
    std::vector<std::int64_t> acc(columns, 0);
    for (int k = 0; k <= m; ++k) {
      const gen& ak = a[static_cast<std::size_t>(m - k)];
      if (ak.type != _SMALLINT_ || ak.val == 0) continue;
      const modpoly& row = table[static_cast<std::size_t>(k)];
      const std::size_t len = row.size();
      for (std::size_t c = 0; c < len; ++c) {
        const gen& rc = row[len - 1 - c];
        if (rc.type == _SMALLINT_) acc[c] += static_cast<std::int64_t>(ak.val) * rc.val;
      }
    }
    const std::int64_t p = env->modulus.val;
    for (std::size_t c = 0; c < columns; ++c) {
      // The remainder takes the sign of the sum, so both ends need correcting: for p = 7, 12 gives
      // 5 and then -2, while -12 gives -5 and then 2. For p = 2 the results are 0 and 1.
      std::int64_t r = acc[c] % p;
      if (r > p / 2) r -= p;
      if (r < -((p - 1) / 2)) r += p;
      sums[c] = gen(static_cast<int>(r));
    }
  } else {
    for (int k = 0; k <= m; ++k) {
      const gen& ak = a[static_cast<std::size_t>(m - k)];
      if (gen_is_zero(ak)) continue;
      const modpoly& row = table[static_cast<std::size_t>(k)];
      const std::size_t len = row.size();
      for (std::size_t c = 0; c < len; ++c) sums[c] = gen_add(sums[c], gen_mul(ak, row[len - 1 - c]));
    }
    if (env->modular)
      for (gen& s : sums) s = gen_smod(s, env->modulus);
  }
  // Cancelled leading terms are dropped so that the size still gives the degree; a sum that
  // vanishes leaves out empty.
  std::size_t top = columns;
  while (top > 0 && gen_is_zero(sums[top - 1])) --top;
  out.reserve(top);
  for (std::size_t c = top; c > 0; --c) out.push_back(sums[c - 1]);
}

// x^(q^d) - x is the product of the monic irreducibles whose degree divides d. Smaller degrees
// have already been divided out, so its gcd with the rest collects exactly the factors of degree
// d. In each output entry mult holds that degree, not a multiplicity.
void distinct_degree_factor(const modpoly& f, const std::vector<modpoly>& table, modular_environment* env,
                            std::vector<modpoly_mult>& out) {
  modular_environment_set_field_size(*env);
  const gen q = env->field_size;
  const modpoly x = modpoly_x();
  const modpoly xq = powmod(x, q, f, env);
  modpoly g;
  modpoly_gcd_euclid_mod(modpoly_sub(xq, x, env), f, env, g);
  modpoly rest = f;
  if (modpoly_degree(g) >= 1) {
    out.emplace_back(g, 1);
    rest = modpoly_quo(f, g, env);
  }
  modpoly power = xq;
  for (int d = 2; modpoly_degree(rest) >= 1; ++d) {
    // All remaining factors have degree d or more, so two of them need at least 2d. With d = 3, a
    // rest of degree 5 must be irreducible.
    if (modpoly_degree(rest) < 2 * d) {
      out.emplace_back(rest, modpoly_degree(rest));
      return;
    }
    if (table.empty()) {
      power = powmod(x, gen_pow_int_core(q, static_cast<unsigned>(d)), rest, env);
    } else {
      // The table belongs to f, but rest divides f, so its rows stay correct modulo rest. Each
      // step gets x^(q^d) from the previous power by one Frobenius application.
      modpoly reduced = reduce_mod(power, rest, env), next;
      frobenius_apply(reduced, table, env, 0, next);
      power = std::move(next);
    }
    modpoly_gcd_euclid_mod(modpoly_sub(power, x, env), rest, env, g);
    const int dg = modpoly_degree(g);
    if (dg >= 1) out.emplace_back(g, d);
    if (dg == modpoly_degree(rest)) return;
    if (dg >= 1) rest = modpoly_quo(rest, g, env);
  }
}

int ddf_possible_degrees(const std::vector<modpoly_mult>& ddf, char* set, int size) {
  for (int i = 0; i < size; ++i) set[i] = 0;
  if (size > 0) set[0] = 1;
  int total = 0;
  for (const modpoly_mult& entry : ddf) {
    const int d = entry.mult;
    const int c = (static_cast<int>(entry.fact.size()) - 1) / d;
    if (factor_trace_level)
      std::cout << "Distinct degree factor of " << c << " factors of deg " << d << std::endl;
    total += c;
    // Going downwards keeps sums set for this entry from being extended again, so no more than c
    // factors are used. One factor of degree 2 after two of degree 3 turns {0, 3, 6} into {0, 2,
    // 3, 5, 6, 8}.
    for (int s = size - 1; s >= 0; --s) {
      if (!set[s]) continue;
      for (int j = 1; j <= c && s + j * d < size; ++j) set[s + j * d] = 1;
    }
  }
  return total;
}

// A factor over the integers must have a degree possible modulo every usable prime, so the sets of
// several primes can be intersected.
void degree_set_intersect(char* a, const char* b, int size) {
  for (int i = 0; i < size; ++i)
    if (!b[i]) a[i] = 0;
}

// Adds the flags themselves, so entries must be exactly 0 or 1.
int degree_set_count(const char* set, int size) {
  int n = 0;
  for (int i = 0; i < size; ++i) n += set[i];
  return n;
}

// Here n is the highest degree, included in the loop, not the array size the other helpers take.
void degree_set_print(const char* set, int n) {
  for (int i = 0; i <= n; ++i)
    if (set[i]) std::cout << i << " ";
  std::cout << std::endl;
}

// f must be a product of distinct irreducibles, all of degree d. Random draws split it in two, and
// both parts recurse until each has degree d.
void equal_degree_split(const modpoly& f, int d, const std::vector<modpoly>& table, modular_environment* env,
                        std::vector<modpoly>& out) {
  const int n = modpoly_degree(f);
  if (factor_trace_level >= 1) std::cout << "Factoring [" << d << "] " << gen_print_default(gen_from_vecteur(f)) << std::endl;
  if (n <= d) {
    if (n >= 1) out.push_back(f);
    return;
  }
  modular_environment_set_field_size(*env);
  const gen q = env->field_size;
  if (d == 1 && q.type == _SMALLINT_ && q.val < 10000) {
    vecteur roots;
    roots_by_search(f, env, roots, out);
    return;
  }
  std::vector<modpoly> reduced;
  if (table.empty()) {
    frobenius_table(f, env, reduced, n);
  } else {
    // f divides the polynomial the table was built for, so reducing the rows gives the table for
    // f. Arguments have degree below n, so n rows are enough.
    reduced.reserve(static_cast<std::size_t>(n));
    for (int k = 0; k < n && k < static_cast<int>(table.size()); ++k)
      reduced.push_back(reduce_mod(table[static_cast<std::size_t>(k)], f, env));
  }
  // Characteristic 2: the trace map s + s^2 + s^4 + ... + s^(2^(d*e - 1))
  // (q = 2^e) lands in GF(2) on every factor and splits f with probability
  // 1/2 per draw.
  const int e2 = (env->modulus.type == _SMALLINT_ && env->modulus.val == 2) ? log2_exact(q) : 0;
  modpoly g;
  for (;;) {
    modpoly s = reduce_mod(modpoly_random(2 * d - 1, env), f, env);
    if (factor_trace_level >= 1) std::cout << "Degree:" << 2 * d - 1 << ":" << gen_print_default(gen_from_vecteur(s)) << std::endl;
    if (e2 > 0) {
      modpoly t = s, a = s;
      // For q = 4 and d = 2 this sums s + s^2 + s^4 + s^8.
      for (int i = 1; i < d * e2; ++i) {
        a = mulmod(a, a, f, env);
        t = modpoly_add(t, a, env);
      }
      s = t;
    } else {
      // For odd q the loop forms s^(1 + q + ... + q^(d-1)), which lies in the base field modulo
      // each factor. The power (q-1)/2 then gives 0, 1 or -1, and subtracting 1 makes s vanish on
      // the factors that gave 1. With q = 5 and d = 2 the total exponent is 6 * 2 = 12, half of
      // 5^2 - 1.
      modpoly a = s;
      for (int i = 1; i < d; ++i) {
        modpoly next;
        frobenius_apply(a, reduced, env, n, next);
        a = reduce_mod(next, f, env);
        s = mulmod(s, a, f, env);
      }
      s = powmod(s, gen_iquo(gen_sub(q, gen(1)), gen(2)), f, env);
      s = modpoly_sub(s, modpoly_one(), env);
    }
    modpoly_gcd_euclid_mod(s, f, env, g);
    const int dg = modpoly_degree(g);
    // A gcd of 1 or of f itself separates nothing, so another s is drawn.
    if (dg > 0 && dg < n) break;
  }
  const modpoly h = modpoly_quo(f, g, env);
  equal_degree_split(g, d, reduced, env, out);
  equal_degree_split(h, d, reduced, env, out);
}

void equal_degree_split_all(const std::vector<modpoly_mult>& ddf, const std::vector<modpoly>& table,
                            modular_environment* env, std::vector<modpoly>& out) {
  for (const modpoly_mult& entry : ddf) equal_degree_split(entry.fact, entry.mult, table, env, out);
}

// Appends roots and their monic linear factors in matching order. Each element is tried once,
// which finds every root only when f has no repeated ones.
void roots_by_search(const modpoly& f, modular_environment* env, vecteur& roots, std::vector<modpoly>& factors) {
  modpoly w = f;
  modular_environment_set_field_size(*env);
  auto try_root = [&](const gen& r) {
    if (!gen_is_zero(modpoly_horner_env(w, r, env))) return;
    roots.push_back(r);
    const modpoly linear{gen(1), env->modular ? gen_smod(gen_neg(r), env->modulus) : gen_neg(r)};
    factors.push_back(linear);
    // Dividing the root out makes later evaluations cheaper and lets the search stop once w is
    // constant.
    w = modpoly_quo(w, linear, env);
  };
  if (env->complex) {
    // Every Gaussian residue a + b*i once, a and b in the symmetric range.
    const int half = gen_to_int(env->modulus) / 2;
    for (int a = -half; a <= half; ++a)
      for (int b = -half; b <= half; ++b) {
        if (modpoly_degree(w) < 1) return;
        try_root(b == 0 ? gen(a) : gen_from_complex_int(a, b));
      }
    return;
  }
  modpoly xq;
  modpoly_x_pow_field_size(xq, *env);
  const int q = env->field_size.val;
  if (modpoly_degree(w) < 1) return;
  for (int j = 0; j < q; ++j) {
    const int dw = modpoly_degree(w);
    if (dw < 1) return;
    // The last linear factor is solved directly as -w[1]/w[0], which saves trying the remaining
    // elements.
    if (dw == 1) {
      factors.push_back(w);
      gen inv;
      modular_environment_inverse(inv, w[0], env);
      gen r = gen_mul(gen_neg(w[1]), inv);
      if (env->modular) r = gen_smod(r, env->modulus);
      roots.push_back(r);
      return;
    }
    try_root(makegen(j, env->coeff_field));
  }
}

}  // namespace zarn
