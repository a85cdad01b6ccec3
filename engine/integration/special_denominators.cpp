// Special denominators and root sums.
#include "integration/special_denominators.h"

#include <algorithm>
#include <cmath>

#include "arith/arith.h"
#include "arith/compare.h"
#include "arith/evalf.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "elementary/division_commands.h"
#include "integration/primitives.h"
#include "normal/modpoly.h"
#include "normal/normal.h"
#include "normal/rational_form.h"
#include "normal/variable_lists.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/function_ref.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

gen sd_call(const function_ref& f, const gen& u, const eval_context* ctx) { return function_ref_call(f, u, ctx); }
gen sd_normal(const gen& e, const eval_context* ctx) { return cmd_non_recursive_normal(e, ctx); }
gen sd_at(const gen& U, const gen& x, const gen& value, const eval_context* ctx) {
  return subst(U, x, value, false, ctx);
}
gen root_power(const gen& a, int n, const eval_context* ctx) { return gen_pow(a, gen_div(gen(1), gen(n)), ctx); }
gen i_unit() { return gen_from_complex_int(0, 1); }

// r exp(i angle) as the engine simplifies it.
gen on_circle(const gen& r, const gen& angle, const eval_context* ctx) {
  return gen_mul(r, sd_call(fn_exp, gen_mul(i_unit(), angle), ctx));
}

// The exact n-th root of a non-negative integer, when a is a perfect n-th
// power whose root fits a double's exact integers.
bool exact_integer_root(const gen& a, int n, gen& root, const eval_context* ctx) {
  if (!gen_is_plain_integer(a) || n < 1) return false;
  const gen approx = gen_evalf_double(a, 1, ctx);
  if (approx.type != _DOUBLE_ || !(approx.dbl >= 0)) return false;
  const double guess = std::round(std::pow(approx.dbl, 1.0 / n));
  if (!(guess < 9007199254740992.0)) return false;
  for (double candidate = std::max(0.0, guess - 1); candidate <= guess + 1; candidate += 1) {
    const gen c(static_cast<long long>(candidate));
    if (gen_equal(gen_pow_int(c, n), a)) {
      root = c;
      return true;
    }
  }
  return false;
}

// a^(1/n) of a non-negative a: exact for rationals that are perfect powers.
gen principal_root(const gen& a, int n, const eval_context* ctx) {
  gen num_root, den_root;
  if (a.type == _FRAC && exact_integer_root(a.frac().num, n, num_root, ctx) &&
      exact_integer_root(a.frac().den, n, den_root, ctx))
    return gen_div(num_root, den_root);
  if (exact_integer_root(a, n, num_root, ctx)) return num_root;
  return root_power(a, n, ctx);
}

}  // namespace

gen real_nth_root(const gen& a, int n, const eval_context* ctx) {
  if (n % 2 != 0 && gen_is_positive(gen_neg(a), ctx)) return gen_neg(principal_root(gen_neg(a), n, ctx));
  if (gen_is_positive(a, ctx)) return principal_root(a, n, ctx);
  return root_power(a, n, ctx);
}

