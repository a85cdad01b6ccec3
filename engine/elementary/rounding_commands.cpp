#include "elementary/rounding_commands.h"

#include <gmp.h>
#include <mpfr.h>

#include <cmath>

#include "arith/add.h"
#include "arith/compare.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/evalf.h"
#include "arith/iquo.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "aliases/library_commands.h"
#include "elementary/elementary_builders.h"
#include "elementary/commands.h"
#include "arith/fraction_pair.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "normal/normal.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/elementwise.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

bool is_fraction_of_integers(const gen& g) {
  return g.type == _FRAC && gen_is_plain_integer(g.frac().num) && gen_is_plain_integer(g.frac().den);
}

// The exact integer equal to the integral double d.
gen integer_from_integral_double(double d) {
  mpz_t z;
  mpz_init_set_d(z, d);
  gen result = gen_from_mpz_narrowed(z);
  mpz_clear(z);
  return result;
}

// The numeric value that floor and ceil round when x is not an exact number:
// x itself, or the value of a lone identifier. Replacing the identifiers of
// an expression by their values without applying the operators again can
// only make a number of a number or of a lone identifier, so the other
// values are kept as they are (and end as the command's node).
gen numeric_value_of_symbols(const gen& x, const eval_context* ctx) {
  if (x.type != _IDNT) return x;
  return gen_evalf_inline(x, 1, ctx);
}

bool is_finite_long_float(const gen& y) { return mpfr_number_p(y.lf().number) != 0; }

gen floor_of_long_float(const gen& y, const eval_context* ctx) {
  const gen t = long_float_integer_part(y, ctx);
  if (gen_is_strictly_positive(gen_neg(y), ctx) && !gen_is_zero(gen_sub(t, y))) return gen_sub(t, gen_one);
  return t;
}

gen complex_parts_combined(const gen& x, const eval_context* ctx, gen (*f)(const gen&, const eval_context*)) {
  const gen re = f(x.pair()[0], ctx);
  const gen im = f(x.pair()[1], ctx);
  return gen_add(re, gen_mul(imaginary_unit, im));
}

bool is_number_for_jump_test(const gen& g) {
  switch (g.type) {
    case _SMALLINT_:
    case _DOUBLE_:
    case _BIGINT:
    case _LONGFLOAT:
    case _COMPLEX:
    case _FRAC:
      return true;
    default:
      return false;
  }
}

// p - a - 1/2 in rational normal form is zero. A number is its own normal
// form, so only expressions go to the normal-form command.
bool is_half_integer_below(const gen& p, const gen& a, const eval_context* ctx) {
  gen d = gen_sub(gen_sub(p, a), plus_one_half);
  if (!is_number_for_jump_test(d)) d = function_ref_call(fn_ratnormal, d, ctx);
  return gen_is_zero(d);
}

gen coefficient_list(const gen& p) {
  if (gen_is_zero(p)) return gen_from_vecteur(vecteur{}, VECT_LIST);
  return gen_from_vecteur(vecteur{p}, VECT_LIST);
}

// The floor of an exact value is read from its values at d and 2d digits,
// d from first_floor_digits up to last_floor_digits.
constexpr int first_floor_digits = 30;
constexpr int last_floor_digits = 1920;


// The value of g at the given number of digits; the settings are restored
// on every path.
gen value_at_digits(const gen& g, int digits, const eval_context* ctx) {
  const int saved_digits = eval_context_decimal_digits(ctx);
  const mpfr_default_precision_guard precision;
  eval_context_set_decimal_digits(digits, ctx);
  try {
    const gen v = gen_evalf(g, 1, ctx);
    eval_context_set_decimal_digits(saved_digits, ctx);
    return v;
  } catch (...) {
    eval_context_set_decimal_digits(saved_digits, ctx);
    throw;
  }
}

double as_double(const gen& g, const eval_context* ctx) {
  const gen d = gen_evalf_double(g, 1, ctx);
  return d.type == _DOUBLE_ ? d.dbl : std::nan("");
}

}  // namespace

// The floor of an exact real value: rationals exactly; another value from
// its values at d and 2d digits, whose difference bounds the error of the
// first: the floor is taken when the value is farther than that from every
// integer. A value that stays that close to an integer must equal it
// exactly (the difference normalises to 0). The nested quotients of a long
// expansion lose digits to cancellation: the precision grows until the
// floor is certain. False when it cannot be decided (no real numeric
// value, or too close to an integer it does not provably equal).
bool exact_floor(const gen& q, gen& out, const eval_context* ctx) {
  if (gen_is_plain_integer(q)) {
    out = q;
    return true;
  }
  if (is_fraction_of_integers(q)) {
    out = cmd_floor(q, ctx);
    return true;
  }
  for (int digits = first_floor_digits; digits <= last_floor_digits; digits *= 2) {
    check_user_interruption();
    const gen coarse = value_at_digits(q, digits, ctx);
    const gen fine = value_at_digits(q, 2 * digits, ctx);
    // A value that cancels to nothing at this precision (0/0, 1/0) is
    // tried again with more digits.
    if ((coarse.type != _LONGFLOAT && coarse.type != _DOUBLE_) || (fine.type != _LONGFLOAT && fine.type != _DOUBLE_))
      continue;
    const gen f = cmd_floor(fine, ctx);
    if (!gen_is_plain_integer(f)) continue;
    const double error = std::fabs(as_double(gen_sub(fine, coarse), ctx)) + std::pow(10.0, -digits);
    const double below = as_double(gen_sub(fine, f), ctx);
    const double above = as_double(gen_sub(gen_add(f, gen(1)), fine), ctx);
    if (!std::isfinite(error) || !std::isfinite(below) || !std::isfinite(above)) continue;
    if (below > 2 * error && above > 2 * error) {
      out = f;
      return true;
    }
    if (error < std::pow(10.0, -digits / 2)) {
      const gen nearest = below < above ? f : gen_add(f, gen(1));
      if (gen_is_zero(normal_core(gen_sub(q, nearest), true, ctx))) {
        out = nearest;
        return true;
      }
    }
  }
  return false;
}

