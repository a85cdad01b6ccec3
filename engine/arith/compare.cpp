// Sign tests and comparisons.
//
// gen_greater decides real numbers (tags 0..3) by their kind: integers
// exactly with GMP, a double against an integer or double through doubles
// (compared exactly, no epsilon), long floats by the sign of the
// difference, read with MPFR's exact comparisons. Everything else goes to
// gen_greater_symbolic, which resolves the special values first, compares
// rationals exactly, then looks at the difference a - b: exactly when it is
// a real number or a rational, else through its approximate value and
// finally its sign. What stays undecided is the node a > b.
#include "arith/compare.h"

#include <gmp.h>
#include <mpfr.h>

#include <cmath>

#include <stdexcept>
#include <string>

#include "arith/add.h"
#include "arith/equal.h"
#include "arith/evalf.h"
#include "arith/fraction_pair.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "arith/parts.h"
#include "calculus/simplify.h"
#include "elementary/commands.h"
#include "elementary/elementary_builders.h"
#include "elementary/equation_sides.h"
#include "normal/normal.h"
#include "poly/poly_arith.h"
#include "poly/poly_group.h"
#include "poly/polynome.h"
#include "prog/commands.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/gen_user.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/numbers.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

gen truth(bool b) { return gen(b ? 1 : 0); }

// The immediate integer 1 (the answer "true" of a comparison).
bool is_true_answer(const gen& g) { return g.type == _SMALLINT_ && g.val == 1; }

double integer_to_double(const gen& g) { return g.type == _SMALLINT_ ? g.val : mpz_get_d(gen_mpz(g)); }

bool is_comparison_node(const gen& g) {
  if (g.type != _SYMB) return false;
  const function_ref& op = g.symb().operation;
  return op == fn_greater || op == fn_greater_equal || op == fn_less || op == fn_less_equal;
}

// The two sides of an equation whose argument is a two-element list.
bool equation_sides(const gen& g, gen& lhs, gen& rhs) {
  if (!gen_is_symbolic_of(g, fn_equal)) return false;
  const gen& arg = g.symb().argument;
  if (arg.type != _VECT || arg.vect().size() != 2) return false;
  lhs = arg.vect()[0];
  rhs = arg.vect()[1];
  return true;
}

// The sign of d when d is a real number or an exact rational, decided
// exactly: 1, -1 or 0 in sign, true returned. A rational's approximate value
// may underflow to 0 (1/10^400 > 0 must still be true), so this is decided
// before any approximation. NaN has no sign: false.
bool exact_sign(const gen& d, int& sign) {
  switch (d.type) {
    case _SMALLINT_:
    case _BIGINT:
      sign = integer_sign(d);
      return true;
    case _DOUBLE_:
      if (d.dbl != d.dbl) return false;
      sign = (d.dbl > 0) - (d.dbl < 0);
      return true;
    case _LONGFLOAT:
      if (!d.lf().not_nan()) return false;
      sign = mpfr_sgn(d.lf().number);
      return true;
    case _FRAC:
      if (!gen_is_plain_integer(d.frac().num) || !gen_is_plain_integer(d.frac().den)) return false;
      sign = integer_sign(d.frac().num) * integer_sign(d.frac().den);
      return true;
    default:
      return false;
  }
}

// The sign of a - b for two real numbers (tags 0..3) of which one at least
// is a long float.
int long_float_compare(const gen& a, const gen& b) {
  if (b.type != _LONGFLOAT) return -long_float_compare(b, a);
  const mpfr_srcptr y = b.lf().number;
  int c = 0;
  switch (a.type) {
    case _SMALLINT_: c = -mpfr_cmp_si(y, a.val); break;
    case _DOUBLE_: c = -mpfr_cmp_d(y, a.dbl); break;
    case _BIGINT: c = -mpfr_cmp_z(y, gen_mpz(a)); break;
    default: c = mpfr_cmp(a.lf().number, y); break;
  }
  return (c > 0) - (c < 0);
}

