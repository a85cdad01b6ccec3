// Hensel lifting of a modular factorisation of an integer polynomial, one
// factor of p per step (multifactor lifting with the Bezout cofactors of
// the factors modulo p), with a search for true factors on the way.
#include "normal/modfactor.h"

#include <iostream>

#include "arith/add.h"
#include "arith/compare.h"
#include "arith/equal.h"
#include "arith/iquo.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "arith/parts.h"
#include "arith/pow.h"
#include "poly/polynome.h"
#include "values/construct.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

namespace {

// Rounds upward throughout: for odd n the integer division n / 2 loses a factor sqrt(2), which
// doubling a under the root puts back. For n = 5, a = 12, b = 3 + 1 and the result is 4 * 8 = 32
// times maxnorm.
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

// The degree is read off the first monomial alone, so the terms must come with the highest power
// of the first variable in front. An empty polynomial gives 0.
gen polynome_factor_bound(const polynome& p) {
  const int n = p.coord.empty() ? 0 : p.coord.front().index[0];
  gen m(0);
  for (const monomial& t : p.coord) {
    gen a = gen_abs(t.coeff, nullptr);
    if (gen_is_greater(a, m, nullptr)) m = a;
  }
  return factor_bound_from(n, gen_re_default(m));
}

// Divides F by each lifted factor as it stands and shrinks F at once, so later candidates are
// tried on the quotient. On success the survivors need new cofactors; if nothing divides, env, B
// and u stay untouched. A count of 0 on return tells the caller that the factorisation is
// complete.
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
  // The Bezout cofactors belong to the whole set of factors modulo p, so removing one invalidates
  // them all. They are recomputed modulo p, then the modulus goes back to the lifted m.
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
  // Estimated number of steps to the bound, used to time the two searches for true factors. With B
  // of 100 bits, n = 8 and p of 5 bits, c = 96 / 5 = 19, so they run at steps 4 and 19.
  const int c = (gen_bindigits(B) - n / 2) / gen_bindigits(p);
  // Invariant at the top of each step: F = lc * product of the factors modulo m, with m = p^i.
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
    // The division is exact, since F and lc * P agree modulo m. For F = x^2 + 1, p = 5 and factors
    // x + 2, x - 2, the difference is 5 and e = 1; the cofactors 1 and -1 then give x + 7 and x -
    // 7, whose product x^2 - 49 equals F modulo 25.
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
        // The remainder has lower degree than the factor, so adding m * r leaves the factor's
        // degree and leading coefficient 1 unchanged.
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

namespace {

modpoly mod_product(const std::vector<modpoly>& v, modular_environment* env) {
  modpoly P = modpoly_one();
  if (!v.empty()) modpoly_product_of_range(v.data(), v.data() + v.size(), env, P);
  return P;
}

}  // namespace

// Returns 0 when F is completely factored, 1 when some remaining factor has not been tried in its
// final form, and 2 when each one has been tried alone and failed. The caller can use 1 or 2 as
// the subset size at which recombination starts. F, B, factors and degrees are updated to describe
// what is left.
int hensel_lift_quadratic(modular_environment* env, modpoly& F, gen& B, std::vector<modpoly>& factors,
                          polynome_vector& out, char* degrees) {
  const std::size_t n = factors.size();
  if (factor_trace_level >= 1) std::cout << "Big data -> using quadratic Hensel lift." << n << std::endl;
  const gen lc = F.front();
  const gen p = env->modulus;
  // m is the precision the factors have, q that of the cofactors, and M = m * q the target of the
  // current step. From p = 3 a quadratic step goes from (q, m, M) = (3, 3, 9) to (9, 9, 81).
  gen q = p, m = p, M = gen_mul(p, p);
  std::vector<modpoly> copy = factors, u;
  env->modular = true;
  egcd(copy, env, u);
  std::vector<char> found(n, 0), tested(n, 0);
  // Only rest shrinks when a factor is found; F stays whole during the lifting because P still
  // includes the found factors.
  modpoly rest = F;
  std::size_t remaining = n;
  env->modulus = M;
  modpoly P = mod_product(factors, env);
  for (;;) {
    env->modulus = M;
    env->field_size = M;
    env->modular = false;
    modpoly e = modpoly_sub(F, modpoly_mul_scalar_mod(lc, P, nullptr), nullptr);
    for (gen& c : e) c = gen_iquo(c, m);
    e = modularize_modpoly(e, q, env);
    if (e.empty()) {
      env->modulus = M;
    } else if (!gen_is_one(lc)) {
      e = modpoly_mul_scalar_mod(gen_invmod(lc, q), e, env);
    }
    for (std::size_t k = 0; k < n; ++k) {
      if (found[k]) continue;
      modpoly r;
      if (!e.empty()) {
        env->modulus = q;
        env->modular = true;
        mulmodpoly(e, u[k], env, r);
        r = modpoly_rem(r, copy[k], env);
      }
      env->modulus = M;
      env->modular = true;
      if (!r.empty()) {
        // A changed factor is a new candidate, so an earlier failed division no longer counts.
        tested[k] = 0;
        factors[k] = modpoly_add(factors[k], modpoly_mul_scalar_mod(m, r, env), env);
        continue;
      }
      // Unchanged since the last step: try it once as a true factor.
      if (tested[k]) continue;
      // The lifted factor is monic, so lc is multiplied in and the excess content removed. For
      // 6x^2 + 5x + 1 modulo 25, x + 13 becomes 6x + 3, then 2x + 1.
      modpoly c = modpoly_mul_scalar_mod(lc, factors[k], env);
      modpoly_make_primitive(c);
      modpoly Q, R;
      if (!modpoly_divrem_exact(rest, c, Q, R, true) || !R.empty()) {
        tested[k] = 1;
        continue;
      }
      if (factor_trace_level >= 1)
        std::cout << "Found true factor " << gen_print_default(gen_from_vecteur(factors[k])) << std::endl;
      found[k] = 1;
      out.push_back(modpoly_to_polynome1(c));
      --remaining;
      if (remaining == 1) {
        out.push_back(modpoly_to_polynome1(Q));
        factors.clear();
        F = modpoly_one();
        return 0;
      }
      const int dc = static_cast<int>(c.size()) - 1;
      const int len = static_cast<int>(Q.size());
      // Shifts the table of possible degrees down by the degree of the found factor. Ascending j
      // is required in place, as each entry is read before it is overwritten.
      for (int j = 0; j < len; ++j) degrees[j] = degrees[j + dc];
      rest = std::move(Q);
      B = modpoly_factor_bound(rest);
      if (factor_trace_level >= 1) std::cout << "New bound:" << gen_print_default(B) << std::endl;
    }
    if (factor_trace_level >= 1) std::cout << "Lifted to " << gen_print_default(M) << std::endl;
    if (gen_is_greater(M, B, nullptr)) break;
    copy = factors;
    // With m = 9, M = 81 and B = 600, M * m = 729 already suffices, so the cofactors can stay at
    // precision q and their costly update is skipped.
    if (gen_is_greater(gen_mul(M, m), B, nullptr)) {
      // A linear step reaches the bound: m = M, M = M*q.
      m = M;
      M = gen_mul(M, q);
      env->modulus = M;
      env->modular = true;
      P = mod_product(factors, env);
      continue;
    }
    // Quadratic step: the product modulo M^2 for the next error, and the
    // cofactors to precision M by Newton's iteration u <- 2u - W u^2 mod h,
    // W the product of the other factors.
    const gen M2 = gen_mul(M, M);
    // The factors are only correct modulo M, but their product is needed modulo M^2 so that the
    // next error shows up.
    env->modulus = M2;
    env->modular = true;
    P = mod_product(factors, env);
    env->modulus = M;
    std::vector<modpoly> prefix(n + 1, modpoly_one()), suffix(n + 1, modpoly_one());
    // Products of the factors before and after each k, so that W comes from one multiplication
    // without any division; for n = 3 and k = 1, W = f0 * f2.
    for (std::size_t k = 0; k < n; ++k) modpoly_mul_into(prefix[k], factors[k], env, prefix[k + 1]);
    for (std::size_t k = n; k > 0; --k) modpoly_mul_into(suffix[k], factors[k - 1], env, suffix[k - 1]);
    for (std::size_t k = 0; k < n; ++k) {
      if (found[k]) continue;
      modpoly W;
      modpoly_mul_into(modpoly_rem(prefix[k], factors[k], env), modpoly_rem(suffix[k + 1], factors[k], env), env, W);
      W = modpoly_rem(W, factors[k], env);
      modpoly uu, Wuu;
      modpoly_mul_into(u[k], u[k], env, uu);
      modpoly_mul_into(W, modpoly_rem(uu, factors[k], env), env, Wuu);
      // If W * u = 1 - d with d divisible by q, the new u gives 1 - d^2, correct modulo q^2 = M.
      // With W = 2, u = 3 modulo 5: 6 - 2 * 9 = -12 = 13 modulo 25, and 2 * 13 = 26 = 1.
      u[k] = modpoly_rem(modpoly_sub(modpoly_mul_scalar_mod(gen(2), u[k], env), Wuu, env), factors[k], env);
    }
    m = M;
    q = M;
    M = M2;
  }
  std::vector<modpoly> kept;
  bool untested = false;
  for (std::size_t k = 0; k < n; ++k) {
    if (found[k]) continue;
    kept.push_back(factors[k]);
    // A factor corrected in the last step has its flag cleared, so it still counts as untested
    // here.
    untested = untested || !tested[k];
  }
  factors = std::move(kept);
  F = rest;
  return untested ? 1 : 2;
}

}  // namespace zarn