namespace {

// The roots handled here are m times a point of the unit circle, m often a
// radical such as 2^(1/3). The normal form would join m with the radicals of
// the point (sqrt(3) in cos(2 pi/3)) into one algebraic number of higher
// degree, printed as a rootof. So m is kept apart: a placeholder t stands
// for it in the normal forms and m replaces t afterwards. An exact rational
// m needs none.
bool keep_radical_apart(const gen& m) {
  return !(gen_is_plain_integer(m) || m.type == _FRAC || m.type == _DOUBLE_);
}

// Whether every kernel of g is a power (a radical such as sqrt(3)): cos and
// sin of angles the trigonometric tables do not know stay kernels, and
// their polynomial expansion would only lengthen the result.
bool radicals_only(const gen& g) {
  for (const gen& k : lvar_list(g))
    if (!gen_is_symbolic_of(k, fn_pow)) return false;
  return true;
}

gen radical_placeholder() { return gen_from_identifier(identifier_from_string(" t")); }

// r is written with a negative sign in front: -m, or a product with a
// negative number among its factors.
bool looks_negative(const gen& r, const eval_context* ctx) {
  if (gen_is_symbolic_of(r, fn_minus)) return true;
  if (gen_is_symbolic_of(r, fn_times) && r.symb().argument.type == _VECT)
    for (const gen& f : r.symb().argument.vect())
      if (gen_is_number(f) && gen_is_strictly_positive(gen_neg(f), ctx)) return true;
  return false;
}

// m and the unit factor e of r = m e when r is a negated radical -(m): e =
// -1; otherwise m = r and e = 1.
gen split_sign(const gen& r, gen& e) {
  if (gen_is_symbolic_of(r, fn_minus) && r.symb().argument.type != _VECT) {
    e = gen(-1);
    return r.symb().argument;
  }
  e = gen(1);
  return r;
}

// The term U(F) ln(x - F) of the root F = m e, the coefficient in normal
// form with m kept apart from it.
gen root_log_term(const gen& U, const gen& x, const gen& m, const gen& e, const eval_context* ctx) {
  const gen F = gen_mul(m, e);
  if (!keep_radical_apart(m)) return sd_normal(gen_mul(sd_at(U, x, F, ctx), sd_call(fn_ln, gen_sub(x, F), ctx)), ctx);
  const gen t = radical_placeholder();
  const gen coefficient = subst(sd_normal(sd_at(U, x, gen_mul(t, e), ctx), ctx), t, m, false, ctx);
  return gen_mul(coefficient, sd_call(fn_ln, gen_sub(x, F), ctx));
}

}  // namespace

gen root_pair_log_atan(const gen& U, const gen& x, const gen& r, const gen& theta, const eval_context* ctx) {
  const gen c = sd_call(fn_cos, theta, ctx);
  const gen s = sd_call(fn_sin, theta, ctx);
  gen sign;
  const gen m = split_sign(r, sign);
  // With a real radical modulus the coefficients are computed for the
  // placeholder t (real, as identifiers are) and m put in at the end.
  const bool apart = keep_radical_apart(m) && gen_is_zero(sd_call(fn_im, m, ctx)) && radicals_only(c) && radicals_only(s);
  const gen t = radical_placeholder();
  const auto back = [&](const gen& e) { return apart ? subst(e, t, m, false, ctx) : e; };
  const gen scale = apart ? gen_mul(t, sign) : r;
  const gen rho = gen_mul(scale, gen_add(c, gen_mul(i_unit(), s)));
  const gen a = sd_normal(sd_at(U, x, rho, ctx), ctx);
  const gen Q = gen_add(gen_add(gen_pow_int(x, 2), gen_mul(back(sd_normal(gen_mul(gen(-2), gen_mul(c, scale)), ctx)), x)),
                        back(sd_normal(gen_norm2(scale, ctx), ctx)));
  const gen sr = gen_mul(s, r);
  gen T = sd_call(fn_atan, gen_div(gen_sub(x, gen_mul(c, r)), sr), ctx);
  if (gen_is_symbolic_of(x, fn_tan)) {
    // Continuity across the poles of tan: one period of atan per pole.
    const gen& b = x.symb().argument;
    const gen turns = sd_call(fn_floor, gen_add(gen_div(b, symbol_pi), gen_div(gen(1), gen(2))), ctx);
    T = gen_add(T, gen_mul(gen_mul(symbol_pi, sd_call(fn_sign, sr, ctx)), turns));
  }
  const gen re_a = back(sd_call(fn_re, a, ctx));
  const gen im_a = sd_call(fn_im, a, ctx);
  return gen_add(gen_mul(re_a, sd_call(fn_ln, Q, ctx)), gen_mul(back(sd_normal(gen_mul(gen(-2), im_a), ctx)), T));
}

