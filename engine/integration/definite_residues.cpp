// Definite integrals by residues. The integrand is first brought to an
// exponential form; the bounds then choose the contour: the whole real line
// (closed in the upper half-plane, or along a horizontal strip for
// exponentials with real growth), half-lines brought back to the whole line
// by symmetry or by x -> exp(x), odd integrands about the midpoint of a
// finite interval, and whole periods of a periodic integrand (the unit
// circle).
//
// A pole whose side of the contour cannot be decided (an imaginary part of
// unknown sign, as for 1/(x^2+a^2) with a unknown) makes the method decline
// rather than guess: the integrate command then answers by its other
// methods.
#include "integration/definite_residues.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>
#include <stdexcept>

#include "arith/arith.h"
#include "arith/compare.h"
#include "arith/eval.h"
#include "arith/evalf.h"
#include "arith/gcd.h"
#include "arith/mul.h"
#include "arith/order.h"
#include "arith/parts.h"
#include "normal/factor_lists.h"
#include "calculus/derive.h"
#include "calculus/exp_rewrite.h"
#include "calculus/hyp_rewrite.h"
#include "calculus/limit.h"
#include "calculus/rewrite.h"
#include "calculus/simplify.h"
#include "calculus/subst.h"
#include "calculus/taylor.h"
#include "calculus/trig_rewrite.h"
#include "calculus/contains.h"
#include "elementary/chinese_commands.h"
#include "elementary/commands.h"
#include "elementary/division_commands.h"
#include "elementary/exp_command.h"
#include "elementary/rounding_commands.h"
#include "elementary/sqrt_log_commands.h"
#include "integration/linearity.h"
#include "integration/residue.h"
#include "integration/residue_integrand.h"
#include "integration/sinc_products.h"
#include "normal/normal.h"
#include "normal/rational_form.h"
#include "normal/variable_lists.h"
#include "poly/poly_div.h"
#include "poly/poly_first_var.h"
#include "poly/polynome.h"
#include "session/context.h"
#include "solve/factor_split.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

