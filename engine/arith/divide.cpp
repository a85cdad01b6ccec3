// Quotients of values.
//
// gen_div divides two immediate integers inline; every other pair goes to
// gen_div_dispatch, whose one switch on the type-pair key (arith/dispatch.h)
// is the quotient's whole table. Keys no case names fall to
// gen_div_general, whose rules are tried in a fixed order and end in the
// symbolic quotient a * inv(b).
//
// Rational numbers take a direct exact path wherever the general machinery
// would reach for the fraction normaliser or the fraction-record quotients
// of the polynomial subsystem: for two integers those reduce to the lowest
// terms that gen_from_fraction_reduced computes with one gcd.
#include "arith/divide.h"

#include <gmp.h>

#include <cstdint>

#include "arith/dispatch.h"
#include "arith/equal.h"
#include "arith/evalf.h"
#include "arith/fraction.h"
#include "arith/fraction_pair.h"
#include "arith/gcd.h"
#include "arith/iquo.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "arith/vector_ops.h"
#include "calculus/series.h"
#include "elementary/commands.h"
#include "normal/normal.h"
#include "poly/poly_div.h"
#include "poly/poly_mul.h"
#include "poly/polynome.h"
#include "prog/commands.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "session/stack_guard.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/elementwise.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/numbers.h"
#include "values/operator_table.h"
#include "values/payloads.h"

