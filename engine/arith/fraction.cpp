// Fractions as values, their symbolic form, the polynomial quotient
// builders of division and the minus-one tests.
#include "arith/fraction.h"

#include <gmp.h>

#include <cstdint>

#include "arith/add.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/fraction_pair.h"
#include "arith/gcd.h"
#include "arith/iquo.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "elementary/commands.h"
#include "normal/normal.h"
#include "poly/poly_div.h"
#include "poly/poly_mul.h"
#include "poly/polynome.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/gen_user.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

std::uint64_t magnitude(std::int64_t a) {
  return a < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(a) : static_cast<std::uint64_t>(a);
}

std::uint64_t gcd_u64(std::uint64_t a, std::uint64_t b) {
  while (b != 0) {
    const std::uint64_t r = a % b;
    a = b;
    b = r;
  }
  return a;
}

// An integer or a complex number with integer parts.
bool is_gaussian_integral(const gen& g) {
  return gen_is_plain_integer(g) || (g.type == _COMPLEX && gen_is_plain_integer(g.pair()[0]) && gen_is_plain_integer(g.pair()[1]));
}

bool is_strictly_negative_integer(const gen& g) {
  return (g.type == _SMALLINT_ && g.val < 0) || (g.type == _BIGINT && mpz_sgn(gen_mpz(g)) < 0);
}

// The _FRAC value of num/den as it is: callers have checked the invariants.
gen raw_fraction(const gen& num, const gen& den) { return gen_from_fraction(fraction(num, den)); }

}  // namespace

// ---------------------------------------------------------------------------
// Construction

gen integer_fraction_lowest_terms(const gen& n, const gen& d) {
  if (n.type == _SMALLINT_ && d.type == _SMALLINT_) {
    // 64-bit arithmetic: -2^31 / -1 and the negation of -2^31 cannot
    // overflow there.
    std::int64_t a = n.val;
    std::int64_t b = d.val;
    if (b < 0) {
      a = -a;
      b = -b;
    }
    const std::int64_t g = static_cast<std::int64_t>(gcd_u64(magnitude(a), static_cast<std::uint64_t>(b)));
    a /= g;
    b /= g;
    if (b == 1) return gen_from_int64(a);
    return raw_fraction(gen_from_int64(a), gen_from_int64(b));
  }
  mpz_holder a(n), b(d), g;
  mpz_gcd(g.z, a.z, b.z);
  mpz_divexact(a.z, a.z, g.z);
  mpz_divexact(b.z, b.z, g.z);
  if (mpz_sgn(b.z) < 0) {
    mpz_neg(a.z, a.z);
    mpz_neg(b.z, b.z);
  }
  if (mpz_cmp_ui(b.z, 1) == 0) return gen_from_mpz_narrowed(a.z);
  return raw_fraction(gen_from_mpz_narrowed(a.z), gen_from_mpz_narrowed(b.z));
}

bool reduce_gaussian_over_integer(gen& num, gen& den) {
  if (num.type != _COMPLEX || !is_gaussian_integral(num) || !gen_is_plain_integer(den) || gen_is_exactly_zero(den))
    return false;
  gen g = gen_gcd(gen_gcd(num.pair()[0], num.pair()[1]), den);
  if (is_strictly_negative_integer(den)) g = gen_neg(g);
  if (!gen_is_one(g)) {
    num = gen_iquo(num, g);
    den = gen_iquo(den, g);
  }
  return true;
}

gen gen_from_fraction_reduced(const fraction& f) {
  // A fraction never holds a fraction: (a/b)/(c/d) is (a*d)/(b*c). The
  // quotient of extension values may itself be one (an algebraic number
  // over an integer denominator), and fraction arithmetic meets it so.
  if (f.num.type == _FRAC || f.den.type == _FRAC) {
    gen a = f.num, b(1), c = f.den, d(1);
    if (a.type == _FRAC) {
      b = a.frac().den;
      a = gen(a.frac().num);
    }
    if (c.type == _FRAC) {
      d = c.frac().den;
      c = gen(c.frac().num);
    }
    return gen_from_fraction_reduced(fraction(gen_mul(a, d), gen_mul(b, c)));
  }
  if (gen_is_plain_integer(f.num) && gen_is_plain_integer(f.den)) {
    // An exact zero denominator never reaches a machine division: the
    // quotient is undefined (0/0) or the unsigned infinity, as in division.
    if (gen_is_exactly_zero(f.den)) return gen_is_exactly_zero(f.num) ? symbol_undef : symbol_infinity;
    if (gen_is_exactly_zero(f.num)) return gen(0);
    return integer_fraction_lowest_terms(f.num, f.den);
  }
  if (gen_is_exactly_zero(f.num)) return gen(0);
  if (gen_is_one(f.den)) return f.num;
  if (gen_is_minus_one(f.den)) return gen_neg(f.num);
  // A Gaussian rational has one form, so that equal values are equal: a
  // Gaussian integer over a positive integer in lowest terms. A complex
  // denominator is made an integer by its conjugate ((1+i)/2*(1-i) was
  // (1-i)/(1-i), and -1/2+i/2 i/(1-i)), and the integer content is divided
  // out ((1+i)^3/8 is (-1+i)/4).
  gen num = f.num, den = f.den;
  if (den.type == _COMPLEX && is_gaussian_integral(den) && is_gaussian_integral(num)) {
    const gen& a = den.pair()[0];
    const gen& b = den.pair()[1];
    num = gen_mul(num, gen_from_complex_parts(a, gen_neg(b)));
    den = gen_add(gen_mul(a, a), gen_mul(b, b));
    if (gen_is_plain_integer(num)) return gen_from_fraction_reduced(fraction(num, den));
  }
  if (reduce_gaussian_over_integer(num, den)) return gen_is_one(den) ? num : raw_fraction(num, den);
  return raw_fraction(f.num, f.den);
}