namespace {

gen dr_identifier(const char* name) { return gen_from_identifier(identifier_from_string(name)); }

gen dr_normal(const gen& g, const eval_context* ctx) { return cmd_non_recursive_normal(g, ctx); }

bool dr_is_zero(const gen& g, const eval_context* ctx) { return gen_is_zero(dr_normal(g, ctx)); }

// The sign of g: 1, 0 or -1, or 2 when it cannot be decided.
int dr_sign(const gen& g, const eval_context* ctx) {
  const gen s = gen_sign(dr_normal(g, ctx), ctx);
  if (s.type == _SMALLINT_ && s.val >= -1 && s.val <= 1) return s.val;
  if (s.type == _DOUBLE_) return s.dbl > 0 ? 1 : (s.dbl < 0 ? -1 : 0);
  return 2;
}

int dr_sign_of_imaginary_part(const gen& p, const eval_context* ctx) { return dr_sign(gen_im(p, ctx), ctx); }

const gen& dr_plus_infinity() { return const_plus_infinity; }

// The degree of p as a polynomial in X (-1 when p is not one within the
// first 64 degrees).
int dr_degree(const gen& p, const gen& X, const eval_context* ctx) {
  gen d = dr_normal(p, ctx);
  for (int k = 0; k <= 64; ++k) {
    if (gen_is_zero(d)) return k == 0 ? 0 : k - 1;
    d = dr_normal(derive_wrt(d, X, ctx), ctx);
  }
  return -1;
}

// The lowest power of X in the polynomial p.
int dr_valuation(const gen& p, const gen& X, const eval_context* ctx) {
  gen d = dr_normal(p, ctx);
  for (int k = 0; k <= 64; ++k) {
    if (gen_is_zero(d)) return -1;
    if (!dr_is_zero(subst(d, X, gen(0), false, ctx), ctx)) return k;
    d = dr_normal(derive_wrt(d, X, ctx), ctx);
  }
  return -1;
}

// The leading coefficient in x of the polynomial p (of degree deg).
gen dr_leading_coefficient(const gen& p, const gen& x, int deg, const eval_context* ctx) {
  const gen t = dr_identifier(" r");
  const gen q = dr_normal(gen_mul(gen_pow(t, gen(deg), ctx), subst(p, x, gen_inv(t, ctx), false, ctx)), ctx);
  return dr_normal(subst(q, t, gen(0), false, ctx), ctx);
}

// e with every exp(u), u = m w + c where w = alpha x + beta is the given
// argument, m an integer and c free of x, replaced by exp(c) X^m. False
// when an exponential depending on x has another form.
bool dr_exponentials_as_powers(const gen& e, const gen& x, const gen& alpha, const gen& beta, const gen& X, gen& out,
                               const eval_context* ctx) {
  vecteur nodes, values;
  for (const gen& node : gen_collect_nodes_of_op(e, fn_exp)) {
    if (!gen_contains(node, x)) continue;
    gen s, c;
    if (!gen_is_linear_in(node.symb().argument, x, s, c, ctx)) return false;
    const gen m = dr_normal(gen_div(s, alpha), ctx);
    if (!gen_is_integer(m)) return false;
    nodes.push_back(node);
    values.push_back(gen_mul(cmd_exp(dr_normal(gen_sub(c, gen_mul(m, beta)), ctx), ctx), gen_pow(X, m, ctx)));
  }
  out = nodes.empty() ? e : subst_vecteur(e, nodes, values, false, ctx);
  return true;
}

bool dr_whole_line(const gen& g, const gen& x, gen& result, const eval_context* ctx);

// Kind 2: a rational integrand over the whole line, the residues of the
// upper half-plane.
bool dr_rational(const gen& g, const gen& x, gen& result, const eval_context* ctx) {
  gen R, P;
  if (!rational_proper_part(g, x, R, P, ctx)) return false;
  // The integral exists only when g decreases at least like 1/x^2 (a
  // limit of g alone of 0 would let x/(1+x^2) through).
  const gen L = gen_limit(gen_mul(x, g), x, dr_plus_infinity(), 1, ctx);
  if (!gen_is_zero(L)) {
    result = symbol_undef;
    return true;
  }
  gen S(0);
  for (const gen& p : singular_points_distinct(R, x, ctx)) {
    const int side = dr_sign_of_imaginary_part(p, ctx);
    if (side == 2) return false;
    if (side == 0) {
      result = symbol_undef;
      eval_context_log_stream(ctx) << "Warning: pole at " << gen_print(p, ctx) << '\n';
      return false;
    }
    if (side > 0) S = gen_add(S, residue_at(R, x, p, ctx));
  }
  result = dr_normal(gen_mul(gen_mul(gen(2), imaginary_unit), gen_mul(symbol_pi, S)), ctx);
  return true;
}

// Kind 5: g = A ln(K) + B over the whole line, A and K real rational
// functions of x, K >= 0 on the real line and A = O(1/x^2) at infinity.
// With K = lambda prod (x - h)^m_h (lambda > 0, m_h the signed
// multiplicity of each zero and pole h), ln K = ln lambda + sum m_h
// ln|x - h| on the real line, and ln|x - h| = Re ln(x - h*) with h* = h or
// its conjugate, whichever is not above the axis: ln(z - h*) is analytic in
// the upper half-plane. So the integral of A ln K is the real part of the
// integral of F = A (ln lambda + sum m_h ln(x - h*)), whose contour closes
// in the upper half-plane: 2 pi i times the residues of F above the axis
// plus pi i times those on it (an indentation around each real pole of A,
// allowed only where A ln K stays bounded).
//
// Anything else declines: a complex K (the principal logarithm of K and the
// sum of the logarithms of its factors part by multiples of 2 pi i), a K
// negative somewhere on the line, an A that does not decrease fast enough
// for the logarithms of the factors to be integrable one by one (the
// antiderivative answers those), or a real pole where A ln K diverges.
bool dr_logarithm(const gen& A, const gen& B, const gen& K, const gen& x, gen& result, const eval_context* ctx) {
  if (!dr_is_zero(gen_im(A, ctx), ctx) || !dr_is_zero(gen_im(K, ctx), ctx)) return false;
  vecteur l{x};
  lvar_collect(K, l);
  for (const gen& k : l) {
    const gen d = dr_normal(derive_wrt(k, x, ctx), ctx);
    if (!gen_is_zero(d) && !gen_equal(d, gen(1))) return false;
  }
  if (!gen_is_zero(gen_limit(gen_mul(x, A), x, dr_plus_infinity(), 1, ctx)) ||
      !gen_is_zero(gen_limit(gen_mul(x, A), x, const_minus_infinity, -1, ctx)))
    return false;
  const fraction f = sym2r_fraction(K, l, ctx);
  const gen num = r2e_gen(f.num, l, ctx), den = r2e_gen(f.den, l, ctx);
  const gen lambda = dr_normal(gen_div(dr_leading_coefficient(num, x, dr_degree(num, x, ctx), ctx),
                                       dr_leading_coefficient(den, x, dr_degree(den, x, ctx), ctx)),
                               ctx);
  if (dr_sign(lambda, ctx) != 1) return false;
  // The zeros and poles of K with their signed multiplicities (the
  // residues of K'/K), each moved to the closed lower half-plane.
  const gen log_derivative = dr_normal(gen_div(derive_wrt(K, x, ctx), K), ctx);
  vecteur lowered, multiplicity;
  for (const gen& h : singular_points_distinct(gen_symbolic(fn_ln, K), x, ctx)) {
    const int side = dr_sign_of_imaginary_part(h, ctx);
    if (side == 2) return false;
    const gen m = dr_normal(residue_at(log_derivative, x, h, ctx), ctx);
    if (!gen_is_integer(m) || gen_is_zero(m)) return false;
    // A real zero or pole of odd multiplicity: K changes sign there.
    if (side == 0 && !gen_is_zero(gen_irem(m, gen(2)))) return false;
    lowered.push_back(side > 0 ? dr_normal(gen_conj(h, ctx), ctx) : h);
    multiplicity.push_back(m);
  }
  gen IB;
  if (!definite_integral_by_residues(B, x, const_minus_infinity, const_plus_infinity, IB, ctx)) return false;
  const gen ln_lambda = dr_normal(cmd_ln(lambda, ctx), ctx);
  gen S(0);
  for (const gen& p : singular_points_distinct(A, x, ctx)) {
    const int side = dr_sign_of_imaginary_part(p, ctx);
    if (side == 2) return false;
    if (side < 0) continue;
    if (side == 0) {
      const gen bound = gen_limit(gen_mul(A, gen_symbolic(fn_ln, K)), x, p, 0, ctx);
      if (gen_is_inf(bound) || gen_has_inf_or_undef(bound)) return false;
    }
    gen R = gen_is_zero(ln_lambda) ? gen(0) : gen_mul(ln_lambda, residue_at(A, x, p, ctx));
    for (std::size_t i = 0; i < lowered.size(); ++i)
      R = gen_add(R, gen_mul(multiplicity[i],
                             residue_at(gen_mul(A, gen_symbolic(fn_ln, gen_sub(x, lowered[i]))), x, p, ctx)));
    S = gen_add(S, side > 0 ? gen_mul(gen(2), R) : R);
  }
  result = gen_add(dr_normal(gen_mul(gen_neg(symbol_pi), gen_im(dr_normal(S, ctx), ctx)), ctx), IB);
  return true;
}

// A polynomial F with F(x + J) - F(x) = H(x) for a polynomial H (solved
// from the top degree down). False when H is not a polynomial in x.
bool dr_polynomial_antidifference(const gen& H, const gen& x, const gen& J, gen& F, const eval_context* ctx) {
  const int d = dr_degree(H, x, ctx);
  if (d < 0) return false;
  // h[m] = the coefficient of x^m in H.
  vecteur h(d + 1);
  gen derivative = H, factorial(1);
  for (int m = 0; m <= d; ++m) {
    if (m > 0) {
      derivative = derive_wrt(derivative, x, ctx);
      factorial = gen_mul(factorial, gen(m));
    }
    h[m] = dr_normal(gen_div(subst(derivative, x, gen(0), false, ctx), factorial), ctx);
  }
  if (!dr_is_zero(derive_wrt(derivative, x, ctx), ctx)) return false;
  // f[j] = the coefficient of x^j in F, j = 1 .. d + 1; the coefficient of
  // x^m in F(x + J) - F(x) is sum over j > m of f[j] C(j, m) J^(j - m).
  vecteur f(d + 2, gen(0));
  for (int m = d; m >= 0; --m) {
    gen rest = h[m];
    for (int j = m + 2; j <= d + 1; ++j) {
      gen binomial(1);
      for (int i = 0; i < m; ++i) binomial = gen_div(gen_mul(binomial, gen(j - i)), gen(i + 1));
      rest = gen_sub(rest, gen_mul(gen_mul(f[j], binomial), gen_pow(J, gen(j - m), ctx)));
    }
    f[m + 1] = dr_normal(gen_div(rest, gen_mul(gen(m + 1), J)), ctx);
  }
  F = gen(0);
  for (int j = 1; j <= d + 1; ++j) F = gen_add(F, gen_mul(f[j], gen_pow(x, gen(j), ctx)));
  return true;
}

// Kind 4: g depends on x through x and X = exp(A x + B) with real growth.
// The contour is the boundary of the strip between the real line and its
// shift by the imaginary period J of X; F(x + J) - F(x) = H turns the
// integral of H I over the line into the residues of F I in the strip.
bool dr_exponential(const gen& g, const gen& x, const gen& A, const gen& B, gen& result, const eval_context* ctx) {
  const gen X = dr_identifier(" X");
  gen s;
  if (!dr_exponentials_as_powers(g, x, A, B, X, s, ctx)) return false;
  gen H(1), I(1);
  if (!split_factors_by_variable(factors_list(s, x, ctx), x, X, H, I, ctx))
    return false;
  if (gen_contains(H, X) || gen_contains(I, x)) return false;
  const gen J = dr_normal(gen_div(gen_mul(gen_mul(gen(2), imaginary_unit), symbol_pi), A), ctx);
  const gen T = dr_normal(gen_im(J, ctx), ctx);
  if (dr_sign(T, ctx) == 2 || gen_is_zero(T)) return false;
  // Only polynomial H have an antidifference here; other H decline.
  gen F;
  if (!dr_polynomial_antidifference(H, x, J, F, ctx)) return false;
  const gen kernel = cmd_exp(gen_add(gen_mul(A, x), B), ctx);
  const gen L = gen_mul(F, subst(I, X, kernel, false, ctx));
  gen S(0);
  // The copy of a pole in the strip between the axis and its shift by J.
  auto strip_index = [&](const gen& p, gen& N) {
    N = cmd_floor(dr_normal(gen_div(gen_im(p, ctx), T), ctx), ctx);
    return gen_is_integer(N);
  };
  for (const gen& p : singular_points_distinct(H, x, ctx)) {
    gen N;
    if (!strip_index(p, N)) return false;
    if (gen_is_positive(N, ctx)) S = gen_add(S, residue_at(L, x, dr_normal(gen_sub(p, gen_mul(N, J)), ctx), ctx));
  }
  for (const gen& q : singular_points_distinct(I, X, ctx)) {
    const gen p = dr_normal(gen_div(gen_sub(cmd_ln(q, ctx), B), A), ctx);
    gen N;
    if (!strip_index(p, N)) return false;
    S = gen_add(S, residue_at(L, x, dr_normal(gen_sub(p, gen_mul(N, J)), ctx), ctx));
  }
  // The boundary of the strip runs along the real line forwards when the
  // strip lies above it (T > 0) and backwards when below (T < 0, a kernel
  // exp(A x + B) with A < 0): the integral of H I is -2 pi i or 2 pi i times
  // the sum of the residues.
  const gen orientation = dr_sign(T, ctx) > 0 ? gen(-2) : gen(2);
  result = dr_normal(gen_mul(gen_mul(orientation, symbol_pi), gen_mul(imaginary_unit, S)), ctx);
  return true;
}

// g has no pole on the real line (every singular point decidedly off the
// axis) and, when rational, decreases at least like 1/x^2: the integral of
// an odd g then exists and is 0. cos(x)/x or x/(1+x^2) are odd but have
// no integral.
bool dr_odd_integral_exists(const gen& g, const gen& x, const eval_context* ctx) {
  for (const gen& p : singular_points_distinct(g, x, ctx)) {
    const int side = dr_sign_of_imaginary_part(p, ctx);
    if (side == 0 || side == 2) return false;
  }
  vecteur kernels;
  lvar_depending_on_recursive_append(g, x, kernels);
  if (kernels.size() <= 1) return gen_is_zero(gen_limit(gen_mul(x, g), x, dr_plus_infinity(), 1, ctx));
  return true;
}

bool dr_whole_line(const gen& g, const gen& x, gen& result, const eval_context* ctx) {
  if (parity_test(g, x, ctx) == 2 && dr_odd_integral_exists(g, x, ctx)) {
    result = gen(0);
    return true;
  }
  gen A, B, K;
  switch (residue_integrand_kind(g, x, A, B, K, ctx)) {
    case 5:
      return dr_logarithm(A, B, K, x, result, ctx);
    case 4:
      return dr_exponential(g, x, A, B, result, ctx);
    case 3: {
      const gen F = simplify_core(gen_im(g, ctx), ctx);
      if (gen_is_zero(F))
        return fourier_integral_real_line(g, x, const_minus_infinity, const_plus_infinity, A, B, result, ctx);
      gen re, im;
      if (!fourier_integral_real_line(simplify_core(gen_re(g, ctx), ctx), x, const_minus_infinity,
                                      const_plus_infinity, A, B, re, ctx) ||
          !fourier_integral_real_line(F, x, const_minus_infinity, const_plus_infinity, A, B, im, ctx))
        return false;
      result = gen_add(re, gen_mul(imaginary_unit, im));
      return true;
    }
    case 2:
      return dr_rational(g, x, result, ctx);
    default:
      return false;
  }
}

// A half-line from 0: o over [0, +infinity) (sign 1) or (-infinity, 0]
// (sign -1). Even integrands are half the whole line; a kernel ln(c x)
// goes to the whole line through x -> sign exp(x).
bool dr_half_line(const gen& o, const gen& x, int sign, gen& result, const eval_context* ctx) {
  if (parity_test(o, x, ctx) == 1) {
    gen whole;
    if (dr_whole_line(o, x, whole, ctx)) {
      result = cmd_ratnormal(gen_div(whole, gen(2)));
      return true;
    }
  }
  vecteur kernels;
  lvar_depending_on_recursive_append(o, x, kernels);
  for (const gen& k : kernels) {
    if (!gen_is_symbolic_of(k, fn_ln)) continue;
    gen c, d;
    if (!gen_is_linear_in(k.symb().argument, x, c, d, ctx) || !gen_is_zero(d)) continue;
    const gen sc = sign > 0 ? c : gen_neg(c);
    // Both at once: the x of ln(c) + x is the new variable.
    const gen t = gen_eval(
        gen_mul(subst_vecteur(o, vecteur{k, x},
                              vecteur{gen_add(cmd_ln(sc, ctx), x), sign > 0 ? cmd_exp(x, ctx) : gen_neg(cmd_exp(x, ctx))},
                              true, ctx),
                cmd_exp(x, ctx)),
        1, ctx);
    return definite_integral_by_residues(t, x, const_minus_infinity, const_plus_infinity, result, ctx);
  }
  return false;
}

// Whether u and v take values plainly apart at one of a few sample points
// (both finite there): a cheap refutation before an exact test of u = v,
// whose simplification can grow beyond use (tan(x+2) expanded under a
// square root took minutes).
bool dr_numerically_apart(const gen& u, const gen& v, const gen& x, const eval_context* ctx) {
  static const double points[] = {0.3183098861837907, 0.6180339887498949, 1.2599210498948732};
  for (double p : points) {
    try {
      const gen du = gen_evalf_double(subst(u, x, gen(p), false, ctx), 1, ctx);
      const gen dv = gen_evalf_double(subst(v, x, gen(p), false, ctx), 1, ctx);
      const gen d = gen_evalf_double(gen_abs(gen_sub(du, dv), ctx), 1, ctx);
      const gen s = gen_evalf_double(gen_add(gen_abs(du, ctx), gen_abs(dv, ctx)), 1, ctx);
      if (d.type != _DOUBLE_ || s.type != _DOUBLE_ || !std::isfinite(d.dbl) || !std::isfinite(s.dbl)) continue;
      if (d.dbl > 1e-6 * (1 + s.dbl)) return true;
    } catch (const std::runtime_error& error) {
      if (std::strcmp(error.what(), "Stopped by Ctrl-C") == 0) throw;
    }
  }
  return false;
}

// Kernels exp(v x + w) over a whole number of periods: with z = exp(v x +
// w) the integral becomes (b - a) times the sum of the residues of g/z
// inside the unit circle (each turn of the circle covers one period and
// adds the same sum).
bool dr_periodic(const gen& e, const gen& x, const gen& a, const gen& b, gen& result, const eval_context* ctx) {
  const gen g = tsimplify_core(trig2exp_rewrite(e, ctx), ctx);
  vecteur kernels;
  lvar_depending_on_recursive_append(g, x, kernels);
  std::sort(kernels.begin(), kernels.end(), gen_order_less);
  if (kernels.size() < 2) return false;
  gen X, v, w;
  bool found = false;
  for (const gen& k : kernels) {
    if (!gen_is_symbolic_of(k, fn_exp) || !gen_is_linear_in(k.symb().argument, x, v, w, ctx)) continue;
    const gen turns = dr_normal(gen_div(gen_mul(gen_mul(imaginary_unit, v), gen_sub(b, a)), gen_mul(gen(2), symbol_pi)), ctx);
    if (gen_is_integer(turns) && !gen_is_zero(turns)) {
      X = k;
      found = true;
      break;
    }
  }
  if (!found) return false;
  const gen h = subst_vecteur(g, vecteur{X, x}, vecteur{x, gen_div(gen_sub(gen_symbolic(fn_ln, x), w), v)}, true, ctx);
  const gen c = dr_normal(cmd_exp2pow(gen_eval(gen_div(h, x), 1, ctx), ctx), ctx);
  // Only a rational function of z has its integral around the circle in
  // its residues: a root such as sqrt(2 - z - 1/z) has a branch cut.
  if (gen_contains(c, X) || !gen_is_rational_in(c, x)) return false;
  // b - a must be a period of e itself, not of the kernel X only. The
  // exact test comes after the form is known to be rational: its
  // simplification grows beyond use on some integrands of other forms
  // (tan(x+2) expanded under a square root took minutes).
  const gen shifted = subst(e, x, gen_add(x, gen_sub(b, a)), false, ctx);
  if (dr_numerically_apart(shifted, e, x, ctx) || !gen_is_zero(simplify_core(gen_sub(shifted, e), ctx)))
    return false;
  gen S(0);
  for (const gen& p : singular_points_distinct(c, x, ctx)) {
    const gen G = dr_normal(gen_mul(p, gen_conj(p, ctx)), ctx);
    const int inside = dr_sign(gen_sub(gen(1), G), ctx);
    if (inside == 2) return false;
    const gen r = residue_at(c, x, p, ctx);
    if (inside == 0 && !dr_is_zero(r, ctx)) {
      result = symbol_infinity;
      return true;
    }
    if (inside > 0) S = gen_add(S, r);
  }
  result = dr_normal(gen_mul(gen_sub(b, a), S), ctx);
  return true;
}

// No singular point of g lies on [a, b] (each is decidedly off the real
// axis or outside the interval): 1/x is odd about 0 but has no integral
// over [-1, 1].
bool dr_no_pole_between(const gen& g, const gen& x, const gen& a, const gen& b, const eval_context* ctx) {
  for (const gen& p : singular_points_distinct(g, x, ctx)) {
    const int side = dr_sign_of_imaginary_part(p, ctx);
    if (side == 2) return false;
    if (side != 0) continue;
    const int from_a = dr_sign(gen_sub(p, a), ctx), to_b = dr_sign(gen_sub(b, p), ctx);
    if (from_a == 2 || to_b == 2) return false;
    if (from_a * to_b >= 0) return false;  // p between a and b (either order), or at a bound
  }
  return true;
}

bool dr_finite(const gen& e, const gen& g, const gen& x, const gen& a, const gen& b, gen& result,
               const eval_context* ctx) {
  const gen eb = subst(e, x, b, false, ctx), ea = subst(e, x, a, false, ctx);
  // Values at the bounds plainly neither equal nor opposite: no period and
  // no symmetry about the middle, and no simplification of constants that
  // can grow beyond use ((3+tan(x)^2)/(3+sin(x)) at -1/2 and 2 took
  // minutes).
  const bool unequal = dr_numerically_apart(eb, ea, x, ctx);
  const bool unopposed = dr_numerically_apart(eb, gen_neg(ea), x, ctx);
  if (unequal && unopposed) return false;
  gen t = unequal ? gen(1) : simplify_core(gen_sub(eb, ea), ctx);
  if (gen_is_zero(t) || (!unopposed && gen_is_zero(simplify_core(gen_add(eb, ea), ctx)))) {
    const gen m = subst(g, x, gen_add(x, gen_div(gen_add(a, b), gen(2))), false, ctx);
    if (parity_test(m, x, ctx) == 2 && dr_no_pole_between(g, x, a, b, ctx)) {
      result = gen(0);
      return true;
    }
  }
  if (!gen_is_zero(t)) return false;
  return dr_periodic(e, x, a, b, result, ctx);
}

}  // namespace

