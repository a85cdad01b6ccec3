// The pseudo-remainder (subresultant) gcd: the gcd of the contents in x1
// times the gcd of the primitive parts, the latter the last non-zero
// remainder of the subresultant sequence in x1 (Collins, Brown-Traub),
// made primitive. A degree hint stops the sequence as soon as a remainder
// of that degree divides the other operand.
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
  polynome_divrem_recursive(a, b, q, r, false, false);
  return q;
}

}  // namespace

polynome polynome_gcd_psr(const polynome& p, const polynome& q, int deg_hint) {
  check_stack_depth();
  if (debug_infolevel != 0) std::cout << "// Using PSR gcd \n";
  const int n = p.dim;
  if (deg_hint == 0 && n > 1) {
    vecteur b(static_cast<std::size_t>(n - 1), gen(0));
    polynome Pb(1), Qb(1);
    evaluation_points points;
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (attempt > 0) b = points.next(static_cast<std::size_t>(n - 1));
      Find_good_eval(p, q, Pb, Qb, b, debug_infolevel > 1 || n >= trace_dim_threshold, gen(0));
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
