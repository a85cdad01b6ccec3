// Inequations by sign tables: the range of the unknown is cut at the
// critical points (zeros, singular points, excluded values) and the
// inequation tested at one point of every segment.
#include <stdexcept>

#include "arith/arith.h"
#include "calculus/derive.h"
#include "calculus/subst.h"
#include "elementary/builders.h"
#include "elementary/command_table.h"
#include "elementary/trig_commands.h"
#include "integration/linearity.h"
#include "normal/normal.h"
#include "normal/rational_form.h"
#include "normal/sign.h"
#include "normal/variable_lists.h"
#include "session/context.h"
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

bool holds(const vecteur& v, const gen& g) { return vecteur_position(v, g) > 0; }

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
  const vecteur s = singular_points(e, x, 0, ctx);
  const vecteur z = solve_for_identifier(e, x, 0, ctx);
  const vecteur b = assumption_excluded_values(x, ctx);
  vecteur ranges;
  value_range_intervals(x, ranges, ctx);
  if (ranges.size() != 1 || ranges.front().type != _VECT) return vecteur();
  const vecteur& range = ranges.front().vect();
  vecteur points = b;
  vecteur_append(points, s);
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
    gen k = gen_sign(subst(e, x, gen(0), false, ctx), ctx);
    if (code < 0) k = gen_neg(k);
    if (gen_is_one(k)) return vecteur_of1(x);
    if (gen_is_one(gen_neg(k))) return vecteur();
    raise_bad_argument_value_msg("Unable to check sign " + gen_print(k, ctx));
  }
  const bool strict = code % 2 == 0;
  const int level = eval_context_eval_level(ctx);
  vecteur out;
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
    const gen holds_at_t = gen_eval(subst(rel, x, t, false, ctx), level, ctx);
    // A test that stays symbolic (a parameter in the inequation) decides
    // nothing: reported rather than read as false.
    if (!gen_is_exactly_zero(holds_at_t) && !gen_is_one(holds_at_t))
      throw std::runtime_error("Unable to check sign: " + gen_print(holds_at_t, ctx));
    if (!gen_is_one(holds_at_t)) continue;
    const bool open_lo = holds(b, lo) || holds(s, lo) || (strict && holds(z, lo));
    const bool open_hi = holds(b, hi) || holds(s, hi) || (strict && holds(z, hi));
    const gen lower = open_lo ? symb_greater(x, lo) : symb_greater_equal(x, lo);
    const gen upper = open_hi ? symb_less(x, hi) : symb_less_equal(x, hi);
    if (is_minus_inf(lo) && is_plus_inf(hi))
      out.push_back(x);
    else if (is_minus_inf(lo))
      out.push_back(upper);
    else if (is_plus_inf(hi))
      out.push_back(lower);
    else
      out.push_back(gen_symbolic2(fn_and, lower, upper));
  }
  return out;
}

}  // namespace zarn
