// The sign of an expression where the quick sign test of the arithmetic
// cannot decide it: from its form (negations, inverses, exponentials,
// products of factors of known sign), from square roots in which it is
// linear (a*sqrt(c) + b), and otherwise by counting the real roots of its
// rational form in its main variable over the ranges assumed for that
// variable (Sturm sequences): no root in any range and the same sign in
// all of them decide the sign. Undecided signs are 0.
#include "normal/sign.h"

#include <utility>

#include "arith/arith.h"
#include "arith/gcd.h"
#include "calculus/expand.h"
#include "calculus/contains.h"
#include "calculus/subst.h"
#include "calculus/value_check.h"
#include "elementary/commands.h"
#include "integration/linearity.h"
#include "normal/modpoly.h"
#include "normal/normal.h"
#include "normal/rational_form.h"
#include "normal/sturm.h"
#include "normal/variable_lists.h"
#include "poly/poly_convert.h"
#include "session/interrupt.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// Set while a strict_sign_scope lives on this thread.
thread_local bool strict_signs = false;

// The value of the identifier x at evaluation level 1, or x itself.
gen sign_value_at_level_one(const gen& x, const eval_context* ctx) {
  gen value;
  if (identifier_value_eval(gen_identifier(x), 0, x, value, ctx)) return value;
  return x;
}

bool sign_is_node_of(const gen& g, const function_ref& f) { return g.type == _SYMB && g.symb().operation == f; }

bool sign_has_float(const gen& g) {
  check_stack_depth();
  switch (g.type) {
    case _DOUBLE_:
    case _LONGFLOAT: return true;
    case _COMPLEX: return sign_has_float(g.pair()[0]) || sign_has_float(g.pair()[1]);
    case _SYMB: return sign_has_float(g.symb().argument);
    case _VECT:
      for (const gen& element : g.vect())
        if (sign_has_float(element)) return true;
      return false;
    default: return false;
  }
}

// The interval pair [-infinity, +infinity].
gen whole_real_line() {
  return gen_from_vecteur(
      vecteur_of2(const_minus_infinity, const_plus_infinity), VECT_LINE);
}

// 1 -> 1, -1 -> -1, anything else 0.
int unit_sign(const gen& s) {
  if (s.type != _SMALLINT_) return 0;
  return s.val == 1 ? 1 : (s.val == -1 ? -1 : 0);
}

// Appends the identifiers of g to out.
void collect_identifiers(const gen& g, vecteur& out) {
  check_stack_depth();
  if (g.type == _IDNT) {
    out.push_back(g);
  } else if (g.type == _SYMB) {
    collect_identifiers(g.symb().argument, out);
  } else if (g.type == _VECT) {
    for (const gen& element : g.vect()) collect_identifiers(element, out);
  }
}

// Whether two values share an identifier.
bool share_identifier(const gen& a, const gen& b) {
  vecteur ids;
  collect_identifiers(a, ids);
  for (const gen& v : ids)
    if (gen_contains(b, v)) return true;
  return false;
}

// The numerator and denominator of s as coefficient lists in the main
// variable (highest power first) of expressions in the other variables.
void main_variable_coefficients(const gen& s, const gen& main, vecteur& num, vecteur& den, const eval_context* ctx) {
  vecteur l = vecteur_of1(main);
  lvar_collect(s, l);
  gen n, d;
  gen_split_num_den(sym2r_gen(s, l, ctx), n, d);
  const vecteur others(l.begin() + 1, l.end());
  auto to_list = [&](const gen& p, vecteur& out) {
    out.clear();
    if (p.type != _POLYNOME) {
      out.push_back(p);
      return;
    }
    for (const gen& c : polynome_coeffs_in_var(p.poly(), 1)) out.push_back(r2e_gen(c, others, ctx));
  };
  to_list(n, num);
  to_list(d, den);
}

