// Inequations by sign tables: the range of the unknown is cut at the
// critical points (zeros, singular points, excluded values, ends of the
// domains of inverse functions) and the inequation tested at one point of
// every segment. Segments where the expression is not real are no part of
// the solution; an end of the domain belongs to it when the inequation
// holds there.
#include <stdexcept>

#include "arith/arith.h"
#include "calculus/derive.h"
#include "prog/identifiers.h"
#include "calculus/subst.h"
#include "elementary/elementary_builders.h"
#include "elementary/commands.h"
#include "elementary/trig_commands.h"
#include "integration/linearity.h"
#include "normal/normal.h"
#include "normal/rational_form.h"
#include "normal/sign.h"
#include "normal/variable_lists.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "solve/helpers.h"
#include "solve/kernel_inverse.h"
#include "solve/solve.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

namespace {

bool is_minus_inf(const gen& g) { return gen_is_minus_infinity(g) || gen_equal(g, const_minus_infinity); }
bool is_plus_inf(const gen& g) { return gen_is_plus_infinity(g) || gen_equal(g, const_plus_infinity); }

// g is in v, up to the form of the value (pi*1/2 and pi/2 are one point).
bool holds(const vecteur& v, const gen& g) {
  if (vecteur_position(v, g) > 0) return true;
  for (const gen& p : v)
    if (gen_is_exactly_zero(cmd_ratnormal(gen_sub(p, g)))) return true;
  return false;
}

// The ends of the real domains of the inverse circular and hyperbolic
// functions of e: asin and acos are real on [-1, 1], acosh on [1, inf),
// atanh on (-1, 1). Their arguments' values there cut the range.
vecteur domain_ends(const gen& e, const gen& x, const eval_context* ctx) {
  vecteur out;
  for (const gen& k : lvar_containing(e, x)) {
    if (k.type != _SYMB) continue;
    const gen& u = k.symb().argument;
    vecteur levels;
    if (gen_is_symbolic_of(k, fn_asin) || gen_is_symbolic_of(k, fn_acos) || gen_is_symbolic_of(k, fn_atanh))
      levels = {gen(-1), gen(1)};
    else if (gen_is_symbolic_of(k, fn_acosh))
      levels = {gen(1)};
    for (const gen& level : levels) vecteur_append(out, solve_for_identifier(gen_sub(u, level), x, 0, ctx));
  }
  return out;
}

bool has_circular_kernel(const gen& e, const gen& x) {
  for (const gen& k : lvar_containing(e, x))
    if (gen_is_symbolic_of(k, fn_sin) || gen_is_symbolic_of(k, fn_cos) || gen_is_symbolic_of(k, fn_tan)) return true;
  return false;
}

// Some point is a family in an integer parameter n_k.
bool holds_family(const vecteur& points) {
  for (const gen& p : points)
    for (const gen& id : expression_identifiers(p))
      if (id.type == _IDNT && id.idnt().name.rfind("n_", 0) == 0) return true;
  return false;
}

enum class relation_value { holds, fails, outside };

// The inequation at x = c: outside when e is not a real finite number
// there. An exact test that stays symbolic is decided by the numeric value
// of e; one that cannot be decided raises at a test point (a parameter in
// the inequation) and counts as failing at a bound.
relation_value relation_at(const gen& rel, const gen& e, const gen& x, const gen& c, int code, bool test_point,
                           const eval_context* ctx) {
  // Exactly first: at a pole reached through an exact value (tan(pi/2))
  // the numeric value is merely huge.
  gen exact;
  try {
    exact = gen_eval(subst(e, x, c, false, ctx), 1, ctx);
  } catch (const std::runtime_error&) {
    if (interrupted_flag) throw;
    return relation_value::outside;
  }
  if (gen_is_inf(exact) || gen_is_undef(exact)) return relation_value::outside;
  const gen ec = subst(e, x, c, true, ctx);
  const bool numeric = has_numeric_value(ec, ctx);
  if (numeric && !is_numerically_real(ec, ctx)) return relation_value::outside;
  gen value;
  try {
    value = gen_eval(subst(rel, x, c, false, ctx), eval_context_eval_level(ctx), ctx);
  } catch (const std::runtime_error&) {
    if (interrupted_flag) throw;
    return relation_value::outside;
  }
  if (gen_is_one(value)) return relation_value::holds;
  if (gen_is_exactly_zero(value)) return relation_value::fails;
  if (numeric) {
    if (is_numerically_zero(ec, ctx)) return code % 2 ? relation_value::holds : relation_value::fails;
    const double v = numeric_real_value(ec, ctx);
    return (code > 0) == (v > 0) ? relation_value::holds : relation_value::fails;
  }
  if (!test_point) return relation_value::fails;
  throw std::runtime_error("Unable to check sign: " + gen_print(value, ctx));
}

}  // namespace

