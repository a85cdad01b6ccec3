// rsolve: recurrence equations in function notation.
#include "calculus/recurrence_equations.h"

#include <string>
#include <utility>

#include "aliases/library_commands.h"
#include "arith/arith.h"
#include "calculus/argument_readers.h"
#include "calculus/recurrence_solver.h"
#include "calculus/rewrite.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "elementary/sqrt_log_commands.h"
#include "integration/linearity.h"
#include "linalg/vector_matrix_commands.h"
#include "lists/elementwise_lists.h"
#include "normal/normal.h"
#include "solve/helpers.h"
#include "solve/solve.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/read_number.h"

namespace zarn {

namespace {

// Solves recurrence equations for one or several unknown functions of an index and fits the
// constants of the general solution to conditions. The command reads the functions, the index and
// the conditions, evaluates them with the unknowns held, and hands them to the core, which turns
// equations into differences meant to be zero. Each occurrence u(s*n + c) is recorded with its
// slope and intercept, and these choose between a scaling, a shift and a system solver. Each
// solver replaces the occurrences by plain names, isolates the newest terms, passes them to
// cmd_seqsolve and maps the sequence index back to n. Conditions come last, as equations in the
// names that stand for the initial values.
gen rsolve_sequence(const vecteur& v) { return gen_from_vecteur(v, VECT_SEQUENCE); }

// The name made of prefix and i (x0, x1 ... X0, X1 ...), read as the
// scanner reads it.
gen indexed_unknown(const char* prefix, int i, const eval_context* ctx) {
  return gen_from_text(prefix + std::to_string(i), ctx);
}

vecteur indexed_unknowns(const char* prefix, int count, const eval_context* ctx) {
  vecteur v;
  for (int i = 0; i < count; ++i) v.push_back(indexed_unknown(prefix, i, ctx));
  return v;
}

// f(i) with f an identifier: f and i.
bool is_application(const gen& g, gen& f, gen& i) {
  // Both outputs are written only on success, so a caller that loops over candidates still holds
  // the previous match after a failure.
  if (!gen_is_symbolic_of(g, fn_of)) return false;
  const gen& a = g.symb().argument;
  if (a.type != _VECT || a.vect().size() != 2) return false;
  f = a.vect()[0];
  i = a.vect()[1];
  return true;
}

// One occurrence f(s*n + c) of an unknown function.
struct occurrence {
  gen node;
  int unknown;  // position in the list of unknowns, from 0
  gen slope, intercept;
};

// Calls of functions outside F are passed over. An index that is not linear in n, or that is free
// of n as in u(3), raises an error, so this may be run on the equations but not on conditions such
// as u(0) = 1.
vecteur occurrences_in(const gen& E, const vecteur& F, const gen& n, std::vector<occurrence>& out,
                       const eval_context* ctx) {
  vecteur nodes;
  for (const gen& node : gen_collect_nodes_of_op(E, fn_of)) {
    gen f, i;
    if (!is_application(node, f, i)) continue;
    const int position = vecteur_position(F, f);
    // vecteur_position counts from 1 and gives 0 for an absent element, hence the position - 1
    // stored below.
    if (position == 0) continue;
    gen s, c;
    if (!gen_is_linear_in(i, n, s, c, ctx) || gen_is_exactly_zero(cmd_normal(s, ctx)))
      raise_bad_argument_value_msg("Unable to handle this kind of recurrence");
    out.push_back({node, position - 1, cmd_normal(s, ctx), c});
    nodes.push_back(node);
  }
  return nodes;
}

// e linear in y: the value of y that makes e zero.
bool solve_linear_for(const gen& e, const gen& y, gen& value, const eval_context* ctx) {
  gen a, b;
  if (!gen_is_linear_in(e, y, a, b, ctx) || gen_is_exactly_zero(cmd_normal(a, ctx))) return false;
  value = cmd_normal(gen_neg(gen_div(b, a)), ctx);
  return true;
}

// The conditions with the unknown functions replaced by the functions of n
// that the solutions give, evaluated.
vecteur conditions_with(const vecteur& conds, const vecteur& funcs, const vecteur& solutions, const gen& n,
                        const eval_context* ctx) {
  vecteur functions;
  for (const gen& s : solutions) functions.push_back(cmd_unapply(rsolve_sequence(vecteur{s, n}), ctx));
  const vecteur replaced = subst_in_vecteur_vars(conds, funcs, functions, false, ctx);
  const gen values = gen_eval(gen_from_vecteur(replaced), 1, ctx);
  if (values.type != _VECT) raise_bad_argument_value(ctx);
  return values.vect();
}

// The general solution holds a seqsolve left unevaluated: conditions
// cannot be fitted to it.
bool unsolved(const gen& w) { return !gen_collect_nodes_of_op(w, fn_seqsolve).empty(); }

// The node rsolve(E, f(n) ..., conditions ...), unevaluated.
gen unevaluated_rsolve(const gen& E, const gen& funcs, const gen& n, const vecteur& conds) {
  const auto application = [&n](const gen& f) { return gen_symbolic(fn_of, gen_from_vecteur(vecteur{f, n}, VECT_SEQUENCE)); };
  vecteur args{E};
  if (funcs.type == _VECT) {
    vecteur apps;
    for (const gen& f : funcs.vect()) apps.push_back(application(f));
    args.push_back(gen_from_vecteur(apps));
  } else {
    args.push_back(application(funcs));
  }
  args.insert(args.end(), conds.begin(), conds.end());
  return gen_symbolic(fn_rsolve, rsolve_sequence(args));
}

// u(2^k) = w(k) solved as a sequence in k, then k = ln(n)/ln(b).
gen divide_and_conquer(const gen& E, const std::vector<occurrence>& occ, const gen& funcs, const gen& n,
                       const vecteur& conds, const gen& unevaluated, const eval_context* ctx) {
  const occurrence* unit = nullptr;
  const occurrence* scaled = nullptr;
  for (const occurrence& o : occ) {
    if (gen_is_one(o.slope))
      unit = &o;
    else
      scaled = &o;
  }
  // One occurrence has to be u(n) itself and the other u(b*n) with b above 1; a pair such as u(n),
  // u(n/2) is refused.
  if (!unit || !scaled || !gen_is_greater_checked(scaled->slope, gen(1), ctx)) raise_bad_argument_value(ctx);
  const gen& b = scaled->slope;
  const gen x = gen_from_text("x", ctx);
  const gen y = gen_from_text("y", ctx);
  // The two nodes contain n themselves, so they are replaced in the same call as n; replacing n
  // beforehand would leave nodes that no longer match.
  const gen e = subst_vecteur(E, vecteur{unit->node, scaled->node, n}, vecteur{x, y, gen_pow(b, n, ctx)}, true, ctx);
  gen next;
  if (!solve_linear_for(e, y, next, ctx)) raise_bad_argument_value_msg("Not yet implemented");
  const gen w = cmd_seqsolve(rsolve_sequence(vecteur{next, gen_from_vecteur(vecteur{x, n}), x}), ctx);
  // Without conditions an unsolved w is still useful and goes on to the change of index.
  if (unsolved(w) && !conds.empty()) return unevaluated;
  const gen g = subst_quoted(w, n, gen_div(cmd_ln(n, ctx), cmd_ln(b, ctx)), ctx);
  return gen_from_vecteur(apply_initial_conditions(conds, g, funcs, n, vecteur{x}, ctx));
}

// For u(n+2) - u(n+1) - u(n), lo is 0 and K is 2: newest becomes x1 + x0, the state is x1, x0, n
// and the constants are x0, x1.
gen shift_recurrence(const gen& E, const std::vector<occurrence>& occ, const gen& funcs, const gen& n, int lo, int hi,
                     const vecteur& conds, const gen& unevaluated, const eval_context* ctx) {
  const int K = hi - lo;
  // When all occurrences share one shift there is no step from one term to the next, hence nothing
  // to iterate.
  if (K == 0) raise_bad_argument_value(ctx);
  // xj stands for u(n + lo + j).
  const vecteur xs = indexed_unknowns("x", K + 1, ctx);
  vecteur nodes, values;
  for (const occurrence& o : occ) {
    nodes.push_back(o.node);
    // The caller has checked that intercepts are small integers, and lo is their minimum, so the
    // index stays within 0 .. K.
    values.push_back(xs[o.intercept.val - lo]);
  }
  gen newest;
  if (!solve_linear_for(subst_vecteur(E, nodes, values, true, ctx), xs[K], newest, ctx))
    raise_bad_argument_value(ctx);
  // The state newest first, the initial values oldest first.
  vecteur state(xs.rbegin() + 1, xs.rend());
  state.push_back(n);
  const vecteur constants(xs.begin(), xs.begin() + K);
  const gen w = cmd_seqsolve(
      rsolve_sequence(vecteur{newest, gen_from_vecteur(state), gen_from_vecteur(constants)}), ctx);
  if (unsolved(w) && !conds.empty()) return unevaluated;
  // The sequence starts at u(lo), so u(n) is w(n - lo). For u(n) = 2*u(n-1), lo is -1 and n
  // becomes n + 1.
  const gen g = subst_quoted(w, n, gen_sub(n, gen(lo)), ctx);
  return gen_from_vecteur(apply_initial_conditions(conds, g, funcs, n, constants, ctx));
}

// The system may have several solutions for the new terms, each giving its own sequence. With
// conditions the fitted results of all of them are gathered; without conditions the first usable
// one is returned.
gen system_recurrence(const gen& E, const std::vector<occurrence>& occ, const vecteur& F, const gen& n, int lo, int hi,
                      const vecteur& conds, const gen& unevaluated, const eval_context* ctx) {
  if (hi != lo + 1) raise_invalid_dimension_msg("Multi-recurrences implemented only for 1 step");
  const int k = static_cast<int>(F.size());
  // xj stands for u_j(n + lo), Xj for u_j(n + lo + 1).
  const vecteur xs = indexed_unknowns("x", k, ctx), Xs = indexed_unknowns("X", k, ctx);
  vecteur nodes, values;
  for (const occurrence& o : occ) {
    nodes.push_back(o.node);
    // With hi equal to lo + 1, an intercept other than lo can only be the new step.
    values.push_back(o.intercept.val == lo ? xs[o.unknown] : Xs[o.unknown]);
  }
  const gen substituted = subst_vecteur(E, nodes, values, true, ctx);
  if (substituted.type != _VECT) raise_bad_argument_value(ctx);
  const vecteur solutions = solve_system(substituted.vect(), Xs, true, ctx);
  vecteur state = xs;
  state.push_back(n);
  vecteur result;
  for (const gen& S : solutions) {
    if (S.type != _VECT) continue;
    gen D = cmd_seqsolve(rsolve_sequence(vecteur{S, gen_from_vecteur(state), gen_from_vecteur(xs)}), ctx);
    if (unsolved(D)) {
      if (!conds.empty()) return unevaluated;
      return gen_from_vecteur(vecteur{subst_quoted(D, n, gen_sub(n, gen(lo)), ctx)});
    }
    D = subst_quoted(D, n, gen_sub(n, gen(lo)), ctx);
    // The solution must hold one expression per unknown function, because conditions_with pairs
    // them by position.
    if (D.type != _VECT || D.vect().size() != F.size()) raise_invalid_dimension(ctx);
    if (conds.empty()) return gen_from_vecteur(vecteur{D});
    const vecteur fitted = conditions_with(conds, F, D.vect(), n, ctx);
    for (const gen& T : solve_system(fitted, xs, true, ctx)) {
      if (T.type != _VECT || T.vect().size() != xs.size()) continue;
      result.push_back(cmd_normal(subst_vecteur(D, xs, T.vect(), true, ctx), ctx));
    }
  }
  return gen_from_vecteur(result);
}

}  // namespace

// Without conditions g comes back as is, constants included. Otherwise there is one result per
// solution for the constants: x0*2^n with u(0) - 3 gives 3*2^n. An empty list means that no usable
// solution was found. Every function in funcs is given the same g.
vecteur apply_initial_conditions(const vecteur& conds, const gen& g, const gen& funcs, const gen& n,
                                 const vecteur& unknowns, const eval_context* ctx) {
  if (conds.empty()) return vecteur{g};
  const vecteur F = funcs.type == _VECT ? funcs.vect() : vecteur{funcs};
  const vecteur fitted = conditions_with(conds, F, vecteur(F.size(), g), n, ctx);
  vecteur out;
  for (const gen& T : solve_system(fitted, unknowns, true, ctx)) {
    if (T.type != _VECT || T.vect().size() != unknowns.size()) continue;
    out.push_back(cmd_normal(subst_vecteur(g, unknowns, T.vect(), true, ctx), ctx));
  }
  return out;
}

gen rsolve_core(const gen& eqs, const gen& funcs, const gen& n, const vecteur& conds, const eval_context* ctx) {
  if ((eqs.type == _VECT) != (funcs.type == _VECT) ||
      (eqs.type == _VECT && eqs.vect().size() != funcs.vect().size()))
    raise_invalid_dimension(ctx);
  const vecteur F = funcs.type == _VECT ? funcs.vect() : vecteur{funcs};
  vecteur C;
  {
    vecteur differences;
    for (const gen& c : conds) differences.push_back(equations_to_differences(c));
    matrix_flatten(differences, C);
  }
  const gen E = equations_to_differences(eqs);
  // What the call stays when conditions cannot be fitted.
  const gen unevaluated = unevaluated_rsolve(eqs, funcs, n, conds);
  if (n.type != _IDNT) {
    // An index that is not a name stands aside for a private name.
    const gen N = gen_from_identifier(identifier_from_string(" N"));
    // The recursion ends after one level, as N is an identifier. The final substitution also
    // restores n inside an unevaluated result.
    const gen r = rsolve_core(subst_quoted(E, n, N, ctx), funcs, N, C, ctx);
    return subst_quoted(r, N, n, ctx);
  }
  std::vector<occurrence> occ;
  occurrences_in(E, F, n, occ, ctx);
  if (occ.empty()) return symbol_undef;
  bool shifts = true;
  for (const occurrence& o : occ)
    if (!gen_is_one(o.slope)) shifts = false;
  if (!shifts) {
    // Scaled indexes are handled only for one function with two distinct occurrences and no shift,
    // such as u(n) and u(2*n); u(2*n + 1) raises the error below.
    if (F.size() == 1 && occ.size() == 2 && gen_is_exactly_zero(occ[0].intercept) &&
        gen_is_exactly_zero(occ[1].intercept))
      return divide_and_conquer(E, occ, funcs, n, C, unevaluated, ctx);
    raise_bad_argument_value_msg("Not yet implemented");
  }
  // The code from here on reads intercept.val as an integer, so a symbolic or fractional shift
  // such as u(n + a) has to be stopped first.
  for (const occurrence& o : occ)
    if (o.intercept.type != _SMALLINT_) raise_bad_argument_value_msg("Bad indexes in recurrence");
  int lo = occ.front().intercept.val, hi = lo;
  for (const occurrence& o : occ) {
    lo = std::min(lo, o.intercept.val);
    hi = std::max(hi, o.intercept.val);
  }
  if (F.size() == 1) return shift_recurrence(E, occ, funcs, n, lo, hi, C, unevaluated, ctx);
  return system_recurrence(E, occ, F, n, lo, hi, C, unevaluated, ctx);
}

gen cmd_rsolve(const gen& args, const eval_context* ctx) {
  vecteur items = args.type == _VECT && args.subtype == VECT_SEQUENCE ? args.vect() : vecteur{args};
  if (items.empty()) raise_invalid_dimension(ctx);
  // With a single argument the unknown is u(n).
  gen funcs = gen_from_text("u", ctx);
  gen n = gen_from_text("n", ctx);
  if (items.size() >= 2) {
    gen f, i;
    if (is_application(items[1], f, i)) {
      funcs = f;
      n = i;
    } else if (items[1].type == _VECT) {
      vecteur fs;
      bool found = false;
      for (const gen& g : items[1].vect()) {
        if (!is_application(g, f, i)) continue;
        // All functions in the list must share one index; u(n), v(m) is an error. Entries that are
        // not applications are skipped.
        if (found && !gen_equal(i, n)) raise_bad_argument_type(ctx);
        n = i;
        found = true;
        fs.push_back(f);
      }
      if (!found) raise_bad_argument_type(ctx);
      funcs = gen_from_vecteur(fs);
    } else {
      raise_bad_argument_type(ctx);
    }
  }
  gen eqs = items[0];
  vecteur conds(items.begin() + std::min<std::size_t>(2, items.size()), items.end());
  // With no separate conditions, a list whose length differs from the number of functions is read
  // as one equation followed by its conditions: [u(n+1) = 2*u(n), u(0) = 1] for u(n). Two
  // equations for a list of two functions remain a system.
  if (items.size() <= 2 && eqs.type == _VECT && !eqs.vect().empty() &&
      !(funcs.type == _VECT && funcs.vect().size() == eqs.vect().size())) {
    const vecteur& v = eqs.vect();
    // v refers into eqs, so the conditions are copied out before eqs is overwritten.
    conds.assign(v.begin() + 1, v.end());
    eqs = v.front();
  }
  // The arguments evaluated once with the unknowns and the index kept as
  // names.
  vecteur held = funcs.type == _VECT ? funcs.vect() : vecteur{funcs};
  // Only a name can be held; an index that is an expression is dealt with in rsolve_core.
  if (n.type == _IDNT) held.push_back(n);
  vecteur values{eqs};
  values.insert(values.end(), conds.begin(), conds.end());
  values = eval_with_quoted_vars(values, held, ctx);
  return rsolve_core(values.front(), funcs, n, vecteur(values.begin() + 1, values.end()), ctx);
}

}  // namespace zarn