namespace zarn {

namespace {

// An integer or a complex number with integer parts.
bool is_gaussian_integer(const gen& g) {
  return gen_is_plain_integer(g) || (g.type == _COMPLEX && gen_is_plain_integer(g.pair()[0]) && gen_is_plain_integer(g.pair()[1]));
}

// A fraction of two plain integers: a rational number.
bool is_rational_fraction(const gen& g) {
  return g.type == _FRAC && gen_is_plain_integer(g.frac().num) && gen_is_plain_integer(g.frac().den);
}

// Exact conversion of an immediate integer; a big integer is truncated by
// GMP.
double to_double(const gen& g) {
  switch (g.type) {
    case _SMALLINT_: return static_cast<double>(g.val);
    case _BIGINT: return mpz_get_d(gen_mpz(g));
    default: return g.dbl;
  }
}

// The quotient of two immediates. Zero divisors never reach the machine
// division; the remainder test runs in 64 bits, where -2^31 / -1 fits.
gen immediate_quotient(int a, int b) {
  if (b == 0) return a == 0 ? symbol_undef : symbol_infinity;
  const std::int64_t n = a;
  const std::int64_t d = b;
  if (n % d == 0) return gen_from_int64(n / d);
  return integer_fraction_lowest_terms(gen(a), gen(b));
}

// Two integers, immediate or big: exact quotient, or lowest terms.
gen integer_quotient(const gen& a, const gen& b) {
  if (gen_is_exactly_zero(b)) return gen_is_exactly_zero(a) ? symbol_undef : symbol_infinity;
  return integer_fraction_lowest_terms(a, b);
}

// The conjugate of a complex number: its parts with the imaginary one
// negated.
gen complex_conjugate(const gen& z) { return gen_from_complex_parts(z.pair()[0], gen_neg(z.pair()[1])); }

// A number over a complex number: (a * conj(b)) / norm2(b), the divisor a
// real number after that.
gen over_complex(const gen& a, const gen& b, const eval_context* ctx) {
  return gen_div_ctx(gen_mul_ctx(a, complex_conjugate(b), ctx), gen_norm2(b, nullptr), ctx);
}

// Each part of a complex number divided by b.
gen complex_parts_over(const gen& a, const gen& b, const eval_context* ctx) {
  return gen_from_complex_parts(gen_div_ctx(a.pair()[0], b, ctx), gen_div_ctx(a.pair()[1], b, ctx));
}

// A complex number over an integer.
gen complex_over_integer(const gen& a, const gen& b, const eval_context* ctx) {
  // Long-float parts are divided one by one: the exact rules below made
  // (1.0+2.0*i)/2 a fraction node.
  if (a.pair()[0].type == _LONGFLOAT || a.pair()[1].type == _LONGFLOAT) return complex_parts_over(a, b, ctx);
  if (a.pair()[0].type == _DOUBLE_ || a.pair()[1].type == _DOUBLE_) {
    const gen x = gen_numeric_or_self(a);
    const gen y = gen_numeric_or_self(b);
    // Dividing the numeric values again would come back here forever if
    // the divisor stayed an integer: divide the parts instead.
    if (gen_is_plain_integer(y)) return x.type == _COMPLEX ? complex_parts_over(x, y, ctx) : gen_div_ctx(x, y, ctx);
    return gen_div_ctx(x, y, ctx);
  }
  if (gen_is_exactly_zero(b)) return symbol_infinity;
  if (gen_is_exactly_zero(gen_irem(a, b))) return gen_iquo(a, b);
  return gen_integer_ratio(a, b);
}

// A list over a scalar: a vector object is multiplied by the inverse, any
// other list divided element by element, keeping its subtype.
gen vecteur_over_scalar(const gen& a, const gen& b, const eval_context* ctx) {
  if (a.subtype == VECT_VECTOR) return gen_mul_ctx(a, gen_inv(b, ctx), ctx);
  return gen_from_vecteur(vecteur_scalar_div(a.vect(), b), a.subtype);
}

// A scalar over a list: the product with the inverse matrix, or the
// unreduced fraction a / b.
gen scalar_over_vecteur(const gen& a, const gen& b, const eval_context* ctx) {
  if (gen_is_matrix(b)) return gen_mul_ctx(a, gen_inv(b, ctx), ctx);
  return gen_from_fraction_reduced(fraction(a, b));
}

gen vecteur_over_vecteur(const gen& a, const gen& b, const eval_context* ctx) {
  if (a.subtype == VECT_POLY1 || b.subtype == VECT_POLY1)
    return gen_from_fraction_reduced(fraction_normal(fraction(a, b)));
  if (b.vect().size() == 1) return gen_div_ctx(a, b.vect().front(), ctx);
  return apply_elementwise_pair_ctx(a, b, ctx, gen_div_ctx);
}

// (n1/d1) / (n2/d2) for two rational numbers.
gen rational_quotient(const fraction& f, const fraction& g) {
  return gen_from_fraction_reduced(fraction(gen_mul(f.num, g.den), gen_mul(f.den, g.num)));
}

gen fraction_over_fraction(const gen& a, const gen& b, const eval_context* ctx) {
  const fraction& f = a.frac();
  const fraction& g = b.frac();
  if (f.num.type == _COMPLEX || f.den.type == _COMPLEX || g.num.type == _COMPLEX || g.den.type == _COMPLEX)
    return gen_div_ctx(gen_mul_ctx(f.num, g.den, ctx), gen_mul_ctx(f.den, g.num, ctx), ctx);
  if (is_rational_fraction(a) && is_rational_fraction(b)) return rational_quotient(f, g);
  return gen_from_fraction_reduced(fraction_div(f, g));
}

// The normal form of b is exactly zero. Numbers, identifiers and lists are
// their own normal form as far as a zero test goes (a list is never zero),
// so only expressions are normalised.
bool normal_form_is_zero(const gen& b, const eval_context* ctx) {
  switch (b.type) {
    case _SMALLINT_:
    case _DOUBLE_:
    case _BIGINT:
    case _LONGFLOAT:
    case _COMPLEX:
    case _IDNT:
    case _VECT:
    case _FRAC:
      return gen_is_exactly_zero(b);
    default:
      return gen_is_exactly_zero(cmd_non_recursive_normal(b, ctx));
  }
}

bool is_symbolic_or_identifier(const gen& g) { return g.type == _SYMB || g.type == _IDNT; }

// A fraction over a value other than a fraction (rule 13).
gen fraction_over_value(const gen& a, const gen& b, const eval_context* ctx) {
  if (is_symbolic_or_identifier(b)) return gen_div_ctx(_FRAC2_SYMB(a), b, ctx);
  const fraction& f = a.frac();
  // (n/d) / b = n / (d b): exact for a rational over a Gaussian integer.
  if (is_rational_fraction(a) && is_gaussian_integer(b)) return gen_div_ctx(f.num, gen_mul_ctx(f.den, b, ctx), ctx);
  return gen_from_fraction_reduced(fraction_div_gen(f, b));
}

// A value other than a fraction over a fraction (rule 14).
gen value_over_fraction(const gen& a, const gen& b, const eval_context* ctx) {
  if (is_symbolic_or_identifier(a)) return gen_div_ctx(a, _FRAC2_SYMB(b), ctx);
  const fraction& f = b.frac();
  if (is_rational_fraction(b)) {
    // A list over a rational number is divided element by element, as over
    // any other number; a Gaussian integer a gives (a d) / n exactly.
    if (a.type == _VECT) return vecteur_over_scalar(a, b, ctx);
    if (is_gaussian_integer(a)) return gen_div_ctx(gen_mul_ctx(a, f.den, ctx), f.num, ctx);
  }
  return gen_from_fraction_reduced(gen_div_fraction(a, f));
}

// Rules 15 and 16: equations are divided side by side.
bool equation_quotient(const gen& a, const gen& b, gen& out, const eval_context* ctx) {
  gen a_lhs, a_rhs, b_lhs, b_rhs;
  const bool a_equation = binary_node_sides(a, fn_equal, a_lhs, a_rhs);
  const bool b_equation = binary_node_sides(b, fn_equal, b_lhs, b_rhs);
  if (a_equation && b_equation)
    out = gen_symbolic2(fn_equal, gen_div_ctx(a_lhs, b_lhs, ctx), gen_div_ctx(a_rhs, b_rhs, ctx));
  else if (a_equation)
    out = gen_symbolic2(fn_equal, gen_div_ctx(a_lhs, b, ctx), gen_div_ctx(a_rhs, b, ctx));
  else if (b_equation)
    out = gen_symbolic2(fn_equal, gen_div_ctx(a, b_lhs, ctx), gen_div_ctx(a, b_rhs, ctx));
  else
    return false;
  return true;
}

bool is_symbolic_kind(const gen& g) { return g.type == _IDNT || g.type == _SYMB || g.type == _FUNCTION; }

}  // namespace

// ---------------------------------------------------------------------------
// The operator and its dispatcher

gen gen_div(const gen& a, const gen& b) {
  if (a.type == _SMALLINT_ && b.type == _SMALLINT_) return immediate_quotient(a.val, b.val);
  return gen_div_dispatch(a, b, dispatch_key(a, b), default_context);
}

gen gen_div_inline(const gen& a, const gen& b) { return gen_div(a, b); }

gen gen_div_ctx(const gen& a, const gen& b, const eval_context* ctx) {
  if (a.type == _SMALLINT_ && b.type == _SMALLINT_) return immediate_quotient(a.val, b.val);
  return gen_div_dispatch(a, b, dispatch_key(a, b), ctx);
}

gen gen_div_dispatch(const gen& a, const gen& b, int key, const eval_context* ctx) {
  check_stack_depth();
  interruption_poll();
  // A modular divisor: the product with its modular inverse, nothing else.
  if (b.type == _MODULAR) return gen_mul_ctx(a, gen_inv(b, ctx), ctx);
  switch (key) {
    // Integers.
    case dispatch_key(_SMALLINT_, _SMALLINT_):
      return immediate_quotient(a.val, b.val);
    case dispatch_key(_BIGINT, _SMALLINT_):
    case dispatch_key(_BIGINT, _BIGINT):
      return integer_quotient(a, b);

    // Doubles: the IEEE quotient, no zero test.
    case dispatch_key(_SMALLINT_, _DOUBLE_):
    case dispatch_key(_DOUBLE_, _SMALLINT_):
    case dispatch_key(_DOUBLE_, _DOUBLE_):
    case dispatch_key(_DOUBLE_, _BIGINT):
    case dispatch_key(_BIGINT, _DOUBLE_):
      return gen(to_double(a) / to_double(b));

    // Complex numbers.
    case dispatch_key(_COMPLEX, _SMALLINT_):
    case dispatch_key(_COMPLEX, _BIGINT):
      return complex_over_integer(a, b, ctx);
    case dispatch_key(_SMALLINT_, _COMPLEX):
    case dispatch_key(_DOUBLE_, _COMPLEX):
    case dispatch_key(_BIGINT, _COMPLEX):
    case dispatch_key(_LONGFLOAT, _COMPLEX):
    case dispatch_key(_COMPLEX, _COMPLEX):
      return over_complex(a, b, ctx);
    case dispatch_key(_COMPLEX, _DOUBLE_):
    case dispatch_key(_COMPLEX, _LONGFLOAT):
      return complex_parts_over(a, b, ctx);

    // Polynomials.
    case dispatch_key(_SMALLINT_, _POLYNOME):
    case dispatch_key(_BIGINT, _POLYNOME):
    case dispatch_key(_COMPLEX, _POLYNOME):
      return gen_over_polynome(a, b.poly());
    case dispatch_key(_POLYNOME, _SMALLINT_):
    case dispatch_key(_POLYNOME, _BIGINT):
    case dispatch_key(_POLYNOME, _COMPLEX):
      return polynome_over_gen(a.poly(), b);
    case dispatch_key(_POLYNOME, _DOUBLE_):
    case dispatch_key(_POLYNOME, _LONGFLOAT):
      return gen_from_polynome(polynome_div_gen(a.poly(), b));
    case dispatch_key(_POLYNOME, _POLYNOME):
      return polynome_over_polynome(a, b);

    // Lists.
    case dispatch_key(_VECT, _SMALLINT_):
    case dispatch_key(_VECT, _DOUBLE_):
    case dispatch_key(_VECT, _BIGINT):
    case dispatch_key(_VECT, _COMPLEX):
    case dispatch_key(_VECT, _POLYNOME):
    case dispatch_key(_VECT, _IDNT):
    case dispatch_key(_VECT, _SYMB):
    case dispatch_key(_VECT, _EXT):
      return vecteur_over_scalar(a, b, ctx);
    case dispatch_key(_VECT, _VECT):
      return vecteur_over_vecteur(a, b, ctx);
    case dispatch_key(_SMALLINT_, _VECT):
    case dispatch_key(_BIGINT, _VECT):
    case dispatch_key(_COMPLEX, _VECT):
    case dispatch_key(_SYMB, _VECT):
      return scalar_over_vecteur(a, b, ctx);

    case dispatch_key(_SPOL1, _SPOL1):
      return gen_from_spol1(series_div(a.spol1(), b.spol1(), default_context));
    case dispatch_key(_FRAC, _FRAC):
      return fraction_over_fraction(a, b, ctx);

    default:
      return gen_div_general(a, b, ctx);
  }
}

gen gen_div_general(const gen& a, const gen& b, const eval_context* ctx) {
  check_stack_depth();
  check_user_interruption();

  if (gen_equal(a, symbol_undef) || gen_equal(b, symbol_undef)) return symbol_undef;

  // Units combine through the product and inverse of units.
  if (gen_is_symbolic_of(a, fn_unit) || gen_is_symbolic_of(b, fn_unit)) return gen_mul_ctx(a, gen_inv(b, ctx), ctx);

  if (gen_is_one(b)) return a;
  if (gen_is_minus_one(b)) return gen_neg(a);

  // 0/x keeps the zero of a's type, unless x is zero in normal form.
  if (gen_is_exactly_zero(a)) return normal_form_is_zero(b, ctx) ? symbol_undef : a;

  if (gen_is_inf(b)) return gen_is_inf(a) ? symbol_undef : gen(0);

  if (gen_equal(a, b)) {
    // b is never modular here: a modular divisor was handled first.
    if (a.type == _MODULAR) return gen_makemod(gen(1), a.pair()[1]);
    // x/x of a long float is the long float 1: an exact 1 inside a complex
    // long float left exp and ln of it unevaluated, and 2.0/2 was 1.
    if (a.type == _LONGFLOAT) return gen_from_real_object(real_object_divide(a.lf(), a.lf()));
    if (b.type == _LONGFLOAT) return gen_from_real_object(real_object_divide(b.lf(), b.lf()));
    return gen(1);
  }

  // An approximate operand turns the other one approximate when it can.
  if (gen_is_approx(a)) {
    gen value;
    if (gen_try_evalf(b, value, 1, ctx) && gen_not_equal(value, b)) return gen_div_ctx(a, value, ctx);
  }
  if (gen_is_approx(b)) {
    gen value;
    if (gen_try_evalf(a, value, 1, ctx) && gen_not_equal(value, a)) return gen_div_ctx(value, b, ctx);
  }

  // A long float over a long float or an integer: one correctly rounded
  // division (through the reciprocal, -2*10^20 over 10^20 was not -2, and
  // Gamma near its pole at -2 lost ten digits to that).
  if (a.type == _LONGFLOAT && b.type == _LONGFLOAT) return gen_from_real_object(real_object_divide(a.lf(), b.lf()));
  if (a.type == _LONGFLOAT && (b.type == _SMALLINT_ || b.type == _BIGINT))
    return gen_from_real_object(
        real_object_divide(a.lf(), real_object_from_gen(b, static_cast<int>(a.lf().precision()) + 64)));
  if (a.type == _LONGFLOAT) return real_object_mul_gen(a.lf(), gen_inv(b, ctx));
  if (b.type == _LONGFLOAT) return gen_mul_ctx(a, gen_from_real_object(b.lf().inv()), ctx);

  if (a.type == _USERTYPE || b.type == _USERTYPE) return gen_mul_ctx(a, gen_inv(b, ctx), ctx);

  if (a.type == _FRAC) return fraction_over_value(a, b, ctx);
  if (b.type == _FRAC) return value_over_fraction(a, b, ctx);

  gen equation;
  if (equation_quotient(a, b, equation, ctx)) return equation;

  if (!is_symbolic_kind(a) && !is_symbolic_kind(b)) {
    if (a.type == _STRING || b.type == _STRING) raise_bad_argument_type(nullptr);
    // Two integers (one of them big): lowest terms directly.
    if (gen_is_plain_integer(a) && gen_is_plain_integer(b)) return gen_from_fraction_reduced(fraction(a, b));
    return gen_from_fraction_reduced(fraction_normal(fraction(a, b)));
  }

  // The symbolic quotient: the product flattens a * inv(b).
  return gen_mul_ctx(a, symb_inv(b), ctx);
}

gen operator/(const gen& a, const gen& b) { return gen_div(a, b); }

gen& operator/=(gen& a, const gen& b) {
  a = gen_div(a, b);
  return a;
}

// ---------------------------------------------------------------------------
// Integer ratios and long floats

gen gen_integer_ratio(const gen& a, const gen& b) {
  check_stack_depth();
  if (gen_is_exactly_zero(b)) return gen_is_exactly_zero(a) ? symbol_undef : symbol_infinity;
  if (gen_is_plain_integer(a) && gen_is_plain_integer(b)) return integer_fraction_lowest_terms(a, b);
  // Gaussian integers. A real negative denominator changes sign first.
  if (gen_is_plain_integer(b) && integer_sign(b) < 0) return gen_integer_ratio(gen_neg(a), gen_neg(b));
  gen g = gen_gcd(a, b);
  // Only an ordinary integer is divided out of both.
  if (g.type == _COMPLEX) g = gen_gcd(g.pair()[0], g.pair()[1]);
  return gen_from_fraction_reduced(fraction(gen_iquo(a, g), gen_iquo(b, g)));
}

gen real_object_mul_gen(const real_object& r, const gen& g) {
  switch (g.type) {
    case _SMALLINT_:
    case _DOUBLE_:
    case _BIGINT:
    case _FRAC:
      return gen_from_real_object(r.mul(real_object_from_gen(g, static_cast<int>(r.precision()))));
    case _LONGFLOAT:
      return gen_from_real_object(r.mul(g.lf()));
    default:
      return gen_mul_symbolic(gen_from_real_object(r), g, default_context);
  }
}

}  // namespace zarn