// Whether s, a rational function of main (the other variables of s free of
// main), certainly tends to 0 at hi from the left. False when that is not
// certain: the root at hi is then left in, which can only leave the sign
// undecided.
bool certainly_zero_at(const gen& s, const gen& main, const gen& hi, const eval_context* ctx) {
  for (const gen& v : lvar_list(s))
    if (!gen_equal(v, main) && share_identifier(v, main)) return false;
  vecteur num, den;
  main_variable_coefficients(s, main, num, den, ctx);
  if (gen_is_plus_infinity(hi) || gen_is_minus_infinity(hi)) return num.size() < den.size();
  const gen n = non_recursive_normal_core(horner_gen(gen_from_vecteur(num), hi), true, ctx);
  const gen d = non_recursive_normal_core(horner_gen(gen_from_vecteur(den), hi), true, ctx);
  return gen_is_exactly_zero(n) && !gen_is_exactly_zero(d);
}

// s with its roots at hi taken out (step of sturm_sign): the numerator
// divided by X - hi while that is exact, each quotient negated (X - hi is
// negative left of hi); for an infinite hi the denominator divided by an
// even power of X instead.
gen without_root_at(const gen& s, const gen& main, const gen& hi, const eval_context* ctx) {
  vecteur num, den;
  main_variable_coefficients(s, main, num, den, ctx);
  gen denominator = poly_value_by_powers(den, main);
  const bool infinite = gen_is_plus_infinity(hi) || gen_is_minus_infinity(hi);
  if (infinite) {
    const int even = static_cast<int>(den.size()) / 2 * 2;
    denominator = gen_div(denominator, gen_pow_int(main, even));
  } else {
    for (;;) {
      modpoly quotient;
      const gen remainder = modpoly_divide_by_linear(num, hi, nullptr, quotient);
      if (!gen_is_exactly_zero(non_recursive_normal_core(remainder, true, ctx)) || quotient.empty()) break;
      num.clear();
      for (const gen& c : quotient) num.push_back(gen_neg(c));
    }
  }
  return gen_div(poly_value_by_powers(num, main), denominator);
}

// Whether s, a rational function of main with numeric coefficients, has
// no zero over the interval [lo, hi] of main: no root inside, of any order,
// and none at a finite end unless that end is one of the excluded points.
// False when that cannot be vouched for.
bool free_of_zeros(const gen& s, const gen& main, const gen& lo, const gen& hi, const vecteur& excluded,
                   const eval_context* ctx) {
  for (const gen& v : lvar_list(s))
    if (!gen_equal(v, main)) return false;
  vecteur num, den;
  main_variable_coefficients(s, main, num, den, ctx);
  for (const gen& c : num)
    if (!lvar_list(c).empty() || gen_contains_complex(c)) return false;
  if (num.size() <= 1) return !num.empty() && !gen_is_exactly_zero(num.front());
  auto zero_at = [&](const gen& t) {
    return gen_is_exactly_zero(non_recursive_normal_core(horner_gen(gen_from_vecteur(num), t), true, ctx));
  };
  auto is_excluded = [&](const gen& t) {
    for (const gen& p : excluded)
      if (gen_equal(p, t)) return true;
    return false;
  };
  const bool lo_finite = !gen_is_plus_infinity(lo) && !gen_is_minus_infinity(lo);
  const bool hi_finite = !gen_is_plus_infinity(hi) && !gen_is_minus_infinity(hi);
  if (lo_finite && zero_at(lo) && !is_excluded(lo)) return false;
  int root_at_hi = 0;
  if (hi_finite && zero_at(hi)) {
    if (!is_excluded(hi)) return false;
    root_at_hi = 1;
  }
  // The square-free part of the numerator has every root simple, so that
  // its count sees the roots of even order too.
  const std::size_t n = num.size();
  vecteur derivative;
  for (std::size_t i = 0; i + 1 < n; ++i) derivative.push_back(gen_mul(num[i], gen(static_cast<int>(n - 1 - i))));
  const gen numerator = poly_value_by_powers(num, main);
  const gen common = gen_gcd(numerator, poly_value_by_powers(derivative, main));
  const gen square_free = non_recursive_normal_core(gen_div(numerator, common), true, ctx);
  bool undecided = false;
  const int count = sturmab_count_impl(square_free, main, lo, hi, &undecided, ctx);
  if (undecided) return false;
  return count - root_at_hi <= 0;
}

}  // namespace

