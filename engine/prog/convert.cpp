#include "prog/convert.h"

#include <gmp.h>

#include <climits>
#include <cmath>
#include <string>

#include "aliases/library_commands.h"
#include "arith/add.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/eval.h"
#include "arith/evalf.h"
#include "arith/mul.h"
#include "calculus/subst.h"
#include "calculus/trig_rewrite.h"
#include "elementary/commands.h"
#include "elementary/sto.h"
#include "input/name_table.h"
#include "normal/commands.h"
#include "prog/commands.h"
#include "prog/small_commands.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "session/stack_guard.h"
#include "units/unit_conversion.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function_ref.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// The conversion keywords (immediate integers of subtype 10).
constexpr int keyword_polynom = 10;
constexpr int keyword_trig = 100;
constexpr int keyword_expln = 101;
constexpr int keyword_parfrac = 102;
constexpr int keyword_fullparfrac = 103;
constexpr int keyword_base = 104;
constexpr int keyword_confrac = 105;
constexpr int keyword_list = 256;

// The digits of |n| in base b (b >= 2), least significant first, each with
// the sign of n.
gen integer_to_base_digits(const gen& n, int base) {
  mpz_holder rest(n);
  const int sign = mpz_sgn(rest.z);
  mpz_abs(rest.z, rest.z);
  vecteur digits;
  while (mpz_sgn(rest.z) != 0) {
    check_user_interruption();
    const int digit = static_cast<int>(mpz_fdiv_q_ui(rest.z, rest.z, static_cast<unsigned long>(base)));
    digits.push_back(gen(sign < 0 ? -digit : digit));
  }
  return gen_from_vecteur(std::move(digits), VECT_LIST);
}

// The integer of the digits (least significant first) in base b, by
// Horner's rule from the most significant one.
gen base_digits_to_integer(const vecteur& digits, int base) {
  gen value(0);
  for (std::size_t i = digits.size(); i-- > 0;) value = gen_add(gen_mul(value, gen(base)), digits[i]);
  return value;
}

void collect_remainder_terms(const gen& e, vecteur& found) {
  check_stack_depth();
  if (e.type == _VECT) {
    for (const gen& element : e.vect()) collect_remainder_terms(element, found);
    return;
  }
  if (e.type != _SYMB) return;
  if (e.symb().operation == fn_order_size) {
    for (const gen& known : found)
      if (gen_equal(known, e)) return;
    found.push_back(e);
    return;
  }
  collect_remainder_terms(e.symb().argument, found);
}

// e with every series remainder term order_size(...) replaced by 0, the
// sums around them simplified.
gen drop_remainder_terms(const gen& e, const eval_context* ctx) {
  vecteur terms;
  collect_remainder_terms(e, terms);
  gen result = e;
  for (const gen& term : terms) result = subst(result, term, gen(0), false, ctx);
  return result;
}

gen convert_to_command(const gen& v, const gen& t, const eval_context* ctx) {
  const function_ref& f = t.func();
  if (is_registered_command(f, "sincos")) return sincos_rewrite(v, ctx);
  if (f == fn_sin) return trigsin_rewrite(v, ctx);
  if (f == fn_cos) return trigcos_rewrite(v, ctx);
  if (f == fn_tan) return halftan_rewrite(v, ctx);
  if (f == fn_exp || f == fn_ln) return trig2exp_rewrite(v, ctx);
  if (f == fn_string) return gen_from_string(gen_print(v, ctx));
  if (f == fn_matrix || f == fn_array || is_registered_command(f, "vector")) return gen_with_subtype(v, VECT_MATRIX);
  return gen_apply(t, v, ctx);
}

gen convert_to_keyword(const gen& v, const gen& t, const gen& last, const eval_context* ctx) {
  if (t.val == keyword_polynom) return drop_remainder_terms(v, ctx);
  if (t.subtype == SMALLINT_CONVERSION) {
    switch (t.val) {
      case keyword_trig: return sincos_rewrite(v, ctx);
      case keyword_expln: return trig2exp_rewrite(v, ctx);
      case keyword_parfrac:
      case keyword_fullparfrac: return function_ref_call(fn_partfrac, v, ctx);
      case keyword_list: return gen_with_subtype(v, VECT_LIST);
      default: raise_bad_argument_value(ctx);
    }
  }
  // A list subtype. Only lists carry one: any other value has no subtype
  // that could be set safely.
  if (v.type != _VECT) raise_bad_argument_value(ctx);
  const int n = last.type == _SMALLINT_ ? last.val : t.val;
  return gen_with_subtype(v, static_cast<short>(n & 0xFFFF));
}

}  // namespace