int count_containing(const vecteur& v, const gen& x) {
  int n = 0;
  for (const gen& g : v)
    if (gen_contains(g, x)) ++n;
  return n;
}

bool rational_proper_part(const gen& e, const gen& x, gen& proper, gen& antiderivative, const eval_context* ctx) {
  vecteur kernels;
  lvar_depending_on_recursive_append(e, x, kernels);
  if (kernels.size() > 1 || (kernels.size() == 1 && !gen_equal(kernels.front(), x))) return false;
  vecteur l{gen_from_vecteur(vecteur{x})};
  algvar_collect(e, l);
  gen num, den;
  gen_split_num_den(sym2r_gen(e, l, ctx), num, den);
  if (num.type == _EXT) return false;
  if (den.type == _POLYNOME) {
    if (num.type != _POLYNOME) {
      proper = e;
      return true;
    }
    polynome q, r, lm;
    polynome_pseudo_divrem(num.poly(), den.poly(), q, r, lm);
    proper = r2e_gen(gen_div(gen_from_polynome(r), gen_mul(gen_from_polynome(lm), den)), l, ctx);
    return true;
  }
  proper = gen(0);
  if (num.type == _POLYNOME)
    antiderivative = r2e_gen(gen_div(gen_from_polynome(polynome_integrate_first_var(num.poly())), den), l, ctx);
  else
    antiderivative = gen_mul(e, x);
  return true;
}

