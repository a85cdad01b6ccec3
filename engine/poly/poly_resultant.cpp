// Resultants, subresultant gcd modulo a prime and Sturm sequences.
#include "poly/poly_resultant.h"

#include <utility>

#include "arith/equal.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "arith/pow.h"
#include "poly/poly_arith.h"
#include "poly/poly_convert.h"
#include "poly/poly_div.h"
#include "poly/poly_first_var.h"
#include "poly/poly_gcd.h"
#include "poly/poly_gcd_modular.h"
#include "poly/poly_modular.h"
#include "poly/poly_mul.h"
#include "poly/poly_pow.h"
#include "values/construct.h"

namespace zarn {

namespace {

// a / b where the division is exact over the coefficient ring. Fractions
// are allowed in the quotient: an extension value written on a power basis
// may carry a denominator although the number has none (sqrt(2) is
// (a^3-9*a)/2 over a = sqrt(2)+sqrt(3)), which the integral division
// refuses or, for a pseudo-remainder, leaves half done.
polynome exact_quotient_over_field(const polynome& a, const polynome& b) {
  // The division must succeed: a failure means that the subresultant bookkeeping is broken, so it
  // is reported instead of returning a partial quotient.
  polynome q(a.dim);
  if (!polynome_divides_over_field(a, b, q)) poly_check_failed("exact subresultant division", "poly", 1601);
  return q;
}

}  // namespace

polynome polynome_resultant_impl(const polynome& p, const polynome& q) {
  if (p.dim != q.dim) poly_check_failed("p.dim==q.dim", "poly", 1582);
  if (p.coord.empty()) return p;
  if (q.coord.empty()) return q;
  int m = polynome_first_degree(p), n = polynome_first_degree(q);
  polynome P = p, Q = q;
  int s = 1;
  if (n > m) {
    // Exchanging the operands multiplies the resultant by (-1)^(m*n): degrees 1 and 3 change its
    // sign, degrees 2 and 3 do not.
    s = (m * n) % 2 ? -1 : 1;
    std::swap(P, Q);
    std::swap(m, n);
  }
  // When Q is free of x1 the resultant is Q^m; with both degrees 0 this gives 1.
  if (n == 0) return polynome_mul_gen(polynome_pow(Q, m), gen(s));
  const gen cP = polynome_remove_content(P), cQ = polynome_remove_content(Q);
  // Scaling P by cP multiplies the resultant by cP^n, and scaling Q by cQ multiplies it by cQ^m. A
  // keeps both factors for the final product.
  const gen A = gen_mul(gen_pow_int(cQ, m), gen_pow_int(cP, n));
  const int dim = p.dim;
  polynome g = polynome_from_constant(gen(1), dim), h = g;
  for (;;) {
    // Each step replaces the pair (P, Q) by (Q, remainder), which is an exchange of operands, so
    // the same sign rule applies again.
    if ((m * n) % 2) s = -s;
    const int delta = m - n;
    const polynome c = polynome_first_coeff(Q);
    polynome quo(dim), prem(dim);
    // Multiplying P by c^(delta+1) beforehand lets the division by Q run without fractions in the
    // leading coefficient.
    if (!polynome_divrem_recursive(polynome_mul(P, polynome_pow(c, delta + 1)), Q, quo, prem, true, false))
      poly_check_failed("pseudo-remainder", "poly", 1615);
    polynome_trim_leading(prem, n);
    P = Q;
    // Here g is the leading coefficient of the previous divisor, and 1 on the first pass. Dividing
    // by g*h^delta removes a factor known to be present, which keeps the coefficients small.
    Q = exact_quotient_over_field(prem, polynome_mul(g, polynome_pow(h, delta)));
    // The general rule is h = h*c^delta / h^delta, which for delta = 1 is just c.
    if (delta == 1)
      h = c;
    else
      h = exact_quotient_over_field(polynome_mul(h, polynome_pow(c, delta)), polynome_pow(h, delta));
    g = c;
    m = n;
    const int next = polynome_first_degree(Q);
    if (next == 0) break;
    n = next;
  }
  // The remainders ended in zero, so P and Q share a factor containing x1 and the resultant is 0.
  if (Q.coord.empty()) return polynome_from_constant(gen(0), dim);
  const int f = polynome_first_degree(P);
  // Undoes the remaining scaling. For x^2+1 and 2x+1, the pseudo-remainder of 4x^2+4 is 5, h
  // becomes 2 and f is 1, so the result is 5/2^0 = 5.
  return polynome_mul_gen(exact_quotient_over_field(polynome_pow(Q, f), polynome_pow(h, f - 1)), gen_mul(A, gen(s)));
}

polynome polynome_resultant(const polynome& p, const polynome& q) { return polynome_resultant_impl(p, q); }

polynome polynome_powmod(const polynome& p, int n, const gen& m) {
  if (n == 0) return polynome_from_constant(gen(1), p.dim);
  if (n == 1) return p;
  // In one variable this call comes back here with half the exponent, so n = 13 goes through 6, 3
  // and 1. An odd n needs one more factor p after the squaring.
  const polynome t = polynome_powmod_iter(p, n / 2, m);
  if (n % 2 == 0) return polynome_irem(polynome_mul(t, t), m);
  return polynome_irem(polynome_mul(polynome_mul(t, t), p), m);
}

polynome polynome_powmod_iter(const polynome& p, int n, const gen& m) {
  if (p.dim > 1) {
    polynome r = polynome_from_constant(gen(1), p.dim);
    for (int k = 0; k < n; ++k) r = polynome_irem(polynome_mul(r, p), m);
    return r;
  }
  return polynome_powmod(p, n, m);
}

void polynome_subresultant_gcdmod(polynome& a, polynome& b, const gen& m, polynome& d) {
  const int dim = a.dim;
  polynome g = polynome_from_constant(gen(1), dim), h = g, quo(dim), r(dim);
  while (!a.coord.empty()) {
    const int db = polynome_first_degree(b), da = polynome_first_degree(a);
    // A nonzero b of degree 0 leaves no common factor in x1, so the answer is 1.
    if (db == 0 && !b.coord.empty()) {
      d = polynome_from_constant(gen(1), dim);
      return;
    }
    if (b.coord.empty()) break;  // a itself is the gcd: exchanged below
    const int delta = da - db;
    if (delta < 0) {
      // Only the operands as given can arrive in the wrong order; later remainders have a lower
      // degree than their divisor.
      std::swap(a, b);
      continue;
    }
    const polynome c = polynome_first_coeff(b);
    hashdivrem(polynome_mul(a, polynome_pow(c, delta + 1)), b, m, quo, r);
    // b divides the scaled a exactly, so b is the gcd and is kept for the normalisation below.
    if (r.coord.empty()) break;
    a = b;
    const polynome f = polynome_powmod_iter(h, delta, m);
    polynome rest(dim);
    // r is already a separate polynomial and the old b was saved in a, so b can now receive the
    // reduced remainder.
    hashdivrem(r, polynome_mul(g, f), m, b, rest);
    if (delta == 1) {
      h = c;
    } else {
      polynome nh(dim);
      hashdivrem(polynome_mul(polynome_pow(c, delta), h), f, m, nh, rest);
      h = nh;
    }
    g = c;
  }
  // A zero b (the other operand zero) leaves a as the gcd.
  if (b.coord.empty()) std::swap(a, b);
  if (b.coord.empty()) {
    d = b;
    return;
  }
  polynome content(dim);
  content.coord.clear();
  // The scaling by leading coefficients can leave a factor free of x1 in b; it is divided out
  // here.
  polynome_lgcd_mod(b, m, content);
  polynome rest(dim);
  hashdivrem(b, content, m, d, rest);
  // A leading coefficient has an inverse because m is prime: modulo 7, a leading 3 has inverse 5,
  // and 15 reduces to 1.
  const gen i = gen_invmod(d.coord.front().coeff, m);
  d = polynome_smod(polynome_mul_gen(d, i), m);
}

void polynome_sturm_sequence_impl(const polynome& p, polynome& cont, std::vector<polynome>& seq) {
  seq.assign(1, p);
  if (p.coord.empty()) {
    cont = p;
    return;
  }
  const int dim = p.dim;
  polynome r = polynome_from_constant(gen(1), dim), s = r;
  cont = polynome_lgcd(p);
  if (dim == 0) return;
  polynome e = r, f0 = r, f1 = r, A(dim), B(dim), rest(dim);
  polynome_divrem_recursive(p, cont, A, rest, false, false);
  B = polynome_derivative_first_var(p);
  seq.push_back(B);
  for (int count = 0; !A.coord.empty(); ++count) {
    const int dA = polynome_first_degree(A), dB = polynome_first_degree(B);
    if (dB == 0) break;
    e = polynome_first_coeff(B);
    polynome quo(dim), R(dim), mult(dim);
    polynome_pseudo_divrem(A, B, quo, R, mult);
    if (R.coord.empty()) break;
    A = B;
    const int delta = dA - dB;
    const polynome t = Tpow(s, delta);
    polynome next(dim);
    // The minus sign is the one Sturm's rule puts on each remainder; r*s^delta is the known exact
    // factor.
    polynome_divrem_recursive(R, polynome_mul(polynome_neg(r), t), next, rest, false, false);
    B = next;
    // Entry k+2 is built from entry k, so its sign correction continues that of entry k. Hence two
    // running factors, taken in turn.
    polynome& F = count % 2 == 0 ? f0 : f1;
    if (delta % 2) {
      // The correction has the sign of e^(delta+1)*r*s^delta, which is that of s*r for odd delta
      // and of e*r for even. Equal factors would give a square, so that product is skipped.
      if (gen_not_equal(gen_from_polynome(s), gen_from_polynome(r))) F = polynome_mul(polynome_mul(F, s), r);
    } else {
      if (gen_not_equal(gen_from_polynome(e), gen_from_polynome(r))) F = polynome_mul(polynome_mul(F, e), r);
    }
    // Only the stored entry carries the correction; the recurrence goes on with the uncorrected B,
    // as the exact divisions require.
    seq.push_back(polynome_mul(B, F));
    if (delta == 1) {
      s = e;
    } else {
      polynome ns(dim);
      polynome_divrem_recursive(polynome_mul(Tpow(e, delta), s), t, ns, rest, false, false);
      s = ns;
    }
    r = e;
  }
}

vecteur polynome_sturm_sequence(const polynome& p, polynome& cont) {
  std::vector<polynome> seq;
  polynome_sturm_sequence_impl(p, cont, seq);
  return polynome_vector_to_vecteur(seq);
}

}  // namespace zarn
