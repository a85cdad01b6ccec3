// The pseudo-remainder (subresultant) gcd: the gcd of the contents in x1
// times the gcd of the primitive parts, the latter the last non-zero
// remainder of the subresultant sequence in x1 (Collins, Brown-Traub),
// made primitive. A degree hint stops the sequence as soon as a remainder
// of that degree divides the other operand.
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <utility>

#include "linalg/random_vectors.h"
#include "normal/ezgcd.h"
#include "poly/poly_arith.h"
#include "poly/poly_div.h"
#include "poly/poly_first_var.h"
#include "poly/poly_gcd.h"
#include "poly/poly_mul.h"
#include "poly/poly_settings.h"
#include "session/context.h"
#include "session/stack_guard.h"

namespace zarn {

namespace {

// b divided by its content in x1, rational coefficient quotients allowed.
polynome primitive_in_first_var(const polynome& b) {
  polynome q(b.dim), r(b.dim);
  polynome_divrem_recursive(b, polynome_lgcd(b), q, r, true, false);
  return q;
}

polynome exact_quotient_integral(const polynome& a, const polynome& b) {
  polynome q(a.dim), r(a.dim);
  // The packed division first (fast on integer coefficients), the
  // recursive one for the coefficient domains it does not take.
  if (hashdivrem1(a, b, q, r, 1) && r.coord.empty()) return q;
  // Over an algebraic extension a quotient of coefficients may have a
  // denominator (an extension value over an integer): the integral
  // division stops there with a partial quotient, and the division is
  // then made over the rationals.
  if (!polynome_divrem_recursive(a, b, q, r, false, false)) polynome_divrem_recursive(a, b, q, r, true, false);
  return q;
}

// The number of terms of the leading coefficient in x1 of the last of the
// first `steps` remainders of the subresultant sequence of p and q (contents
// left in): how fast the coefficients of the sequence grow in the other
// variables. Stops early when the sequence ends.
std::size_t psr_trial_growth(polynome a, polynome b, int steps) {
  const int n = a.dim;
  polynome g = polynome_from_constant(gen(1), n), h = g;
  std::size_t size = polynome_first_coeff(b).coord.size();
  for (int k = 0; k < steps; ++k) {
    const int da = polynome_first_degree(a), db = polynome_first_degree(b);
    if (db == 0) break;
    if (da < db) std::swap(a, b);
    const int delta = std::abs(da - db);
    const polynome lc = polynome_first_coeff(b);
    polynome quo(n), r(n), mult(n);
    polynome_pseudo_divrem(a, b, quo, r, mult);
    if (r.coord.empty()) break;
    a = b;
    b = exact_quotient_integral(r, polynome_mul(g, Tpow(h, delta)));
    h = delta == 1 ? lc : exact_quotient_integral(polynome_mul(Tpow(lc, delta), h), Tpow(h, delta));
    g = lc;
    size = polynome_first_coeff(b).coord.size();
  }
  return size;
}

// The transposition of variables 0 and v.
index_t first_var_transposition(int dim, int v) {
  index_t perm(static_cast<std::size_t>(dim));
  for (int i = 0; i < dim; ++i) perm[static_cast<std::size_t>(i)] = i;
  std::swap(perm[0], perm[static_cast<std::size_t>(v)]);
  return perm;
}

// Main variable of the remainder sequence in three variables or more. The
// sequence makes its coefficients dense polynomials in the other variables
// whose degrees grow at every step; how fast depends on the variable taken
// as main one in ways the degrees do not show (a combination of the others
// may cancel from every coefficient in one order and not in another, and the
// times then differ by orders of magnitude). Among the variables of the
// smallest degree, the one whose first two steps give the smallest leading
// coefficient is chosen. Returns 0 (keep the order) for short sequences.
int psr_main_variable(const polynome& p, const polynome& q) {
  const int n = p.dim;
  const index_t dp = polynome_degree_vector(p), dq = polynome_degree_vector(q);
  int best_degree = -1;
  for (int v = 0; v < n; ++v) {
    const int d = std::min(dp[static_cast<std::size_t>(v)], dq[static_cast<std::size_t>(v)]);
    if (d > 0 && (best_degree < 0 || d < best_degree)) best_degree = d;
  }
  // Two steps or fewer: the trial would be the work itself.
  if (best_degree < 3) return 0;
  int chosen = 0;
  std::size_t chosen_size = 0;
  bool first = true;
  for (int v = 0; v < n; ++v) {
    if (std::min(dp[static_cast<std::size_t>(v)], dq[static_cast<std::size_t>(v)]) != best_degree) continue;
    polynome P = p, Q = q;
    if (v != 0) {
      const index_t perm = first_var_transposition(n, v);
      polynome_reorder(P, perm);
      polynome_reorder(Q, perm);
    }
    const std::size_t size = psr_trial_growth(P, Q, 2);
    if (first || size < chosen_size) {
      chosen = v;
      chosen_size = size;
      first = false;
    }
  }
  return chosen;
}

}  // namespace

polynome polynome_gcd_psr(const polynome& p, const polynome& q, int deg_hint) {
  check_stack_depth();
  if (debug_infolevel != 0) std::cout << "// Using PSR gcd \n";
  const int n = p.dim;
  // Without a degree hint (the hint is one of x1) the main variable may be
  // chosen; the gcd is the same up to sign.
  if (deg_hint == 0 && n >= 3 && !p.coord.empty() && !q.coord.empty()) {
    const int v = psr_main_variable(p, q);
    if (v != 0) {
      const index_t perm = first_var_transposition(n, v);
      polynome P = p, Q = q;
      polynome_reorder(P, perm);
      polynome_reorder(Q, perm);
      polynome g = polynome_gcd_psr_main_var(P, Q, 0);
      polynome_reorder(g, perm);
      return g;
    }
  }
  return polynome_gcd_psr_main_var(p, q, deg_hint);
}

polynome polynome_gcd_psr_main_var(const polynome& p, const polynome& q, int deg_hint) {
  const int n = p.dim;
  if (deg_hint == 0 && n > 1) {
    vecteur b(static_cast<std::size_t>(n - 1), gen(0));
    polynome Pb(1), Qb(1);
    evaluation_points points;
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (attempt > 0) b = points.next(static_cast<std::size_t>(n - 1));
      Find_good_eval(p, q, Pb, Qb, b, debug_infolevel > 1 || (debug_infolevel != 0 && n >= trace_dim_threshold), gen(0));
      const int e = polynome_first_degree(polynome_gcd(Pb, Qb));
      if (e == 0) return polynome_gcd(polynome_lgcd(p), polynome_lgcd(q));
      deg_hint = attempt == 0 ? e : std::min(deg_hint, e);
    }
  }
  return polynome_psrgcd(p, q, deg_hint);
}