strict_sign_scope::strict_sign_scope() : saved_(strict_signs) { strict_signs = true; }

strict_sign_scope::~strict_sign_scope() { strict_signs = saved_; }

bool sqrt_radicand(const gen& g, gen& radicand) {
  if (sign_is_node_of(g, fn_sqrt)) {
    radicand = g.symb().argument;
    return true;
  }
  if (!sign_is_node_of(g, fn_pow) || !is_pair(g.symb().argument)) return false;
  const gen& exponent = g.symb().argument.vect()[1];
  if (exponent.type != _FRAC || !gen_equal(exponent.frac().num, gen(1)) || exponent.frac().den.type != _SMALLINT_ ||
      exponent.frac().den.val != 2)
    return false;
  radicand = g.symb().argument.vect()[0];
  return true;
}

namespace {

// The largest expression (in nodes and leaves) whose range is searched
// for a sign test: the search differentiates, solves and takes limits,
// and a sign test may ask for the range of every kernel it meets (a tower
// of sixty powers took seconds).
constexpr int range_search_size_limit = 40;

// Whether g has at most limit nodes and leaves; limit is lowered by those
// seen.
bool size_within(const gen& g, int& limit) {
  if (--limit < 0) return false;
  if (g.type == _SYMB) return size_within(g.symb().argument, limit);
  if (g.type == _VECT)
    for (const gen& element : g.vect())
      if (!size_within(element, limit)) return false;
  return true;
}

bool size_at_most(const gen& g, int limit) { return size_within(g, limit); }

// The range a function takes whatever its real argument, the whole line
// for the others: what a sign test may use when the search is not made or
// finds nothing.
gen range_of_function(const gen& e) {
  if (sign_is_node_of(e, fn_sin) || sign_is_node_of(e, fn_cos))
    return gen_from_vecteur(vecteur_of2(gen(-1), gen(1)), VECT_LINE);
  if (sign_is_node_of(e, fn_atan)) {
    const gen half_pi = gen_div(symbol_pi, gen(2));
    return gen_from_vecteur(vecteur_of2(gen_neg(half_pi), half_pi), VECT_LINE);
  }
  if (sign_is_node_of(e, fn_exp)) return gen_from_vecteur(vecteur_of2(gen(0), const_plus_infinity), VECT_LINE);
  return whole_real_line();
}

// Extrema searches under way on the engine thread. The search solves and
// takes limits, which test signs, which ask for value ranges again: a range
// asked for inside a search is the whole real line, so that no search
// starts another.
int extrema_searches_running = 0;

class extrema_search_count {
 public:
  extrema_search_count() { ++extrema_searches_running; }
  ~extrema_search_count() { --extrema_searches_running; }
  extrema_search_count(const extrema_search_count&) = delete;
  extrema_search_count& operator=(const extrema_search_count&) = delete;
};

// The range [minimum, maximum] of e over the range of x, or the whole real
// line when it cannot be found: a sign decided over a wider range holds
// over the narrower one.
gen expression_range(const gen& e, const gen& x, const eval_context* ctx) {
  if (extrema_searches_running == 0 && size_at_most(e, range_search_size_limit)) {
    const extrema_search_count running;
    try {
      const gen r = fminmax(gen_from_vecteur(vecteur_of2(e, x)), 0, ctx);
      // The extrema are those of the real values: where e leaves the real
      // line (ln(x) for x < 0) it has no range to give.
      if (is_pair(r)) return real_at_sample_points(e, x, ctx) ? r : whole_real_line();
    } catch (const std::runtime_error&) {
      if (interrupted_flag) throw;
    }
  }
  return range_of_function(e);
}

}  // namespace

