// The minimum and maximum of a real expression of one variable over an
// interval, and the points where they are reached.
//
// The candidates are the critical points (the zeros of the derivative, a
// periodic family taken member by member inside the interval), the two
// ends of the interval, and the points where the expression or its
// derivative is not defined or may jump (denominators, bases of logarithms
// and powers, poles of tangents, zeros of the arguments of abs and sign).
// The value at a candidate is the limit there: two-sided at a critical
// point, from inside at an end, from each side at the other points. The
// least and greatest values are the extrema; exp, atan and a logarithm of a
// positive argument pass the extrema of their argument through, abs folds
// them around 0.
//
// The candidates hold the extrema only when every critical point was
// found. A search that cannot vouch for its answer raises
// extrema_not_found_error rather than answer: no real value at any
// candidate, a family of critical points over an infinite interval of a
// function that does not repeat with it, an oscillation at an infinite end
// of such a function, or a sample point where the expression goes beyond
// the extrema found (a critical point the solver missed).
#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

#include "arith/arith.h"
#include "arith/compare.h"
#include "arith/evalf.h"
#include "calculus/contains.h"
#include "calculus/derive.h"
#include "calculus/limit.h"
#include "calculus/subst.h"
#include "calculus/taylor.h"
#include "calculus/value_check.h"
#include "elementary/commands.h"
#include "elementary/exp_command.h"
#include "elementary/sqrt_log_commands.h"
#include "elementary/tan_atan_commands.h"
#include "integration/linearity.h"
#include "normal/normal.h"
#include "normal/sign.h"
#include "prog/commands.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "session/stack_guard.h"
#include "solve/kernel_inverse.h"
#include "solve/solve.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// Members of one periodic family enumerated at most; a wider interval is
// left undecided rather than searched point by point.
constexpr double family_member_limit = 2000;
// Sample points of the check of a finite interval.
constexpr int interval_sample_count = 24;

[[noreturn]] void extrema_undecided(const std::string& why) { throw extrema_not_found_error("fminmax: " + why); }

struct extrema {
  gen minimum, maximum;
  vecteur at_minimum, at_maximum;
};

bool is_node_of(const gen& g, const function_ref& f) { return g.type == _SYMB && g.symb().operation == f; }

// g holds a bounded oscillation (the value of a limit that has none).
bool has_oscillation(const gen& g) {
  check_stack_depth();
  if (g.type == _SYMB) return g.symb().operation == fn_bounded_function || has_oscillation(g.symb().argument);
  if (g.type == _VECT) {
    for (const gen& element : g.vect())
      if (has_oscillation(element)) return true;
  }
  return false;
}

// g holds a function with jumps whose places the search does not list
// (the integer parts, piecewise definitions): the limits at the candidates
// would miss the values next to them.
bool has_unlisted_jumps(const gen& g) {
  check_stack_depth();
  if (g.type == _SYMB) {
    static const char* const jumping[] = {"floor", "ceil", "round", "frac", "fPart", "iPart", "piecewise", "when",
                                          "ifte", "heaviside", "Heaviside", "Dirac", "dirac", "irem", "iquo"};
    const std::string& name = g.symb().operation.name();
    for (const char* j : jumping)
      if (name == j) return true;
    return has_unlisted_jumps(g.symb().argument);
  }
  if (g.type == _VECT) {
    for (const gen& element : g.vect())
      if (has_unlisted_jumps(element)) return true;
  }
  return false;
}

bool is_infinite_end(const gen& g) { return gen_is_plus_infinity(g) || gen_is_minus_infinity(g); }

// The value of g as a double, NaN when it has none (infinities give
// infinite doubles).
double double_value(const gen& g, const eval_context* ctx) {
  if (gen_is_plus_infinity(g)) return HUGE_VAL;
  if (gen_is_minus_infinity(g)) return -HUGE_VAL;
  try {
    const gen d = gen_evalf_double(gen_evalf(g, 1, ctx), 1, ctx);
    if (d.type == _DOUBLE_) return d.dbl;
    if (d.type == _SMALLINT_) return d.val;
  } catch (const std::runtime_error&) {
    if (interrupted_flag) throw;
  }
  return std::nan("");
}

