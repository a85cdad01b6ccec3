// Extended gcds in the first variable and the solution of u a + v b = d c.
//
// One variable: a primitive pseudo-remainder sequence, each new remainder
// and the cofactor carried with it divided by their common coefficient gcd
// (no exponential growth), the cofactor of the second operand found once at
// the end by a single division, the three results divided by their common
// content. Several variables: the subresultant sequence (Collins,
// Brown-Traub) carrying the cofactor of its first element, whose scaling
// keeps every division exact over the coefficient ring.
#include <utility>

#include "poly/poly_arith.h"
#include "poly/poly_div.h"
#include "poly/poly_first_var.h"
#include "poly/poly_gcd.h"
#include "poly/poly_mul.h"

namespace zarn {

namespace {

polynome quotient_rational(const polynome& a, const polynome& b) {
  polynome q(a.dim), r(a.dim);
  if (!polynome_divrem_recursive(a, b, q, r, true, false)) poly_check_failed("egcd quotient", "poly", 1700);
  return q;
}

// The quotient of a division that is exact over the coefficient ring by
// construction. An extension value written on a power basis may still
// carry a denominator (sqrt(2) is (a^3-9*a)/2 over a = sqrt(2)+sqrt(3)):
// the quotient is taken with fractions allowed. The integral division
// stopped at the first such coefficient and its partial quotient made the
// Bezout identity false (partfrac(1/((x+sqrt(2))^2*(x-sqrt(5)))) was wrong).
polynome quotient_integral(const polynome& a, const polynome& b) {
  polynome q(a.dim);
  if (!polynome_divides_over_field(a, b, q)) poly_check_failed("egcd exact quotient", "poly", 1701);
  return q;
}

}  // namespace

void polynome_egcd_pseudo(const polynome& p1, const polynome& p2, polynome& u, polynome& v, polynome& d) {
  if (p1.dim != p2.dim) poly_check_failed("p1.dim==p2.dim", "poly", 1723);
  const polynome c1 = polynome_lgcd(p1), c2 = polynome_lgcd(p2);
  const polynome pp1 = polynome_exact_div(p1, c1), pp2 = polynome_exact_div(p2, c2);
  const bool exchanged = polynome_first_degree(p1) < polynome_first_degree(p2);
  const polynome& A0 = exchanged ? pp2 : pp1;
  const polynome& B0 = exchanged ? pp1 : pp2;
  polynome A = A0, B = B0, s = polynome_from_constant(gen(1), p1.dim), t(p1.dim);
  for (;;) {
    if (polynome_first_degree(B) == 0) break;
    polynome quo(p1.dim), rem(p1.dim), mult(p1.dim);
    polynome_pseudo_divrem(A, B, quo, rem, mult);
    if (rem.coord.empty()) break;
    const polynome f = polynome_sub(polynome_mul(mult, s), polynome_mul(quo, t));
    A = B;
    polynome g = polynome_lgcd(f);
    polynome_lgcd_into(rem, g);
    B = quotient_rational(rem, g);
    s = t;
    t = quotient_rational(f, g);
  }
  // B = t*A0 + w*B0: w from one division.
  polynome k = polynome_sub(B, polynome_mul(t, A0));
  const polynome lc = polynome_first_coeff(B0);
  const int power = polynome_first_degree(k) - polynome_first_degree(B0) + 1;
  if (power > 0) {
    const polynome m = Tpow(lc, power);
    B = polynome_mul(B, m);
    t = polynome_mul(t, m);
    k = polynome_mul(k, m);
  }
  const polynome w = quotient_rational(k, B0);
  const polynome D = polynome_mul(polynome_mul(B, c1), c2);
  const polynome from_t = polynome_mul(t, exchanged ? c1 : c2);
  const polynome from_w = polynome_mul(w, exchanged ? c2 : c1);
  const polynome U = exchanged ? from_w : from_t, V = exchanged ? from_t : from_w;
  polynome cc = polynome_lgcd(from_w);
  polynome_lgcd_into(from_t, cc);
  polynome_lgcd_into(D, cc);
  d = quotient_rational(D, cc);
  u = quotient_rational(U, cc);
  v = quotient_rational(V, cc);
}

void polynome_egcd(const polynome& a, const polynome& b, polynome& u, polynome& v, polynome& d) {
  if (a.dim == 1)
    polynome_egcd_pseudo(a, b, u, v, d);
  else
    polynome_egcd_impl(a, b, u, v, d);
}

void polynome_egcd_impl(const polynome& a, const polynome& b, polynome& u, polynome& v, polynome& d) {
  if (a.dim != b.dim) poly_check_failed("p1.dim==p2.dim", "poly", 1633);
  const int dim = a.dim;
  const polynome ca = polynome_lgcd(a), cb = polynome_lgcd(b);
  const polynome pa = polynome_exact_div(a, ca), pb = polynome_exact_div(b, cb);
  const bool exchanged = polynome_first_degree(a) < polynome_first_degree(b);
  const polynome& P0 = exchanged ? pb : pa;
  const polynome& Q0 = exchanged ? pa : pb;
  // g P0 = P and h P0 = Q modulo Q0 throughout; r and s are the scalings of
  // the subresultant sequence.
  polynome P = P0, Q = Q0;
  polynome g = polynome_from_constant(gen(1), dim), h(dim);
  polynome r = g, s = g;
  for (;;) {
    const int dQ = polynome_first_degree(Q), dP = polynome_first_degree(P);
    if (dQ == 0) break;
    const int delta = dP - dQ;
    const polynome lc = polynome_first_coeff(Q);
    polynome quo(dim), rem(dim), mult(dim);
    polynome_pseudo_divrem(P, Q, quo, rem, mult);
    if (rem.coord.empty()) break;
    const polynome l = polynome_sub(polynome_mul(g, mult), polynome_mul(quo, h));
    P = Q;
    const polynome S = Tpow(s, delta);
    const polynome divisor = polynome_mul(r, S);
    Q = quotient_integral(rem, divisor);
    g = h;
    h = quotient_integral(l, divisor);
    s = delta == 1 ? lc : quotient_integral(polynome_mul(Tpow(lc, delta), s), S);
    r = lc;
  }
  // The cofactor of Q0: h P0 + k Q0 = Q.
  const polynome k = quotient_integral(polynome_sub(Q, polynome_mul(h, P0)), Q0);
  const polynome from_h = polynome_mul(h, exchanged ? ca : cb);
  const polynome from_k = polynome_mul(k, exchanged ? cb : ca);
  const polynome& U = exchanged ? from_k : from_h;
  const polynome& V = exchanged ? from_h : from_k;
  const polynome D = polynome_mul(polynome_mul(Q, ca), cb);
  polynome t = polynome_lgcd(D);
  polynome_lgcd_into(from_k, t);
  polynome_lgcd_into(from_h, t);
  d = quotient_rational(D, t);
  u = quotient_rational(U, t);
  v = quotient_rational(V, t);
}

void polynome_abcuv(const polynome& a, const polynome& b, const polynome& c, polynome& u, polynome& v, polynome& d) {
  polynome g(a.dim);
  polynome_egcd_impl(a, b, u, v, g);
  polynome_abcuv_impl(a, b, c, u, v, g, d);
}

void polynome_abcuv_impl(const polynome& a, const polynome& b, const polynome& c, polynome& u, polynome& v,
                         const polynome& g, polynome& d) {
  const polynome lc = polynome_first_coeff(g);
  const int m = polynome_first_degree(c), n = polynome_first_degree(g);
  if (m < n) poly_check_failed("m>=n", "poly", 1825);
  d = Tpow(lc, m - n + 1);
  // Both divisions are exact over the coefficient ring, but an extension
  // value written on a power basis may carry a denominator (sqrt(2) is
  // (a^3-9*a)/2 over a = sqrt(2)+sqrt(3)): the quotients are taken with
  // fractions allowed, and a failed division is an error, never a zero
  // quotient (partfrac(sqrt(3)/(x^2+sqrt(2)*x)) gave 0).
  polynome s(a.dim), rest(a.dim);
  if (!polynome_divrem_recursive(polynome_mul(c, d), g, s, rest, true, false) || !rest.coord.empty())
    poly_check_failed("temp.coord.empty()", "poly", 1829);
  u = polynome_mul(u, s);
  v = polynome_mul(v, s);
  const int k = polynome_first_degree(u), l = polynome_first_degree(b);
  if (k < l) return;
  // u reduced modulo b: u e = t b + remainder, and v takes t a.
  const polynome e = Tpow(polynome_first_coeff(b), k - l + 1);
  d = polynome_mul(d, e);
  polynome t(a.dim), remainder(a.dim);
  if (!polynome_divrem_recursive(polynome_mul(u, e), b, t, remainder, true, false))
    poly_check_failed("abcuv remainder", "poly", 1838);
  u = std::move(remainder);
  v = polynome_add(polynome_mul(a, t), polynome_mul(v, e));
}

}  // namespace zarn
