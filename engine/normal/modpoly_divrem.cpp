// Long division of dense polynomials (DivRem, the one division routine of
// the dense code) with its quotient and remainder wrappers, exact and
// pseudo-division over the integers, and the Euclidean gcd modulo a prime.
#include "normal/modpoly.h"

#include <climits>

#include "arith/add.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/iquo.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "arith/pow.h"
#include "poly/polynome.h"
#include "values/bigint.h"
#include "values/errors.h"
#include "values/numbers.h"
#include "values/small_records.h"

namespace zarn {

namespace {

// entry -= t*b, by the cheapest of the three ways the kinds allow.
// small_modulus: entries, t and b are residues of a modulus of at most 255,
// updated in machine integers without reduction (read back through
// gen_smod); big-integer entries nobody else holds are updated in their
// own storage.
void divrem_sub_product(gen& entry, const gen& t, const gen& b, bool small_modulus, bool integer_update,
                        mpz_t scratch) {
  // Entries pile up unreduced over many rows, so the product is formed in 64 bits and tested
  // against the int range. A value outside it is stored through gen(v), and later updates of that
  // entry take one of the other two branches.
  if (small_modulus && entry.type == _SMALLINT_ && t.type == _SMALLINT_ && b.type == _SMALLINT_) {
    const long long v = static_cast<long long>(entry.val) - static_cast<long long>(t.val) * b.val;
    if (v >= INT_MIN && v <= INT_MAX) {
      entry.val = static_cast<int>(v);
      return;
    }
    entry = gen(v);
    return;
  }
  // Sole ownership matters because work starts as a copy of the caller's coefficients: writing
  // into a big integer that others still hold would change their value too.
  if (integer_update && entry.type == _BIGINT && entry.ref_count() == 1 && gen_is_plain_integer(t) &&
      gen_is_plain_integer(b)) {
    mpz_sub_product(gen_mpz(entry), scratch, t, b);
    return;
  }
  entry = gen_sub(entry, gen_mul(t, b));
}

// Owns one mpz_t so that each return, and an exception raised midway, clears it. Copying is
// deleted because two owners would clear the same limbs twice.
struct mpz_scratch {
  mpz_t z;
  mpz_scratch() { mpz_init(z); }
  ~mpz_scratch() { mpz_clear(z); }
  mpz_scratch(const mpz_scratch&) = delete;
  mpz_scratch& operator=(const mpz_scratch&) = delete;
};

}  // namespace

// Coefficients run from the highest degree down and the empty list is zero. Returning true means
// that the division ran to its end, not that r is zero. False comes only with allow_fractions off,
// when a quotient coefficient is a fraction: q then holds the coefficients found before it and r
// the whole of a.
bool DivRem(const modpoly& a, const modpoly& b, const modular_environment* env, modpoly& q, modpoly& r,
            bool allow_fractions) {
  if (b.empty()) raise_bad_argument_value_msg("modpoly/DivRem");
  if (a.empty()) {
    q.clear();
    r.clear();
    return true;
  }
  const bool modular = env && env->modular;
  if (b.size() == 1) {
    modpoly quotient;
    modpoly_div_scalar_mod_into(a, b.front(), env, quotient);
    if (!modular && !allow_fractions) {
      // Meant exact over the integers: a fraction is a failed division.
      for (std::size_t i = 0; i < quotient.size(); ++i) {
        if (quotient[i].type == _FRAC) {
          quotient.resize(i);
          q = std::move(quotient);
          r = a;
          return false;
        }
      }
    }
    q = std::move(quotient);
    r.clear();
    return true;
  }
  // The quotient is zero and a is its own remainder. It is copied first because q may be the same
  // object as a, and q.clear() would wipe it.
  if (a.size() < b.size()) {
    modpoly copy = a;
    q.clear();
    r = std::move(copy);
    return true;
  }
  const gen lc = b.front();
  modpoly work, divisor;
  // Scaling a and b by the inverse of lc makes the divisor monic and leaves the quotient
  // unchanged, but the remainder comes out scaled too. Modulo 7, 3x^2+2 by 2x+1 has inverse 4: the
  // quotient is -2x+1 and the scaled remainder 4, which times lc gives 8 = 1.
  if (modular) {
    const gen e = gen_invmod(lc, env->modulus);
    modpoly_mul_scalar_mod_into(a, e, env, work);
    modpoly_mul_scalar_mod_into(b, e, env, divisor);
  } else {
    work = a;
    divisor = b;
  }
  const std::size_t na = work.size(), nb = divisor.size();
  const gen& m = modular ? env->modulus : gen_zero;
  const bool small_modulus = modular && !env->complex && m.type == _SMALLINT_ && m.val > 0 &&
                             m.val <= small_product_modulus;
  const bool integer_update = !modular || !env->complex;
  mpz_scratch scratch;
  modpoly quotient;
  quotient.reserve(na - nb + 1);
  for (std::size_t i = 0; i + nb <= na; ++i) {
    // With a monic divisor the next quotient coefficient is just the residue of the leading entry.
    // This is where the lazily updated entries get reduced.
    gen t = modular ? gen_smod(work[i], m) : gen_div(work[i], lc);
    if (!allow_fractions && t.type == _FRAC) {
      q = std::move(quotient);
      r = a;
      return false;
    }
    if (!gen_is_zero(t)) {
      // Starts at 1 since the leading entry cancels by construction and is not read again.
      for (std::size_t j = 1; j < nb; ++j)
        divrem_sub_product(work[i + j], t, divisor[j], small_modulus, integer_update, scratch.z);
    }
    quotient.push_back(std::move(t));
  }
  modpoly remainder;
  // The last nb-1 entries hold the remainder. Leading zeros are skipped so that an exact division
  // gives an empty list, which callers test for.
  std::size_t k = na - nb + 1;
  if (modular) {
    // Entries may still be unreduced multiples of m, so each is reduced before the zero test.
    for (; k < na; ++k)
      if (!gen_is_zero(gen_smod(work[k], m))) break;
    remainder.reserve(na - k);
    // Multiplying by lc undoes the scaling by its inverse.
    for (; k < na; ++k) remainder.push_back(gen_smod(gen_mul(work[k], lc), m));
  } else {
    while (k < na && gen_is_zero(work[k])) ++k;
    remainder.reserve(na - k);
    for (; k < na; ++k) remainder.push_back(std::move(work[k]));
  }
  q = std::move(quotient);
  r = std::move(remainder);
  return true;
}

modpoly modpoly_rem(const modpoly& a, const modpoly& b, const modular_environment* env) {
  modpoly q, r;
  DivRem(a, b, env, q, r, true);
  return r;
}

modpoly modpoly_quo(const modpoly& a, const modpoly& b, const modular_environment* env) {
  modpoly q, r;
  DivRem(a, b, env, q, r, true);
  return q;
}

modpoly modpoly_operator_rem(const modpoly& a, const modpoly& b) {
  const modular_environment env;
  return modpoly_rem(a, b, &env);
}

modpoly modpoly_operator_div(const modpoly& a, const modpoly& b) {
  const modular_environment env;
  return modpoly_quo(a, b, &env);
}

bool modpoly_divrem_exact(const modpoly& a, const modpoly& b, modpoly& q, modpoly& r, bool check_constant) {
  // If b divides a over the integers, the constant term of b divides that of a. This rejects x^2+3
  // by x+2 at once, as 3 is not a multiple of 2, and leaves q and r untouched.
  if (check_constant && !a.empty() && !b.empty()) {
    const gen& x = a.back();
    const gen& y = b.back();
    if (gen_is_zero(y)) {
      if (!gen_is_zero(x)) return false;
    } else if (!gen_is_zero(gen_irem(x, y))) {
      return false;
    }
  }
  const modular_environment env;
  return DivRem(a, b, &env, q, r, false);
}

void modpoly_pseudo_divrem(const modpoly& a, const modpoly& b, modpoly& q, modpoly& r, gen& m) {
  if (b.empty()) raise_bad_argument_value_msg("modpoly/DivRem");
  if (a.size() < b.size()) {
    modpoly copy = a;
    q.clear();
    r = std::move(copy);
    m = gen(1);
    return;
  }
  // Each of the deg a - deg b + 1 quotient steps divides by the leading coefficient once, so this
  // power keeps all of them free of fractions. For x^2+1 by 2x+1, m = 4 and 4x^2+4 = (2x+1)(2x-1)
  // + 5.
  m = gen_pow_int(b.front(), static_cast<int>(a.size() - b.size() + 1));
  const modpoly scaled = modpoly_operator_mul_scalar_right(a, m);
  modpoly_divrem_exact(scaled, b, q, r, false);
}

namespace {

// p made monic in place in the environment's coefficient field.
void modpoly_make_monic_in_env(modpoly& p, const modular_environment* env) {
  if (p.empty()) return;
  if (env->modular) {
    gen inverse;
    modular_environment_inverse(inverse, p.front(), env);
    modpoly_mul_scalar_mod_into(p, inverse, env, p);
    return;
  }
  // The leading coefficient is copied because p is also the output, so a reference into it could
  // change during the division.
  modpoly_div_scalar_into(p, gen(p.front()), p);
}

}  // namespace

void modpoly_gcd_euclid_mod(const modpoly& a, const modpoly& b, const modular_environment* env, modpoly& out) {
  if (!env) raise_bad_argument_value(nullptr);
  const gen& m = env->modulus;
  // Below 32768 a product of two residues stays under 2^30 and fits a machine int.
  if (env->modular && !env->complex && m.type == _SMALLINT_ && m.val > 0 && m.val < 32768) {
    intmod_gcd(a, b, m.val, out);
    return;
  }
  // Modulo p the inputs are reduced first (as the machine-integer path
  // does): a leading coefficient divisible by p is no obstacle.
  modpoly g = env->modular ? modpoly_trim_mod(a, env) : a;
  modpoly r = env->modular ? modpoly_trim_mod(b, env) : b;
  modpoly q, rem;
  // Each turn replaces (g, r) by (r, g mod r), which keeps the gcd while r gets shorter. Making r
  // monic first limits coefficient growth. If both inputs are zero, out is empty.
  while (!r.empty()) {
    modpoly_make_monic_in_env(r, env);
    DivRem(g, r, env, q, rem, true);
    g.swap(r);
    r.swap(rem);
  }
  modpoly_make_monic_in_env(g, env);
  out = std::move(g);
}

void modpoly_gcd_cofactors_mod(modpoly& out, modpoly& a, modpoly& b, const modular_environment* env) {
  modpoly g;
  modpoly_gcd_euclid_mod(a, b, env, g);
  out = std::move(g);
  if (out.empty()) return;  // a and b both zero: no cofactors to take
  a = modpoly_quo(a, out, env);
  b = modpoly_quo(b, out, env);
}

// g is both input and output: its value on entry takes part in the gcd, so a caller wanting the
// content of p alone must pass it empty.
void polynome_content_mod(const polynome& p, modpoly& g, const modular_environment* env) {
  for (const monomial& term : p.coord) {
    // A coefficient that is not a list is constant in the folded variable, and a constant gcd
    // cannot shrink further. Either way the content is 1 and the remaining terms need no look.
    if (g.size() == 1 || term.coeff.type != _VECT) {
      g = modpoly{gen(1)};
      return;
    }
    modpoly next;
    modpoly_gcd_euclid_mod(g, term.coeff.vect(), env, next);
    g = std::move(next);
  }
  if (g.size() == 1) g = modpoly{gen(1)};
}

}  // namespace zarn