// ---------------------------------------------------------------------------
// Symbolic form

gen fraction_to_symbolic(const fraction& f) {
  if (gen_is_one(f.num)) return symb_inv(f.den);
  if (gen_is_minus_one(f.num)) return symb_inv(gen_neg(f.den));
  return gen_symbolic(fn_times, gen_from_vecteur(vecteur_of2(f.num, symb_inv(f.den)), VECT_LIST));
}

gen _FRAC2_SYMB(const gen& g) {
  if (g.type != _FRAC) raise_bad_argument_value_msg("gen/_FRAC2_SYMB");
  return fraction_to_symbolic(g.frac());
}

// ---------------------------------------------------------------------------
// Quotients with polynomials

gen polynome_over_polynome(const gen& a, const gen& b) {
  const polynome p = a.poly();
  const polynome d = b.poly();
  polynome q(p.dim);
  polynome r(p.dim);
  if (hashdivrem1(p, d, q, r, 0) && r.coord.empty()) return gen_from_polynome(q);
  return cmd_non_recursive_normal(gen_from_fraction_reduced(fraction(a, b)), default_context);
}

gen gen_over_polynome(const gen& c, const polynome& p) {
  if (gen_is_zero(c)) return c;
  if (polynome_is_constant(p) && p.coord.front().coeff.type <= _COMPLEX) return gen_div(c, p.coord.front().coeff);
  const gen g = gen_gcd(polynome_content(p), c);
  const gen num = gen_from_polynome(polynome_from_constant(gen_div(c, g), p.dim));
  const gen den = gen_from_polynome(polynome_div_gen(p, g));
  return gen_from_fraction_reduced(fraction(num, den));
}

gen polynome_over_gen(const polynome& p, const gen& c) {
  if (p.coord.empty()) return gen(0);
  const gen g = gen_gcd(polynome_content(p), c);
  if (gen_is_one(g)) return gen_from_fraction_reduced(fraction(gen_from_polynome(p), c));
  const gen r = gen_div(c, g);
  const gen s = gen_inv(r, default_context);
  const polynome reduced = polynome_div_gen(p, g);
  if (s.type == _SYMB || s.type == _FRAC) return gen_from_fraction_reduced(fraction(gen_from_polynome(reduced), r));
  // Folding in a factor one is a copy: no product needed.
  if (gen_is_one(s)) return gen_from_polynome(reduced);
  return gen_from_polynome(polynome_mul_gen(reduced, s));
}

// ---------------------------------------------------------------------------
// Minus-one tests

bool gen_is_minus_one(const gen& g) {
  check_stack_depth();
  switch (g.type) {
    case _SMALLINT_: return g.val == -1;
    case _DOUBLE_: return g.dbl == -1.0;
    case _BIGINT: return mpz_cmp_si(gen_mpz(g), -1) == 0;
    case _COMPLEX: return gen_is_minus_one(g.pair()[0]) && gen_is_zero(g.pair()[1]);
    case _POLYNOME: return polynome_is_constant(g.poly()) && gen_is_minus_one(g.poly().coord.front().coeff);
    case _VECT: return g.vect().size() == 1 && gen_is_minus_one(g.vect().front());
    case _SYMB: return g.symb().operation == fn_minus && gen_is_one(g.symb().argument);
    case _FRAC: return gen_equal(g.frac().num, gen_neg(g.frac().den));
    case _MODULAR:
      // Modulo 2, minus one is one.
      if (gen_equal(g.pair()[1], gen_two)) return gen_is_one(g.pair()[0]);
      return gen_is_minus_one(g.pair()[0]);
    case _USERTYPE: return g.user().is_minus_one();
    default: return false;
  }
}

bool gen_is_sqrt_minus_one(const gen& g) {
  check_stack_depth();
  switch (g.type) {
    case _COMPLEX:
    case _MODULAR:
    case _USERTYPE: return gen_is_minus_one(gen_mul(g, g));
    case _POLYNOME: return polynome_is_constant(g.poly()) && gen_is_sqrt_minus_one(g.poly().coord.front().coeff);
    case _VECT: return g.vect().size() == 1 && gen_is_sqrt_minus_one(g.vect().front());
    default: return false;
  }
}

}  // namespace zarn
