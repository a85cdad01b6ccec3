// Coefficient-wise arithmetic of dense polynomials: sums and differences on
// coefficient ranges aligned at their constant terms, negation, products
// and quotients by a scalar, content, and the shifts the products use.
//
// The range forms work in place whenever the output is the longer operand
// (sum) or the minuend (difference), and go through a temporary copy only
// when the output is the operand that in-place work would overwrite before
// reading it.
#include "normal/modpoly.h"

#include "arith/add.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "session/interrupt.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// Adds, subtracts, negates and scales coefficient lists, optionally reducing results modulo the
// environment's modulus. The sums and differences of two non-empty lists end in modpoly_add_range
// or modpoly_sub_range, which align operands at the constant term and decide from the address of
// the output whether to work in place, through a copy, or into a cleared list. The returning forms
// handle trivial operands first, then call an into form with a new list. The environment is only
// read, so the calls share no changing state.
bool env_is_modular(const modular_environment* env) { return env && env->modular; }

// Brings g to its symmetric representative when the environment is modular: 9 modulo 13 becomes
// -4. Otherwise g passes through unchanged.
gen reduced_if_modular(gen g, const modular_environment* env) {
  if (env_is_modular(env)) return gen_smod(g, env->modulus);
  return g;
}

// The range [begin, begin + n) is out's own storage from its first entry.
bool range_starts_output(modpoly_citer begin, std::ptrdiff_t n, const modpoly& out) {
  // The emptiness tests come first because an empty range has no entry to dereference. Only a
  // range beginning at the first entry is recognised, so an overlap further inside the output goes
  // unnoticed.
  return n > 0 && !out.empty() && &*begin == out.data();
}

// A list of zeros becomes empty, the normal form of the zero polynomial.
void erase_leading_zeros(modpoly& v) {
  auto it = v.begin();
  while (it != v.end() && gen_is_zero(*it)) ++it;
  v.erase(v.begin(), it);
}

}  // namespace

void modpoly_add_range(modpoly_citer a_begin, modpoly_citer a_end, modpoly_citer b_begin, modpoly_citer b_end,
                       const modular_environment* env, modpoly& out) {
  std::ptrdiff_t na = a_end - a_begin, nb = b_end - b_begin;
  // Makes a the longer operand, which a sum allows because the order of its terms does not matter.
  // The aliasing tests below rely on these roles.
  if (na < nb) {
    std::swap(a_begin, b_begin);
    std::swap(a_end, b_end);
    std::swap(na, nb);
  }
  // The shorter operand sits at the wrong offset for in-place work, so it is copied first. This
  // test also comes first for a sum of a list with itself: b is copied, and the nested call then
  // updates a in place.
  if (range_starts_output(b_begin, nb, out)) {
    const modpoly copy(b_begin, b_end);
    modpoly_add_range(a_begin, a_end, copy.begin(), copy.end(), env, out);
    return;
  }
  if (range_starts_output(a_begin, na, out)) {
    out.resize(static_cast<std::size_t>(na));
    const std::ptrdiff_t offset = na - nb;
    // Only the last nb entries change: [1, 2, 3] + [4, 5] has offset 1 and gives [1, 6, 8]. The
    // entries before the offset are not reduced, so a modular caller should pass residues.
    for (std::ptrdiff_t i = 0; i < nb; ++i) {
      gen& c = out[static_cast<std::size_t>(offset + i)];
      c = reduced_if_modular(gen_add(c, b_begin[i]), env);
    }
    // The leading terms can cancel only when the lengths are equal; otherwise the longer operand's
    // first coefficient survives as it was.
    if (na == nb) erase_leading_zeros(out);
    return;
  }
  out.clear();
  out.reserve(static_cast<std::size_t>(na));
  const std::ptrdiff_t offset = na - nb;
  for (std::ptrdiff_t i = 0; i < offset; ++i) out.push_back(a_begin[i]);
  // Stays true until the first non-zero sum, so leading zeros are dropped while zeros further down
  // keep their place.
  bool leading = (offset == 0);
  for (std::ptrdiff_t i = 0; i < nb; ++i) {
    gen s = reduced_if_modular(gen_add(a_begin[offset + i], b_begin[i]), env);
    if (leading && gen_is_zero(s)) continue;
    leading = false;
    out.push_back(std::move(s));
  }
}