// An exact rational copy of g when g is an integer, a finite double or a
// fraction of integers.
bool exact_rational(const gen& g, mpq_t out) {
  switch (g.type) {
    case _SMALLINT_: mpq_set_si(out, g.val, 1); return true;
    case _BIGINT: mpq_set_z(out, gen_mpz(g)); return true;
    case _DOUBLE_:
      if (!std::isfinite(g.dbl)) return false;
      mpq_set_d(out, g.dbl);
      return true;
    case _FRAC: {
      const gen& num = g.frac().num;
      const gen& den = g.frac().den;
      if (!gen_is_plain_integer(num) || !gen_is_plain_integer(den) || integer_sign(den) == 0) return false;
      mpz_t n;
      mpz_init(n);
      if (num.type == _SMALLINT_) mpz_set_si(n, num.val); else mpz_set(n, gen_mpz(num));
      mpq_set_num(out, n);
      if (den.type == _SMALLINT_) mpz_set_si(n, den.val); else mpz_set(n, gen_mpz(den));
      mpq_set_den(out, n);
      mpz_clear(n);
      mpq_canonicalize(out);
      return true;
    }
    default: return false;
  }
}

// The sign of a - b when a and b are both exact rationals or finite doubles,
// at least one a fraction (every other pair of real numbers is decided by
// gen_greater itself). The exact comparison gives the sign of the exact
// difference, which its rounded value may lose.
bool rational_compare(const gen& a, const gen& b, int& sign) {
  if (a.type != _FRAC && b.type != _FRAC) return false;
  mpq_t x, y;
  mpq_init(x);
  mpq_init(y);
  bool done = exact_rational(a, x) && exact_rational(b, y);
  if (done) {
    const int c = mpq_cmp(x, y);
    sign = (c > 0) - (c < 0);
  }
  mpq_clear(x);
  mpq_clear(y);
  return done;
}

// The sign of a real constant whose double approximation is within epsilon
// of 0 or not finite: doubles flush exp(-30)-exp(-31) to rounding noise and
// overflow exp(800)-exp(799) to NaN, so the sign is decided with long floats
// (1, -1, or 0 for a constant that vanishes). When they cannot decide, a
// finite approximation keeps its reading within epsilon (0) and a value out
// of the range of doubles stays undecided (2).
int numeric_sign_near_zero(const gen& g, double approx, const eval_context* ctx) {
  const int s = gen_numeric_sign_decision(g, ctx);
  if (s != 2) return s;
  return std::isfinite(approx) ? 0 : 2;
}

// A sign given as a value: 1 or 1.0 -> 1, -1 or -1.0 -> -1, else 0.
int sign_value_to_int(const gen& s) {
  if (s.type == _SMALLINT_ && (s.val == 1 || s.val == -1)) return s.val;
  if (s.type == _DOUBLE_ && (s.dbl == 1.0 || s.dbl == -1.0)) return s.dbl > 0 ? 1 : -1;
  return 0;
}

}  // namespace

namespace {

// Set while a strict_comparison_scope lives on this thread.
thread_local bool strict_comparisons = false;

}  // namespace

strict_comparison_scope::strict_comparison_scope() : saved_(strict_comparisons) { strict_comparisons = true; }

strict_comparison_scope::~strict_comparison_scope() { strict_comparisons = saved_; }