// The value of g as a complex double; false when it has none.
bool complex_value(const gen& g, std::complex<double>& out, const eval_context* ctx) {
  try {
    const gen d = gen_evalf_double(gen_evalf(g, 1, ctx), 1, ctx);
    if (d.type == _DOUBLE_ || d.type == _SMALLINT_ || d.type == _COMPLEX) {
      if (d.type == _COMPLEX && (d.pair()[0].type != _DOUBLE_ || d.pair()[1].type != _DOUBLE_)) return false;
      out = gen_to_complex_double(d);
      return true;
    }
  } catch (const std::runtime_error&) {
    if (interrupted_flag) throw;
  }
  return false;
}

bool is_not_real(const std::complex<double>& v) {
  return std::isfinite(v.imag()) && std::abs(v.imag()) > 1e-10 * (1 + std::abs(v.real()));
}

// e at x = t in doubles (t a double), false when it has no finite value.
bool value_at_double(const gen& e, const gen& x, double t, std::complex<double>& out, const eval_context* ctx) {
  gen at;
  try {
    at = subst(e, x, gen(t), true, ctx);
  } catch (const std::runtime_error&) {
    if (interrupted_flag) throw;
    return false;
  }
  return complex_value(at, out, ctx) && std::isfinite(out.real()) && std::isfinite(out.imag());
}

void collect_identifiers_of(const gen& g, vecteur& out) {
  check_stack_depth();
  if (g.type == _IDNT) {
    if (vecteur_position(out, g) == 0) out.push_back(g);
  } else if (g.type == _SYMB) {
    collect_identifiers_of(g.symb().argument, out);
  } else if (g.type == _VECT) {
    for (const gen& element : g.vect()) collect_identifiers_of(element, out);
  }
}

// The arguments depending on x of the abs and sign nodes of g: the
// expression may have a corner or a jump where they vanish.
void collect_abs_sign_arguments(const gen& g, const gen& x, vecteur& out) {
  check_stack_depth();
  if (g.type == _SYMB) {
    if ((is_node_of(g, fn_abs) || is_node_of(g, fn_sign)) && gen_contains(g.symb().argument, x) &&
        vecteur_position(out, g.symb().argument) == 0)
      out.push_back(g.symb().argument);
    collect_abs_sign_arguments(g.symb().argument, x, out);
  } else if (g.type == _VECT) {
    for (const gen& element : g.vect()) collect_abs_sign_arguments(element, x, out);
  }
}

// The search over one interval [lo, hi] of the identifier x.
class extrema_search {
 public:
  extrema_search(const gen& x, const gen& lo, const gen& hi, const eval_context* ctx)
      : x_(x), lo_(lo), hi_(hi), ctx_(ctx) {}

  extrema find(const gen& e);

 private:
  extrema general(const gen& e);
  vecteur zeros_in_range(const gen& e, const gen& f);
  void expand_families(const vecteur& solutions, const gen& e, vecteur& points);
  bool repeats_with_period(const gen& e, const gen& w);
  bool not_real_near(const gen& e, const gen& t, int direction);
  void check_at_samples(const gen& e, const extrema& r);
  void update_with_values_at(const vecteur& points, const gen& e, extrema& r);

  gen x_, lo_, hi_;
  const eval_context* ctx_;
  // A family was taken over one period of an expression that repeats
  // with it: its oscillation at an infinite end meets no new value.
  bool repeating_ = false;
};

// Whether t lies in [lo, hi] (checked comparisons).
bool in_range(const gen& t, const gen& lo, const gen& hi, const eval_context* ctx) {
  return gen_is_greater_equal_checked(t, lo, ctx) && gen_is_greater_equal_checked(hi, t, ctx);
}

// a and b are the same value: the same expression, or a difference whose
// sign is 0.
bool same_value(const gen& a, const gen& b, const eval_context* ctx) {
  if (gen_equal(a, b)) return true;
  if (gen_is_inf(a) || gen_is_inf(b)) return false;
  const gen s = gen_sign(gen_sub(a, b), ctx);
  return gen_is_exactly_zero(s);
}

void append_point(vecteur& points, const gen& t, const eval_context* ctx) {
  for (const gen& p : points)
    if (same_value(p, t, ctx)) return;
  points.push_back(t);
}

// The value v at t folded into the running extrema: a greater maximum
// (smaller minimum) starts its point list anew, an equal one adds t once.
// Equality is asked first: the comparison of two forms of one number
// (3*exp(-1) and 3*exp(-(-sqrt(3))^2/3)) may find them apart by a
// rounding error.
void fold_value(const gen& t, const gen& v, extrema& r, const eval_context* ctx) {
  if (same_value(v, r.maximum, ctx)) {
    append_point(r.at_maximum, t, ctx);
  } else if (gen_is_greater_checked(v, r.maximum, ctx)) {
    r.maximum = v;
    r.at_maximum = vecteur_of1(t);
  }
  if (same_value(v, r.minimum, ctx)) {
    append_point(r.at_minimum, t, ctx);
  } else if (gen_is_greater_checked(r.minimum, v, ctx)) {
    r.minimum = v;
    r.at_minimum = vecteur_of1(t);
  }
}