void modpoly_sub_range(modpoly_citer a_begin, modpoly_citer a_end, modpoly_citer b_begin, modpoly_citer b_end,
                       const modular_environment* env, modpoly& out) {
  const std::ptrdiff_t na = a_end - a_begin, nb = b_end - b_begin;
  if (na == 0) {
    // b may be stored in out, so it is copied before out is cleared. The result is -b.
    const modpoly copy(b_begin, b_end);
    out.clear();
    modpoly_mul_scalar_into(copy, gen(-1), out);
    return;
  }
  if (range_starts_output(a_begin, na, out)) {
    // A longer subtrahend would need new entries in front of the minuend, so the minuend is copied
    // and the result built afresh.
    if (na < nb) {
      const modpoly copy(a_begin, a_end);
      modpoly_sub_range(copy.begin(), copy.end(), b_begin, b_end, env, out);
      return;
    }
    out.resize(static_cast<std::size_t>(na));
    const std::ptrdiff_t offset = na - nb;
    for (std::ptrdiff_t i = 0; i < nb; ++i) {
      gen& c = out[static_cast<std::size_t>(offset + i)];
      c = reduced_if_modular(gen_sub(c, b_begin[i]), env);
    }
    if (na == nb) erase_leading_zeros(out);
    return;
  }
  // The output is the subtrahend here. In-place work needs a list at least as long as a and a
  // leading term that does not cancel, which is why this branch ends without removing leading
  // zeros.
  if (range_starts_output(b_begin, nb, out)) {
    bool in_place = na < nb;
    // Entry 0 exists in both ranges: an empty a has already returned, and range_starts_output
    // requires a non-empty b.
    if (na == nb) in_place = !gen_is_zero(reduced_if_modular(gen_sub(a_begin[0], b_begin[0]), env));
    if (!in_place) {
      const modpoly copy(b_begin, b_end);
      modpoly_sub_range(a_begin, a_end, copy.begin(), copy.end(), env, out);
      return;
    }
    out.resize(static_cast<std::size_t>(nb));
    const std::ptrdiff_t lead = nb - na;
    // These degrees are absent from a, so the result there is 0 - b. With a = [5] and out = [1, 2,
    // 3], the first two become -1 and -2, and the last becomes 5 - 3 = 2.
    for (std::ptrdiff_t i = 0; i < lead; ++i) out[static_cast<std::size_t>(i)] = gen_neg(out[static_cast<std::size_t>(i)]);
    for (std::ptrdiff_t i = 0; i < na; ++i) {
      gen& c = out[static_cast<std::size_t>(lead + i)];
      c = reduced_if_modular(gen_sub(a_begin[i], c), env);
    }
    return;
  }
  out.clear();
  out.reserve(static_cast<std::size_t>(na > nb ? na : nb));
  std::ptrdiff_t ia = 0, ib = 0;
  // At most one of these two loops runs. It consumes the surplus high-degree terms, negated when
  // they come from b, until both ranges have the same number of entries left.
  for (; nb - ib > na - ia; ++ib) out.push_back(gen_neg(b_begin[ib]));
  for (; na - ia > nb - ib; ++ia) out.push_back(a_begin[ia]);
  bool leading = (na == nb);
  for (; ia < na; ++ia, ++ib) {
    gen d = reduced_if_modular(gen_sub(a_begin[ia], b_begin[ib]), env);
    if (leading && gen_is_zero(d)) continue;
    leading = false;
    out.push_back(std::move(d));
  }
}

void modpoly_add_into(const modpoly& a, const modpoly& b, const modular_environment* env, modpoly& out) {
  modpoly_add_range(a.begin(), a.end(), b.begin(), b.end(), env, out);
}

void modpoly_sub_into(const modpoly& a, const modpoly& b, const modular_environment* env, modpoly& out) {
  modpoly_sub_range(a.begin(), a.end(), b.begin(), b.end(), env, out);
}

void modpoly_add_into_noenv(const modpoly& a, const modpoly& b, modpoly& out) {
  // A default environment has its modular flag false, so its modulus of 13 is never applied.
  const modular_environment env;
  modpoly_add_into(a, b, &env, out);
}

