// Handlers of the comparison commands and of min and max: thin layers over
// the comparisons of the value arithmetic that decide how the argument list
// is read.
#include "elementary/comparison_commands.h"

#include "arith/compare.h"
#include "arith/equal.h"
#include "arith/vector_ops.h"
#include "elementary/commands.h"
#include "lists/elementwise_lists.h"
#include "session/stack_guard.h"
#include "values/elementwise.h"
#include "values/errors.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

using comparison = gen (*)(const gen&, const gen&, const eval_context*);

// The first and last elements of a non-empty list compared by f; anything
// else (the empty list included) stays the node of op over args.
gen compare_first_last(const gen& args, const function_ref& op, comparison f, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().empty()) return gen_symbolic(op, args);
  const strict_comparison_scope strict;
  return f(args.vect().front(), args.vect().back(), ctx);
}

bool is_two_row_matrix(const gen& g) { return gen_is_matrix(g) && g.vect().size() == 2; }

gen fold(const vecteur& v, gen_fn2_ctx f, const eval_context* ctx) {
  gen m = v.front();
  for (std::size_t i = 1; i < v.size(); ++i) m = f(m, v[i], ctx);
  return m;
}

}  // namespace

gen cmd_less(const gen& args, const eval_context* ctx) { return compare_first_last(args, fn_less, gen_less, ctx); }

gen cmd_less_equal(const gen& args, const eval_context* ctx) {
  return compare_first_last(args, fn_less_equal, gen_less_equal, ctx);
}

gen cmd_greater(const gen& args, const eval_context* ctx) {
  return compare_first_last(args, fn_greater, gen_greater, ctx);
}

gen cmd_greater_equal(const gen& args, const eval_context* ctx) {
  return compare_first_last(args, fn_greater_equal, gen_greater_equal, ctx);
}

gen cmd_not_equal(const gen& args) {
  if (args.type != _VECT || args.vect().empty()) return gen_symbolic(fn_unequal, args);
  return gen(gen_not_equal(args.vect().front(), args.vect().back()) ? 1 : 0);
}

gen cmd_min(const gen& args, const eval_context* ctx) {
  check_stack_depth();
  if (args.type != _VECT) return args;
  const vecteur& v = args.vect();
  if (v.empty()) raise_invalid_dimension(ctx);
  if (is_two_row_matrix(args)) return apply_elementwise_pair_ctx(v[0], v[1], ctx, gen_min);
  if (v.size() == 2 && v[0].type == _VECT && v[1].type == _VECT)
    return vecteur_elementwise_binary(v[0], v[1], ctx, gen_min);
  return fold(v, gen_min, ctx);
}

gen cmd_max(const gen& args, const eval_context* ctx) {
  check_stack_depth();
  if (args.type != _VECT) return args;
  const vecteur& v = args.vect();
  // The prefix of the message is the command being evaluated in ctx.
  if (v.empty()) raise_invalid_dimension(ctx);
  if (v.size() == 1) return cmd_max(v.front(), ctx);
  if (v.size() == 2) {
    if (is_two_row_matrix(args)) return apply_elementwise_pair_ctx(v[0], v[1], ctx, gen_max);
    if (v[0].type == _VECT && v[1].type == _VECT) return vecteur_elementwise_binary(v[0], v[1], ctx, gen_max);
  }
  return fold(v, gen_max, ctx);
}

}  // namespace zarn
