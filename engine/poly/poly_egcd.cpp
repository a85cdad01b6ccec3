// The extended gcd in the first variable by a primitive pseudo-remainder
// sequence: each new remainder and the cofactor carried with it are divided
// by their common coefficient gcd (no exponential growth), the cofactor of
// the second operand is found once at the end by a single division, and
// the three results are divided by their common content.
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
  polynome_divrem_recursive(a, b, q, r, true, false);
  return q;
}

}  // namespace

void polynome_egcd_pseudo(const polynome& p1, const polynome& p2, polynome& u, polynome& v, polynome& d) {
  if (p1.dim != p2.dim) poly_check_failed("p1.dim==p2.dim", "poly", 1723);
  const polynome c1 = polynome_lgcd(p1), c2 = polynome_lgcd(p2);
  const polynome pp1 = polynome_div(p1, c1), pp2 = polynome_div(p2, c2);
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

}  // namespace zarn