polynome polynome_psrgcd(const polynome& p, const polynome& q, int deg_hint) {
  polynome cont(p.dim), prim(p.dim);
  polynome_psrgcd_split(p, q, cont, prim, deg_hint);
  return polynome_mul(cont, prim);
}

void polynome_psrgcd_split(const polynome& p, const polynome& q, polynome& cont, polynome& prim, int deg_hint) {
  if (p.coord.empty() || q.coord.empty()) {
    const polynome& other = p.coord.empty() ? q : p;
    cont = polynome_lgcd(other);
    prim = polynome_div(other, cont);
    return;
  }
  if (p.dim != q.dim) poly_check_failed("p.dim==q.dim", "poly", 1453);
  const int n = p.dim;
  polynome g = polynome_from_constant(gen(1), n), h = g;
  const polynome cp = polynome_lgcd(p), cq = polynome_lgcd(q);
  if (n == 0) {
    cont = polynome_gcd(cp, cq);
    prim = polynome_from_constant(gen(1), 0);
    return;
  }
  cont = polynome_prepend_var(polynome_gcd(polynome_drop_first_var(cp), polynome_drop_first_var(cq)), 0);
  polynome a = exact_quotient_integral(p, cp), b = exact_quotient_integral(q, cq);
  for (;;) {
    if (a.coord.empty()) break;
    const int db = polynome_first_degree(b), da = polynome_first_degree(a);
    if (db == 0) {
      prim = polynome_from_constant(gen(1), n);
      return;
    }
    if (db == deg_hint) {
      prim = primitive_in_first_var(b);
      polynome w(n);
      if (polynome_exact_quotient(a, prim, w, true)) return;
    }
    const int delta = da - db;
    if (delta < 0) {
      std::swap(a, b);
      continue;
    }
    const polynome lc = polynome_first_coeff(b);
    polynome quo(n), r(n), mult(n);
    polynome_pseudo_divrem(a, b, quo, r, mult);
    if (r.coord.empty()) break;
    a = b;
    b = exact_quotient_integral(r, polynome_mul(g, Tpow(h, delta)));
    if (delta == 1)
      h = lc;
    else
      h = exact_quotient_integral(polynome_mul(Tpow(lc, delta), h), Tpow(h, delta));
    g = lc;
  }
  prim = primitive_in_first_var(b);
}

}  // namespace zarn
