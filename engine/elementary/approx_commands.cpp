// The command evalf.
#include "elementary/approx_commands.h"

#include <mpfr.h>

#include <cstdlib>

#include "arith/evalf.h"
#include "elementary/commands.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/longfloat.h"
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
    return evalf_with_digits(held.vect()[0], held.vect()[1].val, ctx);
  }
  return gen_evalf(x, 1, ctx);
}

}  // namespace zarn