// Folds the candidates into the running extrema (see fminmax_update);
// oscillating limits at an infinite end are skipped when the expression
// repeats itself (its values there are those of one period), else they
// leave the search undecided.
void update_extrema(const vecteur& points, const gen& lo, const gen& hi, const gen& e, const gen& x, extrema& r,
                    int direction, bool skip_oscillation, const std::function<bool(const gen&)>& not_real_there,
                    const eval_context* ctx) {
  for (const gen& t : points) {
    check_user_interruption();
    if (!in_range(t, lo, hi, ctx)) continue;
    // A limit from outside the interval at one of its ends is no value of
    // the expression over the interval.
    if ((direction < 0 && same_value(t, lo, ctx)) || (direction > 0 && same_value(t, hi, ctx))) continue;
    const gen v = gen_limit(e, x, t, direction, ctx);
    if (gen_is_undef(v) || has_oscillation(v)) {
      // At an infinite end an expression that repeats meets no new value;
      // any other may grow without bound while it oscillates.
      if (is_infinite_end(t)) {
        if (skip_oscillation) continue;
        extrema_undecided("no limit at " + gen_print(t, ctx));
      }
      // No limit at a finite point: undef where the expression is not
      // defined; a bounded oscillation comes near values it takes at
      // points without end.
      if (gen_is_undef(v)) continue;
      extrema_undecided("oscillation at " + gen_print(t, ctx));
    }
    if (gen_is_infinity_symbol(v)) {
      // An infinity without sign: the expression is not real there, or
      // its sign is not known.
      if (not_real_there && not_real_there(t)) continue;
      extrema_undecided("unsigned infinity at " + gen_print(t, ctx));
    }
    std::complex<double> approx;
    if (complex_value(v, approx, ctx) && is_not_real(approx)) continue;  // outside the real domain
    fold_value(t, v, r, ctx);
  }
}

extrema no_extrema() { return {const_plus_infinity, const_minus_infinity, vecteur(), vecteur()}; }

bool extrema_search::repeats_with_period(const gen& e, const gen& w) {
  const gen shifted = subst(e, x_, gen_add(x_, w), false, ctx_);
  return gen_is_exactly_zero(cmd_normal(gen_sub(shifted, e), ctx_));
}

// The members of the periodic families among the solutions that can hold
// an extremum of e; other solutions are kept as they are, and solutions
// that still hold x (every value, or a relation) are dropped.
void extrema_search::expand_families(const vecteur& solutions, const gen& e, vecteur& points) {
  for (const gen& s : solutions) {
    if (s.type == _VECT || gen_contains(s, x_)) continue;
    vecteur ids, parameters;
    collect_identifiers_of(s, ids);
    for (const gen& id : ids)
      if (id.idnt().name.compare(0, 2, "n_") == 0 && !gen_contains(e, id)) parameters.push_back(id);
    if (parameters.empty()) {
      points.push_back(s);
      continue;
    }
    gen w, b;
    if (parameters.size() != 1 || !gen_is_linear_in(s, parameters.front(), w, b, ctx_))
      extrema_undecided("family of solutions " + gen_print(s, ctx_));
    w = cmd_normal(w, ctx_);
    b = cmd_normal(b, ctx_);
    const double wd = std::abs(double_value(w, ctx_)), bd = double_value(b, ctx_);
    if (!std::isfinite(wd) || wd == 0 || !std::isfinite(bd))
      extrema_undecided("family of solutions " + gen_print(s, ctx_));
    // The window of members to take: the interval itself when it is
    // finite; one period of it when the expression repeats with the
    // family's period, whose other members give the same values.
    double low = double_value(lo_, ctx_), high = double_value(hi_, ctx_);
    const bool window = std::isinf(low) || std::isinf(high);
    if (window) {
      if (!repeats_with_period(e, w)) extrema_undecided("family of solutions over an infinite interval");
      repeating_ = true;
      if (std::isinf(low) && std::isinf(high)) {
        low = bd;
        high = bd;
      } else if (std::isinf(low)) {
        low = high - wd;
      } else {
        high = low + wd;
      }
    }
    if (!std::isfinite(low) || !std::isfinite(high)) extrema_undecided("interval without numeric ends");
    // Members w*n + b over the window, with a margin of one member on each
    // side of a finite interval that the exact comparisons with its ends
    // then decide.
    const double wn = double_value(w, ctx_);
    double first = std::floor((low - bd) / wn), last = std::ceil((high - bd) / wn);
    if (first > last) std::swap(first, last);
    if (last - first > family_member_limit) extrema_undecided("too many critical points");
    const double slack = 1e-9 * (1 + std::abs(low) + std::abs(high));
    for (double n = first - 1; n <= last + 1; ++n) {
      const double member = wn * n + bd;
      if (window && (member < low - slack || member > high + slack)) continue;
      points.push_back(cmd_ratnormal(subst(s, parameters.front(), gen(static_cast<int>(n)), false, ctx_)));
    }
  }
}

