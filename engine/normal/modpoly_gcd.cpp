// Gcd-type operations on dense polynomials: gcd and lcm, the extended gcd,
// Chinese remaindering modulo two polynomials, the Bezout coefficients of a
// list of pairwise coprime factors, and Euclid stopped at a degree (Pade
// approximants and minimal linear recurrences).
//
// Modulo a prime (a modular environment) they run Euclid on the dense
// lists; otherwise the coefficient list is seen as a polynome in a first
// variable (whose coefficients may be polynomes) and the sparse gcd does
// the work.
#include "normal/modpoly.h"

#include <algorithm>

#include "arith/add.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/gcd.h"
#include "arith/mul.h"
#include "arith/pow.h"
#include "normal/normal.h"
#include "normal/variable_lists.h"
#include "poly/poly_convert.h"
#include "poly/poly_gcd.h"
#include "poly/polynome.h"
#include "values/errors.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

namespace {

bool env_modular(const modular_environment* env) { return env && env->modular; }

int common_poly_dim(const modpoly& a, const modpoly& b) {
  const int da = vecteur_poly_dim(a), db = vecteur_poly_dim(b);
  return da > db ? da : db;
}

}  // namespace

modpoly modpoly_gcd(const modpoly& a, const modpoly& b, const modular_environment* env) {
  if (env_modular(env)) {
    modpoly out;
    modpoly_gcd_euclid_mod(a, b, env, out);
    return out;
  }
  const int d = common_poly_dim(a, b);
  const polynome g = polynome_gcd(polynome_from_coeffs_in_var(a, 1, d), polynome_from_coeffs_in_var(b, 1, d));
  return polynome_coeffs_in_var(g, 1);
}

modpoly modpoly_lcm(const modpoly& a, const modpoly& b, const modular_environment* env) {
  const modpoly g = modpoly_gcd(a, b, env);
  return modpoly_mul(modpoly_quo(a, g, env), b, env);
}

void modpoly_egcd(const modpoly& a, const modpoly& b, const modular_environment* env, modpoly& u, modpoly& v,
                  modpoly& d) {
  if (!env_modular(env)) {
    const int dim = common_poly_dim(a, b);
    polynome U(dim), V(dim), D(dim);
    polynome_egcd(polynome_from_coeffs_in_var(a, 1, dim), polynome_from_coeffs_in_var(b, 1, dim), U, V, D);
    u = polynome_coeffs_in_var(U, 1);
    v = polynome_coeffs_in_var(V, 1);
    d = polynome_coeffs_in_var(D, 1);
    return;
  }
  if (b.empty()) {
    modpoly copy = a;
    u = modpoly_one();
    v.clear();
    d = std::move(copy);
    return;
  }
  if (a.empty()) {
    modpoly copy = b;
    u.clear();
    v = modpoly_one();
    d = std::move(copy);
    return;
  }
  const bool a_longer = a.size() >= b.size();
  const modpoly& L = a_longer ? a : b;
  const modpoly& S = a_longer ? b : a;
  // Euclid carrying the cofactor of L only: r = c1 L modulo S throughout.
  modpoly q = L, r = S, c0 = modpoly_one(), c1, t, s;
  while (r.size() > 1) {
    DivRem(q, r, env, t, s, true);
    if (s.empty()) break;
    modpoly c = modpoly_sub(c0, modpoly_mul(t, c1, env), env);
    q.swap(r);
    r.swap(s);
    c0.swap(c1);
    c1.swap(c);
  }
  gen inverse;
  modular_environment_inverse(inverse, r.front(), env);
  modpoly gcd, cofactor_long;
  modpoly_mul_scalar_mod_into(r, inverse, env, gcd);
  modpoly_mul_scalar_mod_into(c1, inverse, env, cofactor_long);
  const modpoly cofactor_short = modpoly_quo(modpoly_sub(gcd, modpoly_mul(cofactor_long, L, env), env), S, env);
  if (a_longer) {
    u = cofactor_long;
    v = cofactor_short;
  } else {
    u = cofactor_short;
    v = cofactor_long;
  }
  d = std::move(gcd);
}

