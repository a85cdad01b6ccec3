// Greatest common divisors of values.
//
// gen_gcd keeps its whole type-pair table in one switch; the pairs it does
// not know go through the fraction rules, the user types, and finally
// symgcd, the gcd of expressions.
#include "arith/fraction.h"
#include "arith/gcd.h"

#include <gmp.h>

#include <cmath>
#include <cstdint>
#include <utility>

#include "arith/dispatch.h"
#include "arith/equal.h"
#include "arith/fraction_pair.h"
#include "arith/iquo.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "normal/modpoly.h"
#include "poly/poly_gcd.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/gen_user.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// The magnitude of an integer as a value: |-2147483648| is a big integer.
gen integer_abs(const gen& g) {
  if (g.type == _SMALLINT_) return g.val < 0 ? gen_from_int64(-static_cast<std::int64_t>(g.val)) : g;
  if (mpz_sgn(gen_mpz(g)) >= 0) return g;
  return gen_neg(g);
}

// gcd of an immediate integer s and a big integer b. gcd(0, b) = |b|: a gcd
// is never negative. The result fits in 64 bits (it divides s) but may need
// 32 of them (gcd(-2147483648, 2^40) = 2^31), so it is narrowed, not cast.
gen gcd_small_big(int s, const gen& b) {
  if (s == 0) return integer_abs(b);
  const long wide = s;
  const unsigned long magnitude = static_cast<unsigned long>(wide < 0 ? -wide : wide);
  const unsigned long g = mpz_gcd_ui(nullptr, gen_mpz(b), magnitude);
  return gen_from_int64(static_cast<std::int64_t>(g));
}

gen gcd_small_small(int a, int b) {
  // int_gcd works on the magnitudes; only gcd(-2147483648, 0 or itself)
  // is 2^31, which it can only give back as -2147483648.
  const int g = int_gcd(a, b);
  return g < 0 ? gen_from_int64(-static_cast<std::int64_t>(g)) : gen(g);
}

gen gcd_big_big(const gen& a, const gen& b) {
  mpz_t* z = mpz_new();
  mpz_gcd(*z, gen_mpz(a), gen_mpz(b));
  return gen_from_mpz_ptr(z);
}

// A rational number n/d from integers with d > 0 and gcd(n, d) = 1; a
// denominator 1 gives the integer n.
gen rational_from_reduced(const gen& n, const gen& d) {
  if (gen_is_one(d)) return n;
  return gen_from_fraction_reduced(fraction(n, d));
}

// A fraction with integer numerator and denominator, reduced and with a
// positive denominator; false for any other fraction. The arithmetic keeps
// rationals reduced, but the rules below are only right for reduced
// operands, so an unreduced one (2/4, 1/(-2)) is reduced here first.
bool reduced_rational_parts(const gen& g, gen& n, gen& d) {
  const fraction& f = g.frac();
  if (!gen_is_plain_integer(f.num) || !gen_is_plain_integer(f.den) || gen_is_exactly_zero(f.den)) return false;
  const gen common = gen_gcd(f.num, f.den);
  n = gen_iquo(f.num, common);
  d = gen_iquo(f.den, common);
  if (d.type == _SMALLINT_ ? d.val < 0 : mpz_sgn(gen_mpz(d)) < 0) {
    n = gen_neg(n);
    d = gen_neg(d);
  }
  return true;
}

// lcm of two positive integers, exactly: a / gcd(a, b) * b.
gen positive_integer_lcm(const gen& a, const gen& b) { return gen_mul(gen_iquo(a, gen_gcd(a, b)), b); }

gen fraction_gcd_fraction(const gen& a, const gen& b) {
  gen na, da, nb, db;
  if (reduced_rational_parts(a, na, da) && reduced_rational_parts(b, nb, db))
    return rational_from_reduced(gen_gcd(na, nb), positive_integer_lcm(da, db));
  const fraction& fa = a.frac();
  const fraction& fb = b.frac();
  return gen_from_fraction_reduced(fraction(gen_gcd(fa.num, fb.num), gen_lcm(fa.den, fb.den)));
}

