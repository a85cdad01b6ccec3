/*
 * Runs functions over the elements of lists and the operands of expressions, and turns expressions
 * into programs. The dot operators split their argument into a pair and hand it to one of two
 * pairing routines, which differ only in whether the paired function takes the context. apply,
 * select, remove and map with extra arguments pack each call with call_arguments and run it
 * through gen_apply; the two-argument map recurses through map_plain instead.
 */
#include "lists/elementwise_lists.h"

#include "arith/divide.h"
#include "arith/eval.h"
#include "arith/mul.h"
#include "arith/pow.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "prog/commands.h"
#include "prog/program_builders.h"
#include "prog/small_commands.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/errors.h"
#include "values/function_ref.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

gen vecteur_elementwise_binary(const gen& a, const gen& b, const eval_context* ctx, gen_fn2_ctx f) {
  // Equal lengths are required so that one index serves both lists; lists of unequal length drop
  // to the last line and are paired whole.
  if (a.type == _VECT && b.type == _VECT && a.vect().size() == b.vect().size()) {
    const vecteur& u = a.vect();
    const vecteur& w = b.vect();
    vecteur out;
    out.reserve(u.size());
    for (std::size_t i = 0; i < u.size(); ++i) out.push_back(apply_elementwise_pair_ctx(u[i], w[i], ctx, f));
    return gen_from_vecteur(std::move(out), a.subtype);
  }
  return apply_elementwise_pair_ctx(a, b, ctx, f);
}

gen vecteur_elementwise_binary_plain(const gen& a, const gen& b, gen_fn2 f) {
  if (a.type == _VECT && b.type == _VECT && a.vect().size() == b.vect().size()) {
    const vecteur& u = a.vect();
    const vecteur& w = b.vect();
    vecteur out;
    out.reserve(u.size());
    for (std::size_t i = 0; i < u.size(); ++i) out.push_back(apply_elementwise_pair(u[i], w[i], f));
    return gen_from_vecteur(std::move(out), a.subtype);
  }
  return apply_elementwise_pair(a, b, f);
}

gen cmd_dot_power(const gen& args, const eval_context* ctx) {
  gen a, b;
  vecteur_pair_split(args, a, b);
  return vecteur_elementwise_binary(a, b, ctx, gen_pow);
}

gen cmd_dot_divide(const gen& args) {
  gen a, b;
  vecteur_pair_split(args, a, b);
  return vecteur_elementwise_binary_plain(a, b, gen_div);
}

gen cmd_dot_multiply(const gen& args) {
  gen a, b;
  vecteur_pair_split(args, a, b);
  return vecteur_elementwise_binary_plain(a, b, gen_mul);
}

namespace {

// The values as the arguments of one call: several as a sequence, so that
// a program of several parameters receives them one by one.
gen call_arguments(const vecteur& values) {
  // A lone value is passed bare: a list that is the only argument reaches the function as that
  // list, not as a sequence holding it.
  if (values.size() == 1) return values.front();
  return gen_from_vecteur(values, VECT_SEQUENCE);
}

// f on e without extra arguments (the two-argument form of map).
gen map_plain(const gen& e, const gen& f, const eval_context* ctx) {
  // A node whose argument is itself an expression is descended level by level, so the depth is
  // checked on every entry. For sin(x) with x a plain name, f(x) is computed first and sin is then
  // called on it.
  check_stack_depth();
  if (e.type == _SYMB) {
    const gen& argument = e.symb().argument;
    gen mapped = map_plain(argument, f, ctx);
    // The element loop below returns a list without its source's subtype, so it is put back before
    // the operator receives its operands.
    if (argument.type == _VECT && mapped.type == _VECT) mapped = gen_from_vecteur(mapped.vect(), argument.subtype);
    const function_ref& op = e.symb().operation;
    if (op == fn_equal || op == fn_same) return gen_symbolic(fn_equal, mapped);
    return function_ref_call(op, mapped, ctx);
  }
  if (f.type == _FUNCTION) return apply_elementwise_function_ref(e, f.func());
  if (e.type == _VECT) {
    vecteur out;
    out.reserve(e.vect().size());
    for (const gen& x : e.vect()) out.push_back(gen_apply(f, x, ctx));
    return gen_from_vecteur(std::move(out));
  }
  return gen_apply(f, e, ctx);
}

}  // namespace

