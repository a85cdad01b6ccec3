// The modular environment of dense polynomials and the small helpers every
// dense-polynomial file shares: field size, inverses and random elements of
// the coefficient field, content, norm and trimming.
#include "normal/modpoly.h"

#include "arith/compare.h"
#include "arith/gcd.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "arith/equal.h"
#include "arith/parts.h"
#include "platform/crt_rand.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/gen_user.h"
#include "values/numbers.h"

namespace zarn {

// The size is p, or p^2 with complex coefficients: modulus 7 gives 49. Outside the modular case a
// non-zero size already set is kept. The result tells whether the size fits a machine integer.
bool modular_environment_set_field_size(modular_environment& env) {
  if (env.modular || gen_is_exactly_zero(env.field_size)) {
    env.field_size = env.modulus;
    if (env.complex) env.field_size = gen_mul(env.modulus, env.modulus);
  }
  return env.field_size.type == _SMALLINT_;
}

void modular_environment_inverse(gen& out, const gen& c, const modular_environment* env) {
  // A user-type coefficient knows its own field and inverts itself, without the environment's
  // modulus.
  if (c.type == _USERTYPE) {
    out = c.user().inv();
    return;
  }
  out = gen_invmod(c, env ? env->modulus : gen(13));
}

void modular_environment_random(gen& out, const modular_environment* env) {
  const modular_environment defaults;
  if (!env) env = &defaults;
  const double r = crt_rand_next(env->random_state);
  if (env->modular) {
    const int m = gen_to_int(env->modulus);
    // The product is taken in floating point, so it cannot overflow an int. With m = 7 and r =
    // 16384 it gives 3.5, cut to 3.
    const int s = static_cast<int>(m * r / 32768.0);
    out = gen_smod(gen(s), env->modulus);
    return;
  }
  const int q = gen_to_int(env->field_size);
  const int s = static_cast<int>(q * r / 32768.0);
  out = makegen(s, env->coeff_field);
}

void modpoly_x_pow_field_size(modpoly& out, modular_environment& env) {
  // The list has q+1 entries, so q must be a non-negative machine integer. For q = 5 it is 1
  // followed by five zeros.
  if (!modular_environment_set_field_size(env)) raise_invalid_dimension_msg("Field too large");
  const int q = env.field_size.val;
  if (q < 0) raise_invalid_dimension_msg("Field too large");
  out.assign(static_cast<std::size_t>(q) + 1, gen(0));
  out.front() = gen(1);
}

bool modpoly_is_one(const modpoly& p) { return p.size() == 1 && gen_is_one(p.front()); }

gen vecteur_lgcd(const vecteur& v) {
  if (v.empty()) return gen(1);
  gen g = v.front();
  // The first turn takes the gcd of the first coefficient with itself, so a one-entry list goes
  // through gen_gcd as well. Reaching 1 ends the scan early.
  for (const gen& c : v) {
    g = gen_gcd(g, c);
    if (gen_is_one(g)) return gen(1);
  }
  return g;
}

void vecteur_maxnorm(gen& out, const vecteur& v, const eval_context* ctx) {
  out = gen(0);
  for (const gen& c : v) {
    gen a = gen_abs(c, ctx);
    if (gen_is_greater(a, out, ctx)) out = std::move(a);
  }
}

// Only leading zeros go; inner ones hold their degree. Modulo 5 the list 10, 1, 5 becomes 1, 0. A
// null env means no reduction.
modpoly modpoly_trim_mod(const modpoly& a, const modular_environment* env) {
  modpoly out;
  auto it = a.begin();
  if (env && env->modular) {
    for (; it != a.end(); ++it) {
      gen r = gen_smod(*it, env->modulus);
      if (!gen_is_zero(r)) break;
    }
    out.reserve(static_cast<std::size_t>(a.end() - it));
    for (; it != a.end(); ++it) out.push_back(gen_smod(*it, env->modulus));
    return out;
  }
  while (it != a.end() && gen_is_zero(*it)) ++it;
  out.assign(it, a.end());
  return out;
}

gen vecteur_back(const vecteur& v) { return v.empty() ? gen(0) : v.back(); }

}  // namespace zarn