vecteur singular_points(const gen& e, const gen& x, int mode, const eval_context* ctx) {
  vecteur p;
  const vecteur l = lvar_list(e);
  const fraction f = sym2r_fraction(e, l, ctx);
  if (f.den.type == _POLYNOME) p = solve_for_identifier(r2sym_gen(f.den, l, ctx), x, mode, ctx);
  for (const gen& k : lvar_containing(e, x)) {
    if (k.type != _SYMB) continue;
    const gen& u = k.symb().argument;
    vecteur_append(p, singular_points(u, x, mode, ctx));
    if (gen_is_symbolic_of(k, fn_ln)) vecteur_append(p, solve_for_identifier(u, x, mode, ctx));
    if (gen_is_symbolic_of(k, fn_pow) && is_pair(u)) vecteur_append(p, solve_for_identifier(u.vect()[0], x, mode, ctx));
    if (gen_is_symbolic_of(k, fn_tan)) vecteur_append(p, solve_for_identifier(cmd_cos(u, ctx), x, mode, ctx));
  }
  return mode == 0 ? sort_unique_solutions(p, ctx) : p;
}

vecteur solve_inequation(const gen& rel, const gen& x, int code, const eval_context* ctx) {
  if (gen_has_approx(rel))
    raise_bad_argument_value_msg("Unable to solve inequations with approx coeffs " + gen_print(rel, ctx));
  const vecteur& sides = rel.symb().argument.vect();
  const gen e = gen_sub(sides.front(), sides.back());
  if (gen_is_exactly_zero(cmd_ratnormal(derive_wrt(e, x, ctx))))
    raise_bad_argument_value_msg("Inequation is constant with respect to " + gen_print(x, ctx));
  // Circular functions have infinitely many zeros and poles: their
  // families are found (mode bit 1) and expanded within a bounded range of
  // x by the range filter. A family left over (x unbounded) cannot cut the
  // line into finitely many segments.
  const bool periodic = has_circular_kernel(e, x);
  const int mode = periodic ? 2 : 0;
  const vecteur s = periodic ? sort_unique_solutions(singular_points(e, x, mode, ctx), ctx) : singular_points(e, x, 0, ctx);
  const vecteur z = solve_for_identifier(e, x, mode, ctx);
  if (periodic && (holds_family(s) || holds_family(z)))
    raise_bad_argument_value_msg("Unable to solve periodic inequations " + gen_print(rel, ctx));
  const vecteur b = assumption_excluded_values(x, ctx);
  const vecteur ends = domain_ends(e, x, ctx);
  vecteur ranges;
  value_range_intervals(x, ranges, ctx);
  if (ranges.size() != 1 || ranges.front().type != _VECT) return vecteur();
  const vecteur& range = ranges.front().vect();
  vecteur points = b;
  vecteur_append(points, s);
  vecteur_append(points, ends);
  vecteur_append(points, z);
  vecteur_append(points, s);
  vecteur cuts;
  if (range.size() == 2) {
    const gen &lo = range[0], &hi = range[1];
    points = sort_unique_solutions(points, ctx);
    cuts.push_back(lo);
    std::size_t i = 0;
    while (i < points.size() && !(is_minus_inf(lo) || gen_is_greater(points[i], lo, ctx))) ++i;
    for (; i < points.size() && (is_plus_inf(hi) || !gen_is_greater_equal(points[i], hi, ctx)); ++i)
      cuts.push_back(points[i]);
    cuts.push_back(hi);
  } else {
    cuts = range;
    vecteur_append(cuts, points);
    cuts = sort_unique_solutions(cuts, ctx);
  }
  if (cuts.size() < 2) raise_bad_argument_value(ctx);
  if (cuts.size() == 2 && is_minus_inf(cuts[0]) && is_plus_inf(cuts[1])) {
    // Without a singular point the expression is real everywhere or
    // nowhere.
    const gen at0 = subst(e, x, gen(0), false, ctx);
    if (has_numeric_value(at0, ctx) && !is_numerically_real(at0, ctx)) return vecteur();
    gen k = gen_sign(at0, ctx);
    if (code < 0) k = gen_neg(k);
    if (gen_is_one(k)) return vecteur_of1(x);
    if (gen_is_one(gen_neg(k))) return vecteur();
    raise_bad_argument_value_msg("Unable to check sign " + gen_print(k, ctx));
  }
  const bool strict = code % 2 == 0;
  // A bound where the expression is defined (the end of the domain of a
  // square root, a point excluded only as a candidate) belongs to the
  // solution when the inequation holds there.
  const auto bound_is_open = [&](const gen& c) {
    if (is_minus_inf(c) || is_plus_inf(c) || holds(b, c)) return true;
    if (holds(s, c) || holds(ends, c)) return relation_at(rel, e, x, c, code, false, ctx) != relation_value::holds;
    return strict && holds(z, c);
  };
  vecteur out;
  bool previous_kept = false;
  for (std::size_t j = 0; j + 1 < cuts.size(); ++j) {
    const gen &lo = cuts[j], &hi = cuts[j + 1];
    if (gen_equal(lo, hi)) continue;
    gen t;
    if (is_minus_inf(lo))
      t = gen_sub(hi, gen(1));
    else if (is_plus_inf(hi))
      t = gen_add(lo, gen(1));
    else
      t = gen_div(gen_add(lo, hi), gen(2));
    // A segment where the expression is not real is outside the domain.
    const bool kept = relation_at(rel, e, x, t, code, true, ctx) == relation_value::holds;
    // A single point between two segments that are not kept: an end of
    // the domain or a zero where the inequation holds.
    if (!kept && !previous_kept && j > 0 && !holds(b, lo) && (holds(s, lo) || holds(ends, lo) || holds(z, lo)) &&
        relation_at(rel, e, x, lo, code, false, ctx) == relation_value::holds)
      out.push_back(symb_equal(x, lo));
    previous_kept = kept;
    if (!kept) continue;
    const gen lower = bound_is_open(lo) ? symb_greater(x, lo) : symb_greater_equal(x, lo);
    const gen upper = bound_is_open(hi) ? symb_less(x, hi) : symb_less_equal(x, hi);
    if (is_minus_inf(lo) && is_plus_inf(hi))
      out.push_back(x);
    else if (is_minus_inf(lo))
      out.push_back(upper);
    else if (is_plus_inf(hi))
      out.push_back(lower);
    else
      out.push_back(gen_symbolic2(fn_and, lower, upper));
  }
  // The last cut point when the segment before it is not kept.
  const gen& last = cuts.back();
  if (!previous_kept && cuts.size() > 2 && !is_plus_inf(last) && !holds(b, last) &&
      (holds(s, last) || holds(ends, last) || holds(z, last)) &&
      relation_at(rel, e, x, last, code, false, ctx) == relation_value::holds)
    out.push_back(symb_equal(x, last));
  return out;
}

}  // namespace zarn
