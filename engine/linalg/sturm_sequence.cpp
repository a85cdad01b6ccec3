// Sturm remainder sequences and real root isolation.
#include "linalg/sturm_sequence.h"

#include <utility>

#include "arith/arith.h"
#include "calculus/series.h"
#include "normal/modpoly.h"
#include "session/stack_guard.h"
#include "values/errors.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// Clears the denominators of A, flips it when the common denominator is
// negative, and divides it by the absolute value of its content.
void sturm_normalize(vecteur& A, const eval_context* ctx) {
  // The result must be a positive multiple of the input, since the sign counts compare the signs
  // of members. So a negative common denominator is undone by a negation, and the content is taken
  // without its sign: [-4, 6] becomes [-2, 3], not [2, -3].
  gen l(1);
  vecteur_common_denominator(A, l, ctx);
  if (gen_is_positive_checked(gen_neg(l), ctx) && !gen_is_exactly_zero(l)) A = modpoly_operator_neg(A);
  const gen c = gen_abs(vecteur_lgcd(A), ctx);
  if (!gen_is_exactly_zero(c) && !gen_is_one(c)) A = modpoly_operator_div_scalar(A, c);
}

}  // namespace

// Each pass divides U g by h, with quotient Q, and the next member is -rem / W, which is the
// recurrence (Q h - U g) / W. For P = x^2 - 1, started from (P', P), the members from index 1 are
// x^2 - 1, -x, 1: no sign change at -2, two at 2, hence two roots.
gen sturm_remainder_sequence(vecteur& A, vecteur& B, vecteur& Q, vecteur& U, vecteur& W, const eval_context* ctx) {
  Q.clear();
  U.clear();
  W.clear();
  if (A.empty()) return gen_from_vecteur(B);
  if (B.empty()) return gen_from_vecteur(A);
  sturm_normalize(A, ctx);
  sturm_normalize(B, ctx);
  vecteur g = A, h = B;
  gen tau(1), psi(1);
  for (;;) {
    if (h.size() == 1) return gen(1);
    // Negative when A has the lower degree, as for (P', P). With delta = -1 the multiplier U is 1,
    // the quotient is empty and the next member is -A.
    const int delta = static_cast<int>(g.size()) - static_cast<int>(h.size());
    // The power delta + 1 is even for an odd delta; for an even one the absolute value is taken.
    // Either way U is positive for real coefficients.
    const gen u = (delta % 2 != 0) ? h.front() : gen_abs(h.front(), ctx);
    U.push_back(gen_pow_int(u, delta + 1));
    modpoly q, rem;
    DivRem(modpoly_operator_mul_scalar(U.back(), g), h, nullptr, q, rem, true);
    Q.push_back(gen_from_vecteur(q));
    W.push_back(gen_mul(tau, delta >= 0 ? gen_pow_int(psi, delta) : gen_inv(gen_pow_int(psi, -delta), ctx)));
    // h divides U g, so it is the gcd up to a constant factor.
    if (rem.empty()) {
      const gen c = gen_abs(vecteur_lgcd(h), ctx);
      return gen_from_vecteur(gen_is_one(c) ? h : modpoly_operator_div_scalar(h, c));
    }
    g = std::move(h);
    h = modpoly_operator_neg(modpoly_operator_div_scalar(rem, W.back()));
    tau = u;
    psi = gen_div(gen_pow_int(u, delta), delta >= 1 ? gen_pow_int(psi, delta - 1) : gen_inv(gen_pow_int(psi, 1 - delta), ctx));
  }
}

