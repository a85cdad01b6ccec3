// The domain of an equation in real mode. Squaring away radicals, combining
// logarithms and clearing denominators bring in candidates at which a part
// of the equation is not defined or not real (ln(x+1)+ln(x-1) = ln(3) gives
// x = -2 from (x+1)(x-1) = 3); such candidates are no solutions. A part is
// outside its domain at a point when its arguments are real numbers there
// and its own value is not a real finite number. Everything here is
// decided numerically at a working precision far above the double's, so
// that an exact zero under a square root at an algebraic candidate is not
// mistaken for a small negative number.
#include <algorithm>
#include <cmath>
#include <complex>
#include <stdexcept>

#include "arith/arith.h"
#include "arith/evalf.h"
#include "calculus/derive.h"
#include "calculus/simplify.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "elementary/parts_commands.h"
#include "normal/normal.h"
#include "prog/identifiers.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "solve/helpers.h"
#include "solve/solve.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/numbers.h"

namespace zarn {

namespace {

constexpr int domain_check_digits = 40;

// Long floats are taken in radians whatever the angle unit, so in degree
// mode the checks stay in doubles, with tolerances to match: the noise
// that an exact zero leaves (under a square root about its square root).
bool precise_checks(const eval_context* ctx) { return eval_context_angle_radian(ctx); }
double real_tolerance(const eval_context* ctx) { return precise_checks(ctx) ? 1e-15 : 1e-6; }
double zero_noise(const eval_context* ctx) { return precise_checks(ctx) ? 0 : 1e-10; }

// Operations that are defined and real wherever their arguments are real
// numbers: their nodes need no check of their own.
bool total_on_reals(const gen& node) {
  const function_ref& f = node.symb().operation;
  // A power with a positive integer exponent (the bulk of polynomials).
  if (f == fn_pow && node.symb().argument.type == _VECT && node.symb().argument.vect().size() == 2) {
    const gen& n = node.symb().argument.vect()[1];
    return n.type == _SMALLINT_ && n.val > 0;
  }
  for (const function_ref& g : {fn_plus, fn_times, fn_minus, fn_sin, fn_cos, fn_exp, fn_sinh, fn_cosh,
                                fn_tanh, fn_atan, fn_asinh, fn_abs, fn_sign, fn_equal, fn_same, fn_floor, fn_ceil,
                                fn_round, fn_min, fn_max})
    if (f == g) return true;
  return false;
}

enum class numeric_kind { real, not_real, unknown };

// What g is numerically at 40 digits: a real finite number, something that
// is not one (a complex number, an infinity, undef), or unknown (no
// numeric value: a parameter, an unevaluated function, an error).
numeric_kind numeric_kind_of(const gen& g, const eval_context* ctx, std::complex<double>* value = nullptr,
                             int digits = domain_check_digits) {
  const int saved_digits = eval_context_decimal_digits(ctx);
  const mpfr_default_precision_guard precision;
  if (precise_checks(ctx)) eval_context_set_decimal_digits(digits, ctx);
  numeric_kind kind = numeric_kind::unknown;
  try {
    const gen v = gen_evalf_double(gen_evalf(g, 1, ctx), 1, ctx);
    if (gen_is_inf(v) || gen_is_undef(v)) {
      kind = numeric_kind::not_real;
    } else if (v.type == _DOUBLE_ || v.type == _SMALLINT_ ||
               (v.type == _COMPLEX && v.pair()[0].type == _DOUBLE_ && v.pair()[1].type == _DOUBLE_)) {
      const std::complex<double> c = gen_to_complex_double(v);
      if (value) *value = c;
      if (!std::isfinite(c.real()) || !std::isfinite(c.imag()))
        kind = numeric_kind::not_real;
      else
        kind = std::abs(c.imag()) <= real_tolerance(ctx) * (1 + std::abs(c.real())) ? numeric_kind::real
                                                                                 : numeric_kind::not_real;
    }
  } catch (const std::runtime_error&) {
    if (interrupted_flag) {
      eval_context_set_decimal_digits(saved_digits, ctx);
      throw;
    }
    kind = numeric_kind::unknown;
  }
  eval_context_set_decimal_digits(saved_digits, ctx);
  return kind;
}

// The value of the part g of an equation at x = s: the nodes rebuilt
// unevaluated and approximated at once.
numeric_kind part_kind_at(const gen& g, const gen& x, const gen& s, const eval_context* ctx) {
  return numeric_kind_of(subst(g, x, s, true, ctx), ctx);
}

bool outside_at(const gen& e, const gen& x, const gen& s, const eval_context* ctx) {
  if (e.type == _VECT) {
    for (const gen& part : e.vect())
      if (outside_at(part, x, s, ctx)) return true;
    return false;
  }
  if (e.type != _SYMB || !gen_contains_identifier(e, x)) return false;
  check_user_interruption();
  const gen& arg = e.symb().argument;
  if (outside_at(arg, x, s, ctx)) return true;
  if (total_on_reals(e)) return false;
  const vecteur args = arg.type == _VECT ? arg.vect() : vecteur_of1(arg);
  for (const gen& a : args)
    if (part_kind_at(a, x, s, ctx) != numeric_kind::real) return false;
  return part_kind_at(e, x, s, ctx) == numeric_kind::not_real;
}

bool contains_any(const gen& e, const vecteur& xs) {
  for (const gen& x : xs)
    if (gen_contains_identifier(e, x)) return true;
  return false;
}

// The parts of e in the unknowns xs that make it undefined where they
// vanish: the bases of denominators (inverses, powers with a negative
// exponent) and the arguments of logarithms.
void collect_singular_bases(const gen& e, const vecteur& xs, vecteur& out, const eval_context* ctx) {
  if (e.type == _VECT) {
    for (const gen& part : e.vect()) collect_singular_bases(part, xs, out, ctx);
    return;
  }
  if (e.type != _SYMB || !contains_any(e, xs)) return;
  const function_ref& f = e.symb().operation;
  const gen& arg = e.symb().argument;
  gen base, exponent;
  if (f == fn_inv || f == fn_ln || f == fn_log10) {
    if (contains_any(arg, xs) && vecteur_position(out, arg) == 0) out.push_back(arg);
  } else if (f == fn_pow && power_parts(e, base, exponent) && expression_identifiers(exponent).empty() &&
             gen_is_strictly_positive(gen_neg(exponent), ctx)) {
    if (contains_any(base, xs) && vecteur_position(out, base) == 0) out.push_back(base);
  }
  collect_singular_bases(arg, xs, out, ctx);
}

// The exact value v, a real or complex constant whose value at 40 digits is
// below noise, is 0: by its simplified form, or by long floats whose
// rounding error shrinks with the precision (in radian mode only: long
// floats ignore the angle unit).
bool vanishing_constant_impl(const gen& v, const eval_context* ctx) {
  try {
    if (gen_is_exactly_zero(cmd_simplify(v, ctx))) return true;
  } catch (const std::runtime_error&) {
    if (interrupted_flag) throw;
  }
  if (!precise_checks(ctx) || gen_has_approx(v)) return false;
  const gen re = cmd_re(v, ctx), im = cmd_im(v, ctx);
  return (gen_is_exactly_zero(re) || gen_numeric_sign_decision(re, ctx) == 0) &&
         (gen_is_exactly_zero(im) || gen_numeric_sign_decision(im, ctx) == 0);
}

// b, a part of an equation in the unknowns xs, is zero at xs = values: exactly after the
// substitution, by the rational normal form when parameters remain, or as
// a constant that vanishes (vanishing_constant). False when undecided.
bool vanishes_at(const gen& b, const vecteur& xs, const vecteur& values, const eval_context* ctx) {
  gen v;
  try {
    v = subst_vecteur(b, xs, values, false, ctx);
  } catch (const std::runtime_error&) {
    if (interrupted_flag) throw;
    return false;
  }
  if (gen_is_exactly_zero(v)) return true;
  std::complex<double> c(std::nan(""), 0);
  if (numeric_kind_of(v, ctx, &c) == numeric_kind::unknown) {
    if (expression_identifiers(v).empty()) return false;
    try {
      return gen_is_exactly_zero(cmd_ratnormal(v));
    } catch (const std::runtime_error&) {
      if (interrupted_flag) throw;
      return false;
    }
  }
  if (!(std::abs(c) < 1e-20)) return false;
  return vanishing_constant_impl(v, ctx);
}

}  // namespace

bool outside_domain_at(const gen& e, const gen& x, const gen& s, const eval_context* ctx) {
  return outside_at(e, x, s, ctx);
}

bool is_numerically_real(const gen& g, const eval_context* ctx) {
  return numeric_kind_of(g, ctx) == numeric_kind::real;
}

double numeric_real_value(const gen& g, const eval_context* ctx) {
  std::complex<double> v(std::nan(""), 0);
  numeric_kind_of(g, ctx, &v);
  return v.real();
}

bool has_numeric_value(const gen& g, const eval_context* ctx) {
  return numeric_kind_of(g, ctx) != numeric_kind::unknown;
}

bool is_numerically_nonzero(const gen& g, const eval_context* ctx) {
  std::complex<double> v(0, 0);
  const numeric_kind kind = numeric_kind_of(g, ctx, &v);
  if (kind == numeric_kind::unknown) return false;
  return !std::isfinite(v.real()) || !std::isfinite(v.imag()) || std::abs(v) > 1e-10 || kind == numeric_kind::not_real;
}

bool is_numerically_zero(const gen& g, const eval_context* ctx, double tolerance) {
  // Set only when g has a numeric value; a NaN compares false.
  std::complex<double> v(std::nan(""), 0);
  numeric_kind_of(g, ctx, &v);
  return std::abs(v) < std::max(tolerance, zero_noise(ctx));
}

void drop_solutions_outside_domain(const gen& e, const gen& x, vecteur& solutions, const eval_context* ctx) {
  vecteur kept;
  for (const gen& s : solutions)
    if (gen_contains_identifier(s, x) || !outside_at(e, x, s, ctx)) kept.push_back(s);
  solutions = std::move(kept);
}

void drop_solutions_at_singular_points(const gen& e, const gen& x, vecteur& solutions, const eval_context* ctx) {
  const vecteur xs = vecteur_of1(x);
  vecteur bases;
  collect_singular_bases(e, xs, bases, ctx);
  if (bases.empty()) return;
  vecteur kept;
  for (const gen& s : solutions) {
    bool singular = false;
    if (!gen_contains_identifier(s, x))
      for (const gen& b : bases) {
        check_user_interruption();
        if ((singular = vanishes_at(b, xs, vecteur_of1(s), ctx))) break;
      }
    if (!singular) kept.push_back(s);
  }
  solutions = std::move(kept);
}

bool is_vanishing_constant(const gen& v, const eval_context* ctx) { return vanishing_constant_impl(v, ctx); }

bool is_numerically_vanishing(const gen& g, const eval_context* ctx) {
  if (!precise_checks(ctx) || gen_has_approx(g)) return false;
  std::complex<double> low(std::nan(""), 0), high(std::nan(""), 0);
  if (numeric_kind_of(g, ctx, &low) == numeric_kind::unknown || !(std::abs(low) < 1e-25)) return false;
  numeric_kind_of(g, ctx, &high, 2 * domain_check_digits);
  return std::abs(high) < 1e-60;
}

bool singular_at_values(const vecteur& eqs, const vecteur& unknowns, const vecteur& values, const eval_context* ctx) {
  vecteur bases;
  collect_singular_bases(gen_from_vecteur(eqs), unknowns, bases, ctx);
  for (const gen& b : bases) {
    check_user_interruption();
    if (vanishes_at(b, unknowns, values, ctx)) return true;
  }
  return false;
}

}  // namespace zarn