gen cmd_floor(const gen& x, const eval_context* ctx) {
  if (gen_is_inf(x) || gen_is_undef(x)) return x;
  if (x.type == _VECT) return apply_elementwise_ctx_ref(x, ctx, cmd_floor);
  if (x.type == _COMPLEX) return complex_parts_combined(x, ctx, cmd_floor);
  if (gen_is_plain_integer(x)) return x;
  if (is_fraction_of_integers(x)) {
    const gen q = gen_iquo(x.frac().num, x.frac().den);
    return gen_is_positive(x, ctx) ? q : gen_sub(q, gen_one);
  }
  const gen y = numeric_value_of_symbols(x, ctx);
  if (y.type == _LONGFLOAT && is_finite_long_float(y)) return floor_of_long_float(y, ctx);
  // A non-finite double has no integer floor: it keeps the node.
  if (y.type == _DOUBLE_ && std::isfinite(y.dbl)) return integer_from_integral_double(std::floor(y.dbl));
  return symb_floor(x);
}

gen cmd_ceil(const gen& x, const eval_context* ctx) {
  if (gen_is_inf(x) || gen_is_undef(x)) return x;
  if (x.type == _VECT) return apply_elementwise_ctx_ref(x, ctx, cmd_ceil);
  if (x.type == _COMPLEX) return complex_parts_combined(x, ctx, cmd_ceil);
  if (gen_is_plain_integer(x)) return x;
  if (is_fraction_of_integers(x)) {
    const gen q = gen_iquo(x.frac().num, x.frac().den);
    return gen_is_positive(x, ctx) ? gen_add(q, gen_one) : q;
  }
  const gen y = numeric_value_of_symbols(x, ctx);
  if (y.type == _LONGFLOAT && is_finite_long_float(y)) return gen_neg(floor_of_long_float(gen_neg(y), ctx));
  if (y.type == _DOUBLE_ && std::isfinite(y.dbl)) return integer_from_integral_double(std::ceil(y.dbl));
  return symb_ceil(x);
}

gen cmd_round(const gen& x, const eval_context* ctx) {
  check_stack_depth();
  if (gen_is_inf(x) || gen_is_undef(x)) return x;
  if (x.type == _VECT) {
    const vecteur& v = x.vect();
    if (v.size() == 2 && x.subtype == VECT_SEQUENCE && v[1].type == _SMALLINT_) {
      const double scale = std::pow(10.0, static_cast<double>(v[1].val));
      return gen_div(cmd_round(gen_mul(gen(scale), v[0]), ctx), gen(scale));
    }
    // Every other list, pairs included, is rounded element by element:
    // adding 1/2 to a pair would read it as a polynomial and only move its
    // last element.
    return apply_elementwise_ctx_ref(x, ctx, cmd_round);
  }
  if (x.type == _COMPLEX) return complex_parts_combined(x, ctx, cmd_round);
  return cmd_floor(gen_add(x, plus_one_half), ctx);
}

gen taylor_floor(const gen& a, int order, const function_ref&, int direction, gen& shift,
                 const eval_context* ctx) {
  if (order < 0) return gen(0);
  shift = gen(0);
  gen p = cmd_floor(a, ctx);
  if (gen_equal(p, a)) {
    if (direction == 0) raise_bad_argument_value_msg("Taylor of floor with unsigned limit");
    if (direction == -1) p = gen_sub(p, gen_one);
  }
  return coefficient_list(p);
}

gen taylor_ceil(const gen& a, int order, const function_ref&, int direction, gen& shift,
                const eval_context* ctx) {
  if (order < 0) return gen(0);
  shift = gen(0);
  gen p = cmd_ceil(a, ctx);
  if (gen_equal(p, a)) {
    if (direction == 0) raise_bad_argument_value_msg("Taylor of ceil with unsigned limit");
    if (direction == 1) p = gen_add(p, gen_one);
  }
  return coefficient_list(p);
}

gen taylor_round(const gen& a, int order, const function_ref&, int direction, gen& shift,
                 const eval_context* ctx) {
  if (order < 0) return gen(0);
  shift = gen(0);
  gen p = cmd_round(a, ctx);
  if (is_half_integer_below(p, a, ctx)) {
    if (direction == 0) raise_bad_argument_value_msg("Taylor of round with unsigned limit");
    if (direction == -1) p = gen_sub(p, gen_one);
  }
  return coefficient_list(p);
}

}  // namespace zarn