// The zeros of f in the interval, families taken member by member.
vecteur extrema_search::zeros_in_range(const gen& e, const gen& f) {
  vecteur solutions;
  {
    const solve_parameter_scope parameters;
    solutions = solve_equations(f, x_, 2, ctx_);
  }
  vecteur points, kept;
  expand_families(solutions, e, points);
  for (const gen& t : points)
    if (in_range(t, lo_, hi_, ctx_)) append_point(kept, t, ctx_);
  return kept;
}

// Whether e has a numeric value that is not real next to t on the side of
// direction (at a large value for an infinite end).
bool extrema_search::not_real_near(const gen& e, const gen& t, int direction) {
  double at;
  if (gen_is_plus_infinity(t))
    at = 1e4;
  else if (gen_is_minus_infinity(t))
    at = -1e4;
  else
    at = double_value(t, ctx_) + (direction < 0 ? -1e-6 : 1e-6);
  std::complex<double> v;
  return std::isfinite(at) && value_at_double(e, x_, at, v, ctx_) && is_not_real(v);
}

// The check against missed critical points: e, when it is a function of x
// alone, must stay within the extrema at points spread over the interval.
void extrema_search::check_at_samples(const gen& e, const extrema& r) {
  const vecteur vars = sample_variables(e, ctx_);
  for (const gen& v : vars)
    if (!gen_equal(v, x_)) return;  // other parameters: no numeric check
  const double low = double_value(lo_, ctx_), high = double_value(hi_, ctx_);
  if (std::isnan(low) || std::isnan(high)) return;
  std::vector<double> samples;
  // Offsets from a finite end towards an infinite one, and points on both
  // sides of 0 for the whole line; an irrational step keeps them off the
  // simple numbers where removable singularities sit.
  static const double offsets[] = {0.0625, 0.25, 0.5, 1, 1.5, 2, 3, 5, 8, 13, 21, 34, 55, 100, 300, 1000, 5000};
  if (std::isinf(low) && std::isinf(high)) {
    for (double o : offsets) {
      samples.push_back(o * 1.0001);
      samples.push_back(-o * 0.9999);
    }
  } else if (std::isinf(high)) {
    for (double o : offsets) samples.push_back(low + o * 1.0001);
  } else if (std::isinf(low)) {
    for (double o : offsets) samples.push_back(high - o * 1.0001);
  } else {
    for (int k = 0; k < interval_sample_count; ++k)
      samples.push_back(low + (high - low) * (k + 0.5 + 0.3819660112501051 * ((k % 3) - 1)) / interval_sample_count);
  }
  const double minimum = double_value(r.minimum, ctx_), maximum = double_value(r.maximum, ctx_);
  for (double t : samples) {
    check_user_interruption();
    if (t < low || t > high) continue;
    std::complex<double> v;
    if (!value_at_double(e, x_, t, v, ctx_) || is_not_real(v)) continue;
    // An infinite extremum on the wrong side (a maximum of -infinity) is
    // beaten by any value.
    const double y = v.real();
    const auto below = [y](double m) { return std::isinf(m) ? m > 0 : y < m - 1e-7 * (1 + std::abs(m)); };
    const auto above = [y](double m) { return std::isinf(m) ? m < 0 : y > m + 1e-7 * (1 + std::abs(m)); };
    if (!std::isnan(minimum) && below(minimum)) extrema_undecided("a value below the minimum found");
    if (!std::isnan(maximum) && above(maximum)) extrema_undecided("a value above the maximum found");
  }
}