gen gen_greater(const gen& a, const gen& b, const eval_context* ctx) {
  if (a.type == _SMALLINT_ && b.type == _SMALLINT_) return truth(a.val > b.val);
  if (a.type <= _LONGFLOAT && b.type <= _LONGFLOAT) {
    if (gen_is_plain_integer(a) && gen_is_plain_integer(b)) {
      if (a.type == _BIGINT && b.type == _BIGINT) return truth(mpz_cmp(gen_mpz(a), gen_mpz(b)) > 0);
      if (a.type == _BIGINT) return truth(mpz_cmp_si(gen_mpz(a), b.val) > 0);
      return truth(mpz_cmp_si(gen_mpz(b), a.val) < 0);
    }
    if (a.type != _LONGFLOAT && b.type != _LONGFLOAT) {
      // A double against an integer or a double: exact double comparison.
      const double x = a.type == _DOUBLE_ ? a.dbl : integer_to_double(a);
      const double y = b.type == _DOUBLE_ ? b.dbl : integer_to_double(b);
      return truth(x > y);
    }
    // A long float takes part: the sign of a - b, read by MPFR's exact
    // comparisons instead of a rounded difference (NaN compares as 0).
    return truth(long_float_compare(a, b) > 0);
  }
  return gen_greater_symbolic(a, b, ctx);
}

gen gen_less(const gen& a, const gen& b, const eval_context* ctx) { return gen_greater(b, a, ctx); }

gen gen_greater_equal(const gen& a, const gen& b, const eval_context* ctx) {
  // Immediate integers: not (b > a), as below, without the two steps.
  if (a.type == _SMALLINT_ && b.type == _SMALLINT_) return truth(a.val >= b.val);
  const gen n = gen_logical_not(gen_greater(b, a, ctx));
  if (n.type != _SMALLINT_) return symb_greater_equal(a, b);
  return n;
}

gen gen_less_equal(const gen& a, const gen& b, const eval_context* ctx) { return gen_greater_equal(b, a, ctx); }

gen gen_greater_symbolic(const gen& a, const gen& b, const eval_context* ctx) {
  if (gen_is_undef(a) || gen_is_undef(b) || gen_is_infinity_symbol(a) || gen_is_infinity_symbol(b) ||
      a.type == _VECT || b.type == _VECT)
    return symbol_undef;
  if (gen_equal_ctx(a, b, ctx)) return gen(0);
  if (gen_is_plus_infinity(b) || gen_is_minus_infinity(a)) return gen(0);
  if (gen_is_minus_infinity(b) || gen_is_plus_infinity(a)) return gen(1);
  gen a_lhs, a_rhs, b_lhs, b_rhs;
  if (equation_sides(a, a_lhs, a_rhs) && equation_sides(b, b_lhs, b_rhs) && gen_equal_ctx(a_lhs, b_lhs, ctx))
    return gen_greater(a_rhs, b_rhs, ctx);
  if (a.type == _USERTYPE) return a.user().greater(b);
  // b <= a, not b < a: the non-strict test is what the user type offers.
  if (b.type == _USERTYPE) return b.user().less_equal(a);
  if (is_comparison_node(a) || is_comparison_node(b)) return gen(0);

  int sign = 0;
  if (rational_compare(a, b, sign)) return truth(sign > 0);
  const gen d = gen_sub_ctx(a, b, ctx);
  if (exact_sign(d, sign)) return truth(sign > 0);
  gen approx;
  if (gen_try_evalf(d, approx, 1, ctx) && approx.type == _DOUBLE_) {
    if (std::isfinite(approx.dbl) && std::fabs(approx.dbl) > eval_context_epsilon(ctx)) return truth(approx.dbl > 0);
    const int s = gen_numeric_sign_decision(d, ctx);
    if (s != 2) return truth(s > 0);
    if (std::isfinite(approx.dbl)) return truth(approx.dbl > 0);
  }
  // The decisions inside the sign test are the engine's own.
  const bool strict = strict_comparisons;
  strict_comparisons = false;
  int s = 0;
  try {
    s = sign_value_to_int(gen_sign(d, ctx));
    // A sign that only says d does not change sign is enough for "not
    // greater" (d <= 0); a comparison asked for by the user answers
    // "greater" only when d cannot vanish either.
    if (s == 1 && strict) {
      const strict_sign_scope strict_sign;
      if (sign_value_to_int(gen_sign(d, ctx)) != 1) s = 0;
    }
  } catch (...) {
    strict_comparisons = strict;
    throw;
  }
  strict_comparisons = strict;
  if (s == 1) return gen(1);
  if (s == -1) return gen(0);
  return symb_greater(a, b);
}

