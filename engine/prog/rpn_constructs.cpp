/*
 * Runs the control constructs of RPN programs and writes their nodes back as text. A handler given
 * a non-list returns a symbolic node; otherwise it copies the list, pops its clauses from the top
 * and passes what remains by reference through each clause it runs, so values left by one clause
 * are the input of the next. The two constructs that bind names hold an rpn_binding while their
 * clauses run and evaluate in the context it supplies. The printers see a node's own arguments
 * without any stack below them, so they test for an exact shape.
 */
#include "prog/rpn_constructs.h"

#include "arith/eval.h"
#include "arith/equal.h"
#include "arith/evalf.h"
#include "elementary/elementary_builders.h"
#include "elementary/commands.h"
#include "elementary/sto.h"
#include "prog/binding.h"
#include "prog/rpn_commands.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// The stack must not be empty, since back() on an empty vector is undefined; callers check the
// size first.
gen take_top(vecteur& stack) {
  gen top = stack.back();
  stack.pop_back();
  return top;
}

// The working stack handed to a construct: a copy of its list, so that the
// list itself (a value the caller may still hold) is never changed.
vecteur stack_of(const gen& S) { return S.vect(); }

// A test value evaluated, then approximated, both at the given level; true
// when it does not test as zero.
bool test_holds(const gen& t, int level, const eval_context* ctx) {
  return !gen_is_zero(gen_evalf(gen_eval(t, level, ctx), level, ctx));
}

// Runs a test clause and takes its value off the stack; detail names the
// construct in the error raised when the clause leaves the stack empty.
gen run_test_clause(const gen& clause, vecteur& stack, const char* detail, const eval_context* ctx) {
  // Only the top value is consumed. A clause that leaves [5, 1] yields 1 as the test and leaves
  // [5] for the next clause.
  rpn_eval_value(clause, stack, ctx);
  if (stack.empty()) raise_too_few_arguments(detail, ctx);
  return take_top(stack);
}

// The variables bound by bind, released by leave on every way out.
class rpn_binding {
 public:
  // Members are initialised in declaration order, so names_ and ctx_ are set before bind uses
  // them; keep level_ declared last. If bind throws, the destructor does not run, so leave is
  // called only after a bind that returned.
  rpn_binding(const vecteur& values, const vecteur& names, const eval_context* ctx)
      : names_(names), ctx_(ctx), level_(bind(values, names_, ctx_)) {}
  ~rpn_binding() { leave(level_, names_, ctx_); }
  // A copy would call leave a second time for the same level.
  rpn_binding(const rpn_binding&) = delete;
  rpn_binding& operator=(const rpn_binding&) = delete;
  // The context current while the variables are bound.
  const eval_context* context() const { return ctx_; }

 private:
  // An own copy, because RPN_FOR passes a temporary list that is gone by the time the destructor
  // needs the names.
  vecteur names_;
  const eval_context* ctx_;
  int level_;
};

gen as_stack(vecteur&& stack) { return gen_from_vecteur(std::move(stack), VECT_RPN_STACK); }

// The text of a clause: its instructions as in an RPN program.
std::string clause_text(const gen& clause, const eval_context* ctx) {
  if (clause.type != _VECT) return gen_print(clause, ctx);
  return vecteur_print_elements(clause.vect(), VECT_RPN_PROGRAM, ctx);
}

std::string generic_form(const gen& x, const std::string& name, const eval_context* ctx) {
  return name + "(" + gen_print(x, ctx) + ")";
}

}  // namespace

gen cmd_IFTE(const gen& S, const eval_context* ctx) {
  if (S.type != _VECT) return gen_symbolic(fn_IFTE, S);
  // Too few elements is no error here, unlike in the other constructs.
  if (S.vect().size() <= 2) return S;
  vecteur stack = stack_of(S);
  // Declarators are evaluated left to right, so the pops follow the stack downwards: [7, c, t, e]
  // gives e, then t, then c, and leaves [7].
  const gen e = take_top(stack), t = take_top(stack);
  gen c = take_top(stack);
  if (c.type == _VECT) {
    rpn_eval_value(c, stack, ctx);
    if (stack.empty()) return gen_from_vecteur(std::move(stack), VECT_LIST);
    c = take_top(stack);
  }
  // The test is checked as it stands, without the evaluation and approximation that test_holds
  // adds.
  rpn_eval_value(gen_is_zero(c) ? e : t, stack, ctx);
  return gen_from_vecteur(std::move(stack), VECT_LIST);
}

