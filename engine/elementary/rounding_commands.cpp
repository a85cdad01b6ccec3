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
#include "compat/library_commands.h"
#include "elementary/builders.h"
#include "elementary/command_table.h"
#include "poly/fraction.h"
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

}  // namespace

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
