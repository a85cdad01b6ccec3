// Common factors of two values, dispatched on the types of the two operands
// in a fixed order of tests.
#include "arith/common_factor.h"

#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/evalf.h"
#include "arith/gcd.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "arith/parts.h"
#include "arith/compare.h"
#include "elementary/commands.h"
#include "arith/vector_ops.h"
#include "normal/alg_ext.h"
#include "normal/modpoly.h"
#include "normal/normal.h"
#include "poly/poly_div.h"
#include "poly/poly_gcd.h"
#include "poly/polynome.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// A double, or a complex number with a double part.
bool is_approximate(const gen& g) {
  if (g.type == _DOUBLE_) return true;
  return g.type == _COMPLEX && (g.pair()[0].type == _DOUBLE_ || g.pair()[1].type == _DOUBLE_);
}

// The numeric value of g: approximate evaluation at level 1 in the default
// context, or g itself. A double is its own value, and an immediate integer
// becomes a double while the default precision stays below the switch to
// long floats; these are answered here directly.
gen numeric_value(const gen& g) {
  if (g.type == _DOUBLE_) return g;
  if (g.type == _SMALLINT_ && eval_context_decimal_digits(nullptr) < 15) return gen(static_cast<double>(g.val));
  return gen_numeric_or_self(g);
}

// A number that holds no variable: its rational form over the empty variable
// list is the number itself.
bool is_variable_free_number(const gen& g) {
  return g.type == _SMALLINT_ || g.type == _BIGINT || g.type == _LONGFLOAT || g.type == _COMPLEX;
}

// The real part as the command re computes it; numbers are answered here.
gen real_part(const gen& g) {
  if (g.type == _COMPLEX) return g.pair()[0];
  if (g.type == _SMALLINT_ || g.type == _BIGINT || g.type == _DOUBLE_) return g;
  return gen_re(g, nullptr);
}

// n and d as polynomials: both divided by their gcd, which is returned;
// constants collapse back to numbers.
gen simplify_polynomials(polynome a, polynome b, gen& n, gen& d) {
  const polynome g = polynome_simplify(a, b);
  n = gen_from_polynome(a);
  d = gen_from_polynome(b);
  return gen_from_polynome(g);
}

// Two exact numbers, identifiers or expressions, through their rational
// forms over the variables of both.
gen simplify_rational_forms(gen& n, gen& d) {
  const bool numbers = is_variable_free_number(n) && is_variable_free_number(d);
  vecteur l;
  gen u = n, v = d;
  if (!numbers) {
    l = lvar_list(n);
    lvar_collect(d, l);
    u = sym2r_gen(n, l, nullptr);
    v = sym2r_gen(d, l, nullptr);
  }
  gen w = gen_gcd(u, v);
  v = gen_div(v, w);
  if (gen_is_zero(real_part(v))) {
    v = gen_mul(imaginary_unit, v);
    w = gen_mul(gen_neg(imaginary_unit), w);
  }
  if (gen_is_positive(gen_neg(v), nullptr)) {
    v = gen_neg(v);
    w = gen_neg(w);
  }
  const gen q = gen_div(u, w);
  if (numbers) {
    n = q;
    d = v;
    return w;
  }
  n = r2sym_gen(q, l, nullptr);
  d = r2sym_gen(v, l, nullptr);
  return r2sym_gen(w, l, nullptr);
}

// The inverse of an extension value, or of the plain value it collapsed to.
gen inverse_of_extension(const gen& e) { return e.type == _EXT ? inv_EXT(e) : gen_inv(e, nullptr); }

}  // namespace

