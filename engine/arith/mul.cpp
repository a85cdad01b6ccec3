// Products of values.
//
// gen_mul multiplies two immediate integers inline; every other pair goes
// to gen_mul_dispatch, whose one switch on the type-pair key
// (arith/dispatch.h) is the product's whole table. Keys no case names fall
// to the default branch (user types, long floats) and end in the symbolic
// product (symbolic_product.cpp).
#include "arith/fraction.h"
#include "arith/mul.h"

#include <gmp.h>
#include <mpfr.h>

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "arith/add.h"
#include "arith/compare.h"
#include "arith/dispatch.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/fraction_pair.h"
#include "arith/gcd.h"
#include "arith/iquo.h"
#include "arith/modular.h"
#include "arith/neg.h"
#include "arith/parts.h"
#include "arith/vector_ops.h"
#include "calculus/series.h"
#include "elementary/commands.h"
#include "normal/alg_ext.h"
#include "normal/normal.h"
#include "poly/poly_mul.h"
#include "poly/polynome.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/gen_user.h"
#include "values/longfloat.h"
#include "values/numbers.h"
#include "values/payloads.h"

namespace zarn {

namespace {

std::int64_t int_product(int a, int b) { return static_cast<std::int64_t>(a) * static_cast<std::int64_t>(b); }

// The exact product of two immediates: one 32x32->64-bit multiplication,
// and a call only when the result needs a big integer.
inline gen immediate_product(int a, int b) {
  const std::int64_t p = int_product(a, b);
  if (p >= -2147483647LL && p <= 2147483647LL) return gen(static_cast<int>(p));
  return gen_from_int64(p);
}

unsigned long int_magnitude(int a) {
  return a < 0 ? 0UL - static_cast<unsigned long>(static_cast<long>(a)) : static_cast<unsigned long>(a);
}

// big * n into out (out may be big's own integer).
void mpz_mul_int(mpz_t out, const mpz_t big, int n) {
  mpz_mul_ui(out, big, int_magnitude(n));
  if (n < 0) mpz_neg(out, out);
}

// A product of integers of a and b binary digits has at most a + b: one
// past the size bound is refused before GMP allocates it.
void check_product_bits(const gen& a, const gen& b) {
  check_integer_result_bits(integer_bit_length(a) + integer_bit_length(b), "Mul");
}

gen bigint_times_int(const gen& big, int n) {
  check_product_bits(big, gen(n));
  return gen_from_mpz_computed([&](mpz_ptr z) { mpz_mul_int(z, gen_mpz(big), n); });
}

gen bigint_times_bigint(const gen& a, const gen& b) {
  check_product_bits(a, b);
  return gen_from_mpz_computed([&](mpz_ptr z) { mpz_mul(z, gen_mpz(a), gen_mpz(b)); });
}

double to_double(const gen& g) {
  switch (g.type) {
    case _SMALLINT_: return static_cast<double>(g.val);
    case _BIGINT: return mpz_get_d(gen_mpz(g));
    case _LONGFLOAT: return g.lf().to_double();
    default: return g.dbl;
  }
}

gen long_float(const real_object& r) { return gen_from_real_object(r); }

gen collapse(const polynome& p) { return gen_from_polynome(p); }

// A list times a scalar (list on the left).
gen vecteur_times_scalar(const gen& a, const gen& b, const eval_context* ctx) {
  const vecteur& v = a.vect();
  // A vector object times a number is its displacement times the number.
  if (a.subtype == VECT_VECTOR && v.size() == 2) return gen_mul_ctx(vecteur_endpoints_difference(v), b, ctx);
  if (a.subtype == VECT_PNT) return gen_from_vecteur(vecteur_mul_first(b, v), VECT_PNT);
  if (a.subtype == VECT_POLY1 && gen_is_zero(b)) return b;
  return gen_scalar_times_vecteur(b, v, a.subtype);
}

// A scalar times a list (list on the right).
gen scalar_times_vecteur(const gen& a, const gen& b, const eval_context* ctx) {
  const vecteur& v = b.vect();
  if (b.subtype == VECT_VECTOR && v.size() == 2) return gen_mul_ctx(a, vecteur_endpoints_difference(v), ctx);
  if (b.subtype == VECT_PNT) return gen_from_vecteur(vecteur_mul_first(a, v), VECT_PNT);
  if (b.subtype == VECT_POLY1 && gen_is_zero(a)) return a;
  return gen_scalar_times_vecteur(a, v, b.subtype);
}

gen fraction_times_fraction(const gen& a, const gen& b) {
  fraction f = fraction_mul(a.frac(), b.frac());
  if (a.frac().num.type == _EXT && b.frac().num.type == _EXT) f = fraction_normal(f);
  return gen_from_fraction_reduced(f);
}

// A complex number with a long-float part.
bool is_long_float_complex_number(const gen& g) {
  return g.type == _COMPLEX && (g.pair()[0].type == _LONGFLOAT || g.pair()[1].type == _LONGFLOAT);
}

// The default branch: user types, long floats, then the symbolic product.
gen mul_general(const gen& a, const gen& b, const eval_context* ctx) {
  if (a.type == _USERTYPE) return a.user().mul(b);
  if (b.type == _USERTYPE) return b.user().mul(a);
  // An exact fraction (i/2 among them) times a complex long float: the
  // numerator's product over the denominator, which keeps the long floats'
  // digits (the symbolic product made the fraction a double).
  if (a.type == _FRAC && is_long_float_complex_number(b))
    return gen_div_ctx(gen_mul_ctx(a.frac().num, b, ctx), a.frac().den, ctx);
  if (b.type == _FRAC && is_long_float_complex_number(a))
    return gen_div_ctx(gen_mul_ctx(a, b.frac().num, ctx), b.frac().den, ctx);
  if (a.type == _LONGFLOAT) return real_object_mul_gen(a.lf(), b);
  if (b.type == _LONGFLOAT) return real_object_mul_gen(b.lf(), a);
  return gen_mul_symbolic(a, b, ctx);
}

// The integer quotient of m by 2^k, through the command iquo.
gen quotient_by_power_of_two(const mpz_t m, unsigned long k) {
  const gen divisor = gen_from_mpz_computed([k](mpz_ptr power) { mpz_setbit(power, k); });
  return cmd_iquo(gen_from_vecteur(vecteur_of2(gen_from_mpz_narrowed(m), divisor), VECT_SEQUENCE));
}

}  // namespace

// ---------------------------------------------------------------------------
// The operator and its dispatcher

gen gen_mul(const gen& a, const gen& b) {
  if (a.type == _SMALLINT_ && b.type == _SMALLINT_) return immediate_product(a.val, b.val);
  return gen_mul_dispatch(a, b, dispatch_key(a, b), default_context);
}

gen gen_mul_ctx(const gen& a, const gen& b, const eval_context* ctx) {
  if (a.type == _SMALLINT_ && b.type == _SMALLINT_) return immediate_product(a.val, b.val);
  return gen_mul_dispatch(a, b, dispatch_key(a, b), ctx);
}

gen gen_mul_dispatch(const gen& a, const gen& b, int key, const eval_context* ctx) {
  check_stack_depth();
  interruption_poll();
  switch (key) {
    // Doubles, with an integer or long float converted.
    case dispatch_key(_SMALLINT_, _DOUBLE_):
    case dispatch_key(_DOUBLE_, _SMALLINT_):
    case dispatch_key(_DOUBLE_, _DOUBLE_):
    case dispatch_key(_DOUBLE_, _BIGINT):
    case dispatch_key(_BIGINT, _DOUBLE_):
    case dispatch_key(_DOUBLE_, _LONGFLOAT):
    case dispatch_key(_LONGFLOAT, _DOUBLE_):
      return gen(to_double(a) * to_double(b));

    // Exact integers.
    case dispatch_key(_SMALLINT_, _BIGINT):
      return bigint_times_int(b, a.val);
    case dispatch_key(_BIGINT, _SMALLINT_):
      return bigint_times_int(a, b.val);
    case dispatch_key(_BIGINT, _BIGINT):
      return bigint_times_bigint(a, b);

    case dispatch_key(_LONGFLOAT, _LONGFLOAT):
      return long_float(a.lf().mul(b.lf()));

    // Complex numbers.
    case dispatch_key(_SMALLINT_, _COMPLEX):
    case dispatch_key(_DOUBLE_, _COMPLEX):
    case dispatch_key(_BIGINT, _COMPLEX):
    case dispatch_key(_LONGFLOAT, _COMPLEX):
      return gen_from_complex_parts(gen_mul_ctx(a, b.pair()[0], ctx), gen_mul_ctx(a, b.pair()[1], ctx));
    case dispatch_key(_COMPLEX, _SMALLINT_):
    case dispatch_key(_COMPLEX, _DOUBLE_):
    case dispatch_key(_COMPLEX, _BIGINT):
    case dispatch_key(_COMPLEX, _LONGFLOAT):
      return gen_from_complex_parts(gen_mul_ctx(a.pair()[0], b, ctx), gen_mul_ctx(a.pair()[1], b, ctx));
    case dispatch_key(_COMPLEX, _COMPLEX): {
      const gen& x = a.pair()[0];
      const gen& y = a.pair()[1];
      const gen& u = b.pair()[0];
      const gen& v = b.pair()[1];
      return gen_from_complex_parts(gen_sub_ctx(gen_mul_ctx(x, u, ctx), gen_mul_ctx(y, v, ctx), ctx),
                                    gen_add_ctx(gen_mul_ctx(u, y, ctx), gen_mul_ctx(v, x, ctx), ctx));
    }

    // Polynomes with scalars.
    case dispatch_key(_SMALLINT_, _POLYNOME):
    case dispatch_key(_DOUBLE_, _POLYNOME):
    case dispatch_key(_BIGINT, _POLYNOME):
    case dispatch_key(_LONGFLOAT, _POLYNOME):
    case dispatch_key(_COMPLEX, _POLYNOME):
    case dispatch_key(_USERTYPE, _POLYNOME):
      if (gen_is_one(a)) return b;
      return collapse(gen_mul_polynome(a, b.poly()));
    case dispatch_key(_MODULAR, _POLYNOME):
      return collapse(gen_mul_polynome(a, b.poly()));
    case dispatch_key(_POLYNOME, _SMALLINT_):
    case dispatch_key(_POLYNOME, _DOUBLE_):
    case dispatch_key(_POLYNOME, _BIGINT):
    case dispatch_key(_POLYNOME, _LONGFLOAT):
    case dispatch_key(_POLYNOME, _COMPLEX):
    case dispatch_key(_POLYNOME, _USERTYPE):
      if (gen_is_one(b)) return a;
      return collapse(polynome_mul_gen(a.poly(), b));
    case dispatch_key(_POLYNOME, _MODULAR):
      return collapse(polynome_mul_gen(a.poly(), b));
    case dispatch_key(_POLYNOME, _POLYNOME):
      return mulpoly(a, b);

    // Lists with scalars, element by element, a modular value on either side
    // (the default branch would bring the list into the modulus and ask for
    // the same product again). A list times a user number goes to the
    // default branch.
    case dispatch_key(_SMALLINT_, _VECT):
    case dispatch_key(_DOUBLE_, _VECT):
    case dispatch_key(_BIGINT, _VECT):
    case dispatch_key(_LONGFLOAT, _VECT):
    case dispatch_key(_COMPLEX, _VECT):
    case dispatch_key(_POLYNOME, _VECT):
    case dispatch_key(_IDNT, _VECT):
    case dispatch_key(_SYMB, _VECT):
    case dispatch_key(_FRAC, _VECT):
    case dispatch_key(_EXT, _VECT):
    case dispatch_key(_MODULAR, _VECT):
    case dispatch_key(_USERTYPE, _VECT):
      return scalar_times_vecteur(a, b, ctx);
    case dispatch_key(_VECT, _SMALLINT_):
    case dispatch_key(_VECT, _DOUBLE_):
    case dispatch_key(_VECT, _BIGINT):
    case dispatch_key(_VECT, _LONGFLOAT):
    case dispatch_key(_VECT, _COMPLEX):
    case dispatch_key(_VECT, _POLYNOME):
    case dispatch_key(_VECT, _IDNT):
    case dispatch_key(_VECT, _SYMB):
    case dispatch_key(_VECT, _FRAC):
    case dispatch_key(_VECT, _EXT):
    case dispatch_key(_VECT, _MODULAR):
      return vecteur_times_scalar(a, b, ctx);
    case dispatch_key(_VECT, _VECT):
      if (a.subtype == VECT_POLY1 || b.subtype == VECT_POLY1) return gen_poly1_product(a.vect(), b.vect());
      return gen_vecteur_product(a.vect(), b.vect());

    case dispatch_key(_SPOL1, _SPOL1):
      return gen_from_spol1(series_mul(a.spol1(), b.spol1(), ctx));
    case dispatch_key(_FRAC, _FRAC):
      return fraction_times_fraction(a, b);
    case dispatch_key(_EXT, _EXT):
      return ext_mul(a, b, ctx);

    // Modular values with integers and with each other.
    case dispatch_key(_SMALLINT_, _MODULAR):
    case dispatch_key(_BIGINT, _MODULAR):
      return gen_makemod(gen_mul_ctx(b.pair()[0], a, ctx), b.pair()[1]);
    case dispatch_key(_MODULAR, _SMALLINT_):
    case dispatch_key(_MODULAR, _BIGINT):
      return gen_makemod(gen_mul_ctx(a.pair()[0], b, ctx), a.pair()[1]);
    case dispatch_key(_MODULAR, _MODULAR):
      return modular_mul(a.pair(), b.pair());

    default:
      return mul_general(a, b, ctx);
  }
}

// ---------------------------------------------------------------------------
// In-place forms and operators

gen gen_mul_inplace(gen& a, const gen& b, const eval_context* ctx) {
  const int key = dispatch_key(a, b);
  if (key == dispatch_key(_DOUBLE_, _DOUBLE_)) {
    a.dbl *= b.dbl;
    return a;
  }
  if (key == dispatch_key(_SMALLINT_, _SMALLINT_)) {
    const std::int64_t p = int_product(a.val, b.val);
    if (p >= INT32_MIN && p <= INT32_MAX) {
      a.val = static_cast<int>(p);
      a.subtype = 0;
    } else {
      a = gen_from_int64(p);
    }
    return a;
  }
  interruption_poll();
  // Only an unshared big integer is updated in its own storage; b may be a
  // itself (a *= a), which GMP allows.
  if (a.type == _BIGINT && a.ref_count() == 1 &&
      (key == dispatch_key(_BIGINT, _BIGINT) || key == dispatch_key(_BIGINT, _SMALLINT_))) {
    check_product_bits(a, b);
    mpz_ptr z = gen_mpz(a);
    if (b.type == _BIGINT)
      mpz_mul(z, z, gen_mpz(b));
    else
      mpz_mul_int(z, z, b.val);
    if (mpz_sizeinbase(z, 2) < 32) a = gen(static_cast<int>(mpz_get_si(z)));
    return a;
  }
  a = gen_mul_ctx(a, b, ctx);
  return a;
}

gen gen_mul_inplace_default_ctx(gen& a, const gen& b) { return gen_mul_inplace(a, b, default_context); }

gen operator*(const gen& a, const gen& b) { return gen_mul(a, b); }

gen& operator*=(gen& a, const gen& b) {
  gen_mul_inplace(a, b, default_context);
  return a;
}

// ---------------------------------------------------------------------------
// Polynomes

gen mulpoly(const gen& a, const gen& b) {
  if (a.type != _POLYNOME || b.type != _POLYNOME) raise_bad_argument_type_msg("mulpoly");
  const polynome& p = a.poly();
  const polynome& q = b.poly();
  if (p.coord.empty()) return a;
  if (q.coord.empty()) return b;
  if (polynome_is_one(p)) return b;
  if (polynome_is_one(q)) return a;
  // One monomial: a shifted scalar product instead of the general product.
  if (p.coord.size() == 1) return collapse(polynome_shift_mul(q, p.coord.front().index, p.coord.front().coeff));
  if (q.coord.size() == 1) return collapse(polynome_shift_mul(p, q.coord.front().index, q.coord.front().coeff));
  // The result inherits a's monomial order, which later sums merge by.
  return gen(_POLYNOME, 0, new ref_polynome(polynome_mul(p, q)));
}

// ---------------------------------------------------------------------------
// Inner-loop product

void gen_mul_into(const gen& a, const gen& b, gen& c) {
  const int key = dispatch_key(a, b);
  if (c.type == _DOUBLE_ && key == dispatch_key(_DOUBLE_, _DOUBLE_)) {
    c.dbl = a.dbl * b.dbl;
    return;
  }
  if (key == dispatch_key(_SMALLINT_, _SMALLINT_) && c.type == _SMALLINT_) {
    const std::int64_t p = int_product(a.val, b.val);
    if (p >= INT32_MIN && p <= INT32_MAX) {
      c.val = static_cast<int>(p);
      c.subtype = 0;
    } else {
      c = gen_from_int64(p);
    }
    return;
  }
  // An unshared big integer keeps its storage and stays big: the caller
  // adds it to a sum right away.
  if (c.type == _BIGINT && c.ref_count() == 1) {
    check_product_bits(a, b);
    mpz_ptr z = gen_mpz(c);
    switch (key) {
      case dispatch_key(_SMALLINT_, _SMALLINT_):
        c = gen_from_int64(int_product(a.val, b.val));
        return;
      case dispatch_key(_SMALLINT_, _BIGINT):
        mpz_mul_int(z, gen_mpz(b), a.val);
        return;
      case dispatch_key(_BIGINT, _SMALLINT_):
        mpz_mul_int(z, gen_mpz(a), b.val);
        return;
      case dispatch_key(_BIGINT, _BIGINT):
        mpz_mul(z, gen_mpz(a), gen_mpz(b));
        return;
      default:
        break;
    }
  }
  c = gen_mul(a, b);
}

void gen_pow_by_squaring(const gen& x, unsigned n, gen& out) {
  // n = 0 would recurse forever; x^0 has no value of x's kind to give.
  if (n == 0) raise_bad_argument_value_msg("Pow");
  if (&out == &x) {
    const gen base = x;
    gen_pow_by_squaring(base, n, out);
    return;
  }
  if (n == 1) {
    out = x;
    return;
  }
  gen_pow_by_squaring(x, n >> 1, out);
  out = gen_mul(out, out);
  if (n & 1) out = gen_mul(out, x);
}

// ---------------------------------------------------------------------------
// Other helpers

gen gen_lcm(const gen& a, const gen& b) {
  const gen g = gen_gcd(a, b);
  return gen_mul(cmd_non_recursive_normal(gen_div(a, g), default_context), b);
}

gen modular_mul(const gen* a, const gen* b) {
  if (gen_not_equal(a[1], b[1])) raise_bad_argument_value_msg("Mod are different");
  return gen_makemod(gen_mul(a[0], b[0]), a[1]);
}

gen gen_norm2(const gen& g, const eval_context* ctx) {
  switch (g.type) {
    case _SMALLINT_:
    case _DOUBLE_:
    case _BIGINT:
    case _LONGFLOAT:
      return gen_mul_ctx(g, g, ctx);
    case _COMPLEX: {
      const gen& re = g.pair()[0];
      const gen& im = g.pair()[1];
      return gen_add_ctx(gen_mul_ctx(re, re, ctx), gen_mul_ctx(im, im, ctx), ctx);
    }
    default:
      return gen_mul_ctx(g, gen_conj(g, ctx), ctx);
  }
}

gen gen_complex_rounded_quotient(const gen& a, const gen& b) {
  const gen n = gen_norm2(b, nullptr);
  const gen s = gen_mul(a, gen_conj(b, nullptr));
  const gen re = gen_iquo_nearest(gen_re(s, default_context), n);
  const gen im = gen_iquo_nearest(gen_im(s, default_context), n);
  return gen_from_complex_parts(re, im);
}

vecteur vecteur_mul_first(const gen& x, const vecteur& v) {
  vecteur w = v;
  if (!w.empty()) w.front() = gen_mul(v.front(), x);
  return w;
}

gen long_float_integer_part(const gen& g, const eval_context* ctx) {
  if (g.type == _VECT) {
    vecteur out;
    out.reserve(g.vect().size());
    for (const gen& e : g.vect()) out.push_back(long_float_integer_part(e, ctx));
    return gen_from_vecteur(std::move(out), g.subtype);
  }
  if (g.type != _LONGFLOAT) return g;
  const gen minus_g = gen_neg(g);
  if (gen_is_strictly_positive(minus_g, ctx)) return gen_neg(long_float_integer_part(minus_g, ctx));
  // Zero has no meaningful binary exponent (MPFR gives the minimum
  // exponent, which would ask for a gigantic power of two).
  if (mpfr_zero_p(g.lf().number)) return gen(0);
  mpz_holder m;
  const mpfr_exp_t e = mpfr_get_z_2exp(m.z, g.lf().number);
  if (e >= 0) {
    check_integer_result_bits(mpz_sizeinbase(m.z, 2) + static_cast<std::uint64_t>(e), "floor");
    mpz_mul_2exp(m.z, m.z, static_cast<mp_bitcnt_t>(e));
    return gen_from_mpz_narrowed(m.z);
  }
  return quotient_by_power_of_two(m.z, static_cast<unsigned long>(-e));
}

vecteur vecteur_re(const vecteur& v, const eval_context* ctx) {
  vecteur out;
  out.reserve(v.size());
  for (const gen& e : v) out.push_back(gen_re(e, ctx));
  return out;
}

}  // namespace zarn