void modpoly_sub_into_noenv(const modpoly& a, const modpoly& b, modpoly& out) {
  const modular_environment env;
  modpoly_sub_into(a, b, &env, out);
}

// With one operand empty the other is returned as it stands, neither reduced nor trimmed.
modpoly modpoly_add(const modpoly& a, const modpoly& b, const modular_environment* env) {
  check_user_interruption();
  if (a.empty()) return b;
  if (b.empty()) return a;
  modpoly out;
  modpoly_add_into(a, b, env, out);
  return out;
}

modpoly modpoly_sub(const modpoly& a, const modpoly& b, const modular_environment* env) {
  check_user_interruption();
  // 0 - b is a negation, so b cannot be returned directly as in the sum.
  if (a.empty()) return modpoly_operator_neg(b);
  if (b.empty()) return a;
  modpoly out;
  modpoly_sub_into(a, b, env, out);
  return out;
}

modpoly modpoly_operator_add(const modpoly& a, const modpoly& b) {
  check_user_interruption();
  if (a.empty()) return b;
  if (b.empty()) return a;
  modpoly out;
  modpoly_add_into_noenv(a, b, out);
  return out;
}

modpoly modpoly_operator_sub(const modpoly& a, const modpoly& b) {
  check_user_interruption();
  if (a.empty()) return modpoly_operator_neg(b);
  if (b.empty()) return a;
  modpoly out;
  modpoly_sub_into_noenv(a, b, out);
  return out;
}

// ---------------------------------------------------------------------------
// Scalars

void modpoly_neg_into(const modpoly& a, modpoly& out) {
  // Clearing out would destroy a when both are the same list, so that case is handled entry by
  // entry.
  if (&a == &out) {
    for (gen& c : out) c = gen_neg(c);
    return;
  }
  out.clear();
  out.reserve(a.size());
  for (const gen& c : a) out.push_back(gen_neg(c));
}

modpoly modpoly_operator_neg(const modpoly& a) {
  modpoly out;
  modpoly_neg_into(a, out);
  return out;
}

void modpoly_mul_scalar_into(const modpoly& a, const gen& c, modpoly& out) {
  // Tested before anything else so that a zero scalar yields the empty list and not a list of
  // zeros.
  if (gen_is_zero(c)) {
    out.clear();
    return;
  }
  if (&a == &out) {
    if (gen_is_one(c)) return;
    for (gen& x : out) x = gen_mul(x, c);
    return;
  }
  out.clear();
  out.reserve(a.size());
  for (const gen& x : a) out.push_back(gen_mul(x, c));
}

// The length is kept for a non-zero scalar, even if products vanish modulo a composite modulus:
// [2, 1] times 3 modulo 6 gives a leading zero that the caller has to trim.
void modpoly_mul_scalar_mod_into(const modpoly& a, const gen& c, const modular_environment* env, modpoly& out) {
  if (!env_is_modular(env)) {
    modpoly_mul_scalar_into(a, c, out);
    return;
  }
  if (gen_is_zero(c)) {
    out.clear();
    return;
  }
  const bool in_place = (&a == &out);
  // Leaves the entries as they are, without reducing them.
  if (in_place && gen_is_one(c)) return;
  const gen& m = env->modulus;
  // Residues below 256 and a small scalar: the product fits a machine int.
  const bool fast = !env->complex && m.type == _SMALLINT_ && m.val > 0 && m.val <= small_product_modulus &&
                    c.type == _SMALLINT_ && c.val >= -small_product_modulus && c.val <= small_product_modulus;
  auto product = [&](const gen& x) -> gen {
    if (fast && x.type == _SMALLINT_) {
      // The 64-bit product holds any machine integer x times a scalar of at most 255, and the
      // remainder fits an int again. With x = 100, c = 7 and modulus 13, 700 leaves 11, whose
      // symmetric form is -2.
      const int64_t v = static_cast<int64_t>(x.val) * c.val % m.val;
      return gen(int_smod(static_cast<int>(v), m.val));
    }
    return gen_smod(gen_mul(x, c), m);
  };
  if (in_place) {
    for (gen& x : out) x = product(x);
    return;
  }
  out.clear();
  out.reserve(a.size());
  for (const gen& x : a) out.push_back(product(x));
}

