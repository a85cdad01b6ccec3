// The command evalf.
#include "elementary/approx_commands.h"

#include <mpfr.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "arith/evalf.h"
#include "elementary/commands.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// The largest digit count whose binary precision still fits an int.
constexpr int max_decimal_digits = 600000000;

// The digits setting stores max(|n|, 1).
int digits_setting(int n) {
  const int magnitude = n < 0 ? -n : n;  // immediate integers exclude INT_MIN
  return magnitude < 1 ? 1 : magnitude;
}

gen evalf_with_digits(const gen& x, int n, const eval_context* ctx) {
  const int digits = digits_setting(n);
  if (digits > max_decimal_digits) raise_bad_argument_value(ctx);
  const int saved_digits = eval_context_decimal_digits(ctx);
  const mpfr_prec_t saved_precision = mpfr_get_default_prec();
  eval_context_set_decimal_digits(digits, ctx);
  try {
    gen v = gen_evalf(x, 1, ctx);
    if (v.type == _LONGFLOAT || v.type == _COMPLEX) v = gen_evalf_digits(v, bits_for_decimal_digits(digits));
    eval_context_set_decimal_digits(digits_setting(saved_digits), ctx);
    return v;
  } catch (...) {
    // A failed approximation leaves both the digits setting and MPFR's
    // default precision as they were.
    eval_context_set_decimal_digits(saved_digits, ctx);
    mpfr_set_default_prec(saved_precision);
    throw;
  }
}

// The decimal digits from which approximations use long floats.
constexpr int double_digits_max = 14;

// g is, or holds in a list or an argument, a leaf for which found is true.
template <class Predicate>
bool holds_leaf(const gen& g, const Predicate& found) {
  if (found(g)) return true;
  switch (g.type) {
    case _VECT:
      for (const gen& e : g.vect())
        if (holds_leaf(e, found)) return true;
      return false;
    case _SYMB: return holds_leaf(g.symb().argument, found);
    default: return false;
  }
}

// g is or holds undef or an infinity (the symbol, or an infinite or NaN
// float): what an approximation in doubles gives where an exponent
// overflows.
bool holds_undef_or_infinity(const gen& g) {
  if (gen_has_non_finite(g)) return true;
  return holds_leaf(g, [](const gen& e) { return e.type == _IDNT && gen_is_infinity_symbol(e); });
}

// A double that is 0 or subnormal, alone or as a part of a complex: what an
// approximation in doubles gives where an exponent underflows.
bool is_zero_or_subnormal_double(const gen& g) {
  if (g.type == _DOUBLE_) return g.dbl == 0 || std::fpclassify(g.dbl) == FP_SUBNORMAL;
  if (g.type == _COMPLEX)
    return is_zero_or_subnormal_double(g.pair()[0]) || is_zero_or_subnormal_double(g.pair()[1]);
  return false;
}

// A long float, alone or as a part of a complex, that is not 0 but below
// the least normal double in size.
bool is_below_doubles(const gen& g) {
  if (g.type == _LONGFLOAT) {
    // |m| < 2^(e-1) for the exponent e, and DBL_MIN is 2^(DBL_MIN_EXP-2).
    const mpfr_srcptr m = g.lf().number;
    return mpfr_regular_p(m) && mpfr_get_exp(m) < DBL_MIN_EXP;
  }
  if (g.type == _COMPLEX) return is_below_doubles(g.pair()[0]) || is_below_doubles(g.pair()[1]);
  return false;
}

// The approximation of x in long floats, a number kept at the binary
// precision of the digits asked for.
gen in_long_floats(const gen& x, int digits, const eval_context* ctx) {
  gen wide = evalf_with_digits(x, double_digits_max + 1, ctx);
  if (wide.type == _LONGFLOAT || wide.type == _COMPLEX) wide = gen_evalf_digits(wide, bits_for_decimal_digits(digits));
  return wide;
}

// An approximation in doubles that came out undef or infinite from a value
// holding neither went beyond the exponents of doubles
// (exp(-1000)*10^500: 0 times infinity): it is made again in long floats,
// whose exponents do not overflow, at the least digits they carry
// (evalf(exp(800)/exp(799)) is e, evalf(10^500) 1e500); a number is then
// kept at the binary precision of the digits asked for. Where the long
// floats give no finite value either, the doubles' result stands.
// Likewise an exact value whose approximation in doubles holds 0 or a
// subnormal double may have gone below their exponents (exp(-1000),
// 2^(-2000)): the long floats' approximation is taken where it holds a
// value below the doubles; a value that is 0 in long floats too keeps its
// doubles.
gen beyond_double_exponents(const gen& x, const gen& approx, int digits, const eval_context* ctx) {
  if (digits > double_digits_max) return approx;
  if (holds_undef_or_infinity(approx) && !holds_undef_or_infinity(x)) {
    const gen wide = in_long_floats(x, digits, ctx);
    return holds_undef_or_infinity(wide) ? approx : wide;
  }
  if (holds_leaf(approx, is_zero_or_subnormal_double) && !holds_leaf(x, gen_is_approx) &&
      !holds_undef_or_infinity(x)) {
    const gen wide = in_long_floats(x, digits, ctx);
    if (!holds_undef_or_infinity(wide) && holds_leaf(wide, is_below_doubles)) return wide;
  }
  return approx;
}

}  // namespace

gen cmd_evalf(const gen& x, const eval_context* ctx) {
  if (x.type == _SYMB && x.symb().operation == fn_equal) {
    const gen& a = x.symb().argument;
    if (a.type == _VECT && a.vect().size() == 2) {
      const gen held(a);
      const gen left = gen_evalf(held.vect()[0], 1, ctx);
      const gen right = gen_evalf(held.vect()[1], 1, ctx);
      return gen_make_equation(left, right);
    }
  }
  if (x.type == _VECT && x.subtype == VECT_SEQUENCE && x.vect().size() == 2 && x.vect()[1].type == _SMALLINT_) {
    const gen held(x);
    const int digits = digits_setting(held.vect()[1].val);
    return beyond_double_exponents(held.vect()[0], evalf_with_digits(held.vect()[0], held.vect()[1].val, ctx),
                                   digits, ctx);
  }
  return beyond_double_exponents(x, gen_evalf(x, 1, ctx), eval_context_decimal_digits(ctx), ctx);
}

}  // namespace zarn