gen nth_roots_primitive(const gen& U, const gen& x, const gen& r, int n, const eval_context* ctx) {
  const int k = n / 2;
  gen sum(0);
  if (n % 2 == 0) {
    if (gen_is_positive(r, ctx)) {
      const gen rho = root_power(r, n, ctx);
      sum = gen_add(gen_mul(sd_normal(sd_at(U, x, rho, ctx), ctx), antiderivative_ln(gen_sub(x, rho), ctx)),
                    gen_mul(sd_normal(sd_at(U, x, gen_neg(rho), ctx), ctx), antiderivative_ln(gen_add(x, rho), ctx)));
      for (int j = 1; j < k; ++j)
        sum = gen_add(sum, root_pair_log_atan(U, x, rho, gen_div(gen_mul(gen(2 * j), symbol_pi), gen(n)), ctx));
      return sum;
    }
    const gen rho = root_power(gen_neg(r), n, ctx);
    for (int j = 0; j < k; ++j)
      sum = gen_add(sum, root_pair_log_atan(U, x, rho, gen_div(gen_mul(gen(2 * j + 1), symbol_pi), gen(n)), ctx));
    return sum;
  }
  // The one real root. When the sign of r is unknown (r holds a parameter)
  // the root is taken real for positive parameters, -(m^(1/n)) for r = -m,
  // and its logarithm is the plain one: for the other sign that root is
  // complex, and the antiderivative stays right as a complex function only
  // without the absolute value.
  const bool sign_known = gen_is_positive(r, ctx) || gen_is_positive(gen_neg(r), ctx);
  gen rho_sign;
  const gen rho =
      sign_known ? real_nth_root(r, n, ctx)
                 : (looks_negative(r, ctx) ? gen_neg(root_power(gen_neg(r), n, ctx)) : root_power(r, n, ctx));
  const gen m = split_sign(rho, rho_sign);
  const gen t = radical_placeholder();
  const gen coefficient = keep_radical_apart(m)
                              ? subst(sd_normal(sd_at(U, x, gen_mul(t, rho_sign), ctx), ctx), t, m, false, ctx)
                              : sd_normal(sd_at(U, x, rho, ctx), ctx);
  const gen log_part = sign_known ? antiderivative_ln(gen_sub(x, rho), ctx) : sd_call(fn_ln, gen_sub(x, rho), ctx);
  sum = gen_mul(coefficient, log_part);
  for (int j = 1; j <= k; ++j)
    sum = gen_add(sum, root_pair_log_atan(U, x, rho, gen_div(gen_mul(gen(2 * j), symbol_pi), gen(n)), ctx));
  return sum;
}