// The values of e at the finite points where it is defined, folded in as
// candidates: where e jumps (sign(x) at 0) its value there is neither
// one-sided limit.
void extrema_search::update_with_values_at(const vecteur& points, const gen& e, extrema& r) {
  for (const gen& t : points) {
    if (is_infinite_end(t) || !in_range(t, lo_, hi_, ctx_)) continue;
    gen v;
    try {
      v = subst(e, x_, t, false, ctx_);
    } catch (const std::runtime_error&) {
      if (interrupted_flag) throw;
      continue;
    }
    if (gen_is_undef(v) || gen_is_infinity_symbol(v) || gen_contains(v, symbol_undef) || has_oscillation(v)) continue;
    std::complex<double> approx;
    if (!complex_value(v, approx, ctx_) || is_not_real(approx)) continue;
    fold_value(t, v, r, ctx_);
  }
}

extrema extrema_search::general(const gen& e) {
  // A constant reaches both extrema everywhere: the variable itself
  // stands for every point, as in a solution list.
  if (!gen_contains(e, x_)) return {e, e, vecteur_of1(x_), vecteur_of1(x_)};
  if (has_unlisted_jumps(e)) extrema_undecided("a function with jumps");
  const gen d = derive_wrt(e, x_, ctx_);
  vecteur critical;
  {
    const solve_parameter_scope parameters;
    critical = solve_equations(d, x_, 2, ctx_);
  }
  if (critical.empty() && debug_infolevel)
    eval_context_log_stream(ctx_) << "Warning: " << gen_print(d, ctx_) << "=0: no solution found" << std::endl;
  vecteur points;
  repeating_ = false;
  expand_families(critical, e, points);
  const bool repeating = repeating_;
  const auto not_real_there = [&](const gen& t) { return not_real_near(e, t, gen_is_plus_infinity(t) ? -1 : 1); };
  extrema r = no_extrema();
  update_extrema(points, lo_, hi_, e, x_, r, 0, repeating, not_real_there, ctx_);
  update_extrema(vecteur_of1(lo_), lo_, hi_, e, x_, r, 1, repeating, not_real_there, ctx_);
  update_extrema(vecteur_of1(hi_), lo_, hi_, e, x_, r, -1, repeating, not_real_there, ctx_);
  update_with_values_at(vecteur_of2(lo_, hi_), e, r);

  // Points where e or its derivative is not defined or may jump, seen
  // from each side.
  vecteur singular;
  {
    const solve_parameter_scope parameters;
    vecteur found = singular_points(e, x_, 2, ctx_);
    vecteur_append(found, singular_points(d, x_, 2, ctx_));
    vecteur arguments;
    collect_abs_sign_arguments(e, x_, arguments);
    collect_abs_sign_arguments(d, x_, arguments);
    for (const gen& u : arguments) vecteur_append(found, solve_equations(u, x_, 2, ctx_));
    expand_families(found, e, singular);
  }
  singular = sort_unique_solutions(singular, ctx_);
  for (int direction : {1, -1}) {
    const auto not_real_side = [&](const gen& t) { return not_real_near(e, t, direction); };
    update_extrema(singular, lo_, hi_, e, x_, r, direction, repeating, not_real_side, ctx_);
  }
  update_with_values_at(singular, e, r);
  if (r.at_minimum.empty() || r.at_maximum.empty()) extrema_undecided("no real value at the candidates");
  check_at_samples(e, r);
  return r;
}

extrema extrema_search::find(const gen& e) {
  check_stack_depth();
  if (is_node_of(e, fn_exp) || is_node_of(e, fn_atan) || is_node_of(e, fn_ln)) {
    const gen& u = e.symb().argument;
    if (!gen_contains(u, x_)) return general(e);
    extrema a = find(u);
    // A logarithm passes the extrema through where its argument stays
    // positive; elsewhere it is searched as it stands.
    if (is_node_of(e, fn_ln) && !gen_is_strictly_positive(a.minimum, ctx_)) return general(e);
    const function_ref& op = e.symb().operation;
    a.minimum = function_ref_call(op, a.minimum, ctx_);
    a.maximum = function_ref_call(op, a.maximum, ctx_);
    return a;
  }
  if (is_node_of(e, fn_abs) && gen_contains(e.symb().argument, x_)) {
    const gen& u = e.symb().argument;
    const extrema a = find(u);
    if (gen_is_positive(a.minimum, ctx_)) return a;
    if (gen_is_positive(gen_neg(a.maximum), ctx_))
      return {gen_neg(a.maximum), gen_neg(a.minimum), a.at_maximum, a.at_minimum};
    // The argument changes sign: the maximum is the larger of -minimum
    // and maximum, the minimum 0 where the argument vanishes; an argument
    // that jumps over 0 is searched as it stands.
    const vecteur zeros = zeros_in_range(e, u);
    if (zeros.empty()) return general(e);
    extrema r{gen(0), gen(0), zeros, vecteur()};
    const gen below = gen_neg(a.minimum);
    if (gen_is_greater_checked(below, a.maximum, ctx_)) {
      r.maximum = below;
      r.at_maximum = a.at_minimum;
    } else if (gen_is_greater_checked(a.maximum, below, ctx_)) {
      r.maximum = a.maximum;
      r.at_maximum = a.at_maximum;
    } else {
      r.maximum = a.maximum;
      r.at_maximum = a.at_minimum;
      for (const gen& t : a.at_maximum) append_point(r.at_maximum, t, ctx_);
    }
    return r;
  }
  return general(e);
}

