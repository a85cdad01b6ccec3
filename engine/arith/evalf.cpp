// Approximate evaluation: the entry gen_evalf, the one-step approximation by
// tag, the "try" family that reports whether a value is a number, and the
// conversions to long floats and complex doubles.
#include "arith/evalf.h"

#include <gmp.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "arith/add.h"
#include "arith/assume.h"
#include "arith/compare.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/eval.h"
#include "arith/fraction_pair.h"
#include "arith/mul.h"
#include "arith/parts.h"
#include "arith/pow.h"
#include "elementary/commands.h"
#include "integration/commands.h"
#include "normal/alg_ext.h"
#include "poly/polynome.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "session/stack_guard.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function_ref.h"
#include "values/gen_user.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/numbers.h"
#include "values/payloads.h"
#include "values/print.h"

namespace zarn {

namespace {

// Working precision of ctx: 14 or fewer decimal digits are carried by
// doubles, more by long floats.
bool wants_long_floats(const eval_context* ctx) { return eval_context_decimal_digits(ctx) > 14; }

int working_bits(const eval_context* ctx) { return bits_for_decimal_digits(eval_context_decimal_digits(ctx)); }

// An integer (immediate or big) at the working precision of ctx.
gen integer_evalf(const gen& g, const eval_context* ctx) {
  if (wants_long_floats(ctx)) return gen_to_long_float(g, working_bits(ctx));
  if (g.type == _SMALLINT_) return gen(int_to_double_exact(g.val));
  return gen(mpz_get_d(gen_mpz(g)));
}

// A long float of nbits bits (at least MPFR's smallest precision), NaN.
std::unique_ptr<real_object> new_real_at(long nbits) {
  if (nbits < MPFR_PREC_MIN || nbits > MPFR_PREC_MAX) raise_bad_argument_value(nullptr);
  auto r = std::make_unique<real_object>();
  mpfr_set_prec(r->number, static_cast<mpfr_prec_t>(nbits));
  return r;
}

// Sets r from an integer, a double or a long float (rounding to nearest at
// r's precision). False for any other value.
bool set_real_from_number(real_object& r, const gen& g) {
  switch (g.type) {
    case _SMALLINT_: mpfr_set_si(r.number, g.val, MPFR_RNDN); return true;
    case _DOUBLE_: mpfr_set_d(r.number, g.dbl, MPFR_RNDN); return true;
    case _BIGINT: mpfr_set_z(r.number, gen_mpz(g), MPFR_RNDN); return true;
    case _LONGFLOAT: mpfr_set(r.number, g.lf().number, MPFR_RNDN); return true;
    default: return false;
  }
}

[[noreturn]] void raise_unable_to_convert(const gen& g) {
  raise_bad_argument_value_msg("Unable to convert to real " + gen_print(g, default_context));
}

// The precision argument of real_from_gen for the default-precision form.
constexpr long use_default_precision = -1;

// The conversion shared by real_object_from_gen and its default-precision
// form (nbits use_default_precision: MPFR's default precision, a long float
// its own). A precision MPFR cannot carry raises the prefixed Bad Argument
// Value. The result is a new object with one holder.
std::unique_ptr<real_object> real_from_gen(const gen& g, long nbits) {
  check_stack_depth();
  auto precision_for = [nbits](const gen& x) -> long {
    if (nbits != use_default_precision) return nbits;
    if (x.type == _LONGFLOAT) return x.lf().precision();
    return static_cast<long>(mpfr_get_default_prec());
  };
  if (g.type == _FRAC) {
    // Numerator and denominator converted alike, then divided; the
    // quotient's value and precision are taken.
    const fraction& f = g.frac();
    if (f.num.type > _LONGFLOAT || f.den.type > _LONGFLOAT) raise_unable_to_convert(g);
    const std::unique_ptr<real_object> num = real_from_gen(f.num, nbits);
    const std::unique_ptr<real_object> den = real_from_gen(f.den, nbits);
    return std::make_unique<real_object>(real_object_divide(*num, *den));
  }
  if (g.type > _LONGFLOAT) raise_unable_to_convert(g);
  std::unique_ptr<real_object> r = new_real_at(precision_for(g));
  set_real_from_number(*r, g);
  return r;
}

gen wrap_real(std::unique_ptr<real_object> r) { return gen(_LONGFLOAT, 0, r.release()); }

bool is_integer_value(const gen& g) { return g.type == _SMALLINT_ || g.type == _BIGINT; }

// The double nearest to the integer quotient num/den. Converting both
// integers to doubles first overflows when either is beyond 1.8e308, though
// the quotient need not be: (10^400+1)/(10^399+7) is about 10.
gen double_quotient(const gen& num, const gen& den) {
  const mpz_holder n(num);
  const mpz_holder d(den);
  mpfr_t q;
  mpfr_init2(q, std::max<mpfr_prec_t>(static_cast<mpfr_prec_t>(mpz_sizeinbase(n.z, 2)), 53));
  mpfr_set_z(q, n.z, MPFR_RNDN);  // exact at this precision
  mpfr_t r;
  mpfr_init2(r, 53);
  mpfr_div_z(r, q, d.z, MPFR_RNDN);
  const double value = mpfr_get_d(r, MPFR_RNDN);
  mpfr_clear(q);
  mpfr_clear(r);
  return gen(value);
}

// The real and imaginary parts of a number, read off directly; other values
// go through the general parts in the default context.
void split_parts(const gen& g, gen& re, gen& im) {
  if (g.type == _COMPLEX) {
    re = g.pair()[0];
    im = g.pair()[1];
  } else if (g.type <= _LONGFLOAT || g.type == _FRAC) {
    re = g;
    im = gen(0);
  } else {
    re = gen_re(g, default_context);
    im = gen_im(g, default_context);
  }
}

// 1-based position of the first element equal to e, 0 when there is none.
std::size_t position_in(const vecteur& v, const gen& e) {
  for (std::size_t i = 0; i < v.size(); ++i)
    if (gen_equal(v[i], e)) return i + 1;
  return 0;
}

bool identifier_evalf(const gen& g, int level, gen& out, const eval_context* ctx) {
  if (g.ref == symbol_pi.ref) {
    out = pi_numeric(ctx);
    return true;
  }
  if (g.ref == symbol_euler_gamma.ref) {
    out = euler_gamma_numeric(ctx);
    return true;
  }
  if (ctx || g.subtype != IDNT_GLOBAL) {
    if (!identifier_value_eval(identifier(&g.idnt()), level - 1, g, out, ctx)) return false;
  } else {
    out = identifier_global_eval_resolved(g, level - 1);
  }
  if (!identifier_assumed_value_resolve(g, out, true, ctx)) return false;
  // A value without a numeric value of its own (an expression still
  // holding names) is approximated part by part, one level down, so that
  // x with x := 1/3+y gives 0.333...+y rather than the exact sum.
  if (out.type == _SYMB || out.type == _VECT || out.type == _FRAC) out = gen_evalf(out, level - 1, ctx);
  return true;
}

// For a fraction g of two integers whose parts approximated to num and den
// are doubles: out is the double nearest to the quotient.
bool double_quotient_of(const gen& g, const gen& num, const gen& den, gen& out) {
  const fraction& f = g.frac();
  if (num.type != _DOUBLE_ || den.type != _DOUBLE_ || !is_integer_value(f.num) || !is_integer_value(f.den) ||
      gen_is_zero(f.den))
    return false;
  out = double_quotient(f.num, f.den);
  return true;
}

bool is_exact_rational(const gen& g) { return is_integer_value(g) || g.type == _FRAC; }

bool holds_big_integer(const gen& g) {
  return g.type == _BIGINT || (g.type == _FRAC && (g.frac().num.type == _BIGINT || g.frac().den.type == _BIGINT));
}

// A product with its exact rational factors multiplied together first,
// when there are two or more of them or one holds a big integer:
// x*n*inv(d) with n and d beyond the range of doubles is x times a
// quotient that may well be in range, while n and inv(d) approximated
// apart are infinity and 0; and 2*x*inv(3) is 0.666666666667*x, not
// 2.0*x*0.333333333333. Returns false when there is nothing to gather.
bool gathered_product_evalf(const gen& factors, int level, gen& out, const eval_context* ctx) {
  if (factors.type != _VECT) return false;
  gen exact(1);
  vecteur rest;
  int gathered = 0;
  bool big = false;
  for (const gen& f : factors.vect()) {
    if (is_exact_rational(f)) {
      exact = gen_mul(exact, f);
      big = big || holds_big_integer(f);
      ++gathered;
    } else if (gen_is_symbolic_of(f, fn_inv) && is_exact_rational(f.symb().argument) &&
               !gen_is_zero(f.symb().argument)) {
      exact = gen_div(exact, f.symb().argument);
      big = big || holds_big_integer(f.symb().argument);
      ++gathered;
    } else {
      rest.push_back(f);
    }
  }
  if (gathered < 2 && !big) return false;
  const gen number = gen_evalf(exact, level, ctx);
  if (rest.empty()) {
    out = number;
  } else {
    const gen others = rest.size() == 1 ? rest.front() : gen_symbolic(fn_times, gen_from_vecteur(std::move(rest)));
    out = gen_mul(number, gen_evalf(others, level, ctx));
  }
  return true;
}

// g holds a double or a long float somewhere.
bool holds_approximate_leaf(const gen& g) {
  switch (g.type) {
    case _DOUBLE_:
    case _LONGFLOAT: return true;
    case _COMPLEX: return holds_approximate_leaf(g.pair()[0]) || holds_approximate_leaf(g.pair()[1]);
    case _FRAC: return holds_approximate_leaf(g.frac().num) || holds_approximate_leaf(g.frac().den);
    case _VECT:
      for (const gen& e : g.vect())
        if (holds_approximate_leaf(e)) return true;
      return false;
    case _SYMB: return holds_approximate_leaf(g.symb().argument);
    default: return false;
  }
}

// The real and imaginary parts of a number with integer, double or
// long-float parts, set into re and im; false for anything else.
bool number_parts(const gen& g, mpfr_t re, mpfr_t im) {
  const auto set = [](const gen& x, mpfr_t r) {
    switch (x.type) {
      case _SMALLINT_: mpfr_set_si(r, x.val, MPFR_RNDN); return true;
      case _DOUBLE_: mpfr_set_d(r, x.dbl, MPFR_RNDN); return std::isfinite(x.dbl);
      case _LONGFLOAT: mpfr_set(r, x.lf().number, MPFR_RNDN); return mpfr_number_p(r) != 0;
      default: return false;
    }
  };
  if (g.type == _COMPLEX) return set(g.pair()[0], re) && set(g.pair()[1], im);
  mpfr_set_si(im, 0, MPFR_RNDN);
  return set(g, re);
}

// a and b are numbers that agree to bits binary digits (relative to the
// larger part of b); false when either is no finite number.
bool numbers_agree(const gen& a, const gen& b, long bits, mpfr_prec_t precision) {
  mpfr_t ar, ai, br, bi, d, m;
  mpfr_inits2(precision, ar, ai, br, bi, d, m, static_cast<mpfr_ptr>(nullptr));
  bool agree = number_parts(a, ar, ai) && number_parts(b, br, bi);
  if (agree) {
    mpfr_sub(d, ar, br, MPFR_RNDN);
    mpfr_abs(d, d, MPFR_RNDN);
    mpfr_sub(ai, ai, bi, MPFR_RNDN);
    mpfr_abs(ai, ai, MPFR_RNDN);
    mpfr_max(d, d, ai, MPFR_RNDN);
    mpfr_abs(m, br, MPFR_RNDN);
    mpfr_abs(bi, bi, MPFR_RNDN);
    mpfr_max(m, m, bi, MPFR_RNDN);
    mpfr_mul_2si(m, m, -bits, MPFR_RNDN);
    agree = mpfr_cmp(d, m) <= 0;
  }
  mpfr_clears(ar, ai, br, bi, d, m, static_cast<mpfr_ptr>(nullptr));
  return agree;
}

// ln(u) of an exact u (an expression or a fraction) at the working
// precision of ctx. Its exact forms cancel: atanh(1/10^30) is
// ln((10^30+1)/(10^30-1))/2 and asinh(-10^30) is ln(sqrt(10^60+1)-10^30),
// whose argument computed at the working precision has no correct digit
// left (asinh(-10^30) came out positive). The logarithm is therefore taken
// with guard digits, growing until two values agree to the working
// precision, and rounded to it. False when the value is no number.
bool guarded_ln_evalf(const gen& u, int level, gen& out, const eval_context* ctx) {
  const int digits = eval_context_decimal_digits(ctx);
  const bool doubles = !wants_long_floats(ctx);
  const long target = doubles ? 53 : working_bits(ctx);
  const mpfr_prec_t saved_precision = mpfr_get_default_prec();
  gen previous;
  bool found = false;
  for (int extra = 10, round = 0; round < 6; ++round, extra *= 3) {
    eval_context_set_decimal_digits(std::max(digits, 15) + extra, ctx);
    gen v;
    try {
      v = function_ref_call(fn_ln, gen_evalf(u, level, ctx), ctx);
    } catch (...) {
      eval_context_set_decimal_digits(digits, ctx);
      mpfr_set_default_prec(saved_precision);
      throw;
    }
    eval_context_set_decimal_digits(digits, ctx);
    mpfr_set_default_prec(saved_precision);
    mpfr_t probe_re, probe_im;
    mpfr_inits2(64, probe_re, probe_im, static_cast<mpfr_ptr>(nullptr));
    const bool number = number_parts(v, probe_re, probe_im);
    mpfr_clears(probe_re, probe_im, static_cast<mpfr_ptr>(nullptr));
    if (!number) return false;
    // A zero is no agreement: ln(u) of an exact u other than 1 is not 0,
    // its argument only rounded to 1 (ln(1+1/10^300) at 20 digits).
    if (round > 0 && !gen_is_zero(v) && numbers_agree(previous, v, target + 8, static_cast<mpfr_prec_t>(bits_for_decimal_digits(digits + extra)))) {
      found = true;
      previous = v;
      break;
    }
    previous = v;
  }
  (void)found;  // after the last round its value stands, the best there is
  out = doubles ? gen_evalf_double(previous, 1, ctx) : gen_to_long_float_complex(previous, static_cast<int>(target));
  return true;
}

bool symbolic_evalf(const gen& g, int level, gen& out, const eval_context* ctx) {
  const gen held(g);  // the node stays alive while it is approximated
  const symbolic_node& s = held.symb();
  const gen& a = s.argument;
  if (s.operation == fn_times && gathered_product_evalf(a, level, out, ctx)) return true;
  // Not in degree mode: there the long floats of the guard digits would
  // take the angles of sin and cos in radians, as long floats always do.
  if (s.operation == fn_ln && (a.type == _SYMB || a.type == _FRAC) && eval_context_angle_radian(ctx) &&
      !holds_approximate_leaf(a) && guarded_ln_evalf(a, level, out, ctx))
    return true;
  // An immediate integer exponent stays exact: x^3 is an exact power of the
  // approximated base.
  if (s.operation == fn_pow && a.type == _VECT && a.vect().size() == 2 && a.vect()[1].type == _SMALLINT_) {
    out = gen_pow(gen_evalf(a.vect()[0], level, ctx), a.vect()[1], ctx);
    return true;
  }
  // A power of two numbers that stays a power after approximation (an
  // exact complex exponent or base: i^i) is computed as exp(b ln a).
  if (s.operation == fn_pow && a.type == _VECT && a.vect().size() == 2) {
    const gen base = gen_evalf(a.vect()[0], level, ctx);
    const gen exponent = gen_evalf(a.vect()[1], level, ctx);
    out = gen_pow(base, exponent, ctx);
    if (gen_is_symbolic_of(out, fn_pow) && (gen_is_number(base) || base.type == _FRAC) &&
        (gen_is_number(exponent) || exponent.type == _FRAC))
      out = gen_evalf(function_ref_call(fn_exp, gen_mul_ctx(exponent, function_ref_call(fn_ln, base, ctx), ctx), ctx),
                      level, ctx);
    return true;
  }
  // A rootof of exact lists is approximated from them, not from their
  // approximations.
  if (s.operation == fn_rootof && rootof_exact_evalf(a, out, ctx)) return true;
  // A numeric integral replaces symbolic integration.
  if (s.operation == fn_integrate) {
    out = cmd_romberg(a, ctx);
    return true;
  }
  out = symbolic_node_evalf(s, level, ctx);
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Approximation

gen gen_evalf(const gen& g, int level, const eval_context* ctx) {
  check_user_interruption();
  if (level == 0) return g;
  // Approximations may move MPFR's process-wide default precision to the
  // working precision (the numeric constants do); an error must not leave
  // it moved.
  const mpfr_prec_t saved_precision = mpfr_get_default_prec();
  try {
    gen out;
    if (gen_evalf_core(g, level, out, ctx)) return out;
    return g;
  } catch (...) {
    mpfr_set_default_prec(saved_precision);
    throw;
  }
}

gen gen_evalf_inline(const gen& g, int level, const eval_context* ctx) { return gen_evalf(g, level, ctx); }

bool gen_evalf_is_zero(const gen& g, const eval_context* ctx) {
  if (g.type != _SMALLINT_ || (g.subtype == 0 && wants_long_floats(ctx))) return gen_is_zero(gen_evalf(g, 1, ctx));
  check_user_interruption();
  // A keyword is kept as it is; a plain integer becomes a double, zero up
  // to epsilon (integer_evalf, gen_is_zero).
  if (g.subtype != 0) return g.val == 0;
  return std::fabs(int_to_double_exact(g.val)) <= eval_context_epsilon(nullptr);
}

bool gen_evalf_core(const gen& g, int level, gen& out, const eval_context* ctx) {
  check_stack_depth();
  if (level == 0) return false;
  switch (g.type) {
    case _SMALLINT_:
      if (g.subtype != 0) return false;  // a keyword
      out = integer_evalf(g, ctx);
      return true;
    case _DOUBLE_:
    case _LONGFLOAT:
      return false;
    case _BIGINT:
      out = integer_evalf(g, ctx);
      return true;
    case _COMPLEX: {
      const gen re = gen_evalf(g.pair()[0], level, ctx);
      const gen im = gen_evalf(g.pair()[1], level, ctx);
      out = gen_from_complex_parts(re, im);
      return true;
    }
    case _POLYNOME:
      out = gen_from_polynome(polynome_apply_to_coeffs_unary(g.poly(), gen_numeric_or_self));
      return true;
    case _IDNT:
      return identifier_evalf(g, level, out, ctx);
    case _VECT: {
      const gen held(g);
      out = vecteur_evalf(held.vect(), held.subtype, level, ctx);
      return true;
    }
    case _SYMB:
      return symbolic_evalf(g, level, out, ctx);
    case _SPOL1:
      raise_bad_argument_type_msg("Evalf");
    case _FRAC: {
      const gen num = gen_evalf(g.frac().num, level, ctx);
      const gen den = gen_evalf(g.frac().den, level, ctx);
      if (double_quotient_of(g, num, den, out)) return true;
      out = gen_div(num, den);
      return true;
    }
    case _EXT: {
      const gen value = gen_eval(g.pair()[0], level, ctx);
      const gen pmin = gen_eval(g.pair()[1], level, ctx);
      out = evalf_algebraic_number(value, pmin, ctx);
      return true;
    }
    case _USERTYPE:
      out = g.user().evalf(level, ctx);
      return true;
    default:
      break;
  }
  // Strings, functions, rootofs, modular values, tables, equation data and
  // three-word records are kept; unknown tags are refused.
  if (static_cast<unsigned short>(g.type) >= _RAWPTR_) raise_bad_argument_type_msg("Evalf");
  return false;
}

gen vecteur_evalf(const vecteur& v, int subtype, int level, const eval_context* ctx) {
  vecteur result;
  result.reserve(v.size());
  for (const gen& e : v) {
    gen r = gen_evalf(e, level, ctx);
    if (subtype == VECT_SEQUENCE && is_sequence(r)) {
      for (const gen& x : r.vect()) result.push_back(x);
    } else if (subtype == VECT_SET) {
      if (!position_in(result, r)) result.push_back(std::move(r));
    } else {
      result.push_back(std::move(r));
    }
  }
  return gen_from_vecteur(std::move(result), static_cast<short>(subtype));
}

// ---------------------------------------------------------------------------
// Numeric values

bool gen_try_evalf(const gen& g, gen& out, int level, const eval_context* ctx) {
  check_stack_depth();
  switch (g.type) {
    case _SMALLINT_:
    case _BIGINT:
    case _COMPLEX:
      out = gen_evalf(g, 1, ctx);
      return true;
    case _DOUBLE_:
    case _LONGFLOAT:
      out = g;
      return true;
    case _IDNT:
      return identifier_try_evalf(identifier(&g.idnt()), g.subtype, out, level, ctx);
    case _VECT: {
      const gen held(g);
      const vecteur& v = held.vect();
      if (held.subtype == VECT_ASSUME && !v.empty()) {
        out = v.back();
        return true;
      }
      vecteur values;
      values.reserve(v.size());
      for (const gen& e : v) {
        gen value;
        if (!gen_try_evalf(e, value, level, ctx)) return false;
        values.push_back(std::move(value));
      }
      out = gen_from_vecteur(std::move(values), held.subtype);
      return true;
    }
    case _SYMB: {
      const gen held(g);
      if (held.symb().operation == fn_rootof && rootof_exact_evalf(held.symb().argument, out, ctx)) return true;
      gen argument;
      if (!gen_try_evalf(held.symb().argument, argument, level, ctx)) return false;
      gen value = function_ref_call(held.symb().operation, argument, ctx);
      if (value.type == _SMALLINT_ || value.type == _BIGINT) value = gen_evalf(value, 1, ctx);
      out = std::move(value);
      return out.type == _DOUBLE_ || out.type == _LONGFLOAT || out.type == _COMPLEX;
    }
    case _FRAC: {
      gen num, den;
      if (!gen_try_evalf(g.frac().num, num, level, ctx) || !gen_try_evalf(g.frac().den, den, level, ctx))
        return false;
      if (double_quotient_of(g, num, den, out)) return true;
      out = gen_div_inline(num, den);
      return true;
    }
    case _EXT: {
      // The exact minimal polynomial goes along: its recorded closed form
      // gives the root; a minimal polynomial rewritten over a common
      // extension is reduced to it first.
      const gen e = g.pair()[1].type == _VECT ? g : ext_reduce_EXT(g);
      if (e.type != _EXT) return gen_try_evalf(e, out, level, ctx);
      gen value, pmin;
      if (!gen_try_evalf(e.pair()[0], value, level, ctx) || !gen_try_evalf(e.pair()[1], pmin, level, ctx))
        return false;
      const gen r = evalf_algebraic_number(e.pair()[0], e.pair()[1], ctx);
      // No root was found (coefficients beyond the range of doubles): the
      // number has no value here, and trying again would never end.
      if (r.type == _EXT) return false;
      return gen_try_evalf(r, out, level, ctx);
    }
    default:
      return false;
  }
}

bool identifier_try_evalf(const identifier& id, int subtype, gen& out, int level, const eval_context* ctx) {
  if (id.rec == &symbol_pi.idnt()) {
    out = pi_numeric(ctx);
    return true;
  }
  gen p = gen_from_identifier(id);
  p.subtype = static_cast<short>(subtype);
  p = gen_evalf(p, level, ctx);
  if (p.type == _SYMB || p.type == _IDNT) return false;
  return gen_try_evalf(p, out, 0, ctx);
}

gen gen_evalf_double(const gen& g, int level, const eval_context* ctx) {
  gen out;
  if (!gen_try_evalf(g, out, level, ctx)) return g;
  if (out.type == _COMPLEX)
    return gen_from_complex_parts(gen_longfloat_to_double(out.pair()[0]), gen_longfloat_to_double(out.pair()[1]));
  return gen_longfloat_to_double(out);
}

gen gen_evalf_then_double(const gen& g, int level, const eval_context* ctx) {
  return gen_evalf_double(gen_evalf(g, level, ctx), level, ctx);
}

bool gen_is_finite_number(const gen& g) {
  switch (g.type) {
    case _SMALLINT_:
    case _BIGINT:
    case _FRAC: return true;
    case _DOUBLE_: return std::isfinite(g.dbl);
    case _LONGFLOAT: return g.lf().not_inf() && g.lf().not_nan();
    case _COMPLEX: return gen_is_finite_number(g.pair()[0]) && gen_is_finite_number(g.pair()[1]);
    default: return false;
  }
}

namespace {

// g approximated at level 1 with at least `digits` decimal digits; true when
// that gives a finite number. The digits setting and MPFR's default
// precision are put back; an error of the approximation (a function without
// a long-float evaluation may refuse) counts as no value, an interruption
// goes on.
bool evalf_finite_at_digits(const gen& g, int digits, gen& out, const eval_context* ctx) {
  const int saved_digits = eval_context_decimal_digits(ctx);
  const mpfr_prec_t saved_precision = mpfr_get_default_prec();
  const auto restore = [&] {
    eval_context_set_decimal_digits(saved_digits, ctx);
    mpfr_set_default_prec(saved_precision);
  };
  bool found = false;
  eval_context_set_decimal_digits(std::max(saved_digits, digits), ctx);
  try {
    found = gen_try_evalf(g, out, 1, ctx) && gen_is_finite_number(out);
  } catch (const std::runtime_error&) {
    if (interrupted_flag) {
      restore();
      throw;
    }
  } catch (...) {
    restore();
    throw;
  }
  restore();
  return found;
}

// A real long float; exact numbers count (they carry no rounding), doubles
// do not (a part computed in doubles only rounds alike at every precision).
bool is_real_long_value(const gen& v) {
  return v.type == _LONGFLOAT || v.type == _SMALLINT_ || v.type == _BIGINT || v.type == _FRAC;
}

}  // namespace

bool gen_try_evalf_decision(const gen& g, gen& out, const eval_context* ctx) {
  gen value;
  bool found = evalf_finite_at_digits(g, decision_digits, value, ctx);
  if (!found) found = gen_try_evalf(g, value, 1, ctx) && gen_is_finite_number(value);
  if (found) out = value;
  return found;
}

int gen_numeric_sign_decision(const gen& g, const eval_context* ctx) {
  gen low;
  if (!evalf_finite_at_digits(g, decision_digits, low, ctx) || !is_real_long_value(low)) return 2;
  // Each further precision is compared with the one before it; an exact 0
  // at one precision (a zero whose rounding happened to cancel) is passed
  // over to the next.
  for (int times = 2; times <= 3; ++times) {
    gen high;
    if (!evalf_finite_at_digits(g, times * decision_digits, high, ctx) || !is_real_long_value(high)) return 2;
    if (gen_is_exactly_zero(low) && gen_is_exactly_zero(high)) return 0;
    const gen size_low = gen_abs(low, ctx), size_high = gen_abs(high, ctx);
    // The two agree to 8 digits: a value that is not zero (a cancellation
    // of up to about 20 digits leaves that many at the lower precision).
    if (!gen_is_exactly_zero(high) &&
        gen_is_greater(size_high, gen_mul(gen_pow_int(gen(10), 8), gen_abs(gen_sub(low, high), ctx)), ctx))
      return gen_is_strictly_positive(high, ctx) ? 1 : -1;
    // The rounding error of an exact zero shrinks with the precision.
    if (gen_is_greater(size_low, gen_mul(gen_pow_int(gen(10), 15), size_high), ctx)) return 0;
    low = high;
  }
  return 2;
}

gen gen_numeric_or_self(const gen& g) {
  gen value;
  if (gen_try_evalf(g, value, 1, default_context)) return value;
  return g;
}

gen gen_numeric_like(const gen& g, const gen& model, const eval_context* ctx) {
  long bits = 0;
  if (model.type == _LONGFLOAT) bits = model.lf().precision();
  if (model.type == _COMPLEX)
    for (const gen& part : {model.pair()[0], model.pair()[1]})
      if (part.type == _LONGFLOAT) bits = std::max(bits, part.lf().precision());
  if (bits == 0) return gen_numeric_or_self(g);
  int digits = std::max(15, static_cast<int>(static_cast<double>(bits) * 0.30103));
  while (bits_for_decimal_digits(digits) < bits) ++digits;
  const int saved_digits = eval_context_decimal_digits(ctx);
  const mpfr_prec_t saved_precision = mpfr_get_default_prec();
  eval_context_set_decimal_digits(digits, ctx);
  try {
    gen value;
    if (!gen_try_evalf(g, value, 1, ctx)) value = g;
    eval_context_set_decimal_digits(saved_digits, ctx);
    mpfr_set_default_prec(saved_precision);
    if (value.type == _LONGFLOAT || (value.type == _COMPLEX && gen_is_approx(value)))
      value = gen_to_long_float_complex(value, static_cast<int>(bits));
    return value;
  } catch (...) {
    eval_context_set_decimal_digits(saved_digits, ctx);
    mpfr_set_default_prec(saved_precision);
    throw;
  }
}

// ---------------------------------------------------------------------------
// Conversions

real_object real_object_from_gen(const gen& g, int nbits) { return *real_from_gen(g, nbits); }

real_object real_object_from_gen_default(const gen& g) { return *real_from_gen(g, use_default_precision); }

gen gen_to_long_float(const gen& g, int nbits) { return wrap_real(real_from_gen(g, nbits)); }

gen gen_to_long_float_complex(const gen& g, int nbits) {
  gen re, im;
  split_parts(g, re, im);
  if (gen_is_zero(im)) return gen_to_long_float(re, nbits);
  const gen re_long = gen_to_long_float(re, nbits);
  const gen im_long = gen_to_long_float(im, nbits);
  return gen_from_complex_parts(re_long, im_long);
}

vecteur vecteur_to_long_float(const vecteur& v, int nbits) {
  vecteur result;
  result.reserve(v.size());
  for (const gen& e : v) result.push_back(gen_to_long_float_complex(e, nbits));
  return result;
}

gen gen_evalf_digits(const gen& g, int nbits) { return gen_to_long_float_complex(g, nbits); }

std::complex<double> gen_to_complex_double(const gen& g) {
  switch (g.type) {
    case _SMALLINT_: return {static_cast<double>(g.val), 0.0};
    case _DOUBLE_: return {g.dbl, 0.0};
    case _BIGINT: {
      const gen d = gen_longfloat_to_double(gen_evalf(g, 1, default_context));
      if (d.type != _DOUBLE_) raise_bad_argument_value(nullptr);
      return {d.dbl, 0.0};
    }
    case _COMPLEX: {
      if (g.subtype == (COMPLEX_REAL_DOUBLE | COMPLEX_IMAG_DOUBLE) && g.pair()[0].type == _DOUBLE_ &&
          g.pair()[1].type == _DOUBLE_)
        return {g.pair()[0].dbl, g.pair()[1].dbl};
      const gen c = gen_evalf_double(g, 1, default_context);
      if (c.type == _DOUBLE_) return {c.dbl, 0.0};
      if (c.type == _COMPLEX && c.pair()[0].type == _DOUBLE_ && c.pair()[1].type == _DOUBLE_)
        return {c.pair()[0].dbl, c.pair()[1].dbl};
      raise_bad_argument_value(nullptr);
    }
    default:
      raise_bad_argument_value_msg("gen -> complex");
  }
}

}  // namespace zarn
