/*
 * Reads, slices and replaces the operands of lists and expressions. The op commands sort out the
 * argument order of their syntax and leave indexed access to op_core. The subsop commands evaluate
 * their arguments, separate the expression from the rules and call subsop_dispatch, which passes
 * operands and operator to subsop_core; a rule with a longer path goes from there back to
 * subsop_dispatch, one level down. Indices are read against the syntax mode of the context, so the
 * same context has to travel through the whole recursion.
 */
#include "lists/operands.h"

#include <ostream>

#include "arith/eval.h"
#include "elementary/commands.h"
#include "prog/commands.h"
#include "prog/program_builders.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/print.h"

namespace zarn {

namespace {

// The index of the first operand: 0 in the own syntax, 1 in the others.
int operand_base(const eval_context* ctx) { return eval_context_syntax_mode(ctx) == 0 ? 0 : 1; }

// A value that is neither a list nor an expression counts as its own single operand, so the first
// index returns the value itself.
vecteur operand_list(const gen& e) {
  if (e.type == _SYMB) return gen_to_vecteur(e.symb().argument);
  if (e.type == _VECT) return e.vect();
  return vecteur_of1(e);
}

gen operator_value(const gen& node) { return gen_from_function_ref(node.symb().operation, 1); }

gen as_sequence(const vecteur& v) { return gen_from_vecteur(v, VECT_SEQUENCE); }

// The pair test lets callers read both sides of a rule without checking again.
bool is_rule(const gen& g) {
  return (gen_is_symbolic_of(g, fn_equal) || gen_is_symbolic_of(g, fn_same)) && is_pair(g.symb().argument);
}

// The 0-based position of operand index j among n operands, or an invalid
// dimension.
std::size_t operand_position(int j, std::size_t n, const eval_context* ctx) {
  // Widened before the subtraction so that the smallest int cannot overflow, and tested for a
  // negative result before the unsigned cast. Counting from 1 with n = 3, the indices 1 to 3 give
  // 0 to 2, while 0 and 4 raise.
  const long long k = static_cast<long long>(j) - operand_base(ctx);
  if (k < 0 || static_cast<std::size_t>(k) >= n) raise_invalid_dimension(ctx);
  return static_cast<std::size_t>(k);
}

std::string call_text(const std::string& name, const vecteur& v, const eval_context* ctx) {
  std::string out = name + "(";
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i) out += ",";
    out += gen_print(v[i], ctx);
  }
  return out + ")";
}

}  // namespace

gen op_core(const gen& e, const gen& index, const eval_context* ctx) {
  const vecteur p = operand_list(e);
  const int base = operand_base(ctx);
  if (index.type == _SMALLINT_) {
    // The index just below the first operand names the operator: -1 when counting from 0, and 0
    // when counting from 1. Only an expression has one.
    if (static_cast<long long>(index.val) - base == -1) {
      if (e.type != _SYMB) raise_invalid_dimension(ctx);
      return operator_value(e);
    }
    return p[operand_position(index.val, p.size(), ctx)];
  }
  if (!gen_is_symbolic_of(index, fn_interval)) raise_bad_argument_value(ctx);
  const gen& ends = index.symb().argument;
  if (ends.type != _VECT) raise_bad_argument_value(ctx);
  if (ends.vect().size() != 2 || ends.vect()[0].type != _SMALLINT_ || ends.vect()[1].type != _SMALLINT_)
    raise_bad_argument_type(ctx);
  const int lo = ends.vect()[0].val;
  const int hi = ends.vect()[1].val;
  // A reversed range is empty before its ends are checked, so they may even lie outside the
  // operands.
  if (lo > hi) return as_sequence(vecteur());
  const std::size_t first = operand_position(lo, p.size(), ctx);
  const std::size_t last = operand_position(hi, p.size(), ctx);
  return as_sequence(vecteur_from_range(p, first, last + 1));
}

gen cmd_op(const gen& args, const eval_context* ctx) {
  if (args.type == _VECT) {
    // Only a sequence of two is read as value and index; a plain list of two elements is itself
    // the value, and its elements come back as a sequence.
    if (args.subtype == VECT_SEQUENCE && args.vect().size() == 2) return op_core(args.vect()[0], args.vect()[1], ctx);
    return as_sequence(args.vect());
  }
  if (args.type == _SYMB) {
    const gen& a = args.symb().argument;
    return a.type == _VECT ? as_sequence(a.vect()) : a;
  }
  return op_make(args);
}

gen cmd_op_maple(const gen& args, const eval_context* ctx) {
  if (args.type == _VECT) {
    if (args.subtype == VECT_SEQUENCE && args.vect().size() > 1) return op_core(args.vect().back(), args.vect().front(), ctx);
    return as_sequence(args.vect());
  }
  if (args.type == _SYMB) return args.symb().argument;
  return args;
}

namespace {

// The arguments of subsop, which arrive unevaluated: each evaluated as the
// evaluator would (a sequence value spliced in), except that the two sides
// of a rule are evaluated apart. Evaluated as a whole, i = NULL would lose
// its empty right side and fail.
gen subsop_arguments(const gen& args, const eval_context* ctx) {
  const int level = eval_context_eval_level(ctx);
  if (args.type != _VECT) return gen_eval(args, level, ctx);
  vecteur out;
  for (const gen& x : args.vect()) {
    if (is_rule(x)) {
      const vecteur& sides = x.symb().argument.vect();
      out.push_back(gen_symbolic2(x.symb().operation, gen_eval(sides[0], level, ctx), gen_eval(sides[1], level, ctx)));
      continue;
    }
    const gen value = gen_eval(x, level, ctx);
    // Splicing can change the number of arguments, which is why the callers count them only after
    // this evaluation.
    if (value.type == _VECT && value.subtype == VECT_SEQUENCE)
      out.insert(out.end(), value.vect().begin(), value.vect().end());
    else
      out.push_back(value);
  }
  return gen_from_vecteur(std::move(out), args.subtype);
}

}  // namespace