bool fourier_integral_real_line(const gen& g, const gen& x, const gen&, const gen&, const gen& A0, const gen& B0,
                                gen& result, const eval_context* ctx) {
  // X stands for exp(i (A x + B)) with A > 0, where X is bounded in the
  // upper half-plane.
  const int A_sign = dr_sign(A0, ctx);
  if (A_sign == 2 || A_sign == 0) return false;
  const gen A = A_sign > 0 ? A0 : gen_neg(A0), B = A_sign > 0 ? B0 : gen_neg(B0);
  const gen X = dr_identifier(" X");
  gen s;
  if (!dr_exponentials_as_powers(trig2exp_rewrite(g, ctx), x, gen_mul(imaginary_unit, A),
                                 gen_mul(imaginary_unit, B), X, s, ctx))
    return false;
  gen F(1), H(1);
  if (!split_factors_by_variable(factors_list(s, x, ctx), X, x, F, H, ctx))
    return false;
  if (gen_contains(F, x) || gen_contains(H, X)) return false;
  if (!gen_is_zero(gen_limit(H, x, dr_plus_infinity(), 1, ctx))) {
    result = symbol_undef;
    return true;
  }
  // F = N/D in X, then N = D Q + R.
  vecteur l{X};
  lvar_collect(F, l);
  const fraction f = sym2r_fraction(F, l, ctx);
  gen N = r2e_gen(f.num, l, ctx), D = r2e_gen(f.den, l, ctx);
  if (!gen_contains(D, X)) raise_bad_argument_value(ctx);
  const gen qr = cmd_quorem(gen_from_vecteur(vecteur{N, D, X}, VECT_SEQUENCE), ctx);
  if (qr.type != _VECT || qr.vect().size() != 2) return false;
  gen Q = qr.vect()[0], R = qr.vect()[1];
  const int k = dr_degree(Q, X, ctx);
  if (k < 0) return false;
  if (k > 0) {
    // The part of R/D in negative powers of X is the mirror of the part in
    // positive ones and is dropped.
    if (dr_valuation(D, X, ctx) != k) raise_bad_argument_value(ctx);
    const gen Xk = gen_pow(X, gen(k), ctx);
    const gen D1 = dr_normal(gen_div(D, Xk), ctx);
    if (!gen_contains(D1, X)) {
      R = gen(0);
    } else {
      const gen uvd = cmd_egcd(gen_from_vecteur(vecteur{D1, Xk, X}, VECT_SEQUENCE), ctx);
      if (uvd.type != _VECT || uvd.vect().size() != 3) return false;
      const gen w = dr_normal(gen_div(gen_mul(R, uvd.vect()[1]), uvd.vect()[2]), ctx);
      R = cmd_quorem(gen_from_vecteur(vecteur{w, D1, X}, VECT_SEQUENCE), ctx).vect()[1];
    }
    D = D1;
  }
  const gen q0 = dr_normal(subst(Q, X, gen(0), false, ctx), ctx);
  Q = dr_normal(gen_sub(Q, gen_div(q0, gen(2))), ctx);
  // D+ = the linear factors of D whose roots lie outside the unit circle.
  gen Dplus(1);
  const vecteur factors = factors_list(D, X, ctx);
  for (std::size_t i = 0; i + 1 < factors.size(); i += 2) {
    const gen& factor = factors[i];
    if (!gen_contains(factor, X)) continue;
    gen c1, c0;
    if (!gen_is_linear_in(factor, X, c1, c0, ctx)) {
      eval_context_log_stream(ctx) << "Unable to factor " << gen_print(factor, ctx) << '\n';
      result = symbol_undef;
      return true;
    }
    if (gen_is_zero(c0)) continue;
    const gen r = gen_div(gen_neg(c0), c1);
    const int outside = dr_sign(gen_sub(gen_mul(r, gen_conj(r, ctx)), gen(1)), ctx);
    if (outside == 2) return false;
    if (outside == 0) {
      // A pole of F on the unit circle: a pole of g on the real line.
      result = symbol_undef;
      return true;
    }
    if (outside > 0) Dplus = gen_mul(Dplus, gen_pow(factor, factors[i + 1], ctx));
  }
  Dplus = dr_normal(Dplus, ctx);
  gen Fplus(0);
  if (!dr_is_zero(R, ctx) && gen_contains(Dplus, X)) {
    const gen Dminus = dr_normal(gen_div(D, Dplus), ctx);
    const gen uvd = cmd_egcd(gen_from_vecteur(vecteur{Dplus, Dminus, X}, VECT_SEQUENCE), ctx);
    if (uvd.type != _VECT || uvd.vect().size() != 3) return false;
    const gen w = dr_normal(gen_div(gen_mul(R, uvd.vect()[1]), uvd.vect()[2]), ctx);
    const gen rest = cmd_quorem(gen_from_vecteur(vecteur{w, Dplus, X}, VECT_SEQUENCE), ctx).vect()[1];
    Fplus = dr_normal(gen_div(rest, Dplus), ctx);
  }
  const gen c = dr_normal(gen_re(subst(Fplus, X, gen(0), false, ctx), ctx), ctx);
  const gen d = cmd_exp(gen_mul(imaginary_unit, gen_add(gen_mul(A, x), B)), ctx);
  const gen Phi = subst(gen_add(Fplus, Q), X, d, false, ctx);
  const gen L = gen_mul(H, gen_sub(gen_mul(gen(2), Phi), c));
  gen total(0);
  for (const gen& p : singular_points_distinct(L, x, ctx)) {
    const int side = dr_sign_of_imaginary_part(p, ctx);
    if (side == 2) return false;
    int weight = side > 0 ? 2 : 0;
    if (side == 0) {
      if (gen_is_inf(gen_limit(g, x, p, 0, ctx))) {
        result = symbol_undef;
        return true;
      }
      weight = 1;
    }
    if (weight == 0) continue;
    total = gen_add(total, gen_re(gen_mul(gen_mul(gen(weight), gen_mul(imaginary_unit, symbol_pi)),
                                          residue_at(L, x, p, ctx)),
                                  ctx));
  }
  result = dr_normal(total, ctx);
  return true;
}

