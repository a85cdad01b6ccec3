// The solve command: its arguments are prepared with relations kept as
// relations and the unknowns kept symbolic, approximate requests go to
// fsolve, one equation at a time to solve_for_identifier and systems to
// solve_system; the result is sorted when it is made of constants, and
// shown as equations in the other syntax modes.
#include "solve/solve.h"

#include <stdexcept>

#include "arith/arith.h"
#include "calculus/argument_readers.h"
#include "calculus/rewrite.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "lists/list_commands.h"
#include "prog/identifiers.h"
#include "session/context.h"
#include "solve/fsolve.h"
#include "solve/helpers.h"
#include "solve/solutions.h"
#include "values/construct.h"
#include "values/identifier.h"

namespace zarn {

namespace {

gen quote_node(const function_ref& op, const gen& arg, const eval_context* ctx) {
  return gen_symbolic(fn_quote, gen_symbolic(op, gen_eval(arg, eval_context_eval_level(ctx), ctx)));
}

}  // namespace

gen quote_lt_node(const gen& arg, const eval_context* ctx) { return quote_node(fn_less, arg, ctx); }
gen quote_le_node(const gen& arg, const eval_context* ctx) { return quote_node(fn_less_equal, arg, ctx); }
gen quote_gt_node(const gen& arg, const eval_context* ctx) { return quote_node(fn_greater, arg, ctx); }
gen quote_ge_node(const gen& arg, const eval_context* ctx) { return quote_node(fn_greater_equal, arg, ctx); }
gen quote_conj_node(const gen& arg, const eval_context* ctx) { return quote_node(fn_conj, arg, ctx); }
gen quote_re_node(const gen& arg, const eval_context* ctx) { return quote_node(fn_re, arg, ctx); }
gen quote_im_node(const gen& arg, const eval_context* ctx) { return quote_node(fn_im, arg, ctx); }

vecteur solve_prepare_args(const gen& args, bool complex, const eval_context* ctx) {
  gen g = args;
  if (g.type == _VECT && !g.vect().empty() && gen_is_symbolic_of(g.vect().front(), fn_and)) {
    vecteur v = g.vect();
    v.front() = split_by_operator_to_list(v.front(), fn_and);
    g = gen_from_vecteur(std::move(v), g.subtype);
  } else if (gen_is_symbolic_of(g, fn_and)) {
    g = split_by_operator_to_list(g, fn_and);
  }
  std::vector<function_ref> operators = {fn_less, fn_less_equal, fn_greater, fn_greater_equal};
  std::vector<node_converter> callbacks = {quote_lt_node, quote_le_node, quote_gt_node, quote_ge_node};
  if (complex) {
    operators.insert(operators.end(), {fn_conj, fn_re, fn_im});
    callbacks.insert(callbacks.end(), {quote_conj_node, quote_re_node, quote_im_node});
  }
  g = rewrite_by_operator_table(g, operators, callbacks, true, ctx);
  return eval_args_keep_vars(g, ctx);
}

vecteur sort_unique_solutions(const vecteur& sols, const eval_context* ctx) {
  gen sorted;
  try {
    // The comparison is passed explicitly: a list of two lists would
    // otherwise be read as a list and its comparison.
    sorted = cmd_sort(gen_from_vecteur(vecteur_of2(gen_from_vecteur(sols), gen_from_function_ref(fn_less, 2))), ctx);
  } catch (const std::runtime_error&) {
    // Values the sort command cannot compare (lists of values of a system)
    // keep their order; repeats are still dropped.
    vecteur out;
    for (const gen& s : sols)
      if (vecteur_position(out, s) == 0) out.push_back(s);
    return out;
  }
  if (sorted.type != _VECT) return sols;
  vecteur out;
  for (const gen& s : sorted.vect())
    if (out.empty() || !gen_equal(s, out.back())) out.push_back(s);
  return out;
}

vecteur solve_equations(const gen& eqs, const gen& u, int mode, const eval_context* ctx) {
  if (u.type == _IDNT) {
    if (eqs.type != _VECT) return solve_for_identifier(eqs, u, mode, ctx);
    vecteur out;
    for (const gen& e : eqs.vect()) out.push_back(gen_from_vecteur(solve_for_identifier(e, u, mode, ctx)));
    return out;
  }
  if (u.type == _VECT) {
    if (eqs.type == _VECT && eqs.vect().size() == 1 && u.vect().size() == 1) {
      vecteur out;
      for (const gen& s : solve_equations(eqs.vect().front(), u.vect().front(), mode, ctx))
        out.push_back(gen_from_vecteur(vecteur_of1(s)));
      return out;
    }
    if (eqs.type == _VECT) return solve_system(eqs.vect(), u.vect(), mode & 1, ctx);
  }
  // A sub-expression as the unknown: solved for a fresh identifier in its
  // place, the solutions being its values.
  const gen fresh = gen_from_identifier(identifier_from_string("x"));
  return solve_for_identifier(subst(eqs, u, fresh, false, ctx), fresh, mode, ctx);
}

gen cmd_solve(const gen& args, const eval_context* ctx) {
  const bool complex = eval_context_complex_mode(ctx);
  const bool all_trig = eval_context_all_trig_solutions(ctx);
  const vecteur v = solve_prepare_args(args, complex, ctx);
  if (v.size() == 2 && gen_is_symbolic_of(v[1], fn_equal) && is_pair(v[1].symb().argument)) {
    const vecteur& sides = v[1].symb().argument.vect();
    return cmd_fsolve(gen_from_vecteur({v[0], sides[0], sides[1]}, VECT_SEQUENCE), ctx);
  }
  if (v.size() > 2) return cmd_fsolve(args, ctx);
  gen eqs = v[0];
  if (eqs.type == _VECT) {
    vecteur rebuilt;
    for (const gen& e : eqs.vect()) {
      const gen d = equation_to_difference(e);
      if (d.type == _VECT)
        vecteur_append(rebuilt, d.vect());
      else
        rebuilt.push_back(d);
    }
    for (gen& e : rebuilt) e = equation_to_difference(e);
    eqs = gen_from_vecteur(std::move(rebuilt));
  } else {
    eqs = equation_to_difference(eqs);
  }
  vecteur sols = solve_equations(eqs, v.back(), (complex ? 1 : 0) + (all_trig ? 2 : 0), ctx);
  if (expression_identifiers(gen_from_vecteur(sols)).empty()) sols = sort_unique_solutions(sols, ctx);
  if (eval_context_syntax_mode(ctx) != 0) return solutions_as_equations(gen_from_vecteur(sols), v[1], ctx);
  return gen_from_vecteur(std::move(sols));
}

}  // namespace zarn