gen gen_simplify_pair(gen& n, gen& d) {
  check_stack_depth();
  // 1-2. Approximate values: the denominator is folded into the numerator.
  if (is_approximate(d)) {
    const gen denominator = numeric_value(d);
    n = gen_div(numeric_value(n), denominator);
    d = gen(1);
    return denominator;
  }
  if (is_approximate(n)) {
    const gen numerator = numeric_value(n);
    n = gen(1);
    d = gen_div(numeric_value(d), numerator);
    const gen rest = gen_simplify_pair(n, d);
    return gen_mul(numerator, rest);
  }
  // 3-4.
  if (n.type == _FRAC || d.type == _FRAC) return gen(1);
  if (gen_is_one(d)) return d;
  // 5. Modular values: the denominator is inverted into the numerator.
  if (n.type == _MODULAR && d.type != _MODULAR) d = gen_makemod(d, n.pair()[1]);
  if (d.type == _MODULAR && gen_is_gaussian_integer(d.pair()[0])) {
    const gen factor = d;
    n = gen_mul(n, gen_inv(factor, nullptr));
    d = gen_from_modular_pair(gen(1), factor.pair()[1]);
    return factor;
  }
  // 6-7.
  if (gen_is_one(n)) return gen(1);
  if (n.type == _POLYNOME && d.type == _POLYNOME) return simplify_polynomials(n.poly(), d.poly(), n, d);
  // 8. Dense polynomials.
  if (n.type == _VECT && d.type == _VECT) {
    const modpoly b = modpoly_gcd(n.vect(), d.vect(), nullptr);
    const modpoly q = modpoly_operator_div(n.vect(), b);
    const modpoly r = modpoly_operator_div(d.vect(), b);
    n = gen_from_vecteur(q, VECT_POLY1);
    d = gen_from_vecteur(r, VECT_POLY1);
    return gen_from_vecteur(b, VECT_POLY1);
  }
  // 9-10. A list against a scalar: through the gcd of the list's elements.
  if (n.type == _VECT) {
    gen t = cmd_gcd(n);
    const gen u = gen_simplify_pair(t, d);
    n = gen_from_vecteur(vecteur_scalar_div(n.vect(), u), VECT_LIST);
    return u;
  }
  if (d.type == _VECT) {
    gen t = cmd_gcd(d);
    const gen u = gen_simplify_pair(n, t);
    d = gen_from_vecteur(vecteur_scalar_div(d.vect(), u), VECT_LIST);
    return u;
  }
  // 11. An algebraic denominator is made rational.
  if (d.type == _EXT) {
    const gen value = d.pair()[0];
    const gen pmin = d.pair()[1];
    if (value.type == _SMALLINT_ || value.type == _BIGINT) {
      const gen factor = d;
      n = gen_mul(n, gen_inv(factor, nullptr));
      d = gen(1);
      return factor;
    }
    if (pmin.type == _EXT) {
      d = ext_reduce_EXT(d);
      return gen_simplify_pair(n, d);
    }
    if (value.type != _VECT) raise_bad_argument_type_msg("simplify");
    if (pmin.type != _VECT) raise_bad_argument_value(nullptr);
    if (is_tower_extension(d)) {
      // The numerator of the inverse through the tower clears d.
      gen factor, rest;
      gen_split_num_den(inv_EXT(d), factor, rest);
      n = gen_mul(n, factor);
      d = gen_mul(d, factor);
      return gen_mul(gen_simplify_pair(n, d), inverse_of_extension(factor));
    }
    modpoly u, v, g;
    modpoly_egcd(value.vect(), pmin.vect(), nullptr, u, v, g);
    // A gcd of positive degree: the value is a zero divisor, which happens
    // when Gaussian coefficients meet a minimal polynomial that splits over
    // the Gaussian rationals (i is already in its field). No multiplier
    // makes d rational then; each new attempt would find the same gcd.
    if (modpoly_trim_mod(g, nullptr).size() > 1) raise_bad_argument_value_msg(zero_divisor_message);
    const gen factor = make_EXT(gen_from_vecteur(u, VECT_LIST), gen_from_vecteur(pmin.vect(), VECT_LIST));
    n = gen_mul(n, factor);
    d = gen_mul(d, factor);
    const gen rest = gen_simplify_pair(n, d);
    return gen_mul(rest, inverse_of_extension(factor));
  }
  // 12.
  if (n.type == _EXT) {
    gen t = n.pair()[0];
    const gen pmin = n.pair()[1];
    const gen u = gen_simplify_pair(t, d);
    n = make_EXT(t, pmin);
    return u;
  }
  // 13-14. A polynomial against a constant.
  if (n.type == _POLYNOME) return simplify_polynomials(n.poly(), polynome_from_constant(d, n.poly().dim), n, d);
  if (d.type == _POLYNOME) return simplify_polynomials(polynome_from_constant(n, d.poly().dim), d.poly(), n, d);
  // 15.
  return simplify_rational_forms(n, d);
}

gen symgcd(const gen& a, const gen& b) {
  check_stack_depth();
  if (gen_is_zero(a) || gen_is_undef(a) || gen_is_one(b)) return b;
  if (gen_is_one(a) || gen_is_undef(b) || gen_is_zero(b) || a == b) return a;
  if (a.type == _MODULAR) {
    if (b.type == _MODULAR && a.pair()[0].type <= _COMPLEX && b.pair()[0].type <= _COMPLEX)
      return gen_from_modular_pair(gen(1), a.pair()[1]);
    return gen(1);
  }
  if (b.type == _MODULAR || a.type == _DOUBLE_ || b.type == _DOUBLE_ || a.type == _LONGFLOAT ||
      b.type == _LONGFLOAT)
    return gen(1);
  if (a.type == _POLYNOME && b.type == _POLYNOME) return gen_from_polynome(polynome_gcd(a.poly(), b.poly()));
  if (a.type == _EXT && b.type == _EXT) {
    const gen* x = a.pair();
    const gen* y = b.pair();
    // Roots with parameters: nonzero values of a field are units (their
    // value lists are no polynomials over the integers).
    if (x[1] != y[1] || x[0].type != _VECT || y[0].type != _VECT || holds_polynomial(x[1]) || is_tower_extension(a))
      return gen(1);
    return ext_reduce(gen_from_vecteur(modpoly_gcd(x[0].vect(), y[0].vect(), nullptr), VECT_LIST), x[1]);
  }
  if (a.type == _FRAC || b.type == _FRAC) return gen(1);
  if (a.type == _EXT) {
    const gen value = a.pair()[0];
    const gen pmin = a.pair()[1];
    if (value.type != _VECT) raise_bad_argument_type_msg("symgcd");
    if (pmin.type != _VECT) return symgcd(ext_reduce_EXT(a), b);
    const gen c1 = vecteur_lgcd(value.vect());
    const gen c = gen_gcd(c1, b);
    // Over a tower of roots with parameters only the content is common.
    if (is_tower_extension(a)) return c;
    const modpoly e = vecteur_scalar_div(value.vect(), c1);
    modpoly u, v, g;
    modpoly_egcd(e, pmin.vect(), nullptr, u, v, g);
    gen m = g.empty() ? gen(0) : g.front();
    gen o = gen_div(b, c);
    gen_simplify_pair(o, m);
    if (gen_is_one(m)) return gen_mul(c, make_EXT(gen_from_vecteur(e, VECT_LIST), pmin));
    return c;
  }
  if (b.type == _EXT) return symgcd(b, a);
  if (a.type == _POLYNOME) return gen_from_polynome(polynome_gcd(a.poly(), polynome_from_constant(b, a.poly().dim)));
  if (b.type == _POLYNOME) return gen_from_polynome(polynome_gcd(polynome_from_constant(a, b.poly().dim), b.poly()));
  if (a.type != _VECT && b.type != _VECT) return symbolic_gcd(a, b);
  return gen(1);
}

}  // namespace zarn