namespace {

// The quotients of the rational number a double is, exactly (Euclid on
// its numerator and denominator): they end after at most some 1600 steps,
// where the same expansion in doubles can turn in rounding noise for ever.
// A quotient past the machine integers ends the list, as in doubles.
std::vector<int> exact_continued_fraction(double x) {
  std::vector<int> terms;
  mpq_t q;
  mpq_init(q);
  mpq_set_d(q, x);
  mpz_t a, b, t;
  mpz_init_set(a, mpq_numref(q));
  mpz_init_set(b, mpq_denref(q));
  mpz_init(t);
  mpq_clear(q);
  while (mpz_sgn(b) != 0) {
    mpz_fdiv_qr(t, a, a, b);  // t = floor(a / b), a = a mod b
    if (!mpz_fits_sint_p(t)) break;
    terms.push_back(static_cast<int>(mpz_get_si(t)));
    mpz_swap(a, b);
  }
  mpz_clear(a);
  mpz_clear(b);
  mpz_clear(t);
  return terms;
}

}  // namespace

std::vector<int> double_to_continued_fraction(double x, double bound) {
  if (!std::isfinite(x) || std::fabs(x) > 32767) raise_bad_argument_value(nullptr);
  // Without a bound only an exact remainder of 0 would end the expansion.
  if (!(bound > 0)) return exact_continued_fraction(x);
  std::vector<int> terms;
  for (;;) {
    const double a = std::floor(x);
    terms.push_back(static_cast<int>(a));
    const double r = x - a;
    // A remainder of exactly 0 ends the expansion even with a bound of 0.
    if (r < bound || r == 0) break;
    x = 1 / r;
    // The next quotient must fit a machine integer: a remainder that small
    // is below what the terms can express.
    if (!(x < static_cast<double>(INT_MAX))) break;
    bound *= x * x;
  }
  return terms;
}

gen cmd_convert(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() < 2) raise_bad_argument_value(ctx);
  const vecteur& a = args.vect();
  gen v = a[0];
  const gen& t = a[1];

  if (gen_is_symbolic_of(t, fn_unit)) {
    const gen w = cmd_mksa(gen_div_ctx(v, t, ctx), ctx);
    check_not_unit(w);
    return gen_mul_ctx(w, t, ctx);
  }

  if (a.size() == 3 && t.type == _SMALLINT_) {
    const gen& third = a[2];
    if (t.val == keyword_base && third.type == _SMALLINT_) {
      // A base below 2 has no digits: 1 and -1 never reduce the value, 0
      // divides by zero.
      if ((gen_is_plain_integer(v) || v.type == _VECT) && third.val < 2) raise_bad_argument_value(ctx);
      if (gen_is_plain_integer(v)) return integer_to_base_digits(v, third.val);
      if (v.type == _VECT) return base_digits_to_integer(v.vect(), third.val);
    }
    if (t.val == keyword_confrac && third.type == _IDNT) {
      const gen x = gen_evalf_double(v, 1, ctx);
      if (x.type == _DOUBLE_) {
        // The terms themselves, in every syntax mode: they are terms, not
        // positions.
        vecteur terms;
        for (int term : double_to_continued_fraction(x.dbl, eval_context_epsilon(ctx))) terms.push_back(gen(term));
        const gen result = gen_from_vecteur(std::move(terms), VECT_LIST);
        sto_assign(result, third, ctx);
        return result;
      }
    }
  }

  // The extra arguments go with the value.
  if (a.size() >= 3) {
    vecteur with_extras;
    with_extras.push_back(v);
    for (std::size_t i = 2; i < a.size(); ++i) with_extras.push_back(a[i]);
    v = gen_from_vecteur(std::move(with_extras), args.subtype);
  }

  if (t.type == _FUNCTION) return convert_to_command(v, t, ctx);
  if (t.type == _SMALLINT_ && t.val >= 0) return convert_to_keyword(v, t, a.back(), ctx);
  raise_bad_argument_value(ctx);
}

}  // namespace zarn