namespace {

gen first_main_variable(const vecteur& l) {
  gen x = l.front();
  while (x.type == _VECT && !x.vect().empty()) x = x.vect().front();
  return x;
}

// g[i] := g[i] r^(-i) for i >= 1: the coefficients of D(r y)/(lc r^deg).
vecteur rescaled(vecteur g, const gen& r, const eval_context* ctx) {
  for (std::size_t i = 1; i < g.size(); ++i)
    g[i] = sd_normal(gen_mul(g[i], gen_pow(r, gen(-static_cast<int>(i)), ctx)), ctx);
  return g;
}

bool biquadratic(const gen& J_x, const vecteur& coeffs, const gen& x, gen& sum, const eval_context* ctx) {
  // The complex roots below are those of x^2 = G with Im(G) > 0, which
  // asks for a positive leading coefficient: with a negative one (the
  // partial fraction (5*x^2-8)/(-49*x^4+49*x^2-49)) G is the conjugate
  // root, the residues were taken at the wrong roots, and the
  // antiderivative was wrong. J/D is -J/-D.
  if (gen_is_strictly_positive(gen_neg(coeffs[0]), ctx)) {
    vecteur negated;
    for (const gen& c : coeffs) negated.push_back(gen_neg(c));
    return biquadratic(gen_neg(J_x), negated, x, sum, ctx);
  }
  const gen& lc = coeffs[0];
  const gen& b = coeffs[2];
  const gen& c0 = coeffs[4];
  const gen disc = gen_sub(gen_mul(b, b), gen_mul(gen(4), gen_mul(lc, c0)));
  const gen sq = sd_call(fn_sqrt, disc, ctx);
  const gen w = gen_div(gen_div(gen_sub(gen_neg(b), sq), gen(2)), lc);
  const gen G = gen_div(gen_div(gen_add(gen_neg(b), sq), gen(2)), lc);
  const gen L = gen_div(gen_div(gen_mul(J_x, x), gen(2)), sq);
  const bool real = gen_is_zero(sd_call(fn_im, lc, ctx)) && gen_is_zero(sd_call(fn_im, b, ctx)) &&
                    gen_is_zero(sd_call(fn_im, c0, ctx));
  if (real) {
    if (gen_is_positive(disc, ctx)) {
      sum = gen_add(sum, nth_roots_primitive(gen_div(L, G), x, G, 2, ctx));
      sum = gen_sub(sum, nth_roots_primitive(gen_div(L, w), x, w, 2, ctx));
      return true;
    }
    // The pairs of complex roots below need a negative discriminant: with
    // its sign unknown (x^4+a*x^2+1) the real and imaginary parts taken
    // would hold for no value of the parameter, and the term stays.
    if (!gen_is_strictly_positive(gen_neg(disc), ctx)) return false;
    const gen rho = sd_call(fn_sqrt, gen_div(c0, lc), ctx);
    const gen theta = sd_call(fn_acos, sd_normal(gen_div(gen_div(gen_div(gen_neg(b), lc), gen(2)), rho), ctx), ctx);
    const gen X = gen_pow(gen_div(c0, lc), gen_div(gen(1), gen(4)), ctx);
    for (int k = 0; k <= 2; k += 2)
      sum = gen_add(sum, root_pair_log_atan(gen_div(L, G), x, X,
                                            gen_div(gen_add(theta, gen_mul(gen(k), symbol_pi)), gen(2)), ctx));
    return true;
  }
  const gen sw = real_nth_root(w, 2, ctx);
  const gen sG = real_nth_root(G, 2, ctx);
  for (int s = 1; s >= -1; s -= 2) {
    const gen rw = gen_mul(sw, gen(s));
    const gen rG = gen_mul(sG, gen(s));
    sum = gen_sub(sum, sd_normal(gen_mul(gen_div(sd_at(L, x, rw, ctx), w), sd_call(fn_ln, gen_sub(x, rw), ctx)), ctx));
    sum = gen_add(sum, sd_normal(gen_mul(gen_div(sd_at(L, x, rG, ctx), G), sd_call(fn_ln, gen_sub(x, rG), ctx)), ctx));
  }
  return true;
}

}  // namespace