modpoly modpoly_chinrem(const modpoly& A, const modpoly& B, const modpoly& MA, const modpoly& MB,
                        const modular_environment* env) {
  modpoly u, v, g;
  modpoly_egcd(MA, MB, env, u, v, g);
  const modpoly difference = modpoly_sub(B, A, env);
  const modpoly quotient = modpoly_quo(difference, g, env);
  return modpoly_add(A, modpoly_mul(modpoly_mul(u, quotient, env), MA, env), env);
}

void egcd(const std::vector<modpoly>& F, const modular_environment* env, std::vector<modpoly>& U) {
  if (F.empty()) raise_bad_argument_value_msg("modpoly/egcd");
  const std::size_t k = F.size();
  std::vector<modpoly> result(k);
  if (k == 1) {
    result[0] = modpoly_one();
    U = std::move(result);
    return;
  }
  // T[j] = F[k-1-j] ... F[k-1]: T[k-2-i] is the product of the factors
  // after F[i].
  std::vector<modpoly> T(k - 1);
  T[0] = F[k - 1];
  for (std::size_t j = 1; j + 1 < k; ++j) T[j] = modpoly_mul(T[j - 1], F[k - 1 - j], env);
  modpoly rhs = modpoly_one();
  for (std::size_t i = 0; i + 1 < k; ++i) {
    const modpoly& rest = T[k - 2 - i];
    modpoly u, v, d;
    modpoly_egcd(F[i], rest, env, u, v, d);
    if (!(d.size() == 1 && gen_is_one(d.front()))) raise_bad_argument_value_msg("modpoly/egcd");
    result[i] = modpoly_rem(modpoly_mul(v, rhs, env), F[i], env);
    rhs = modpoly_rem(modpoly_mul(u, rhs, env), rest, env);
  }
  result[k - 1] = std::move(rhs);
  U = std::move(result);
}

std::vector<modpoly> egcd_list(const std::vector<modpoly>& F, const modular_environment* env) {
  std::vector<modpoly> U;
  egcd(F, env, U);
  return U;
}

bool modpoly_pade_euclid(const modpoly& a, const modpoly& b, int n, modpoly& num, modpoly& den,
                         const modular_environment* env, bool subresultant) {
  const long m = n < 0 ? -static_cast<long>(n) : n;
  const bool modular = env_modular(env);
  modpoly q = a, r = b, y0, y1 = modpoly_one(), t, s;
  gen gamma(1), psi(1);
  auto degree = [](const modpoly& p) { return static_cast<long>(p.size()) - 1; };
  while (degree(r) >= m) {
    const int delta = static_cast<int>(degree(q) - degree(r));
    gen g(1);
    if (modular) {
      DivRem(q, r, env, t, s, true);
    } else {
      g = gen_pow_int(r.front(), delta + 1);
      DivRem(modpoly_operator_mul_scalar_right(q, g), r, nullptr, t, s, true);
    }
    modpoly w = modpoly_sub(modpoly_mul_scalar_mod(g, y0, env), modpoly_mul(t, y1, env), env);
    if (!subresultant) {
      const gen c = gen_gcd(vecteur_lgcd(s), vecteur_lgcd(w));
      if (!gen_is_exactly_zero(c)) {
        s = modpoly_div_scalar_mod(s, c, env);
        w = modpoly_div_scalar_mod(w, c, env);
      }
    } else if (!modular) {
      const gen beta = gen_mul(gen_pow_int(psi, delta), gamma);
      s = modpoly_operator_div_scalar(s, beta);
      w = modpoly_operator_div_scalar(w, beta);
      const gen& lc = r.front();
      psi = delta == 1 ? lc : gen_div(gen_mul(gen_pow_int(lc, delta), psi), gen_pow_int(psi, delta));
      gamma = lc;
    }
    q.swap(r);
    r.swap(s);
    y0.swap(y1);
    y1.swap(w);
  }
  num = r;
  den = y1;
  return modpoly_gcd(num, den, env).size() < 2;
}

