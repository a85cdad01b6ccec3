// The command evalf.
#include "elementary/approx_commands.h"

#include <mpfr.h>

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

// g is or holds undef or an infinity (the symbol, or an infinite or NaN
// float): what an approximation in doubles gives where an exponent
// overflows.
bool holds_undef_or_infinity(const gen& g) {
  if (gen_has_non_finite(g)) return true;
  switch (g.type) {
    case _IDNT: return gen_is_infinity_symbol(g);
    case _VECT:
      for (const gen& e : g.vect())
        if (holds_undef_or_infinity(e)) return true;
      return false;
    case _SYMB: return holds_undef_or_infinity(g.symb().argument);
    default: return false;
  }
}

// An approximation in doubles that came out undef or infinite from a value
// holding neither went beyond the exponents of doubles
// (exp(-1000)*10^500: 0 times infinity): it is made again in long floats,
// whose exponents do not overflow, at the least digits they carry
// (evalf(exp(800)/exp(799)) is e, evalf(10^500) 1e500); a number is then
// kept at the binary precision of the digits asked for. Where the long
// floats give no finite value either, the doubles' result stands.
gen beyond_double_exponents(const gen& x, const gen& approx, int digits, const eval_context* ctx) {
  if (digits > double_digits_max || !holds_undef_or_infinity(approx) || holds_undef_or_infinity(x)) return approx;
  gen wide = evalf_with_digits(x, double_digits_max + 1, ctx);
  if (holds_undef_or_infinity(wide)) return approx;
  if (wide.type == _LONGFLOAT || wide.type == _COMPLEX) wide = gen_evalf_digits(wide, bits_for_decimal_digits(digits));
  return wide;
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
