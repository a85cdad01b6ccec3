/*
 * Difference and intersection share one linear filter over the first list and differ only in the
 * flag passed to it, while membership evaluates its own operands and reports a position from the
 * same search.
 */
#include "lists/set_commands.h"

#include "arith/equal.h"
#include "arith/eval.h"
#include "elementary/commands.h"
#include "elementary/sto.h"
#include "prog/commands.h"
#include "prog/program_builders.h"
#include "session/context.h"
#include "values/errors.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// The elements of a that occur (keep_found) or do not occur in b, as a set.
gen filter_by_membership(const vecteur& a, const vecteur& b, bool keep_found) {
  vecteur out;
  for (const gen& x : a)
    if ((vecteur_position(b, x) != 0) == keep_found) out.push_back(x);
  return gen_from_vecteur(std::move(out), VECT_SET);
}

}  // namespace

gen cmd_minus(const gen& args) {
  if (!is_pair(args)) return minus_make(args);
  const gen& a = args.vect()[0];
  const gen& b = args.vect()[1];
  if (a.type != _VECT || b.type != _VECT) raise_bad_argument_value_msg("Minus");
  return filter_by_membership(a.vect(), b.vect(), false);
}

gen cmd_intersect(const gen& args, const eval_context* ctx) {
  // The pair test comes first because the two element reads after it rely on it.
  if (!is_pair(args) || args.vect()[0].type != _VECT || args.vect()[1].type != _VECT)
    raise_bad_argument_value(ctx);
  return filter_by_membership(args.vect()[0].vect(), args.vect()[1].vect(), true);
}

gen cmd_member(const gen& args, const eval_context* ctx) {
  const int level = eval_context_eval_level(ctx);
  vecteur q;
  if (args.type == _VECT) {
    q = args.vect();
    if (q.size() >= 2) {
      q[0] = gen_eval(q[0], level, ctx);
      q[1] = gen_eval(q[1], level, ctx);
    }
  } else {
    const gen value = gen_eval(args, level, ctx);
    // The node keeps the unevaluated argument, not its value.
    if (value.type != _VECT) return gen_symbolic(fn_member, args);
    q = value.vect();
  }
  if (q.size() < 2) raise_too_few_arguments("", ctx);
  if (q[1].type != _VECT) raise_bad_argument_value(ctx);
  const int p = vecteur_position(q[1].vect(), q[0]);
  // Only exactly three operands store. For x = 7 in [5, 7], p is 2: syntax mode 0 stores 1, other
  // modes 2, and the call returns 2 either way.
  if (q.size() == 3) sto_assign(gen(eval_context_syntax_mode(ctx) == 0 ? p - 1 : p), q[2], ctx);
  return gen(p);
}

}  // namespace zarn