bool integrate_special_denominator(const polynome& J, const vecteur& R, const vecteur& l, const vecteur& l1,
                                   gen& sum, const eval_context* ctx) {
  const int n = static_cast<int>(R.size());
  if (n < 2) return false;
  int p = n - 1;
  for (int i = 1; i <= n - 2; ++i)
    if (!gen_is_zero(R[static_cast<std::size_t>(i)])) {
      p = i;
      break;
    }
  const gen x = first_main_variable(l);
  vecteur coeffs;
  for (const gen& c : R) coeffs.push_back(r2e_gen(c, l1, ctx));
  const gen& lc = coeffs.front();
  const gen& c0 = coeffs.back();
  const gen J_x = r2e_gen(gen_from_polynome(J), l, ctx);
  if (p == 2 && n == 5 && gen_is_zero(R[3])) return biquadratic(J_x, coeffs, x, sum, ctx);
  if (p == n - 1) {
    // At a root rho of lc x^d + c0: J(rho)/D'(rho) = M(rho).
    const int d = n - 1;
    const gen r = gen_neg(gen_div(c0, lc));
    const gen M = gen_div(gen_mul(J_x, x), gen_mul(gen(-d), c0));
    if (eval_context_complex_mode(ctx)) {
      const gen root = root_power(r, d, ctx);
      for (int k = 0; k < d; ++k) {
        const gen unit = on_circle(gen(1), gen_div(gen_mul(gen(2 * k), symbol_pi), gen(d)), ctx);
        sum = gen_add(sum, root_log_term(M, x, root, unit, ctx));
      }
    } else {
      sum = gen_add(sum, nth_roots_primitive(M, x, r, d, ctx));
    }
    return true;
  }
  // Scaled cyclotomic: D(r y) / (lc r^deg) must be Phi_N(y) for r or -r.
  vecteur g;
  for (const gen& c : coeffs) g.push_back(sd_normal(gen_div(c, lc), ctx));
  const gen ratio = sd_normal(gen_div(coeffs[static_cast<std::size_t>(p)], lc), ctx);
  gen r = gen_pow(ratio, gen_div(gen(1), gen(p)), ctx);
  int N = cyclotomic_order_of_ctx(rescaled(g, r, ctx), ctx);
  if (N == 0) {
    r = gen_pow(gen_neg(ratio), gen_div(gen(1), gen(p)), ctx);
    N = cyclotomic_order_of_ctx(rescaled(g, r, ctx), ctx);
    if (N == 0) return false;
  }
  // U(rho) = J(rho)/D'(rho) at every root, computed in a variable of its own
  // since x may stand for an expression.
  const gen y = gen_from_identifier(identifier_from_string(" x"));
  const gen J_y = subst(J_x, x, y, false, ctx);
  // 1/D' at the roots: v D' = w modulo D. With coefficients that hold a
  // parameter (x^4-a*x^3+a^2*x^2-a^3*x+a^4, a factor of x^5+a^5) the
  // extended gcd is taken on Phi_N, whose coefficients are numbers: D(x) =
  // lc r^deg Phi_N(x/r) gives D'(x) = lc r^(deg-1) Phi_N'(x/r). The
  // polynomial arithmetic over symbolic coefficients cannot tell an exact
  // quotient such as 100*a^9/(100*a^8).
  bool numeric = true;
  for (const gen& c : coeffs)
    if (!gen_is_number(c)) numeric = false;
  modpoly u, v, w;
  gen v_y;
  if (numeric) {
    modpoly_egcd(coeffs, modpoly_derivative(coeffs), nullptr, u, v, w);
    if (w.size() != 1) return false;
    v_y = horner_gen(gen_from_vecteur(v), y);
  } else {
    const vecteur phi = rescaled(g, r, ctx);
    for (const gen& c : phi)
      if (!gen_is_number(c)) return false;
    modpoly_egcd(phi, modpoly_derivative(phi), nullptr, u, v, w);
    if (w.size() != 1) return false;
    const int degree = static_cast<int>(coeffs.size()) - 1;
    v_y = gen_div(horner_gen(gen_from_vecteur(v), gen_div(y, r)), gen_mul(lc, gen_pow_int(r, degree - 1)));
  }
  const gen qr = cmd_quorem(gen_from_vecteur(vecteur{gen_mul(J_y, v_y), horner_gen(gen_from_vecteur(coeffs), y), y},
                                             VECT_SEQUENCE),
                            ctx);
  if (!is_pair(qr)) return false;
  const gen U = subst(sd_normal(gen_div(qr.vect()[1], w.front()), ctx), y, x, false, ctx);
  if (eval_context_complex_mode(ctx)) {
    for (int j = 1; j < N; ++j) {
      if (int_gcd(j, N) != 1) continue;
      const gen unit = on_circle(gen(1), gen_div(gen_mul(gen(2 * j), symbol_pi), gen(N)), ctx);
      sum = gen_add(sum, root_log_term(U, x, r, unit, ctx));
    }
    return true;
  }
  for (int j = 1; j <= N / 2; ++j) {
    if (int_gcd(j, N) != 1) continue;
    sum = gen_add(sum, root_pair_log_atan(U, x, r, gen_div(gen_mul(gen(2 * j), symbol_pi), gen(N)), ctx));
  }
  return true;
}

}  // namespace zarn
