// The dense-polynomial toolbox of the factorisation and gcd code: spreading
// coefficients for Frobenius powers, powers modulo a polynomial, reduction
// of integer polynomials modulo p, constants and random polynomials,
// derivatives with and without reduction, Taylor shifts, and the
// coefficient quotients of termwise integration.
#include "normal/modpoly.h"

#include "arith/add.h"
#include "arith/compare.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/iquo.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "normal/normal.h"
#include "poly/polynome.h"
#include "values/errors.h"
#include "values/gen_user.h"
#include "values/numbers.h"

namespace zarn {

// The polynomial functions work on dense vectors that run from the highest degree down to the
// constant, so a coefficient's degree is its distance from the end and the empty vector is zero. A
// null environment means plain arithmetic; otherwise products and remainders go through it. The
// modularize functions also write the modulus into the environment they are given, which the
// modular derivative and the Taylor shift later consult. The public power function checks its
// exponent and reduces its base before handing over to the recursion.
modpoly x_to_xp(const modpoly& v, int p) {
  if (p <= 0) raise_bad_argument_value_msg("modpoly/x_to_xp");
  if (p == 1 || v.empty()) return v;
  modpoly out;
  out.reserve(static_cast<std::size_t>(p) * (v.size() - 1) + 1);
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i > 0)
      for (int k = 1; k < p; ++k) out.push_back(gen(0));
    out.push_back(v[i]);
  }
  return out;
}

// Square and multiply: a^5 takes a^2 from the call with exponent 2, squares it to a^4, then
// multiplies by a since 5 is odd. Without env nothing is reduced and m plays no part in the
// result.
void powmod_recursive(const modpoly& a, const gen& n, const modpoly& m, const modular_environment* env, modpoly& out) {
  if (gen_is_zero(n)) {
    out = modpoly_one();
    return;
  }
  if (gen_is_one(n)) {
    // The base is copied as it stands, so the caller must already have reduced it modulo m.
    out = a;
    return;
  }
  modpoly half;
  powmod_recursive(a, gen_iquo(n, gen(2)), m, env, half);
  out = modpoly_mul(half, half, env);
  // Reducing after the squaring and again after the odd factor keeps the operands of each product
  // below the degree of m.
  if (env) out = modpoly_rem(out, m, env);
  if (!gen_is_zero(gen_smod(n, gen(2)))) {
    out = modpoly_mul(out, a, env);
    if (env) out = modpoly_rem(out, m, env);
  }
}

modpoly powmod(const modpoly& a, const gen& n, const modpoly& m, const modular_environment* env) {
  if (!gen_is_positive_checked(n, nullptr)) raise_bad_argument_value_msg("modpoly/powmod");
  const modpoly base = env ? modpoly_rem(a, m, env) : a;
  modpoly out;
  powmod_recursive(base, n, m, env, out);
  return out;
}

modpoly modpoly_one() { return modpoly{gen(1)}; }

modpoly modpoly_x() { return modpoly{gen(1), gen(0)}; }

modpoly modpoly_random(int d, const modular_environment* env) {
  modpoly out;
  if (d < 0) return out;
  out.reserve(static_cast<std::size_t>(d) + 1);
  gen c;
  // Redrawing until the leading coefficient is non-zero makes the degree exactly d; the later ones
  // may be zero.
  do {
    modular_environment_random(c, env);
  } while (gen_is_zero(c));
  out.push_back(c);
  for (int k = 0; k < d; ++k) {
    modular_environment_random(c, env);
    out.push_back(c);
  }
  return out;
}

modpoly modularize(const polynome& p, const gen& modulus, modular_environment* env) {
  bool reduce = !gen_is_exactly_zero(modulus);
  // Coefficients in a user-defined field are copied unreduced, and env then keeps its settings.
  if (env && env->coeff_field.type == _USERTYPE) reduce = false;
  if (reduce && env) {
    env->modulus = modulus;
    env->field_size = modulus;
    env->modular = true;
  }
  if (p.dim != 1) raise_bad_argument_value_msg("modpoly/modularize");
  modpoly out;
  if (p.coord.empty()) return out;
  const int degree = p.coord.front().index[0];
  out.reserve(static_cast<std::size_t>(degree) + 1);
  int expected = degree;
  for (const monomial& term : p.coord) {
    const int e = term.index[0];
    // Terms must come by decreasing degree. For x^3 + 5, expected is 2 after the first term, so
    // two zeros precede the 5: 1, 0, 0, 5.
    for (; expected > e; --expected) out.push_back(gen(0));
    out.push_back(reduce ? gen_smod(term.coeff, modulus) : term.coeff);
    expected = e - 1;
  }
  for (; expected >= 0; --expected) out.push_back(gen(0));
  return out;
}

