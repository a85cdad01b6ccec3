#include "stats/continued_fraction_commands.h"

#include <cmath>

#include "arith/arith.h"
#include "compat/list_commands.h"
#include "elementary/rounding_commands.h"
#include "normal/normal.h"
#include "prog/convert.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "solve/solve.h"
#include "stats/commands.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// The floor of an exact value is read from its values at d and 2d digits,
// d from first_floor_digits up to last_floor_digits.
constexpr int first_floor_digits = 30;
constexpr int last_floor_digits = 1920;

bool is_integer_fraction(const gen& g) {
  return g.type == _FRAC && gen_is_plain_integer(g.frac().num) && gen_is_plain_integer(g.frac().den);
}

// The value of g at the given number of digits; the settings are restored
// on every path.
gen value_at_digits(const gen& g, int digits, const eval_context* ctx) {
  const int saved_digits = eval_context_decimal_digits(ctx);
  const mpfr_default_precision_guard precision;
  eval_context_set_decimal_digits(digits, ctx);
  try {
    const gen v = gen_evalf(g, 1, ctx);
    eval_context_set_decimal_digits(saved_digits, ctx);
    return v;
  } catch (...) {
    eval_context_set_decimal_digits(saved_digits, ctx);
    throw;
  }
}

double as_double(const gen& g, const eval_context* ctx) {
  const gen d = gen_evalf_double(g, 1, ctx);
  return d.type == _DOUBLE_ ? d.dbl : std::nan("");
}

// The floor of an exact real value: rationals exactly; another value from
// its values at d and 2d digits, whose difference bounds the error of the
// first: the floor is taken when the value is farther than that from every
// integer. A value that stays that close to an integer must equal it
// exactly (the difference normalises to 0). The nested quotients of a long
// expansion lose digits to cancellation: the precision grows until the
// floor is certain. False when it cannot be decided (no real numeric
// value, or too close to an integer it does not provably equal).
bool exact_floor(const gen& q, gen& out, const eval_context* ctx) {
  if (gen_is_plain_integer(q)) {
    out = q;
    return true;
  }
  if (is_integer_fraction(q)) {
    out = cmd_floor(q, ctx);
    return true;
  }
  for (int digits = first_floor_digits; digits <= last_floor_digits; digits *= 2) {
    check_user_interruption();
    const gen coarse = value_at_digits(q, digits, ctx);
    const gen fine = value_at_digits(q, 2 * digits, ctx);
    // A value that cancels to nothing at this precision (0/0, 1/0) is
    // tried again with more digits.
    if ((coarse.type != _LONGFLOAT && coarse.type != _DOUBLE_) || (fine.type != _LONGFLOAT && fine.type != _DOUBLE_))
      continue;
    const gen f = cmd_floor(fine, ctx);
    if (!gen_is_plain_integer(f)) continue;
    const double error = std::fabs(as_double(gen_sub(fine, coarse), ctx)) + std::pow(10.0, -digits);
    const double below = as_double(gen_sub(fine, f), ctx);
    const double above = as_double(gen_sub(gen_add(f, gen(1)), fine), ctx);
    if (!std::isfinite(error) || !std::isfinite(below) || !std::isfinite(above)) continue;
    if (below > 2 * error && above > 2 * error) {
      out = f;
      return true;
    }
    if (error < std::pow(10.0, -digits / 2)) {
      const gen nearest = below < above ? f : gen_add(f, gen(1));
      if (gen_is_zero(normal_core(gen_sub(q, nearest), true, ctx))) {
        out = nearest;
        return true;
      }
    }
  }
  return false;
}

}  // namespace

bool continued_fraction_expand(const gen& x, int n, vecteur& out, const eval_context* ctx) {
  vecteur quotients, seen;
  // In normal form from the start, so that a value met again is recognised
  // also when it is x itself.
  gen q = gen_is_number(x) ? x : cmd_non_recursive_normal(x, ctx);
  bool stopped = false;
  for (int step = 0; step < n && !stopped; ++step) {
    check_user_interruption();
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