// An end of the interval: an infinity without sign is the infinity on that
// side.
gen interval_end(const gen& g, bool low) {
  if (gen_is_infinity_symbol(g)) return low ? const_minus_infinity : const_plus_infinity;
  return g;
}

}  // namespace

void fminmax_update(const vecteur& points, const vecteur& range, const gen& e, const gen& x, gen& minimum,
                    gen& maximum, vecteur& at_minimum, vecteur& at_maximum, int direction, const eval_context* ctx) {
  if (range.size() != 2) raise_bad_argument_value(ctx);
  extrema r{minimum, maximum, at_minimum, at_maximum};
  update_extrema(points, range[0], range[1], e, x, r, direction, false, nullptr, ctx);
  minimum = r.minimum;
  maximum = r.maximum;
  at_minimum = r.at_minimum;
  at_maximum = r.at_maximum;
}

void fminmax_over(const gen& e, const gen& x, const gen& lo, const gen& hi, gen& minimum, gen& maximum,
                  vecteur& at_minimum, vecteur& at_maximum, const eval_context* ctx) {
  extrema_search search(x, lo, hi, ctx);
  extrema r = search.find(e);
  minimum = r.minimum;
  maximum = r.maximum;
  at_minimum = std::move(r.at_minimum);
  at_maximum = std::move(r.at_maximum);
}

gen fminmax(const gen& args, int mode, const eval_context* ctx) {
  vecteur v = args.type == _VECT ? args.vect() : vecteur_of1(args);
  if (v.size() == 1) v.push_back(default_variable);
  if (v.size() != 2) raise_bad_argument_value(ctx);
  const gen e = v[0];
  gen x = v[1];
  gen range;
  bool range_given = false;
  if (is_node_of(x, fn_equal) && is_pair(x.symb().argument)) {
    const gen rhs = x.symb().argument.vect()[1];
    if (is_node_of(rhs, fn_interval) && rhs.symb().argument.type == _VECT) {
      range = rhs.symb().argument;
      range_given = true;
    }
    x = x.symb().argument.vect()[0];
  }
  if (x.type != _IDNT) raise_bad_argument_value(ctx);
  if (!range_given) {
    vecteur intervals;
    value_range_intervals(x, intervals, ctx);
    if (intervals.size() != 1) raise_bad_argument_value_msg("Or condition not implemented");
    range = intervals.front();
  }
  if (range.type != _VECT || range.vect().size() != 2)
    raise_bad_argument_value_msg("fminmax, range " + gen_print(range, ctx));
  gen lo = interval_end(range.vect()[0], true), hi = interval_end(range.vect()[1], false);
  // Ends given in decreasing order describe the same interval.
  if (gen_is_greater(lo, hi, ctx)) std::swap(lo, hi);

  extrema r;
  fminmax_over(e, x, lo, hi, r.minimum, r.maximum, r.at_minimum, r.at_maximum, ctx);
  switch (mode % 3 + (mode > 2 ? 3 : 0)) {
    case 0: return gen_from_vecteur(vecteur_of2(r.minimum, r.maximum), VECT_LINE);
    case 1: return r.minimum;
    case 2: return r.maximum;
    case 3:
      return gen_from_vecteur(vecteur_of2(gen_from_vecteur(r.at_minimum), gen_from_vecteur(r.at_maximum)), VECT_LINE);
    case 4: return gen_from_vecteur(r.at_minimum);
    default: return gen_from_vecteur(r.at_maximum);
  }
}

}  // namespace zarn