modpoly modularize_modpoly(const modpoly& v, const gen& modulus, modular_environment* env) {
  if (env) {
    env->modulus = modulus;
    env->field_size = modulus;
    env->modular = true;
  }
  modpoly out;
  auto it = v.begin();
  // Leading coefficients that vanish are dropped to keep the degree true: 7, 3, 1 modulo 7 gives
  // 3, 1. If all vanish, the result is empty.
  for (; it != v.end(); ++it) {
    gen r = gen_smod(*it, modulus);
    if (!gen_is_zero(r)) break;
  }
  out.reserve(static_cast<std::size_t>(v.end() - it));
  for (; it != v.end(); ++it) out.push_back(gen_smod(*it, modulus));
  return out;
}

modpoly modpoly_derivative(const modpoly& v) {
  modpoly out;
  if (v.empty()) return out;
  const int n = static_cast<int>(v.size()) - 1;
  out.reserve(static_cast<std::size_t>(n));
  // Entry k has degree n - k, which is its factor; the constant is left out, so a constant
  // polynomial gives the empty vector.
  for (int k = 0; k < n; ++k) out.push_back(gen_mul(v[static_cast<std::size_t>(k)], gen(n - k)));
  return out;
}

modpoly modpoly_derivative_mod(const modpoly& v, const modular_environment* env) {
  if (!(env && env->modular)) return modpoly_derivative(v);
  modpoly out;
  if (v.empty()) return out;
  const int n = static_cast<int>(v.size()) - 1;
  out.reserve(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) {
    gen c = gen_smod(gen_mul(v[static_cast<std::size_t>(k)], gen(n - k)), env->modulus);
    // Only leading zeros are skipped: modulo 3, x^3 + x^2 loses 3x^2 and leaves 2x. Later zeros
    // must stay, as they hold the place of a degree.
    if (out.empty() && gen_is_zero(c)) continue;
    out.push_back(std::move(c));
  }
  return out;
}

modpoly modpoly_taylor_shift(const modpoly& p, const gen& a, const modular_environment* env) {
  if (p.empty()) return modpoly();
  if ((env && env->modular) || a.type != _FRAC) {
    // Repeated synthetic division by X - a: the remainders are the
    // coefficients of p(X + a), constant term first.
    const std::size_t n = p.size();
    modpoly remainders, q = p, next;
    remainders.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      remainders.push_back(modpoly_divide_by_linear(q, a, env, next));
      // The quotient becomes the next dividend. For x^2 and a = 1 the remainders are 1, 2, 1.
      q.swap(next);
    }
    return modpoly(remainders.rbegin(), remainders.rend());
  }
  return modpoly_taylor_shift_by_derivatives(p, a);
}

// At step i, w is the derivative of order i-1 divided by (i-1)!, so its value at a is the
// coefficient of X^(i-1). Dividing by i at each step builds the factorial gradually.
modpoly modpoly_taylor_shift_by_derivatives(const modpoly& p, const gen& a) {
  const std::size_t n = p.size();
  modpoly result = p, w = p;
  for (std::size_t i = 1; i <= n; ++i) {
    result[n - i] = modpoly_horner(w, a);
    w = modpoly_operator_div_scalar(modpoly_derivative(w), gen(static_cast<int>(i)));
  }
  return result;
}

// Here k is the position from the front, not a degree: with s = 1, the entries a, b become a, b/2.
vecteur coeffs_divide_by_index_offset(const vecteur& v, const gen& s) {
  vecteur out;
  out.reserve(v.size());
  for (std::size_t k = 0; k < v.size(); ++k)
    out.push_back(cmd_non_recursive_normal(gen_div(v[k], gen_add(gen(static_cast<int>(k)), s)), nullptr));
  return out;
}

}  // namespace zarn