gen cmd_subsop(const gen& unevaluated, const eval_context* ctx) {
  const gen args = subsop_arguments(unevaluated, ctx);
  if (args.type != _VECT) raise_bad_argument_value(ctx);
  const vecteur& v = args.vect();
  if (v.size() < 2) raise_invalid_dimension(ctx);
  return subsop_dispatch(v.front(), vecteur_from_range(v, 1, v.size()), ctx);
}

gen cmd_subsop_maple(const gen& unevaluated, const eval_context* ctx) {
  const gen args = subsop_arguments(unevaluated, ctx);
  if (args.type != _VECT) raise_bad_argument_value(ctx);
  const vecteur& v = args.vect();
  if (v.size() < 2) raise_invalid_dimension(ctx);
  return subsop_dispatch(v.back(), vecteur_from_range(v, 0, v.size() - 1), ctx);
}

gen subsop_dispatch(const gen& e, const vecteur& rules, const eval_context* ctx) {
  // The head 0 is no function value, so the core returns a plain list unless a rule sets an
  // operator.
  if (e.type == _VECT) return subsop_core(e.vect(), rules, gen(0), ctx);
  if (e.type != _SYMB) return e;
  gen result = subsop_core(gen_to_vecteur(e.symb().argument), rules, operator_value(e), ctx);
  // A node of one argument that is not a list keeps that form: sin(x)
  // rebuilt over the list [y] would be sin([y]), the sine of a list.
  if (e.symb().argument.type != _VECT && result.type == _SYMB && is_list_of(result.symb().argument, 1))
    result = gen_symbolic(result.symb().operation, result.symb().argument.vect().front());
  return result;
}

gen subsop_core(const vecteur& operands, const vecteur& rules, const gen& head, const eval_context* ctx) {
  vecteur r(operands);
  gen h = head;
  for (const gen& rule : rules) {
    if (!is_rule(rule)) {
      eval_context_log_stream(ctx) << "Unknown subsop rule " << gen_print(rule, ctx) << '\n';
      continue;
    }
    gen lhs = rule.symb().argument.vect()[0];
    const gen& rhs = rule.symb().argument.vect()[1];
    if (lhs.type == _VECT) {
      const vecteur& path = lhs.vect();
      if (path.empty()) raise_invalid_dimension(ctx);
      if (path.size() == 1) {
        lhs = path.front();
      } else {
        if (path.front().type != _SMALLINT_) raise_invalid_dimension(ctx);
        // The first index picks an operand and the rest of the path becomes a shorter rule for it.
        // Counting from 0, the rule [1, 0] = z on [a, [b, c]] applies [0] = z to [b, c] and gives
        // [a, [z, c]].
        const std::size_t k = operand_position(path.front().val, r.size(), ctx);
        const gen rest = gen_from_vecteur(vecteur_from_range(path, 1, path.size()));
        r[k] = subsop_dispatch(r[k], vecteur_of1(gen_make_equation(rest, rhs)), ctx);
        continue;
      }
    }
    if (lhs.type != _SMALLINT_) continue;
    if (static_cast<long long>(lhs.val) - operand_base(ctx) == -1) {
      h = rhs;
      continue;
    }
    // A replacement keeps its slot until all rules have run, even when it is NULL. Counting from
    // 0, 0 = NULL and then 1 = z turn [a, b, c] into [z, c]. A later rule on the same position
    // works on the earlier replacement.
    r[operand_position(lhs.val, r.size(), ctx)] = rhs;
  }
  // An operand replaced by NULL (the empty sequence) is deleted; the
  // positions of the rules referred to the list before the deletions.
  vecteur kept;
  kept.reserve(r.size());
  for (const gen& x : r)
    if (!(x.type == _VECT && x.subtype == VECT_SEQUENCE && x.vect().empty())) kept.push_back(x);
  // The head alone decides the form of the result: a function value set by a rule turns a list
  // into an expression, and any other head turns an expression into a list.
  if (h.type == _FUNCTION) return gen_symbolic(h.func(), gen_from_vecteur(std::move(kept)));
  return gen_from_vecteur(std::move(kept));
}

std::string print_swapped_pair_in_maple(const gen& args, const std::string& name, const eval_context* ctx) {
  if (eval_context_syntax_mode(ctx) == 1 && is_pair(args))
    return call_text(name, vecteur_of2(args.vect()[1], args.vect()[0]), ctx);
  return name + "(" + gen_print(args, ctx) + ")";
}

std::string print_maple_order_args(const gen& args, const std::string& name, const eval_context* ctx) {
  // The arguments are held with the expression last, so outside the Maple syntax it is moved to
  // the front and the others keep their order: (r1, r2, e) prints as (e, r1, r2).
  if (eval_context_syntax_mode(ctx) != 1 && args.type == _VECT && args.vect().size() > 1) {
    const vecteur& v = args.vect();
    vecteur moved{v.back()};
    moved.insert(moved.end(), v.begin(), v.end() - 1);
    return call_text(name, moved, ctx);
  }
  return name + "(" + gen_print(args, ctx) + ")";
}

}  // namespace zarn