gen cmd_apply(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) return apply_make(args);
  const vecteur& v = args.vect();
  if (v.empty()) raise_bad_argument_value_msg("apply");
  const gen& f = v.front();
  // A function value carries its number of arguments in its subtype; with 2, v must hold three
  // values. A negative subtype counts as 0 and is refused on the next line.
  const std::size_t k = f.type == _FUNCTION ? static_cast<std::size_t>(f.subtype < 0 ? 0 : f.subtype) : v.size() - 1;
  if (k == 0 || v.size() != k + 1) raise_bad_argument_value(ctx);
  vecteur out;
  // The loop ends at the first i where no list has an element, and the values gathered for that
  // round are dropped. For [1, 2] and [3] the calls are f(1, 3) and f(2, 0), and i = 2 stops.
  // Without a list among the arguments the result is empty.
  for (std::size_t i = 0;; ++i) {
    vecteur s;
    s.reserve(k);
    bool any = false;
    for (std::size_t j = 1; j <= k; ++j) {
      const gen& l = v[j];
      if (l.type != _VECT) {
        s.push_back(l);
      } else if (i < l.vect().size()) {
        s.push_back(l.vect()[i]);
        any = true;
      } else {
        s.push_back(gen(0));
      }
    }
    if (!any) break;
    out.push_back(gen_apply(f, call_arguments(s), ctx));
  }
  return gen_from_vecteur(std::move(out));
}

gen cmd_map(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) return map_make(args);
  const vecteur& v = args.vect();
  if (v.size() < 2) raise_too_few_arguments("", ctx);
  const bool maple = eval_context_syntax_mode(ctx) == 1;
  const gen& e = maple ? v[1] : v[0];
  const gen& f = maple ? v[0] : v[1];
  // A list in the function's place is refused, which also catches a call on a list written in the
  // other syntax's order.
  if (f.type == _VECT) raise_bad_argument_value(ctx);
  if (v.size() == 2) return map_plain(e, f, ctx);
  vecteur call(v.begin() + 1, v.end());
  // Outside the Maple order slot 0 starts out holding f, so e must be written over it before any
  // call.
  call.front() = e;
  if (e.type != _VECT) return gen_apply(f, call_arguments(call), ctx);
  vecteur out;
  out.reserve(e.vect().size());
  for (const gen& x : e.vect()) {
    call.front() = x;
    out.push_back(gen_apply(f, call_arguments(call), ctx));
  }
  return gen_from_vecteur(std::move(out));
}

gen select_or_remove(const gen& args, bool keep_true, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() < 2) return keep_true ? select_make(args) : remove_make(args);
  const vecteur& v = args.vect();
  const gen& p = v[0];
  const gen& e = v[1];
  vecteur items;
  if (e.type == _SYMB)
    items = gen_to_vecteur(e.symb().argument);
  else if (e.type == _VECT)
    items = e.vect();
  else
    return keep_true ? select_make(args) : remove_make(args);
  vecteur call(v.begin() + 1, v.end());
  vecteur kept;
  for (const gen& x : items) {
    call.front() = x;
    // A result counts as true unless gen_is_zero accepts it, so select and remove split the items
    // between them with none in both.
    const bool holds = !gen_is_zero(gen_apply(p, call_arguments(call), ctx));
    if (holds == keep_true) kept.push_back(x);
  }
  if (e.type == _SYMB) return gen_symbolic(e.symb().operation, gen_from_vecteur(std::move(kept)));
  return gen_from_vecteur(std::move(kept), e.subtype);
}

gen cmd_select(const gen& args, const eval_context* ctx) { return select_or_remove(args, true, ctx); }

gen cmd_remove(const gen& args, const eval_context* ctx) { return select_or_remove(args, false, ctx); }

gen cmd_unapply(const gen& args, const eval_context* ctx) {
  // A list holds the arguments; any other value is the expression alone.
  const vecteur v = args.type == _VECT ? args.vect() : vecteur_of1(args);
  if (v.empty()) raise_bad_argument_type(ctx);
  vecteur variables;
  if (v.size() == 1)
    variables = vecteur_of1(letter_gen('x'));
  else if (v.size() == 2 && v[1].type == _VECT)
    variables = v[1].vect();
  else
    variables.assign(v.begin() + 1, v.end());
  // Only the expression is evaluated here; the variables stay as they were passed in and become
  // the parameters.
  gen body = gen_eval(v[0], eval_context_eval_level(ctx), ctx);
  body = subst_vecteur(body, variables, variables, false, ctx);
  // A list body would read as a sequence of instructions: the program
  // returns the list itself.
  if (v[0].type != _VECT && body.type == _VECT && body.subtype == VECT_LIST) body = gen_from_vecteur(vecteur_of1(body));
  const gen parameters = gen_from_vecteur(variables, VECT_SEQUENCE);
  const gen defaults = gen_from_vecteur(vecteur_zeros(variables.size()), VECT_SEQUENCE);
  return program_node_make(gen_from_vecteur(vecteur{parameters, defaults, body}));
}

}  // namespace zarn
