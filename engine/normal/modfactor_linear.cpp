// Linear factors of integer polynomials: roots modulo a small prime for
// which the polynomial stays square-free, Newton-lifted p-adically beyond
// twice |lc * lowest coefficient|, kept when the candidate divides exactly.
#include "normal/modfactor.h"

#include "arith/add.h"
#include "arith/divide.h"
#include "arith/gcd.h"
#include "arith/iquo.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "arith/parts.h"
#include "arith/compare.h"
#include "arith/equal.h"
#include "poly/polynome.h"
#include "values/errors.h"
#include "values/numbers.h"

namespace zarn {

// Finds the linear factors of a one-variable integer polynomial. linearfind picks a prime that
// keeps the degree and leaves no repeated root, takes the roots modulo that prime, has lift_roots
// raise them to a larger modulus, and turns each into an integer candidate that must divide
// exactly. The environment is shared state: lift_roots advances its modulus in place, and
// linearfind reads the final value to rebuild the candidates.
gen modpoly_lowest_coeff(const modpoly& f) {
  for (auto it = f.rbegin(); it != f.rend(); ++it)
    if (!gen_is_zero(*it)) return *it;
  return gen(0);
}

void lift_roots(const modpoly& f, modular_environment* env, vecteur& roots) {
  const modpoly d = modpoly_derivative(f);
  // A rational root a/b has b dividing the leading and a dividing the lowest nonzero coefficient,
  // so lc * root fits a symmetric residue once m exceeds this bound. Skipping trailing zeros keeps
  // it nonzero when x divides f.
  const gen bound = gen_mul(gen(2), gen_abs(gen_mul(f.front(), modpoly_lowest_coeff(f)), nullptr));
  gen m = env->modulus;
  while (gen_is_greater_equal(bound, m, nullptr)) {
    const gen m2 = gen_mul(m, m);
    for (gen& r : roots) {
      env->modulus = m2;
      const gen v = modpoly_horner_env(f, r, env);
      // The division is exact because r is already a root modulo m. With f = x^2 - 2x - 15, m = 7
      // and r = -2: v = -7, c = -1, w = 1 modulo 7, and r becomes -2 + 7 = 5, a true root.
      const gen c = gen_iquo(v, m);
      env->modulus = m;
      // The correction is multiplied by m, so the derivative is needed modulo m only.
      const gen w = modpoly_horner_env(d, r, env);
      r = gen_smod(gen_sub(r, gen_mul(gen_mul(m, c), gen_invmod(w, m))), m2);
    }
    m = m2;
    env->modulus = m;
  }
}

int linearfind(const polynome& p, modular_environment* env, polynome& cofactor, polynome_vector& factors,
               vecteur& roots, int& prime_index) {
  const int q = modular_environment_set_field_size(*env) ? env->field_size.val : -1;
  if (p.coord.empty()) {
    cofactor = p;
    return 4;
  }
  if (p.dim != 1) raise_bad_argument_value_msg("modfactor/linearfind");
  const int n = p.coord.front().index[0];
  if (n == 0) return 4;
  if (n == 1) {
    factors.push_back(p);
    if (p.coord.size() == 1)
      roots.push_back(gen(0));
    else
      roots.push_back(gen_neg(gen_div(p.coord.back().coeff, p.coord.front().coeff)));
    cofactor = polynome_from_constant(gen(1), 1);
    return 4;
  }
  const gen lc = p.coord.front().coeff;
  modpoly f;
  for (;; ++prime_index) {
    if (prime_index >= factor_prime_table_size) raise_bad_argument_value_msg("modfactor/linearfind");
    const int P = factor_small_prime(prime_index);
    // Modulo a prime with remainder 3 by 4, -1 is not a square, so adjoining i gives a field; 5 =
    // (2+i)(2-i) does not.
    if (env->complex && P % 4 != 3) continue;
    if (gen_is_zero(gen_smod(lc, gen(P)))) continue;
    f = modularize(p, gen(P), env);
    f = modpoly_mul_scalar_mod(gen_invmod(lc, gen(P)), f, env);
    // A gcd of 1 makes each root simple, so the derivative there has the inverse lift_roots needs.
    if (modpoly_is_one(modpoly_gcd(f, modpoly_derivative_mod(f, env), env))) break;
  }
  const int P = factor_small_prime(prime_index);
  modpoly g = f;
  if (q > 0 && q < static_cast<int>(f.size())) {
    modpoly xp;
    modpoly_x_pow_field_size(xp, *env);
    g = modpoly_gcd(f, modpoly_sub(xp, modpoly_x(), env), env);
  }
  vecteur roots_p;
  std::vector<modpoly> linear_p;
  env->modulus = gen(P);
  roots_by_search(g, env, roots_p, linear_p);
  modpoly F = modularize(p, gen(0), env);
  lift_roots(F, env, roots_p);
  const gen M = env->modulus;
  for (const gen& r : roots_p) {
    modpoly t;
    if (gen_is_one(lc)) {
      t = modpoly{gen(1), gen_smod(gen_neg(r), M)};
    } else {
      // For (2x-1)(x-3), lc = 2: the root 1/2 gives a = 1 and 2x-1, while the root 3 gives a = 6,
      // c = 2 and x-3.
      const gen a = gen_smod(gen_mul(r, lc), M);
      const gen c = gen_gcd(a, lc);
      t = modpoly{gen_iquo(lc, c), gen_neg(gen_iquo(a, c))};
    }
    modpoly quotient, remainder;
    // A root modulo the prime need not come from a rational one: x^2 - 2 has the root 3 modulo 7.
    // Such candidates fail here and stay in the cofactor.
    if (modpoly_divrem_exact(F, t, quotient, remainder, true) && remainder.empty()) {
      factors.push_back(modpoly_to_polynome1(t));
      roots.push_back(gen_div(gen_neg(t[1]), t[0]));
      F = std::move(quotient);
    }
  }
  cofactor = modpoly_to_polynome1(F);
  env->modular = false;
  return 4;
}

int linearfind_factors(const polynome& p, modular_environment* env, polynome& cofactor, polynome_vector& factors,
                       int& prime_index) {
  vecteur roots;
  return linearfind(p, env, cofactor, factors, roots, prime_index);
}

}  // namespace zarn
