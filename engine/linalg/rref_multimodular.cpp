// The multi-modular path of mrref for integer matrices: determinants by
// Chinese remainders up to the Hadamard bound (stopping early once the
// value has stayed unchanged over enough primes), p-adic preconditioning
// of large determinants and p-adic solving of large augmented systems, and
// the reduced form by Chinese remainders.
#include <cmath>
#include <ctime>
#include <iostream>

#include "arith/add.h"
#include "arith/compare.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/fraction_pair.h"
#include "arith/gcd.h"
#include "arith/iquo.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "arith/vector_ops.h"
#include "linalg/random_vectors.h"
#include "linalg/rref.h"
#include "linalg/rref_internal.h"
#include "linalg/rref_modular.h"
#include "session/context.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

namespace {

constexpr int first_multimodular_prime = 36007;

// The least common multiple of the denominators of the entries.
gen common_denominator(const vecteur& x) {
  gen l(1);
  for (const gen& e : x)
    if (e.type == _FRAC) l = gen_mul(gen_div(l, gen_gcd(l, e.frac().den)), e.frac().den);
  return l;
}

// The natural logarithm of a positive integer of any size.
double integer_log(const gen& g) {
  if (g.type == _SMALLINT_) return std::log(static_cast<double>(g.val));
  long exponent = 0;
  const double mantissa = mpz_get_d_2exp(&exponent, gen_mpz(g));
  return std::log(mantissa) + static_cast<double>(exponent) * std::log(2.0);
}

gen next_prime_after(const gen& p) { return gen_nextprime(gen_add(p, gen(1))); }

// The integer part of q0 = 3037000500 / sqrt(n) / 5 (3037000500 ~ 2^31.5):
// n*p^2 stays below 2^63 / 25 for the p-adic products.
gen padic_start_prime(int n) {
  const double q0 = 3037000500.0 / std::sqrt(static_cast<double>(n)) / 5.0;
  return gen_nextprime(gen_from_int64(static_cast<std::int64_t>(q0)));
}

gen modular_determinant(const vecteur& a, int l1, int l2, int c1, int c2, int dont_swap_below, const gen& p) {
  vecteur res, pivots;
  gen d;
  modular_rref(a, res, pivots, d, l1, l2, c1, c2, 0, dont_swap_below, p, 1);
  return d;
}

}  // namespace