gen cmd_RPN_WHILE(const gen& S, const eval_context* ctx) {
  if (S.type != _VECT) return gen_symbolic(fn_RPN_WHILE, S);
  if (S.vect().size() < 2) raise_too_few_arguments("RPN_WHILE must have at least 2 args", ctx);
  vecteur stack = stack_of(S);
  const gen body = take_top(stack), test = take_top(stack);
  for (;;) {
    // Polled in each round, so that a loop whose test stays true can still be interrupted.
    check_user_interruption();
    if (!test_holds(run_test_clause(test, stack, "WHILE", ctx), 1, ctx)) break;
    rpn_eval_value(body, stack, ctx);
  }
  return as_stack(std::move(stack));
}

gen cmd_RPN_UNTIL(const gen& S, const eval_context* ctx) {
  if (S.type != _VECT) return gen_symbolic(fn_RPN_UNTIL, S);
  if (S.vect().size() < 2) raise_too_few_arguments("RPN_UNTIL must have at least 2 args", ctx);
  vecteur stack = stack_of(S);
  // The test is on top here and the body below it, the reverse of RPN_WHILE.
  const gen test = take_top(stack), body = take_top(stack);
  const int level = eval_context_eval_level(ctx);
  for (;;) {
    check_user_interruption();
    // The body precedes the first test, so it runs at least once.
    rpn_eval_value(body, stack, ctx);
    if (test_holds(run_test_clause(test, stack, "UNTIL", ctx), level, ctx)) break;
  }
  return as_stack(std::move(stack));
}

gen cmd_RPN_CASE(const gen& S, const eval_context* ctx) {
  if (S.type != _VECT) return gen_symbolic(fn_RPN_CASE, S);
  if (S.vect().empty()) raise_too_few_arguments("RPN_CASE must have at least 1 arg", ctx);
  vecteur stack = stack_of(S);
  const gen clauses = take_top(stack);
  if (clauses.type != _VECT) raise_bad_argument_type(ctx);
  const vecteur& L = clauses.vect();
  // Clauses go in pairs: with [t1, a1, t2, a2, d], k takes 0, 2 and 4, and 4 + 1 equals the size,
  // which marks d as the default. An even count has no default, and if no test holds the loop just
  // ends.
  for (std::size_t k = 0; k < L.size(); k += 2) {
    rpn_eval_value(L[k], stack, ctx);
    if (stack.empty()) raise_too_few_arguments("CASE", ctx);
    if (k + 1 == L.size()) break;  // the default clause: its values stay
    // The test value is popped before the action runs; anything else a false test clause pushed
    // stays for the next one.
    if (test_holds(take_top(stack), 1, ctx)) {
      rpn_eval_value(L[k + 1], stack, ctx);
      break;
    }
  }
  return as_stack(std::move(stack));
}

gen cmd_RPN_FOR(const gen& S, const eval_context* ctx) {
  if (S.type != _VECT) return gen_symbolic(fn_RPN_FOR, S);
  if (S.vect().size() < 4) raise_too_few_arguments("RPN_FOR must have at least 4 args", ctx);
  vecteur stack = stack_of(S);
  // Pops from the top down: [1, 3, [v, 1], body] gives the body, the pair, the end 3 and the start
  // 1. The body then runs for v = 1, 2 and 3, and v = 4 ends the loop.
  const gen body = take_top(stack), counter = take_top(stack), last = take_top(stack), first = take_top(stack);
  if (!is_pair(counter)) raise_bad_argument_type(ctx);
  const gen variable = counter.vect()[0], step = counter.vect()[1];
  const int level = eval_context_eval_level(ctx);
  rpn_binding binding(vecteur_of1(first), vecteur_of1(variable), ctx);
  const eval_context* c = binding.context();
  // Both expressions are built once around the variable itself and evaluated anew in each round,
  // so they follow its current value.
  const gen condition = symb_less_equal(variable, last);
  const gen next = symb_plus(variable, step);
  for (;;) {
    check_user_interruption();
    if (!test_holds(condition, level, c)) break;
    rpn_eval_value(body, stack, c);
    // The step is added to the value v has after the body, so a body that stores into v changes
    // the count.
    sto_assign(gen_eval(next, level, c), variable, c);
  }
  return as_stack(std::move(stack));
}

