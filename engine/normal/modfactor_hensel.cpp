// Hensel lifting of a modular factorisation of an integer polynomial, one
// factor of p per step (multifactor lifting with the Bezout cofactors of
// the factors modulo p), with a search for true factors on the way.
#include "normal/modfactor.h"

#include <iostream>

#include "arith/add.h"
#include "arith/compare.h"
#include "arith/iquo.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "arith/parts.h"
#include "arith/pow.h"
#include "poly/polynome.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

namespace {

gen factor_bound_from(int n, const gen& maxnorm) {
  int a = n + 1;
  if (n % 2) a *= 2;
  const gen b = gen_add(isqrt(gen(a)), gen(1));
  return gen_mul(gen_mul(b, maxnorm), gen_pow_int_core(gen(2), static_cast<unsigned>(n / 2 + 1)));
}

std::string vector_text(const std::vector<modpoly>& v) {
  std::string s;
  for (const modpoly& p : v) s += gen_print_default(gen_from_vecteur(p)) + " ";
  return s;
}

}  // namespace

gen modpoly_factor_bound(const modpoly& f) {
  gen m;
  vecteur_maxnorm(m, f, nullptr);
  return factor_bound_from(static_cast<int>(f.size()) - 1, gen_re_default(m));
}

gen polynome_factor_bound(const polynome& p) {
  const int n = p.coord.empty() ? 0 : p.coord.front().index[0];
  gen m(0);
  for (const monomial& t : p.coord) {
    gen a = gen_abs(t.coeff, nullptr);
    if (gen_is_greater(a, m, nullptr)) m = a;
  }
  return factor_bound_from(n, gen_re_default(m));
}

void hensel_early_factors(modpoly& F, modular_environment* env, std::vector<modpoly>& factors,
                          std::vector<modpoly>& factors_mod_p, polynome_vector& out, int& count, const gen& p,
                          const gen& m, gen& B, std::vector<modpoly>& u) {
  std::vector<modpoly> kept, kept_mod_p;
  int removed = 0;
  for (std::size_t k = 0; k < factors.size(); ++k) {
    modpoly q, r;
    if (modpoly_divrem_exact(F, factors[k], q, r, true) && r.empty()) {
      out.push_back(modpoly_to_polynome1(factors[k]));
      if (count == 2) {
        // The quotient is the last factor.
        out.push_back(modpoly_to_polynome1(q));
        factors.clear();
        factors_mod_p.clear();
        F = modpoly_one();
        count = 0;
        return;
      }
      F = std::move(q);
      --count;
      removed += static_cast<int>(factors[k].size()) - 1;
    } else {
      kept.push_back(factors[k]);
      kept_mod_p.push_back(factors_mod_p[k]);
    }
  }
  if (removed <= 0) return;
  factors = std::move(kept);
  factors_mod_p = std::move(kept_mod_p);
  env->modulus = p;
  env->modular = true;
  u.clear();
  if (factors_mod_p.size() >= 2) egcd(factors_mod_p, env, u);
  else u.assign(factors_mod_p.size(), modpoly_one());
  env->modulus = m;
  // Factors of the quotient of degree at most half its degree have at most
  // half as many binomial factors in their Mignotte bound.
  B = gen_iquo(B, gen_pow_int_core(gen(2), static_cast<unsigned>(removed / 2)));
}

void hensel_lift_linear(modular_environment* env, modpoly& F, gen& B, std::vector<modpoly>& factors,
                        polynome_vector& out) {
  const gen lc = F.front();
  const gen p = env->modulus;
  gen m = p;
  std::vector<modpoly> factors_mod_p = factors;
  std::vector<modpoly> u;
  env->modular = true;
  if (factors.size() >= 2) egcd(factors_mod_p, env, u);
  else u.assign(factors.size(), modpoly_one());
  if (factor_trace_level >= 1)
    std::cout << "Lifting v_in:" << vector_text(factors) << "u:" << vector_text(u) << "Modulo:"
              << gen_print_default(p) << "Bound" << gen_print_default(B) << std::endl;
  int count = static_cast<int>(factors.size());
  const int n = static_cast<int>(F.size()) - 1;
  const int c = (gen_bindigits(B) - n / 2) / gen_bindigits(p);
  for (int i = 1; gen_is_greater_equal(B, m, nullptr); ++i) {
    if (i == c || i == c / 4) {
      hensel_early_factors(F, env, factors, factors_mod_p, out, count, p, m, B, u);
      if (count == 0) return;
    }
    const gen m2 = gen_mul(m, p);
    env->modular = false;
    modpoly P;
    modpoly_product_of_range(factors.data(), factors.data() + factors.size(), env, P);
    modpoly e = modpoly_sub(F, modpoly_mul_scalar_mod(lc, P, env), env);
    for (gen& coeff : e) coeff = gen_iquo(coeff, m);
    e = modularize_modpoly(e, p, env);
    if (!gen_is_one(lc)) e = modpoly_mul_scalar_mod(gen_invmod(lc, p), e, env);
    if (e.empty()) {
      env->modulus = m2;
    } else {
      for (std::size_t k = 0; k < factors.size(); ++k) {
        env->modulus = p;
        modpoly r;
        mulmodpoly(e, u[k], env, r);
        r = modpoly_rem(r, factors_mod_p[k], env);
        env->modulus = m2;
        factors[k] = modpoly_add(factors[k], modpoly_mul_scalar_mod(m, r, env), env);
      }
    }
    m = m2;
    env->modulus = m;
    if (factor_trace_level >= 1) std::cout << "Lifted to " << gen_print_default(m) << std::endl;
  }
}

}  // namespace zarn