bool mrref_multimodular(const vecteur& a, vecteur& res, vecteur& pivots, gen& det, int l1, int l2, int c1, int c2,
                        int fullreduction, int dont_swap_below, int mode, bool augmented, const eval_context* ctx) {
  const int n = static_cast<int>(a.size());
  const int m = matrix_column_count(a);
  gen bound = gen_mul(gen(4), hadamard_bound_squared(a));
  gen p(first_multimodular_prime);
  gen modulus(0);
  gen factor(1);
  gen residue;
  bool have_residue = false;

  if (augmented) {
    // An n by n+1 system: the solution by p-adic lifting, [I | x].
    p = padic_start_prime(n);
    vecteur A, b;
    A.reserve(a.size());
    for (const gen& row : a) {
      const vecteur& r = row.vect();
      A.push_back(gen_from_vecteur(vecteur(r.begin(), r.end() - 1)));
      b.push_back(r.back());
    }
    vecteur x;
    if (padic_linear_solve(A, b, x, p, det, 0, 4) != 1) return false;
    res = matrix_identity(n);
    for (int i = 0; i < n; ++i) {
      vecteur row = res[static_cast<std::size_t>(i)].vect();
      row.push_back(x[static_cast<std::size_t>(i)]);
      res[static_cast<std::size_t>(i)] = gen_from_vecteur(std::move(row));
    }
    return true;
  }

  if (n == m && n > 50) {
    // Preconditioning: the common denominator of the solution of a*x = r
    // for a random r is usually most of the determinant.
    p = padic_start_prime(n);
    const vecteur r = vecteur_random(n, gen(8), ctx);
    vecteur x;
    gen d;
    const int solved = padic_linear_solve(a, r, x, p, d, 5, 4);
    if (solved == -1) {
      // Singular: the determinant is 0; a reduced form needs the generic
      // path.
      det = gen(0);
      return mode == 1;
    }
    if (solved == 1) {
      factor = common_denominator(x);
      if (debug_infolevel != 0) std::cerr << "lif=" << gen_print(factor, nullptr) << '\n';
      bound = gen_add(gen_iquo(bound, gen_mul(factor, factor)), gen(1));
      residue = gen_smod(gen_mul(d, gen_invmod(factor, p)), p);
      modulus = p;
      have_residue = true;
    }
  }
  if (!have_residue) {
    modulus = p;
    residue = modular_determinant(a, l1, l2, c1, c2, dont_swap_below, p);
  }
  double estimate = 1.0;
  const double epsilon = eval_context_proba_epsilon(ctx);
  for (;;) {
    if (!gen_is_greater(bound, gen_mul(modulus, modulus), ctx)) break;
    do {
      p = next_prime_after(p);
    } while (!gen_is_one(gen_gcd(factor, p)));
    if (n > 10 && debug_infolevel) {
      const double done = 200.0 * integer_log(modulus) / integer_log(bound);
      std::cerr << "Modrref, % done " << done << ", prime " << gen_print(p, nullptr)
                << ", det/lif=" << gen_print(residue, nullptr) << '\n';
    }
    gen d = modular_determinant(a, l1, l2, c1, c2, dont_swap_below, p);
    d = gen_smod(gen_mul(d, gen_invmod(factor, p)), p);
    const gen combined = gen_ichinrem2(residue, d, modulus, p);
    if (gen_equal(combined, residue))
      estimate /= std::exp(integer_log(p));
    else
      estimate = 1.0;
    residue = combined;
    modulus = gen_mul(modulus, p);
    if (estimate < epsilon) break;
  }
  det = gen_mul(gen_smod(residue, modulus), factor);
  if (mode == 1) return true;
  // The modular reduced form needs an invertible block.
  if (gen_is_zero(det)) return false;

  // The reduced form by Chinese remainders: det times the reduced form has
  // integer entries (mode 0); LU entries are rebuilt as fractions (mode 3).
  if (mode == 2) {
    bound = gen_mul(bound, bound);
    mode = 3;
  }
  auto divides_det = [&](const gen& q) {
    gen quotient;
    return gen_is_zero(gen_irem_quo(det, q, quotient));
  };
  p = gen(first_multimodular_prime);
  while (divides_det(p)) p = next_prime_after(p);
  gen d;
  modular_rref(a, res, pivots, d, l1, l2, c1, c2, fullreduction, dont_swap_below, p, mode);
  if (mode == 0) res = vecteur_smod(vecteur_scalar_mul(det, res), p);
  modulus = p;
  for (;;) {
    if (!gen_is_greater(bound, gen_mul(modulus, modulus), ctx)) {
      res = vecteur_smod(res, modulus);
      pivots = vecteur_smod(pivots, modulus);
      if (mode == 3) res = vecteur_fracmod(res, modulus);
      vecteur perm;
      for (int i = 0; i < l2; ++i) perm.push_back(gen(i));
      pivots.push_back(gen_from_vecteur(std::move(perm)));
      return true;
    }
    do {
      p = next_prime_after(p);
    } while (divides_det(p));
    vecteur r, piv;
    modular_rref(a, r, piv, d, l1, l2, c1, c2, fullreduction, dont_swap_below, p, mode);
    if (mode != 3) r = vecteur_smod(vecteur_scalar_mul(det, r), p);
    if (mode == 3 && gen_is_zero(d)) continue;
    res = gen_ichinrem2(gen_from_vecteur(res), gen_from_vecteur(r), modulus, p).vect();
    pivots = gen_ichinrem2(gen_from_vecteur(pivots), gen_from_vecteur(piv), modulus, p).vect();
    modulus = gen_mul(modulus, p);
  }
}

}  // namespace zarn