int sturm_sign_changes(const vecteur& S0, const vecteur& S1, const vecteur& Q, const vecteur& U, const vecteur& W,
                       const gen& t, int start, const eval_context* ctx) {
  const std::size_t r = Q.size();
  vecteur v;
  v.reserve(r + 2);
  v.push_back(modpoly_horner(S0, t));
  v.push_back(modpoly_horner(S1, t));
  for (std::size_t i = 0; i < r; ++i)
    v.push_back(gen_div(gen_add(gen_neg(gen_mul(U[i], v[i])), gen_mul(horner_gen(Q[i], t), v[i + 1])), W[i]));
  std::size_t j = static_cast<std::size_t>(start);
  while (j < v.size() && gen_is_exactly_zero(v[j])) ++j;
  int count = 0;
  // j stays on the last value where the sign changed; the nonzero values skipped since then share
  // its sign. From start 0, the values 3, 0, -2, -5, 1 give 2.
  for (std::size_t k = j + 1; k < v.size(); ++k) {
    if (gen_is_zero(v[k])) continue;
    if (gen_is_positive(gen_neg(gen_mul(v[j], v[k])), ctx)) {
      ++count;
      j = k;
    }
  }
  return count;
}

int sturm_isolate_real_roots(const vecteur& S0, const vecteur& S1, const vecteur& Q, const vecteur& U,
                             const vecteur& W, const gen& a, const gen& b, const gen& c, const gen& d, vecteur& out,
                             double eps, const eval_context* ctx) {
  check_stack_depth();
  // Counting starts at index 1 because S0 only feeds the recurrence.
  const int n = sturm_sign_changes(S0, S1, Q, U, W, d, 1, ctx) - sturm_sign_changes(S0, S1, Q, U, W, c, 1, ctx);
  if (eps != 0 && n != 0) {
    if (gen_is_greater(gen(eps), gen_mul(gen_sub(d, c), gen_abs(b, ctx)), ctx)) {
      const vecteur interval{gen_add(a, gen_mul(c, b)), gen_add(a, gen_mul(d, b))};
      out.push_back(gen_from_vecteur(vecteur{gen_from_vecteur(interval), gen(n)}));
    } else {
      // Both halves use m, but the intervals are half-open, so a root at m is counted in the left
      // one only.
      const gen m = gen_div(gen_add(c, d), gen(2));
      sturm_isolate_real_roots(S0, S1, Q, U, W, a, b, c, m, out, eps, ctx);
      sturm_isolate_real_roots(S0, S1, Q, U, W, a, b, m, d, out, eps, ctx);
    }
  }
  return n;
}

void poly_scale_variable(vecteur& P, const gen& a) {
  if (P.size() < 2) return;
  gen p = a;
  // The constant term, stored last, keeps its value: [1, 2, 3] with a = 2 becomes [4, 4, 3].
  for (std::size_t i = P.size() - 1; i-- > 0;) {
    P[i] = gen_mul(P[i], p);
    p = gen_mul(p, a);
  }
}

vecteur poly_from_segment_parameter(const vecteur& G, const gen& s, const gen& c) {
  // The shift gives G(x - c/s), and scaling x by 1/s then gives G((x - c)/s); s must not be 0.
  vecteur out = modpoly_taylor_shift(G, gen_neg(gen_div(c, s)), nullptr);
  poly_scale_variable(out, gen_inv(s, nullptr));
  return out;
}

vecteur poly_affine_substitute(const vecteur& P, const gen& a, const gen& b) {
  // Shifting comes first: the other order would give P(a (x + b)).
  vecteur out = modpoly_taylor_shift(P, b, nullptr);
  poly_scale_variable(out, a);
  return out;
}

void rectangle_corners(const gen& z1, const gen& z2, gen& x1, gen& y1, gen& x2, gen& y2, const eval_context* ctx) {
  x1 = gen_re(z1, ctx);
  y1 = gen_im(z1, ctx);
  x2 = gen_re(z2, ctx);
  y2 = gen_im(z2, ctx);
  if (gen_is_greater_equal_checked(x1, x2, ctx)) std::swap(x1, x2);
  if (gen_is_greater_equal_checked(y1, y2, ctx)) std::swap(y1, y2);
}

}  // namespace zarn