void value_range_intervals(const gen& e, vecteur& intervals, const eval_context* ctx) {
  const gen everything = whole_real_line();
  if (e.type == _IDNT) {
    const gen record = sign_value_at_level_one(e, ctx);
    if (record.type == _VECT && record.subtype == VECT_ASSUME && record.vect().size() == 3 &&
        gen_equal(record.vect()[0], gen(1)) && record.vect()[1].type == _VECT) {
      intervals = record.vect()[1].vect();
      return;
    }
  } else if (e.type == _SYMB) {
    const vecteur vars = lvar_list(e.symb().argument);
    if (!vars.empty()) {
      // The variable of the search: the first variable, or when that is a
      // function of the only identifier of e (cos(2*x) in cos(2*x)+1),
      // that identifier.
      gen variable = vars.front();
      if (variable.type != _IDNT) {
        const vecteur ids = sample_variables(e, ctx);
        if (ids.size() == 1) variable = ids.front();
      }
      intervals = vecteur_of1(expression_range(e, variable, ctx));
      return;
    }
    if (sign_is_node_of(e, fn_sin) || sign_is_node_of(e, fn_cos)) {
      intervals = vecteur_of1(gen_from_vecteur(vecteur_of2(gen(-1), gen(1)), VECT_LINE));
      return;
    }
  }
  intervals = vecteur_of1(everything);
}

namespace {

// The signs of the tests made while one is decided are not strict.
class nested_signs_not_strict {
 public:
  nested_signs_not_strict() : saved_(strict_signs) { strict_signs = false; }
  ~nested_signs_not_strict() { strict_signs = saved_; }
  nested_signs_not_strict(const nested_signs_not_strict&) = delete;
  nested_signs_not_strict& operator=(const nested_signs_not_strict&) = delete;
  bool strict() const { return saved_; }

