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

bool is_integer_fraction(const gen& g) {
  return g.type == _FRAC && gen_is_plain_integer(g.frac().num) && gen_is_plain_integer(g.frac().den);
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
  // The terms are numbers or expressions, the last one may be the list of
  // a period: lists among them went into the arithmetic of polynomial
  // lists and did not end (dfc2f([1,2,3], [4,5,6], x, [[1,2],[3,4]], [0,0,1])).
  const auto scalar = [](const gen& t) { return t.type != _VECT && t.type != _STRING; };
  for (std::size_t k = 0; k + 1 < terms.size(); ++k)
    if (!scalar(terms[k])) raise_bad_argument_value(ctx);
  if (periodic)
    for (const gen& t : value.vect())
      if (!scalar(t)) raise_bad_argument_value(ctx);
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