// gcd(n/d, other) = gcd(n, other) / d, with n taken first as the rule of
// the table has it (the gcd of expressions need not be symmetric).
gen fraction_gcd_value(const gen& f, const gen& other) {
  gen n, d;
  if (gen_is_plain_integer(other) && reduced_rational_parts(f, n, d)) return rational_from_reduced(gen_gcd(n, other), d);
  return gen_from_fraction_reduced(fraction(gen_gcd(f.frac().num, other), f.frac().den));
}

// The argument of a Gaussian integer as a double (atan2 of its parts).
double gaussian_argument(const gen& g) {
  const auto to_double = [](const gen& x) {
    return x.type == _SMALLINT_ ? static_cast<double>(x.val) : mpz_get_d(gen_mpz(x));
  };
  if (g.type != _COMPLEX) return std::atan2(0.0, to_double(g));
  return std::atan2(to_double(g.pair()[1]), to_double(g.pair()[0]));
}

}  // namespace

gen gen_gcd(const gen& a, const gen& b) {
  switch (dispatch_key(a, b)) {
    case dispatch_key(_SMALLINT_, _SMALLINT_):
      return gcd_small_small(a.val, b.val);
    case dispatch_key(_SMALLINT_, _BIGINT):
      return gcd_small_big(a.val, b);
    case dispatch_key(_BIGINT, _SMALLINT_):
      return gcd_small_big(b.val, a);
    case dispatch_key(_BIGINT, _BIGINT):
      return gcd_big_big(a, b);
    case dispatch_key(_SMALLINT_, _COMPLEX):
    case dispatch_key(_BIGINT, _COMPLEX):
    case dispatch_key(_COMPLEX, _SMALLINT_):
    case dispatch_key(_COMPLEX, _BIGINT):
    case dispatch_key(_COMPLEX, _COMPLEX):
      return gen_gaussian_gcd(a, b);
    case dispatch_key(_VECT, _VECT):
      return gen_from_vecteur(modpoly_gcd(a.vect(), b.vect(), nullptr), VECT_POLY1);
    case dispatch_key(_POLYNOME, _POLYNOME):
      return gen_from_polynome(polynome_gcd(a.poly(), b.poly()));
    case dispatch_key(_FRAC, _FRAC):
      return fraction_gcd_fraction(a, b);
    default:
      break;
  }
  if (a.type == _FRAC) return fraction_gcd_value(a, b);
  if (b.type == _FRAC) return fraction_gcd_value(b, a);
  if (a.type == _USERTYPE) return a.user().gcd(b);
  if (b.type == _USERTYPE) return b.user().gcd(a);
  return symgcd(a, b);
}

gen gen_gaussian_gcd(const gen& a, const gen& b) {
  if (!gen_is_gaussian_integer(a) || !gen_is_gaussian_integer(b)) return gen(1);
  // Euclid with the Gaussian remainder: its norm is at most half the
  // divisor's, so the loop ends after O(log norm) steps.
  gen q = a, r = b;
  while (!gen_is_zero(r)) {
    gen next = gen_irem(q, r);
    q = std::move(r);
    r = std::move(next);
  }
  // Normalise by a unit: k counts the quarter turns of the argument, truncated
  // toward zero, and the matching power of i turns q back to a positive real
  // part (up to the rounding of the double argument).
  const double pi = 3.141592653589793;
  const double t = gaussian_argument(q);
  const int k = static_cast<int>((t + t) / pi);
  switch (k) {
    case 1:
      return gen_mul(q, gen_from_complex_int(0, -1));
    case 2:
    case -2:
      return gen_neg(q);
    case -1:
      return gen_mul(q, imaginary_unit);
    default:
      return q;
  }
}

}  // namespace zarn