gen cmd_RPN_LOCAL(const gen& S, const eval_context* ctx) {
  if (S.type != _VECT) return gen_symbolic(fn_RPN_LOCAL, S);
  if (S.vect().size() < 3) raise_too_few_arguments("RPN_LOCAL must have at least 3 args", ctx);
  vecteur stack = stack_of(S);
  const gen program = take_top(stack), names = take_top(stack);
  if (names.type != _VECT) raise_bad_argument_type(ctx);
  const std::size_t k = names.vect().size();
  if (stack.size() < k) raise_too_few_arguments("RPN_LOCAL", ctx);
  // With [1, 2, 3] and the names a and b, the values are [2, 3], so a = 2 and b = 3, and [1]
  // remains. They must be copied before the resize drops them.
  vecteur values(stack.end() - static_cast<std::ptrdiff_t>(k), stack.end());
  stack.resize(stack.size() - k);
  rpn_binding binding(values, names.vect(), ctx);
  const eval_context* c = binding.context();
  // The argument inside the quote is evaluated, while the names are bound, and adds exactly one
  // value to the stack.
  if (gen_is_symbolic_of(program, fn_quote))
    stack.push_back(gen_eval(program.symb().argument, eval_context_eval_level(ctx), c));
  else
    rpn_eval_value(program, stack, c);
  return as_stack(std::move(stack));
}

// ---------------------------------------------------------------------------
// Printers

std::string print_IFTE(const gen& x, const std::string& name, const eval_context* ctx) {
  if (!is_list_of(x, 3)) return generic_form(x, name, ctx);
  const vecteur& v = x.vect();
  return "IF " + clause_text(v[0], ctx) + " THEN " + clause_text(v[1], ctx) + " ELSE " + clause_text(v[2], ctx) +
         " END";
}

std::string print_RPN_WHILE(const gen& x, const std::string&, const eval_context* ctx) {
  if (!is_pair(x)) return "Invalid_RPN_WHILE";
  return "WHILE " + clause_text(x.vect()[0], ctx) + " REPEAT " + clause_text(x.vect()[1], ctx) + " END ";
}

std::string print_RPN_UNTIL(const gen& x, const std::string&, const eval_context* ctx) {
  if (!is_pair(x)) return "Invalid_RPN_UNTIL";
  return "DO " + clause_text(x.vect()[0], ctx) + " UNTIL " + clause_text(x.vect()[1], ctx) + " END ";
}

std::string print_RPN_FOR(const gen& x, const std::string&, const eval_context* ctx) {
  // The outer pair is tested first, because the second test indexes into it.
  if (!is_pair(x) || !is_pair(x.vect()[0])) return "Invalid_RPN_FOR";
  const gen& variable = x.vect()[0].vect()[0];
  const gen& step = x.vect()[0].vect()[1];
  // A START loop counts with the variable " j", which no name typed by a
  // user can equal.
  const bool start_loop = variable.type == _IDNT && variable.idnt().name == " j";
  std::string text = start_loop ? "START " : "FOR " + gen_print(variable, ctx) + " ";
  text += clause_text(x.vect()[1], ctx);
  // A step of one is implied by NEXT; a step of 2 is written out as "2 STEP".
  text += gen_is_one(step) ? " NEXT" : " " + gen_print(step, ctx) + " STEP";
  return text;
}

std::string print_RPN_CASE(const gen& x, const std::string&, const eval_context* ctx) {
  if (!is_list_of(x, 1) || x.vect()[0].type != _VECT) return "Invalid_RPN_CASE";
  const vecteur& L = x.vect()[0].vect();
  std::string text = "CASE ";
  // Same pairing as in cmd_RPN_CASE: [t1, a1, d] prints as "CASE t1 THEN a1 END d END ".
  for (std::size_t k = 0; k < L.size(); k += 2) {
    text += clause_text(L[k], ctx);
    if (k + 1 < L.size()) text += " THEN " + clause_text(L[k + 1], ctx) + " END ";
  }
  return text + " END ";
}

std::string print_RPN_LOCAL(const gen& x, const std::string& name, const eval_context* ctx) {
  if (!is_pair(x)) return generic_form(x, name, ctx);
  const gen& program = x.vect()[1];
  // The names are no instructions: as an RPN program's elements a typed
  // name or #x printed quoted ('#(x)'), which the list of names does not
  // read.
  const gen& names = x.vect()[0];
  std::string text = "->";
  if (names.type != _VECT) text += " " + gen_print(names, ctx);
  else
    for (const gen& n : names.vect()) text += " " + gen_print(n, ctx);
  // An RPN program prints as it is. For a quoted expression only the argument is printed between
  // the quote marks, so the quote is not written twice.
  if (program.type == _VECT && program.subtype == VECT_RPN_PROGRAM)
    text += " " + gen_print(program, ctx);
  else if (gen_is_symbolic_of(program, fn_quote))
    text += " '" + gen_print(program.symb().argument, ctx) + "'";
  else
    text += " '" + gen_print(program, ctx) + "'";
  return text;
}

}  // namespace zarn
