#include "prog/where_command.h"

#include "arith/eval.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "prog/commands.h"
#include "prog/identifiers.h"
#include "prog/program_builders.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

bool holds_identifier(const vecteur& v, const gen& x) {
  for (const gen& y : v)
    if (same_identifier(x, y)) return true;
  return false;
}

gen with_subtype(const gen& identifier_value, short subtype) {
  gen g(identifier_value);
  g.subtype = subtype;
  return g;
}

void add_variable(vecteur& variables, const gen& x) {
  if (!holds_identifier(variables, x)) variables.push_back(with_subtype(x, 0));
}

// e with every occurrence of a variable in its plain form (subtype 0): the
// values of global names may carry them marked global, and the marked
// forms would not see the local binding.
gen plain_variables(const gen& e, const vecteur& variables) {
  check_stack_depth();
  if (e.type == _IDNT) return holds_identifier(variables, e) ? with_subtype(e, 0) : e;
  if (e.type == _VECT) {
    vecteur v;
    v.reserve(e.vect().size());
    for (const gen& x : e.vect()) v.push_back(plain_variables(x, variables));
    return gen_from_vecteur(std::move(v), e.subtype);
  }
  if (e.type == _SYMB) return gen_symbolic(e.symb().operation, plain_variables(e.symb().argument, variables));
  return e;
}

// The value of an identifier named alone as the expression: its entry in
// the context's own table, or without a context its innermost visible
// local value, else its global value; false when it has none.
bool own_value(const gen& x, gen& value, const eval_context* ctx) {
  if (ctx) {
    const auto it = ctx->symbols.find(x.idnt().name);
    if (it == ctx->symbols.end()) return false;
    value = it->second;
    return true;
  }
  const gen local = identifier_local_value(gen_identifier(x), 1, false);
  if (!same_identifier(local, x)) {
    value = local;
    return true;
  }
  if (!x.idnt().value) return false;
  value = *x.idnt().value;
  return true;
}

// x is bound in the current scope: in the own table of a context made for
// local bindings (the session's top context holds the global names), or
// without a context on its stack of local values. A global name is
// replaced by its value before the variables are bound, because the value
// of a global is evaluated in the top context, where the local variables
// are not seen.
bool bound_here(const gen& x, const eval_context* ctx) {
  if (ctx) return ctx != ctx->top && ctx->symbols.count(x.idnt().name) != 0;
  return !x.idnt().local_values.empty();
}

}  // namespace

gen cmd_where(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() != 2) return gen_symbolic(fn_pipe, args);
  const gen expression = args.vect()[0];
  const vecteur conditions = gen_to_vecteur(args.vect()[1]);

  vecteur variables, assignments;
  for (const gen& c : conditions) {
    if (c.type != _SYMB) continue;
    const gen& argument = c.symb().argument;
    if (argument.type != _VECT || argument.vect().empty()) raise_bad_argument_value(ctx);
    const vecteur& parts = argument.vect();
    if (c.symb().operation == fn_equal) {
      if (parts.size() != 2) raise_bad_argument_value(ctx);
      gen x = parts[0];
      if (x.type == _IDNT) {
        // A name whose value is another name stands for that name.
        const gen value = gen_eval(x, eval_context_eval_level(ctx), ctx);
        if (value.type == _IDNT) x = value;
        x = with_subtype(x, 0);
        add_variable(variables, x);
      }
      assignments.push_back(gen_symbolic2(fn_sto, parts[1], x));
    } else if (c.symb().operation == fn_sto) {
      if (parts.size() != 2) raise_bad_argument_value(ctx);
      if (parts[1].type == _IDNT) add_variable(variables, parts[1]);
      assignments.push_back(c);
    } else {
      if (parts[0].type == _IDNT) add_variable(variables, parts[0]);
      assignments.push_back(gen_symbolic(fn_assume, c));
    }
  }

  // A name standing alone is replaced by its value, unless it is one of
  // the variables: x | x = 3 is 3 even when x has a value outside.
  gen e = expression;
  if (e.type == _IDNT && !holds_identifier(variables, e)) {
    gen value;
    if (own_value(e, value, ctx)) e = value;
  }

  // The names of e that belong to no enclosing scope are replaced by their
  // values now; the variables keep their names, they are bound below.
  vecteur names, values;
  {
    vecteur all;
    collect_identifiers_all(e, all);
    for (const gen& x : all) {
      if (holds_identifier(variables, x) || bound_here(x, ctx)) continue;
      names.push_back(x);
      values.push_back(gen_eval(x, 1, ctx));
    }
  }
  if (!names.empty()) e = subst_vecteur(e, names, values, true, ctx);
  e = plain_variables(e, variables);
  const gen instructions = plain_variables(gen_from_vecteur(assignments, VECT_LIST), variables);

  vecteur parameters;
  for (const gen& x : variables) parameters.push_back(with_subtype(x, IDNT_GLOBAL));
  const gen zeros = gen_from_vecteur(vecteur_zeros(variables.size()), VECT_SEQUENCE);
  const gen body = bloc_make(gen_from_vecteur(vecteur{instructions, e}, VECT_LIST));
  const gen program = program_make(gen_from_vecteur(std::move(parameters), VECT_SEQUENCE), zeros, body,
                                   const_cast<eval_context*>(ctx));
  return gen_apply(program, zeros, ctx);
}

}  // namespace zarn