namespace {

// The residue method's normal forms grow with the degree of the integrand
// over its exponential basis beyond use: the four sines of
// sin(x)/x*sin(x/3)/(x/3)*sin(x/5)/(x/5)*sin(x/7)/(x/7) have degree 176
// over exp(i x/105), and the method ran for a minute before giving up,
// while degree 59 takes a second.
constexpr int largest_exponential_degree = 64;

}  // namespace

bool definite_integral_by_residues(const gen& e, const gen& x, const gen& a, const gen& b, gen& result,
                                   const eval_context* ctx) {
  if (gen_is_infinity_symbol(a) || gen_is_infinity_symbol(b)) return false;
  // The real and imaginary parts of an expression in x are no analytic
  // functions of x: no residue gives their integral, and the exponential
  // normal form of re and im of acos(-3*x^2-x+2) took half a minute.
  if (count_containing(gen_collect_nodes_of_ops(e, {fn_re, fn_im}), x) > 0) return false;
  if (sinc_product_integral(e, x, a, b, result, ctx)) return true;
  if (exponential_basis_degree(e, x, ctx) > largest_exponential_degree) return false;
  gen g = hyp2exp_rewrite(e, ctx);
  const int trig = count_containing(gen_collect_nodes_of_ops(g, {fn_sin, fn_cos, fn_tan}), x);
  g = exp_form_simplify_with_counts(g, trig, 0, ctx);
  const bool from_minus = gen_is_minus_infinity(a), to_plus = gen_is_plus_infinity(b);
  if (from_minus && to_plus) return dr_whole_line(g, x, result, ctx);
  if (gen_is_inf(a) || gen_is_inf(b)) {
    if (from_minus && !gen_is_inf(b))
      return dr_half_line(subst(g, x, gen_add(x, b), false, ctx), x, -1, result, ctx);
    if (to_plus && !gen_is_inf(a))
      return dr_half_line(subst(g, x, gen_add(x, a), false, ctx), x, 1, result, ctx);
    return false;
  }
  return dr_finite(e, g, x, a, b, result, ctx);
}

}  // namespace zarn
