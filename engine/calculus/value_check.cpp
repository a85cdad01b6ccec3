// Numeric agreement of a rewritten expression with its input, and the
// piecewise constant correction of arctangent-type results.
#include "calculus/value_check.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "arith/arith.h"
#include "arith/compare.h"
#include "arith/parts.h"
#include "arith/evalf.h"
#include "calculus/exp_rewrite.h"
#include "calculus/subst.h"
#include "prog/identifiers.h"
#include "elementary/commands.h"
#include "normal/normal.h"
#include "normal/rational_form.h"
#include "normal/sign.h"
#include "normal/variable_lists.h"
#include "poly/poly_factor.h"
#include "poly/polynome.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/operator_table.h"

namespace zarn {

namespace {

// Sample values: away from 0, the integers and the simple multiples of pi,
// of several sizes. Variable j at sample k takes the magnitude at
// (k + 5j) modulo the table size and the sign of bit j mod 3 of k + j/3,
// so that the first three variables meet every combination of signs in
// the eight samples and no two variables move together.
const int sample_numerators[] = {37, 13, 12, 3, 59, 18, 3, 87, 29, 11, 7, 43};
const int sample_denominators[] = {50, 10, 5, 10, 10, 5, 25, 10, 20, 20, 3, 7};
constexpr int sample_table_size = 12;
constexpr int sample_count = 8;

gen sample_magnitude(int k) {
  return gen_div(gen(sample_numerators[k % sample_table_size]), gen(sample_denominators[k % sample_table_size]));
}

gen sample_value(int k, int j) {
  const gen m = sample_magnitude(k + 5 * j);
  return ((k + j / 3) >> (j % 3)) & 1 ? gen_neg(m) : m;
}

// An error of an evaluation at a sample point only means that the point
// is outside the domain; a user interruption goes on.
bool interruption_pending() { return interrupted_flag != 0; }

// The numeric value of the closed expression g in doubles; false when it
// has none or it is not finite.
bool finite_value(const gen& g, std::complex<double>& out, const eval_context* ctx) {
  try {
    const gen v = gen_evalf_double(gen_evalf(g, 1, ctx), 1, ctx);
    if (v.type != _DOUBLE_ && v.type != _COMPLEX && v.type != _SMALLINT_) return false;
    if (v.type == _COMPLEX && (v.pair()[0].type != _DOUBLE_ && v.pair()[0].type != _SMALLINT_)) return false;
    out = gen_to_complex_double(v);
    return std::isfinite(out.real()) && std::isfinite(out.imag());
  } catch (const std::runtime_error&) {
    if (interruption_pending()) throw;
    return false;
  }
}

// The same at 40 digits, the result given as a complex double.
bool finite_value_precise(const gen& g, std::complex<double>& out, const eval_context* ctx) {
  const int saved_digits = eval_context_decimal_digits(ctx);
  const mpfr_prec_t saved_precision = mpfr_get_default_prec();
  eval_context_set_decimal_digits(40, ctx);
  bool ok = false;
  try {
    ok = finite_value(g, out, ctx);
  } catch (...) {
    eval_context_set_decimal_digits(saved_digits, ctx);
    mpfr_set_default_prec(saved_precision);
    throw;
  }
  eval_context_set_decimal_digits(saved_digits, ctx);
  mpfr_set_default_prec(saved_precision);
  return ok;
}

bool close(std::complex<double> a, std::complex<double> b, double tolerance) {
  const double scale = std::max({1.0, std::abs(a), std::abs(b)});
  return std::abs(a - b) <= tolerance * scale;
}

// The range record of an assumption on the identifier v: the list of
// intervals [lo, hi], the whole line when nothing is assumed.
vecteur assumed_intervals(const gen& v, const eval_context* ctx) {
  vecteur intervals;
  try {
    value_range_intervals(v, intervals, ctx);
  } catch (const std::runtime_error&) {
    if (interruption_pending()) throw;
    intervals.clear();
  }
  return intervals;
}

bool inside_intervals(const gen& value, const vecteur& intervals, const eval_context* ctx) {
  if (intervals.empty()) return true;
  for (const gen& i : intervals) {
    if (i.type != _VECT || i.vect().size() != 2) return true;
    const gen& lo = i.vect()[0];
    const gen& hi = i.vect()[1];
    const bool above = gen_is_minus_infinity(lo) || gen_is_strictly_positive(gen_sub(value, lo), ctx);
    const bool below = gen_is_plus_infinity(hi) || gen_is_strictly_positive(gen_sub(hi, value), ctx);
    if (above && below) return true;
  }
  return false;
}

// Points inside a finite interval [lo, hi] when the table has too few.
gen point_inside(const gen& lo, const gen& hi, int k) {
  static const int tenths[] = {3, 7, 5, 2, 8, 4, 6, 1};
  if (gen_is_minus_infinity(lo) && gen_is_plus_infinity(hi)) return sample_value(k, 0);
  if (gen_is_minus_infinity(lo)) return gen_sub(hi, sample_magnitude(k));
  if (gen_is_plus_infinity(hi)) return gen_add(lo, sample_magnitude(k));
  return gen_add(lo, gen_mul(gen_sub(hi, lo), gen_div(gen(tenths[k % 8]), gen(10))));
}

// The values that variable v takes at the samples: the table's values
// inside its assumed range, completed by points inside the range.
vecteur sample_values_of(const gen& v, int j, const eval_context* ctx) {
  const vecteur intervals = assumed_intervals(v, ctx);
  vecteur values;
  for (int k = 0; k < 2 * sample_count && static_cast<int>(values.size()) < sample_count; ++k) {
    const gen s = sample_value(k, j);
    if (inside_intervals(s, intervals, ctx)) values.push_back(s);
  }
  for (int k = 0; static_cast<int>(values.size()) < sample_count && k < sample_count; ++k) {
    const gen& i = intervals.empty() ? gen() : intervals[static_cast<std::size_t>(k) % intervals.size()];
    if (i.type != _VECT || i.vect().size() != 2) break;
    values.push_back(point_inside(i.vect()[0], i.vect()[1], k + j));
  }
  return values;
}

// Every node of e, depth first (inner nodes after their parent).
void collect_all_nodes(const gen& e, vecteur& out) {
  check_stack_depth();
  if (e.type == _VECT) {
    for (const gen& x : e.vect()) collect_all_nodes(x, out);
    return;
  }
  if (e.type != _SYMB) return;
  out.push_back(e);
  collect_all_nodes(e.symb().argument, out);
}

}  // namespace

vecteur sample_variables(const gen& e, const eval_context* ctx) {
  vecteur out;
  for (const gen& v : expression_identifiers(e)) {
    gen approx;
    if (gen_equal(v, symbol_pi) || gen_equal(v, symbol_euler_gamma) || gen_is_inf(v) || gen_is_undef(v)) continue;
    if (gen_try_evalf(v, approx, 1, ctx) && gen_is_number(approx)) continue;
    out.push_back(v);
  }
  return out;
}

bool real_at_sample_points(const gen& e, const gen& x, const eval_context* ctx) {
  for (const gen& p : sample_values_of(x, 0, ctx)) {
    std::complex<double> v;
    if (!finite_value(subst_vecteur(e, vecteur_of1(x), vecteur_of1(p), true, ctx), v, ctx)) continue;
    if (std::abs(v.imag()) > 1e-12 * std::max(1.0, std::abs(v.real()))) return false;
  }
  return true;
}

bool same_values_at_sample_points(const gen& e, const gen& candidate, const eval_context* ctx) {
  if (gen_equal(e, candidate)) return true;
  vecteur vars = sample_variables(gen_from_vecteur(vecteur_of2(e, candidate)), ctx);
  std::vector<vecteur> columns;
  for (std::size_t j = 0; j < vars.size(); ++j) columns.push_back(sample_values_of(vars[j], static_cast<int>(j), ctx));
  const int points = vars.empty() ? 1 : sample_count;
  for (int k = 0; k < points; ++k) {
    vecteur values;
    bool complete = true;
    for (const vecteur& c : columns) {
      if (k >= static_cast<int>(c.size())) {
        complete = false;
        break;
      }
      values.push_back(c[static_cast<std::size_t>(k)]);
    }
    if (!complete) continue;
    const gen a = vars.empty() ? e : subst_vecteur(e, vars, values, true, ctx);
    const gen b = vars.empty() ? candidate : subst_vecteur(candidate, vars, values, true, ctx);
    std::complex<double> va, vb;
    if (!finite_value(a, va, ctx)) continue;
    if (finite_value(b, vb, ctx) && close(va, vb, 1e-8)) continue;
    // Confirm at 40 digits: a cancellation in doubles is no difference.
    std::complex<double> pa, pb;
    if (!finite_value_precise(a, pa, ctx)) continue;
    if (!finite_value_precise(b, pb, ctx) || !close(pa, pb, 1e-6)) return false;
  }
  return true;
}

namespace {

// The real rational roots of the polynomial p (in one variable), added to
// roots; false when p may have a real root that is not rational.
bool add_real_rational_roots(const gen& p, vecteur& roots) {
  if (p.type != _POLYNOME) return true;
  polynome content;
  std::vector<polynome_mult> factors;
  if (!polynome_factor(p.poly(), content, factors, false, false, false, gen(1))) return false;
  for (const polynome_mult& f : factors) {
    const std::vector<monomial>& c = f.fact.coord;
    if (c.empty()) continue;
    for (const monomial& m : c)
      if (!gen_is_rational_number(m.coeff)) return false;
    const int degree = c.front().index[0];
    if (degree == 0) continue;
    auto coefficient = [&](int d) {
      for (const monomial& m : c)
        if (m.index[0] == d) return m.coeff;
      return gen(0);
    };
    if (degree == 1) {
      roots.push_back(gen_neg(gen_div(coefficient(0), coefficient(1))));
    } else if (degree == 2) {
      const gen discriminant =
          gen_sub(gen_mul(coefficient(1), coefficient(1)), gen_mul(gen(4), gen_mul(coefficient(2), coefficient(0))));
      if (!gen_is_strictly_positive(gen_neg(discriminant), nullptr)) return false;
    } else {
      return false;
    }
  }
  return true;
}

// The breakpoints of e in x: where an arctangent's argument has a pole,
// where the argument of a sign, an absolute value, a logarithm or a
// fractional power changes sign, where the argument of an arcsine or
// arccosine crosses 1 or -1. False when e holds another kind of function,
// an argument that is not rational in x, or a breakpoint that is not a
// rational number.
bool breakpoints_of(const gen& e, const gen& x, vecteur& points, const eval_context* ctx) {
  vecteur nodes;
  collect_all_nodes(e, nodes);
  const vecteur vars{x};
  for (const gen& n : nodes) {
    const function_ref& op = n.symb().operation;
    const gen& u = n.symb().argument;
    if (op == fn_plus || op == fn_times || op == fn_minus || op == fn_inv || op == fn_exp || op == fn_sin ||
        op == fn_cos)
      continue;
    gen radicand = u;
    if (op == fn_pow) {
      if (u.type != _VECT || u.vect().size() != 2) return false;
      if (u.vect()[1].type == _SMALLINT_) continue;
      if (u.vect()[1].type != _FRAC) return false;
      radicand = u.vect()[0];
    } else if (op != fn_atan && op != fn_asin && op != fn_acos && op != fn_ln && op != fn_sign && op != fn_abs &&
               op != fn_sqrt) {
      return false;
    }
    for (const gen& v : lvar_list(radicand))
      if (!gen_equal(v, x)) return false;
    const fraction f = sym2r_fraction(radicand, vars, ctx);
    if (!add_real_rational_roots(f.den, points)) return false;
    if (op == fn_atan) continue;
    if (op == fn_asin || op == fn_acos) {
      if (!add_real_rational_roots(gen_sub(f.num, f.den), points) ||
          !add_real_rational_roots(gen_add(f.num, f.den), points))
        return false;
      continue;
    }
    if (!add_real_rational_roots(f.num, points)) return false;
  }
  return true;
}

// The multiple of pi that the double d is, as k/12; false when it is not
// one within rounding.
bool multiple_of_pi(std::complex<double> d, gen& out) {
  if (std::abs(d.imag()) > 1e-9) return false;
  const double twelfths = d.real() / 3.14159265358979323846 * 12.0;
  const double k = std::round(twelfths);
  if (std::abs(twelfths - k) > 1e-7 || std::abs(k) > 1e6) return false;
  out = gen_div(gen(static_cast<int>(k)), gen(12));
  return true;
}

}  // namespace

gen piecewise_constant_correction(const gen& e, const gen& candidate, const eval_context* ctx) {
  if (eval_context_complex_mode(ctx)) return symbol_undef;
  const vecteur vars = sample_variables(gen_from_vecteur(vecteur_of2(e, candidate)), ctx);
  if (vars.size() != 1) return symbol_undef;
  const gen& x = vars.front();
  vecteur points;
  if (!breakpoints_of(e, x, points, ctx) || !breakpoints_of(candidate, x, points, ctx)) return symbol_undef;
  std::sort(points.begin(), points.end(),
            [ctx](const gen& a, const gen& b) { return gen_is_strictly_positive(gen_sub(b, a), ctx); });
  points.erase(std::unique(points.begin(), points.end(), [](const gen& a, const gen& b) { return gen_equal(a, b); }),
               points.end());
  if (points.size() > 8) return symbol_undef;
  // The difference on each interval, from two points of it; an interval
  // where e is nowhere defined takes the value of the one before.
  const gen difference = gen_sub(e, candidate);
  vecteur levels;
  for (std::size_t i = 0; i <= points.size(); ++i) {
    const gen lo = i == 0 ? const_minus_infinity : points[i - 1];
    const gen hi = i == points.size() ? const_plus_infinity : points[i];
    gen level;
    bool found = false;
    for (int k = 0; k < 2; ++k) {
      const gen at = point_inside(lo, hi, k == 0 ? 0 : 5);
      std::complex<double> value_e, d;
      if (!finite_value(subst(e, x, at, true, ctx), value_e, ctx)) continue;
      if (!finite_value(subst(difference, x, at, true, ctx), d, ctx)) return symbol_undef;
      gen m;
      if (!multiple_of_pi(d, m)) return symbol_undef;
      if (found && !gen_equal(m, level)) return symbol_undef;
      level = m;
      found = true;
    }
    if (!found) level = levels.empty() ? gen(0) : levels.back();
    levels.push_back(level);
  }
  // e - candidate = pi*(c0 + sum of jump_j/2*sign(x - p_j)), c0 the mean of
  // the two outer levels.
  gen correction = gen_mul(gen_div(gen_add(levels.front(), levels.back()), gen(2)), symbol_pi);
  for (std::size_t j = 0; j < points.size(); ++j) {
    const gen jump = gen_sub(levels[j + 1], levels[j]);
    if (gen_is_exactly_zero(jump)) continue;
    const gen s = function_ref_call(fn_sign, gen_sub(x, points[j]), ctx);
    correction = gen_add(correction, gen_mul(gen_mul(gen_div(jump, gen(2)), symbol_pi), s));
  }
  return cmd_ratnormal(gen_add(candidate, correction));
}

gen checked_rewrite(const gen& e, const gen& candidate, const eval_context* ctx) {
  if (same_values_at_sample_points(e, candidate, ctx)) return candidate;
  const gen corrected = piecewise_constant_correction(e, candidate, ctx);
  if (!gen_is_undef(corrected) && same_values_at_sample_points(e, corrected, ctx)) return corrected;
  return e;
}

}  // namespace zarn