namespace {

// A term of the sequence that is a number (no variable in it).
bool sequence_is_numeric(const vecteur& s) {
  vecteur vars;
  lvar_collect_vecteur(s, vars);
  return vars.empty();
}

// Berlekamp-Massey without division: the connection polynomial C (C[0]
// first) of the shortest recurrence C[0] s(k) + C[1] s(k-1) + ... +
// C[L] s(k-L) = 0 for L <= k < N. An update is C <- b C - d X^m B, a
// multiple of the classic C - (d/b) X^m B, so that the terms may be
// expressions: a discrepancy is zero when its normal form is. C[0] is a
// product of non-zero discrepancies, never 0.
vecteur berlekamp_massey(const vecteur& s) {
  vecteur C{gen(1)}, B{gen(1)};
  gen b(1);
  std::size_t L = 0, m = 1;
  for (std::size_t n = 0; n < s.size(); ++n) {
    gen d(0);
    for (std::size_t i = 0; i <= L && i < C.size(); ++i) d = gen_add(d, gen_mul(C[i], s[n - i]));
    d = cmd_ratnormal(d);
    if (gen_is_zero(d)) {
      ++m;
      continue;
    }
    vecteur T = C;
    if (C.size() < B.size() + m) C.resize(B.size() + m, gen(0));
    for (gen& c : C) c = gen_mul(b, c);
    for (std::size_t i = 0; i < B.size(); ++i) C[i + m] = cmd_ratnormal(gen_sub(C[i + m], gen_mul(d, B[i])));
    for (std::size_t i = 0; i < m && i < C.size(); ++i) C[i] = cmd_ratnormal(C[i]);
    if (2 * L <= n) {
      L = n + 1 - L;
      B = std::move(T);
      b = d;
      m = 1;
    } else {
      ++m;
    }
  }
  C.resize(L + 1, gen(0));
  return C;
}

}  // namespace

vecteur reverse_rsolve_vecteur(const vecteur& s, bool subresultant) {
  if (s.size() % 2 != 0)
    raise_bad_argument_value_msg("Argument must be a vector of even size" + gen_print(gen_from_vecteur(s), nullptr));
  // Terms with variables: Euclid on their coefficient lists would need
  // normal forms at every step (a symbolic leading coefficient that is 0
  // unnoticed never lets the degree drop).
  if (!sequence_is_numeric(s)) return berlekamp_massey(s);
  // A sequence ending in zeros gives leading zeros: the polynomial is the
  // same without them, and Euclid needs a non-zero leading coefficient.
  const modpoly w = modpoly_trim_mod(modpoly(s.rbegin(), s.rend()), nullptr);
  const std::size_t N = s.size();
  modpoly A(N + 1, gen(0));
  A.front() = gen(1);
  modpoly num, den;
  modpoly_pade_euclid(A, w, static_cast<int>(N / 2), num, den, nullptr, subresultant);
  // den S = num modulo X^N, with S = s0 + s1 X + ...: the recurrence of
  // coefficients den(0), den'(0), ... of order max(deg den, deg num + 1).
  // A den without constant term (no recurrence of order N/2 or less, as
  // for 0, 0, 0, 1) has no leading coefficient: the order is above N/2,
  // where Berlekamp-Massey finds it.
  if (den.empty() || gen_is_zero(den.back())) return berlekamp_massey(s);
  // The gcd of num and den is then a constant (it divides X^N).
  const modpoly g = modpoly_gcd(num, den, nullptr);
  modpoly quotient = g.empty() ? den : modpoly_operator_div(den, g);
  std::reverse(quotient.begin(), quotient.end());
  const std::size_t order = std::max(den.size() - 1, num.size());
  quotient.resize(order + 1, gen(0));
  return quotient;
}

}  // namespace zarn
