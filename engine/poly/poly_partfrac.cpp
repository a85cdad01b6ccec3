// Partial fractions by balanced splitting of the factor list with abcuv
// (Bezout) identities, and Hermite's reduction of repeated factors.
#include "poly/poly_partfrac.h"

#include "poly/monomial_index.h"
#include "poly/poly_arith.h"
#include "poly/poly_div.h"
#include "poly/poly_first_var.h"
#include "poly/poly_gcd.h"
#include "poly/poly_mul.h"
#include "poly/polynome.h"
#include "session/interrupt.h"

namespace zarn {

// Splits a fraction into a polynomial part and one term per denominator factor, and separately
// lowers the multiplicity of a single term to 1. The pseudo-remainder goes to a recursive split
// that halves the factor range until one factor is left, left half first, which keeps the terms in
// factor order. The Hermite functions share one loop, which gathers the rational part by fraction
// additions when the caller wants it.
void polynome_partfrac(const polynome& num, const polynome& den, const std::vector<polynome_mult>& factors,
                       std::vector<partial_fraction_term>& out, polynome& quo, polynome& mult) {
  const int n = static_cast<int>(factors.size());
  polynome p(num.dim);
  polynome_pseudo_divrem(num, den, quo, p, mult);
  const polynome q = polynome_mul(mult, den);
  if (n == 1) {
    out.emplace_back(p, q, factors.front().fact, factors.front().mult);
    return;
  }
  partial_fraction_split(p, q, factors, 0, n, out);
}

void partial_fraction_split(const polynome& num, const polynome& den, const std::vector<polynome_mult>& factors,
                            int lo, int hi, std::vector<partial_fraction_term>& out) {
  check_user_interruption();
  if (hi <= lo) return;
  if (hi - lo == 1) {
    polynome p = num, q = den;
    polynome_cancel_contents(p, q);
    out.emplace_back(p, q, factors[static_cast<std::size_t>(lo)].fact, factors[static_cast<std::size_t>(lo)].mult);
    return;
  }
  const int mid = (lo + hi) / 2;
  const polynome P1 = polynome_mult_product(factors.begin() + lo, factors.begin() + mid);
  const polynome P2 = polynome_mult_product(factors.begin() + mid, factors.begin() + hi);
  polynome u, v, d;
  // P1 * u + P2 * v = d * num turns num / (P1 * P2) into v / (d * P1) + u / (d * P2), hence the
  // crossed pairs below. For 1 / (x(x+1)), u = -1, v = 1 and d = 1 give 1/x - 1/(x+1). What den
  // holds beyond the factor powers, k, goes to both halves.
  polynome_abcuv(P1, P2, num, u, v, d);
  const polynome k = polynome_exact_div(den, polynome_mul(P1, P2));
  d = polynome_mul(d, k);
  partial_fraction_split(v, polynome_mul(d, P1), factors, lo, mid, out);
  partial_fraction_split(u, polynome_mul(d, P2), factors, mid, hi, out);
}

polynome polynome_mult_product(std::vector<polynome_mult>::const_iterator it,
                               std::vector<polynome_mult>::const_iterator end) {
  if (it == end) poly_check_failed("it!=itend", "poly", 1982);
  polynome r = Tpow(it->fact, it->mult);
  for (++it; it != end; ++it) r = polynome_mul(r, Tpow(it->fact, it->mult));
  return r;
}

polynome polynome_cancel_contents(polynome& a, polynome& b) {
  const polynome g = polynome_gcd(polynome_lgcd(a), polynome_lgcd(b));
  a = polynome_exact_div(a, g);
  b = polynome_exact_div(b, g);
  return g;
}

void polynome_fraction_add(const polynome& na, const polynome& da, const polynome& nb, const polynome& db,
                           polynome& N, polynome& D) {
  if (polynome_is_one(da)) {
    N = polynome_add(nb, polynome_mul(na, db));
    D = db;
    return;
  }
  if (polynome_is_one(db)) {
    N = polynome_add(na, polynome_mul(nb, da));
    D = da;
    return;
  }
  // D gets the gcd, p and q the cofactors. With both inputs in lowest terms, N can share a factor
  // with D but not with p or q. In numbers, 1/6 + 1/10 has D = 2, p = 3, q = 5 and N = 5 + 3 = 8;
  // 8 and 2 reduce to 4 and 1, giving 4/15.
  polynome p = da, q = db;
  D = polynome_simplify(p, q);
  N = polynome_add(polynome_mul(na, q), polynome_mul(nb, p));
  polynome_simplify(N, D);
  D = polynome_mul(polynome_mul(D, p), q);
}

namespace {

// The loop shared by both reductions; rational collects the rational part
// (E/Dn) when it is not null, x is the weight's logarithmic derivative when
// it is not null.
partial_fraction_term hermite_loop(const partial_fraction_term& t, const polynome* x, polynome* E, polynome* Dn) {
  // The multiplicity must be at least 2 here: from 1, k would be 0 and so would the new
  // denominator.
  partial_fraction_term w = t;
  const polynome& F = w.fact;
  const polynome dF = polynome_derivative_first_var(F);
  polynome a0, b0, g;
  polynome_egcd_impl(F, dF, a0, b0, g);
  polynome a = a0, b = b0;
  for (;;) {
    check_user_interruption();
    polynome f(F.dim);
    polynome_abcuv_impl(F, dF, w.num, a, b, g, f);
    --w.mult;
    const int k = w.mult;
    // With F * a + F' * b = f * num, the part b * F' / F^(k+1) is the derivative of -b / (k * F^k)
    // plus b' / (k * F^k). The new denominator therefore loses one F and gains f * k.
    w.den = polynome_mul_gen(polynome_mul(polynome_exact_div(w.den, F), f), gen(k));
    w.num = polynome_add(polynome_mul_gen(a, gen(k)), polynome_derivative_first_var(b));
    if (x) w.num = polynome_add(w.num, polynome_mul(b, *x));
    if (E) {
      // Must come after w.num is updated, because a is reused here as the denominator of the
      // rational part and b is reduced with it.
      a = polynome_neg(w.den);
      polynome_cancel_contents(a, b);
      polynome N, D;
      polynome_fraction_add(*E, *Dn, b, a, N, D);
      *E = std::move(N);
      *Dn = std::move(D);
    }
    // k = 1 meets this test, so the last round cancels too; a multiplicity of 8 cancels at k = 6
    // and k = 1.
    if (k % 5 == 1) polynome_cancel_contents(w.num, w.den);
    if (k == 1) break;
    a = a0;
    b = b0;
  }
  return w;
}

}  // namespace

partial_fraction_term partial_fraction_hermite_reduce(const partial_fraction_term& t,
                                                      std::vector<partial_fraction_term>& out) {
  if (t.mult <= 0) poly_check_failed("p.mult>0", "poly", 2136);
  if (t.mult == 1) return t;
  // Starting from 0/1 sends the first polynome_fraction_add through its shortcut for a denominator
  // of 1.
  polynome E(t.num.dim), Dn = polynome_from_constant(gen(1), t.num.dim);
  const int m0 = t.mult;
  partial_fraction_term w = hermite_loop(t, nullptr, &E, &Dn);
  out.emplace_back(E, Dn, t.fact, m0 - 1);
  return w;
}

partial_fraction_term partial_fraction_hermite_reduce_weighted(const partial_fraction_term& t, const polynome& x) {
  if (t.mult <= 0) poly_check_failed("p.mult>0", "poly", 2108);
  if (t.mult == 1) return t;
  return hermite_loop(t, &x, nullptr, nullptr);
}

}  // namespace zarn
