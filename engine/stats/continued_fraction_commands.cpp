#include "stats/continued_fraction_commands.h"

#include <cmath>

#include "arith/arith.h"
#include "compat/list_commands.h"
#include "elementary/rounding_commands.h"
#include "normal/normal.h"
#include "prog/convert.h"
#include "session/context.h"
#include "solve/solve.h"
#include "stats/commands.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// Digits of the evaluation that decides the floor of an exact value.
constexpr int floor_digits = 60;
// A value closer than this to an integer is tested exactly.
constexpr double integer_closeness = 1e-40;

bool is_integer_fraction(const gen& g) {
  return g.type == _FRAC && gen_is_plain_integer(g.frac().num) && gen_is_plain_integer(g.frac().den);
}

// The value of g at floor_digits digits; the settings are restored on every
// path.
gen precise_value(const gen& g, const eval_context* ctx) {
  const int saved_digits = eval_context_decimal_digits(ctx);
  const mpfr_default_precision_guard precision;
  eval_context_set_decimal_digits(floor_digits, ctx);
  try {
    const gen v = gen_evalf(g, 1, ctx);
    eval_context_set_decimal_digits(saved_digits, ctx);
    return v;
  } catch (...) {
    eval_context_set_decimal_digits(saved_digits, ctx);
    throw;
  }
}

// The floor of an exact real value: rationals exactly, other values from
// their value at floor_digits digits; a value that is that close to an
// integer must equal it exactly (its difference with it normalises to 0).
// False when the floor cannot be decided (no real numeric value, or too
// close to an integer it does not provably equal).
bool exact_floor(const gen& q, gen& out, const eval_context* ctx) {
  if (gen_is_plain_integer(q)) {
    out = q;
    return true;
  }
  if (is_integer_fraction(q)) {
    out = cmd_floor(q, ctx);
    return true;
  }
  const gen v = precise_value(q, ctx);
  if (v.type != _LONGFLOAT && v.type != _DOUBLE_) return false;
  const gen f = cmd_floor(v, ctx);
  if (!gen_is_plain_integer(f)) return false;
  const gen below = gen_evalf_double(gen_sub(v, f), 1, ctx);
  const gen above = gen_evalf_double(gen_sub(gen_add(f, gen(1)), v), 1, ctx);
  if (below.type != _DOUBLE_ || above.type != _DOUBLE_) return false;
  if (below.dbl >= integer_closeness && above.dbl >= integer_closeness) {
    out = f;
    return true;
  }
  const gen nearest = below.dbl < above.dbl ? f : gen_add(f, gen(1));
  if (!gen_is_zero(normal_core(gen_sub(q, nearest), true, ctx))) return false;
  out = nearest;
  return true;
}

}  // namespace

bool continued_fraction_expand(const gen& x, int n, vecteur& out, const eval_context* ctx) {
  vecteur quotients, seen;
  // In normal form from the start, so that a value met again is recognised
  // also when it is x itself.
  gen q = gen_is_number(x) ? x : cmd_non_recursive_normal(x, ctx);
  bool stopped = false;
  for (int step = 0; step < n && !stopped; ++step) {
    const int position = vecteur_position(seen, q);
    if (position > 0) {
      quotients.push_back(gen_from_vecteur(vecteur(quotients.begin() + (position - 1), quotients.end())));
      out = std::move(quotients);
      return true;
    }
    seen.push_back(q);
    gen r;
    if (!exact_floor(q, r, ctx)) return false;
    quotients.push_back(r);
    const gen d = normal_core(gen_sub(q, r), true, ctx);
    if (gen_is_zero(d)) {
      stopped = true;
      break;
    }
    q = cmd_non_recursive_normal(gen_inv(d, ctx), ctx);
  }
  if (!stopped) quotients.push_back(q);
  out = std::move(quotients);
  return true;
}

gen cmd_dfc(const gen& args, const eval_context* ctx) {
  if (gen_is_plain_integer(args)) return gen_from_vecteur(vecteur{args});
  if (is_integer_fraction(args)) {
    vecteur quotients;
    gen x = args;
    for (;;) {
      const gen q = cmd_floor(x, ctx);
      quotients.push_back(q);
      x = gen_sub(x, q);
      if (gen_is_zero(x)) break;
      x = gen_inv(x, ctx);
    }
    return gen_from_vecteur(std::move(quotients));
  }
  double eps = eval_context_epsilon(ctx);
  gen value = args;
  if (args.type == _VECT && args.subtype == VECT_SEQUENCE && args.vect().size() == 2) {
    const gen& e = args.vect()[1];
    if (e.type == _DOUBLE_) {
      eps = e.dbl;
      value = args.vect()[0];
    } else if (e.type == _SMALLINT_) {
      vecteur out;
      if (!continued_fraction_expand(args.vect()[0], e.val, out, ctx)) return gen_symbolic(fn_dfc, args);
      return gen_from_vecteur(std::move(out));
    }
  }
  const gen d = gen_evalf_double(value, 1, ctx);
  if (d.type != _DOUBLE_) raise_bad_argument_value(ctx);
  // The quotients of the value itself, its sign included: -0.75 is
  // -1 + 1/4.
  vecteur quotients;
  for (int term : double_to_continued_fraction(d.dbl, eps)) quotients.push_back(gen(term));
  return gen_from_vecteur(std::move(quotients));
}

gen cmd_dfc2f(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().empty()) raise_bad_argument_value(ctx);
  vecteur terms = args.vect();
  gen value = terms.back();
  const bool periodic = value.type == _VECT;
  if (periodic) {
    const vecteur& period = value.vect();
    if (period.empty()) raise_bad_argument_value(ctx);
    const gen t0 = gen_from_identifier(identifier_from_string(" x"));
    gen t = t0;
    for (std::size_t i = period.size(); i-- > 0;) t = gen_add(period[i], gen_inv(t, ctx));
    const vecteur solutions = solve_for_identifier(gen_sub(t, t0), t0, 0, ctx);
    if (solutions.empty()) raise_bad_argument_value(ctx);
    const gen sorted = cmd_sort(gen_from_vecteur(solutions), ctx);
    if (sorted.type != _VECT || sorted.vect().empty()) raise_bad_argument_value(ctx);
    value = normal_core(sorted.vect().back(), true, ctx);
  }
  terms.pop_back();
  while (!terms.empty()) {
    value = gen_add(terms.back(), gen_inv(value, ctx));
    terms.pop_back();
  }
  // A repeating tail has a quadratic irrational value: its normal form
  // takes the radicals of the nested quotients out.
  return periodic ? normal_core(value, true, ctx) : value;
}

}  // namespace zarn