gen gen_max(const gen& a, const gen& b, const eval_context* ctx) {
  if (gen_equal_ctx(a, b, ctx)) return a;
  if (gen_is_inf(a)) {
    if (gen_is_plus_infinity(a)) return a;
    if (gen_is_minus_infinity(a)) return b;
    if (!gen_is_inf(b)) return symbol_undef;
  }
  if (gen_is_inf(b)) {
    if (gen_is_plus_infinity(b)) return b;
    if (gen_is_minus_infinity(b)) return a;
    return symbol_undef;
  }
  if (gen_is_undef(a) || gen_is_undef(b)) return symbol_undef;
  const gen g = gen_greater(a, b, ctx);
  if (g.type != _SMALLINT_) return gen_symbolic2(fn_max, a, b);
  return g.val == 1 ? a : b;
}

gen gen_min(const gen& a, const gen& b, const eval_context* ctx) {
  if (gen_equal_ctx(a, b, ctx)) return a;
  if (gen_is_inf(a)) {
    if (gen_is_plus_infinity(a)) return b;
    if (gen_is_minus_infinity(a)) return a;
    if (!gen_is_inf(b)) return symbol_undef;
  }
  if (gen_is_inf(b)) {
    if (gen_is_plus_infinity(b)) return a;
    if (gen_is_minus_infinity(b)) return b;
    return symbol_undef;
  }
  if (gen_is_undef(a) || gen_is_undef(b)) return symbol_undef;
  const gen g = gen_greater(a, b, ctx);
  if (g.type != _SMALLINT_) return gen_symbolic2(fn_min, a, b);
  return g.val == 1 ? b : a;
}

gen gen_sign(const gen& g, const eval_context* ctx) {
  if (gen_is_symbolic_of(g, fn_equal)) return equation_apply_to_sides(g, gen_sign, ctx);
  if (gen_is_zero(g)) return g.type == _DOUBLE_ ? gen(0.0) : gen(0);
  if (gen_is_plus_infinity(g)) return gen(1);
  if (gen_is_minus_infinity(g)) return gen(-1);
  if (gen_is_undef(g) || gen_is_inf(g)) return symbol_undef;
  if (gen_is_plain_integer(g)) return gen(gen_is_positive(g, ctx) ? 1 : -1);
  if (g.type == _DOUBLE_) return gen(g.dbl <= 0 ? -1.0 : 1.0);
  // A long float (zero was answered above) has its sign at hand, as a
  // double does.
  if (g.type == _LONGFLOAT) return gen(g.lf().is_nonnegative() ? 1.0 : -1.0);
  gen approx;
  if (gen_try_evalf(g, approx, 1, ctx) && approx.type == _DOUBLE_) {
    const double eps = eval_context_epsilon(ctx);
    if (std::isfinite(approx.dbl) && approx.dbl > eps) return gen(1);
    if (std::isfinite(approx.dbl) && approx.dbl < -eps) return gen(-1);
    const int s = numeric_sign_near_zero(g, approx.dbl, ctx);
    if (s != 2) return gen(s);
  }
  if (gen_is_zero(gen_im(g, ctx))) {
    const int s = sign_of_expression(g, ctx);
    if (s != 0) return gen(s);
  }
  return gen_symbolic(fn_sign, g);
}

namespace {

// The simplifier may take absolute values of its own parts: a constant
// already being proven zero is not proven again from inside.
thread_local bool proving_zero = false;

// The exact constant g is 0 by its normal or its simplified form.
bool proven_zero(const gen& g, const eval_context* ctx) {
  if (proving_zero) return false;
  proving_zero = true;
  bool zero = false;
  try {
    zero = gen_is_exactly_zero(cmd_normal(g, ctx)) || gen_is_exactly_zero(cmd_simplify(g, ctx));
  } catch (...) {
    proving_zero = false;
    throw;
  }
  proving_zero = false;
  return zero;
}

}  // namespace