 private:
  bool saved_;
};

// gen_sign, strict when asked.
gen sign_value(const gen& g, bool strict, const eval_context* ctx) {
  if (!strict) return gen_sign(g, ctx);
  const strict_sign_scope scope;
  return gen_sign(g, ctx);
}

int sign_of_expression_impl(const gen& e, bool strict, const eval_context* ctx);

int sturm_sign_impl(const gen& e, bool strict, const eval_context* ctx) {
  check_stack_depth();
  // Floating-point numbers are not made exact here: a value holding one is
  // left undecided rather than counted with rounded coefficients.
  if (sign_has_float(e)) return 0;
  const gen s = non_recursive_normal_core(e, true, ctx);
  if (gen_contains_complex(s)) return 0;
  const vecteur vars = lvar_list(s);
  if (vars.empty()) return gen_fast_sign(s, ctx);
  gen main = vars.front();
  for (const gen& v : vars)
    if (v.type == _IDNT && sign_value_at_level_one(v, ctx).type != _IDNT) main = v;

  // Square roots in which s is linear: a*sqrt(c) + b.
  for (const gen& v : vars) {
    gen c;
    if (!sqrt_radicand(v, c)) continue;
    const gen fresh = gen_from_identifier(identifier_from_string(" x"));
    const gen t = subst(s, v, fresh, false, ctx);
    gen a, b;
    if (!gen_is_linear_in(t, fresh, a, b, ctx)) continue;
    const gen ab = sign_value(gen_mul_ctx(a, b, ctx), strict, ctx);
    const gen sb = sign_value(b, strict, ctx);
    if (unit_sign(ab) == 1 && sb.type == _SMALLINT_) return sb.val;
    const gen m = sign_value(gen_sub(gen_mul_ctx(b, b, ctx), gen_mul_ctx(c, gen_mul_ctx(a, a, ctx), ctx)), strict, ctx);
    if (unit_sign(m) == 1) return unit_sign(sb);
    if (unit_sign(m) == -1) return unit_sign(sign_value(a, strict, ctx));
    return 0;
  }

  // The ranges of the main variable.
  vecteur intervals;
  value_range_intervals(main, intervals, ctx);
  // The points the assumed range leaves out (the ends of strict
  // inequalities); a range found otherwise holds its ends.
  vecteur excluded;
  if (strict && main.type == _IDNT) {
    const gen record = sign_value_at_level_one(main, ctx);
    if (record.type == _VECT && record.subtype == VECT_ASSUME && record.vect().size() == 3 &&
        record.vect()[2].type == _VECT)
      excluded = record.vect()[2].vect();
  }
  int common = 2;
  for (const gen& interval : intervals) {
    if (!is_pair(interval)) return 0;
    // An unsigned infinity at an end is the infinity on that side.
    const gen lo = gen_is_infinity_symbol(interval.vect()[0]) ? const_minus_infinity : interval.vect()[0];
    const gen hi = gen_is_infinity_symbol(interval.vect()[1]) ? const_plus_infinity : interval.vect()[1];
    const gen expression = certainly_zero_at(s, main, hi, ctx) ? without_root_at(s, main, hi, ctx) : s;
    // A sign that the count cannot check (a parameter of unknown sign)
    // leaves the sign undecided: the arithmetic keeps such comparisons
    // symbolic instead of failing.
    bool undecided = false;
    const int l = sturmab_count_impl(expression, main, lo, hi, &undecided, ctx);
    if (undecided) return 0;
    if (l > 0) return 0;
    if (strict && !free_of_zeros(s, main, lo, hi, excluded, ctx)) return 0;
    if (common != 2 && l != common) return 0;
    common = l;
  }
  if (common == 2) return 0;
  return 2 * common + 1;
}

int sign_of_expression_impl(const gen& e, bool strict, const eval_context* ctx) {
  check_stack_depth();
  // A value holding undef has no sign. As a coefficient in the polynomial
  // arithmetic of the Sturm sequences it never cancels (undef - undef is
  // undef) and their divisions would never end.
  if (gen_contains(e, symbol_undef)) return 0;
  const gen q = sum_regroup(e, ctx);
  if (sign_is_node_of(q, fn_minus) && q.symb().argument.type != _VECT) return -sign_of_expression_impl(q.symb().argument, strict, ctx);
  if (sign_is_node_of(q, fn_inv)) return sign_of_expression_impl(q.symb().argument, strict, ctx);
  if (sign_is_node_of(q, fn_exp)) return 1;
  if (sign_is_node_of(q, fn_times) && q.symb().argument.type == _VECT) {
    int sign = 1;
    vecteur remaining;
    for (const gen& f : q.symb().argument.vect()) {
      gen c;
      if (sqrt_radicand(f, c) && sign_of_expression_impl(c, strict, ctx) == 1) continue;
      // abs(u) and even roots are only known not to be negative: a strict
      // sign asks the count about them.
      const bool only_nonnegative = strict && f.type == _SYMB && !sign_is_node_of(f, fn_exp) &&
                                    !sample_variables(f, ctx).empty();
      const int quick = only_nonnegative ? 0 : gen_fast_sign(f, ctx);
      if (quick != 0)
        sign *= quick;
      else
        remaining.push_back(f);
    }
    if (remaining.size() == 1) return sign * sturm_sign_impl(remaining.front(), strict, ctx);
    if (remaining.size() > 1) {
      const int together = sturm_sign_impl(gen_symbolic(fn_times, gen_from_vecteur(remaining)), strict, ctx);
      if (together != 0 || !strict) return sign * together;
      // The strict count takes one variable at a time: factors in
      // different variables are decided one by one.
      for (const gen& f : remaining) {
        const int one = sturm_sign_impl(f, true, ctx);
        if (one == 0) return 0;
        sign *= one;
      }
    }
    return sign;
  }
  return sturm_sign_impl(q, strict, ctx);
}

}  // namespace

int sturm_sign(const gen& e, const eval_context* ctx) {
  const nested_signs_not_strict nested;
  return sturm_sign_impl(e, nested.strict(), ctx);
}

int sign_of_expression(const gen& e, const eval_context* ctx) {
  const nested_signs_not_strict nested;
  return sign_of_expression_impl(e, nested.strict(), ctx);
}


}  // namespace zarn