void modpoly_div_scalar_into(const modpoly& a, const gen& c, modpoly& out) {
  if (gen_is_one(c)) {
    if (&a != &out) out = a;
    return;
  }
  if (&a == &out) {
    for (gen& x : out) x = gen_div(x, c);
    return;
  }
  out.clear();
  out.reserve(a.size());
  for (const gen& x : a) out.push_back(gen_div(x, c));
}

void modpoly_div_scalar_mod_into(const modpoly& a, const gen& c, const modular_environment* env, modpoly& out) {
  if (gen_is_one(c)) {
    if (&a != &out) out = a;
    return;
  }
  if (env_is_modular(env)) {
    // Inverts once and multiplies, so c must be invertible modulo the modulus. Dividing by 2
    // modulo 13 multiplies by 7, or equally by -6.
    modpoly_mul_scalar_mod_into(a, gen_invmod(c, env->modulus), env, out);
    return;
  }
  modpoly_div_scalar_into(a, c, out);
}

modpoly modpoly_mul_scalar_mod(const gen& c, const modpoly& a, const modular_environment* env) {
  check_user_interruption();
  if (gen_is_one(c)) return a;
  modpoly out;
  modpoly_mul_scalar_mod_into(a, c, env, out);
  return out;
}

modpoly modpoly_mul_scalar_mod_right(const modpoly& a, const gen& c, const modular_environment* env) {
  return modpoly_mul_scalar_mod(c, a, env);
}

modpoly modpoly_operator_mul_scalar(const gen& c, const modpoly& a) {
  check_user_interruption();
  if (gen_is_one(c)) return a;
  modpoly out;
  modpoly_mul_scalar_into(a, c, out);
  return out;
}

modpoly modpoly_operator_mul_scalar_right(const modpoly& a, const gen& c) { return modpoly_operator_mul_scalar(c, a); }

// Unlike the scalar products, the quotients do not poll for a user interruption.
modpoly modpoly_div_scalar_mod(const modpoly& a, const gen& c, const modular_environment* env) {
  if (gen_is_one(c)) return a;
  modpoly out;
  modpoly_div_scalar_mod_into(a, c, env, out);
  return out;
}

modpoly modpoly_operator_div_scalar(const modpoly& a, const gen& c) {
  if (gen_is_one(c)) return a;
  modpoly out;
  modpoly_div_scalar_into(a, c, out);
  return out;
}

// [6, 9, 3] becomes [2, 3, 1] and 3 is returned, so the content times the new p gives back the old
// one.
gen modpoly_make_primitive(modpoly& p) {
  gen c = vecteur_lgcd(p);
  // A list of zeros (not in normal form) has content 0: nothing to divide.
  if (!gen_is_exactly_zero(c)) p = modpoly_operator_div_scalar(p, c);
  return c;
}

// ---------------------------------------------------------------------------
// Shifts

void modpoly_mul_xn_in_place(modpoly& v, int n) {
  // Zero times X^n stays the empty list.
  if (v.empty() || n <= 0) return;
  // Zeros at the constant end raise every degree by n: [1, 2] with n = 2 becomes [1, 2, 0, 0].
  v.resize(v.size() + static_cast<std::size_t>(n), gen(0));
}

// The n places opened after out are filled by zeros and then low: out = [1, 2], low = [5] and n =
// 3 give [1, 2, 0, 0, 5]. More than n entries in low would shift out too far. An empty out keeps
// the padding as leading zeros.
void modpoly_shift_add_low(modpoly& out, const modpoly& low, int n) {
  const std::ptrdiff_t pad = static_cast<std::ptrdiff_t>(n) - static_cast<std::ptrdiff_t>(low.size());
  out.reserve(out.size() + static_cast<std::size_t>(n > 0 ? n : 0));
  for (std::ptrdiff_t i = 0; i < pad; ++i) out.push_back(gen(0));
  out.insert(out.end(), low.begin(), low.end());
}

// The leading entries stay and the constant end changes: [1, 2, 3] becomes [1, 2] for n = 1 and
// [1, 2, 3, 0] for n = 3. A negative n empties the list.
void modpoly_resize_degree(modpoly& v, int n) { v.resize(static_cast<std::size_t>(n + 1 > 0 ? n + 1 : 0), gen(0)); }

}  // namespace zarn