gen gen_abs_by_sign(const gen& x, const eval_context* ctx) {
  gen approx;
  if (gen_try_evalf(x, approx, 1, ctx) && approx.type == _DOUBLE_) {
    const double eps = eval_context_epsilon(ctx);
    if (std::isfinite(approx.dbl) && approx.dbl > eps) return x;
    if (std::isfinite(approx.dbl) && approx.dbl < -eps) return gen_neg(x);
    const int s = numeric_sign_near_zero(x, approx.dbl, ctx);
    if (s == 0) {
      // An approximate value reads as the double 0.0. An exact one stays
      // exact: 0 once proven, x itself when long floats at rising
      // precision find it zero, the node abs(x) when nothing decides.
      if (gen_holds_approx(x)) return gen(0.0);
      if (proven_zero(x, ctx)) return gen(0);
      if (gen_numeric_sign_decision(x, ctx) == 0) return x;
      return gen_symbolic(fn_abs, x);
    }
    if (s != 2) return s > 0 ? x : gen_neg(x);
  }
  const int s = sign_of_expression(x, ctx);
  if (s != 0) return gen_mul_ctx(gen(s), x, ctx);
  return gen_symbolic(fn_abs, x);
}

bool gen_is_positive(const gen& g, const eval_context* ctx) {
  check_stack_depth();
  switch (g.type) {
    case _SMALLINT_: return g.val >= 0;
    case _BIGINT: return mpz_sgn(gen_mpz(g)) >= 0;
    case _LONGFLOAT: return g.lf().is_nonnegative();
    case _POLYNOME: {
      const polynome& p = g.poly();
      polynome leading(p.dim);
      leading.exponent_order = p.exponent_order;
      leading.monomial_order = p.monomial_order;
      if (!p.coord.empty()) leading.coord.push_back(p.coord.front());
      return polynome_lcoeff_is_positive(leading);
    }
    case _SYMB: {
      if (gen_is_plus_infinity(g)) return true;
      if (gen_is_minus_infinity(g)) return false;
      const function_ref& op = g.symb().operation;
      if (op == fn_exp || op == fn_program) return true;
      if (op == fn_ln) return gen_is_positive(gen_sub_ctx(g.symb().argument, gen_one, ctx), ctx);
      return gen_is_greater_equal(g, gen_zero, ctx);
    }
    case _FUNCTION: return true;
    case _FRAC: {
      const gen& num = g.frac().num;
      const gen& den = g.frac().den;
      if (gen_is_positive(num, ctx) && gen_is_positive(den, ctx)) return true;
      return gen_is_positive(gen_neg(num), ctx) && gen_is_positive(gen_neg(den), ctx);
    }
    case _EXT: return false;
    default: return gen_is_greater_equal(g, gen_zero, ctx);
  }
}

bool gen_is_strictly_positive(const gen& g, const eval_context* ctx) {
  return !gen_is_zero(g) && gen_is_positive(g, ctx);
}

bool gen_is_greater(const gen& a, const gen& b, const eval_context* ctx) {
  return is_true_answer(gen_greater(a, b, ctx));
}

bool gen_is_greater_equal(const gen& a, const gen& b, const eval_context* ctx) {
  return is_true_answer(gen_greater_equal(a, b, ctx));
}

bool gen_is_greater_checked(const gen& a, const gen& b, const eval_context* ctx) {
  const gen g = gen_greater(a, b, ctx);
  // The message shows the undecided answer and takes its prefix from the
  // process-wide stack of command names.
  if (g.type != _SMALLINT_) raise_unable_to_check_sign(g, nullptr);
  return g.val == 1;
}

bool gen_is_greater_equal_checked(const gen& a, const gen& b, const eval_context* ctx) {
  if (gen_equal_ctx(a, b, ctx)) return true;
  return gen_is_greater_checked(a, b, ctx);
}

bool gen_is_positive_checked(const gen& g, const eval_context* ctx) {
  switch (g.type) {
    case _BIGINT: return mpz_sgn(gen_mpz(g)) >= 0;
    case _SMALLINT_: return g.val >= 0;
    case _SYMB: {
      if (gen_is_plus_infinity(g)) return true;
      if (gen_is_minus_infinity(g)) return false;
      const function_ref& op = g.symb().operation;
      if (op == fn_exp) return true;
      if (op == fn_ln) return gen_is_positive_checked(gen_sub_ctx(g.symb().argument, gen_one, ctx), ctx);
      return gen_is_greater_equal_checked(g, gen_zero, ctx);
    }
    default: return gen_is_greater_equal_checked(g, gen_zero, ctx);
  }
}

bool gen_is_strictly_positive_checked(const gen& g, const eval_context* ctx) {
  return !gen_is_zero(g) && gen_is_positive_checked(g, ctx);
}

namespace {

// g printed for an error text; "?" when g cannot be printed, so that the
// error raised is the intended one.
std::string print_for_message(const gen& g, const eval_context* ctx) {
  try {
    return gen_print(g, ctx);
  } catch (const std::runtime_error&) {
    return "?";
  }
}

}  // namespace

void raise_unable_to_check_sign(const gen& g, const eval_context* ctx) {
  throw std::runtime_error(error_prefix_current_command(ctx) + "Unable to check sign: " + print_for_message(g, ctx));
}

void raise_division_by_zero(const gen& g, const eval_context* ctx) {
  throw std::runtime_error(error_prefix_current_command(ctx) + "Division of " + print_for_message(g, ctx) +
                           " by 0");
}

void raise_series_max_order(const eval_context* ctx) {
  throw std::runtime_error(error_prefix_current_command(ctx) + "Max order (" + print_for_message(gen(64), ctx) +
                           ") exceeded or non unidirectional series");
}

int gen_fast_sign(const gen& g, const eval_context* ctx) {
  check_stack_depth();
  if (gen_is_zero(g) || gen_is_undef(g)) return 0;
  if (gen_is_inf(g)) return gen_is_plus_infinity(g) ? 1 : gen_is_minus_infinity(g) ? -1 : 0;
  switch (g.type) {
    case _SMALLINT_: return g.val > 0 ? 1 : -1;
    // A NaN has no sign: undecided.
    case _DOUBLE_: return g.dbl != g.dbl ? 0 : g.dbl > 0 ? 1 : -1;
    case _BIGINT: return mpz_sgn(gen_mpz(g));
    case _LONGFLOAT:
      if (!g.lf().not_nan()) return 0;
      return g.lf().is_nonnegative() ? 1 : -1;
    case _COMPLEX: return 0;
    case _FRAC: return gen_fast_sign(g.frac().num, ctx) * gen_fast_sign(g.frac().den, ctx);
    case _SYMB: {
      const symbolic_node& s = g.symb();
      if (s.operation == fn_abs) return 1;
      if (s.operation == fn_exp && gen_is_real(s.argument, ctx)) return 1;
      // u^(p/q) with q even is a root of even order: never negative.
      if (s.operation == fn_pow && s.argument.type == _VECT && s.argument.vect().size() == 2) {
        const gen& e = s.argument.vect()[1];
        if (e.type == _FRAC && e.frac().den.type == _SMALLINT_ && e.frac().den.val % 2 == 0) return 1;
      }
      break;
    }
    default: break;
  }
  gen approx;
  if (gen_try_evalf(g, approx, 1, ctx) && gen_not_equal(approx, g)) return gen_fast_sign(approx, ctx);
  return 0;
}

}  // namespace zarn
