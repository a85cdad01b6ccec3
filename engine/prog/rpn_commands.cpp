// The RPN stack mode: the stack machine, the stack words, the mode
// switches, RCL, NOP and rpn_prog, and the registration of the RPN file's
// command objects in their fixed order.
#include "prog/rpn_commands.h"
#include "platform/startup_code.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <utility>

#include "arith/eval.h"
#include "elementary/commands.h"
#include "input/lexer.h"
#include "prog/commands.h"
#include "prog/purge_commands.h"
#include "prog/rpn_constructs.h"
#include "session/context.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/print.h"

namespace zarn {

function_ref fn_rpn, fn_alg, fn_ROLL, fn_ROLLD, fn_SWAP, fn_DUP, fn_OVER, fn_PICK, fn_DROP, fn_NOP, fn_IFTE,
    fn_RPN_LOCAL, fn_RPN_FOR, fn_RPN_WHILE, fn_RPN_CASE, fn_RCL, fn_VARS, fn_purge, fn_RPN_UNTIL, fn_rpn_prog, fn_EVAL;

// ---------------------------------------------------------------------------
// The stack machine

namespace {

// The operators of the six control constructs, in the order they are
// recognised; a node of one of them receives the whole stack.
bool is_construct_node(const gen& g) {
  if (g.type != _SYMB) return false;
  for (const function_ref* f : {&fn_RPN_LOCAL, &fn_RPN_FOR, &fn_IFTE, &fn_RPN_CASE, &fn_RPN_WHILE, &fn_RPN_UNTIL})
    if (gen_is_symbolic_of(g, *f)) return true;
  return false;
}

// A result that stands for a whole stack replaces it: the elements of a
// list, or the one-element stack of any other value.
void replace_stack(vecteur& stack, const gen& result) {
  if (result.type == _VECT) {
    const vecteur elements = result.vect();  // result may share the stack's payload
    stack = elements;
  } else {
    stack = vecteur_of1(result);
  }
}

// "Too few arguments: " with the function and the stack in the detail.
[[noreturn]] void too_few_for(const gen& f, const vecteur& stack, const eval_context* ctx) {
  raise_too_few_arguments(gen_print(f, ctx) + ": stack " + gen_print(gen_from_vecteur(stack, VECT_LIST), ctx), ctx);
}

// EVAL: the value on top is taken off and run on the stack (the program of
// an rpn_prog node, the instructions of a list, any other value as the
// one-instruction program).
void eval_top(vecteur& stack, const eval_context* ctx) {
  if (stack.empty()) raise_too_few_arguments("EVAL", ctx);
  gen top = stack.back();
  stack.pop_back();
  if (gen_is_symbolic_of(top, fn_rpn_prog)) top = gen(top.symb().argument);
  rpn_eval_value(top, stack, ctx);
}

void run_function(const gen& instruction, vecteur& stack, const eval_context* ctx) {
  const function_ref f = instruction.func();
  const int n = instruction.subtype;
  if (n > 0 && stack.size() < static_cast<std::size_t>(n)) too_few_for(instruction, stack, ctx);
  if (n == 1) {
    const gen top = stack.back();
    stack.back() = function_ref_call(f, top, ctx);
    return;
  }
  if (n >= 2) {
    const std::size_t first = stack.size() - static_cast<std::size_t>(n);
    vecteur args(stack.begin() + static_cast<std::ptrdiff_t>(first), stack.end());
    stack.resize(first);
    stack.push_back(function_ref_call(f, gen_from_vecteur(std::move(args), VECT_LIST), ctx));
    return;
  }
  if (f == fn_eval || f == fn_EVAL) {
    eval_top(stack, ctx);
    return;
  }
  replace_stack(stack, function_ref_call(f, gen_from_vecteur(stack, VECT_LIST), ctx));
}

}  // namespace

vecteur rpn_eval(const vecteur& program, vecteur& stack, const eval_context* ctx) {
  const vecteur instructions = program;  // an instruction may change the list the program came from
  for (const gen& instruction : instructions) {
    if (instruction.type == _FUNCTION) {
      run_function(instruction, stack, ctx);
    } else if (is_construct_node(instruction)) {
      const gen& arg = instruction.symb().argument;
      if (arg.type == _VECT)
        stack.insert(stack.end(), arg.vect().begin(), arg.vect().end());
      else
        stack.push_back(arg);
      replace_stack(stack, function_ref_call(instruction.symb().operation, gen_from_vecteur(stack, VECT_LIST), ctx));
    } else if (instruction.type == _VECT) {
      stack.push_back(instruction);
    } else {
      const gen result = gen_eval(instruction, 1, ctx);
      if (result.type == _VECT && result.subtype == VECT_RPN_STACK)
        replace_stack(stack, result);
      else
        stack.push_back(result);
    }
  }
  return stack;
}

vecteur rpn_eval_value(const gen& v, vecteur& stack, const eval_context* ctx) {
  const gen held = v;
  if (held.type == _VECT) return rpn_eval(held.vect(), stack, ctx);
  return rpn_eval(vecteur_of1(held), stack, ctx);
}

// ---------------------------------------------------------------------------
// Stack words

namespace {

// The count taken off the top of a stack word's list: an immediate integer,
// or a double truncated toward zero. false when the top is of another kind
// (it is taken off all the same).
bool take_count(vecteur& stack, long& n) {
  const gen top = stack.back();
  stack.pop_back();
  if (top.type == _SMALLINT_) {
    n = top.val;
    return true;
  }
  if (top.type == _DOUBLE_) {
    const double t = std::trunc(top.dbl);
    if (std::isnan(t)) return false;
    // Beyond any stack size either way: out of range, like the count itself.
    n = t > 1e9 ? 1000000000L : t < -1e9 ? -1000000000L : static_cast<long>(t);
    return true;
  }
  return false;
}

// Applies a change to a copy of the stack word's list and returns the copy
// with the list's subtype: the list given may be held by a variable or a
// history entry and must keep its elements.
template <class Change>
gen on_stack_copy(const gen& x, const function_ref& word, Change change) {
  if (x.type != _VECT) return gen_symbolic(word, x);
  vecteur stack = x.vect();
  change(stack);
  return gen_from_vecteur(std::move(stack), x.subtype);
}

// Index (from 0) of level n of the stack.
std::size_t level_index(const vecteur& stack, long n) { return stack.size() - static_cast<std::size_t>(n); }

}  // namespace

gen cmd_DROP(const gen& x) {
  return on_stack_copy(x, fn_DROP, [](vecteur& s) {
    if (!s.empty()) s.pop_back();
  });
}

gen cmd_DUP(const gen& x) {
  return on_stack_copy(x, fn_DUP, [](vecteur& s) {
    if (!s.empty()) s.push_back(gen(s.back()));
  });
}

gen cmd_SWAP(const gen& x) {
  return on_stack_copy(x, fn_SWAP, [](vecteur& s) {
    if (s.size() >= 2) std::swap(s[s.size() - 1], s[s.size() - 2]);
  });
}

gen cmd_OVER(const gen& x) {
  return on_stack_copy(x, fn_OVER, [](vecteur& s) {
    if (s.size() >= 2) s.push_back(gen(s[s.size() - 2]));
  });
}

gen cmd_PICK(const gen& x) {
  return on_stack_copy(x, fn_PICK, [](vecteur& s) {
    long n = 0;
    if (s.empty() || !take_count(s, n)) return;
    if (n <= 0 || static_cast<std::size_t>(n) > s.size()) return;
    s.push_back(gen(s[level_index(s, n)]));
  });
}

gen cmd_ROLL(const gen& x) {
  return on_stack_copy(x, fn_ROLL, [](vecteur& s) {
    long n = 0;
    if (s.empty() || !take_count(s, n)) return;
    if (n <= 1 || static_cast<std::size_t>(n) > s.size()) return;
    const auto at = s.begin() + static_cast<std::ptrdiff_t>(level_index(s, n));
    std::rotate(at, at + 1, s.end());
  });
}

gen cmd_ROLLD(const gen& x) {
  return on_stack_copy(x, fn_ROLLD, [](vecteur& s) {
    long n = 0;
    if (s.empty() || !take_count(s, n)) return;
    if (n <= 1 || static_cast<std::size_t>(n) > s.size()) return;
    const auto at = s.begin() + static_cast<std::ptrdiff_t>(level_index(s, n));
    std::rotate(at, s.end() - 1, s.end());
  });
}

// ---------------------------------------------------------------------------
// Mode switches and small commands

gen cmd_rpn(const gen& x) {
  rpn_mode = true;
  return gen_symbolic(fn_rpn, x);
}

gen cmd_alg(const gen& x) {
  rpn_mode = false;
  return gen_symbolic(fn_alg, x);
}

gen cmd_NOP(const gen& x) { return x; }

gen cmd_EVAL(const gen& x, const eval_context* ctx) {
  // A value that is not a stack is the one-value stack holding it.
  vecteur stack = x.type == _VECT ? x.vect() : vecteur_of1(x);
  eval_top(stack, ctx);
  return gen_from_vecteur(std::move(stack), x.type == _VECT ? x.subtype : static_cast<short>(VECT_RPN_STACK));
}

gen cmd_RCL(const gen& x, const eval_context* ctx) {
  if (x.type == _IDNT) return gen_eval(x, 1, ctx);
  return gen_symbolic(fn_RCL, x);
}

gen cmd_rpn_prog(const gen& x, const eval_context* ctx) {
  if (!rpn_mode || x.type != _VECT) return gen_symbolic(fn_rpn_prog, x);
  vecteur stack = *eval_context_output_history(ctx);
  eval_context_log_stream(ctx) << gen_print(gen_from_vecteur(stack, VECT_LIST), ctx) << ' ' << gen_print(x, ctx)
                               << '\n';
  rpn_eval(x.vect(), stack, ctx);
  return gen_from_vecteur(std::move(stack), VECT_RPN_STACK);
}

std::string print_bare_name(const gen&, const std::string& name, const eval_context*) { return name; }

// As the program list prints: << >> when empty (<<  >> read back as the
// same program, printed with one blank).
std::string print_rpn_prog(const gen& x, const std::string&, const eval_context* ctx) {
  const std::string body =
      x.type == _VECT ? vecteur_print_elements(x.vect(), VECT_RPN_PROGRAM, ctx) : gen_print(x, ctx);
  if (body.empty()) return "<< >>";
  return "<< " + body + " >>";
}

// ---------------------------------------------------------------------------
// Registration

ZARN_STARTUP_CODE void register_rpn_commands() {
  static const unary_function_unary rpn_object(cmd_rpn, "rpn", print_bare_name, nullptr, 0);
  fn_rpn = function_ref_from_static(&rpn_object);
  static const unary_function_unary alg_object(cmd_alg, "alg", print_bare_name, nullptr, 0);
  fn_alg = function_ref_from_static(&alg_object);
  static const unary_function_unary ROLL_object(cmd_ROLL, "ROLL");
  fn_ROLL = function_ref_from_static(&ROLL_object);
  static const unary_function_unary ROLLD_object(cmd_ROLLD, "ROLLD");
  fn_ROLLD = function_ref_from_static(&ROLLD_object);
  static const unary_function_unary SWAP_object(cmd_SWAP, "SWAP");
  fn_SWAP = function_ref_from_static(&SWAP_object);
  static const unary_function_unary DUP_object(cmd_DUP, "DUP");
  fn_DUP = function_ref_from_static(&DUP_object);
  static const unary_function_unary OVER_object(cmd_OVER, "OVER");
  fn_OVER = function_ref_from_static(&OVER_object);
  static const unary_function_unary PICK_object(cmd_PICK, "PICK");
  fn_PICK = function_ref_from_static(&PICK_object);
  static const unary_function_unary DROP_object(cmd_DROP, "DROP");
  fn_DROP = function_ref_from_static(&DROP_object);
  static const unary_function_unary NOP_object(cmd_NOP, "NOP", print_bare_name, nullptr, 0);
  fn_NOP = function_ref_from_static(&NOP_object);
  static const unary_function_eval IFTE_object(cmd_IFTE, "IFTE", print_IFTE, nullptr, 0);
  fn_IFTE = function_ref_from_static(&IFTE_object);
  static const unary_function_eval RPN_LOCAL_object(cmd_RPN_LOCAL, "RPN_LOCAL", print_RPN_LOCAL, nullptr, 0);
  fn_RPN_LOCAL = function_ref_from_static(&RPN_LOCAL_object);
  static const unary_function_eval RPN_FOR_object(cmd_RPN_FOR, "RPN_FOR", print_RPN_FOR, nullptr, 0);
  fn_RPN_FOR = function_ref_from_static(&RPN_FOR_object);
  static const unary_function_eval RPN_WHILE_object(cmd_RPN_WHILE, "RPN_WHILE", print_RPN_WHILE, nullptr, 0);
  fn_RPN_WHILE = function_ref_from_static(&RPN_WHILE_object);
  static const unary_function_eval RPN_CASE_object(cmd_RPN_CASE, "RPN_CASE", print_RPN_CASE, nullptr, 0);
  fn_RPN_CASE = function_ref_from_static(&RPN_CASE_object);
  static const unary_function_eval RCL_object(cmd_RCL, "RCL");
  fn_RCL = function_ref_from_static(&RCL_object);
  static const unary_function_eval VARS_object(cmd_VARS, "VARS");
  fn_VARS = function_ref_from_static(&VARS_object);
  static const unary_function_eval purge_object(cmd_purge, "purge");
  fn_purge = function_ref_register(&purge_object, 1, 0);
  static const unary_function_eval RPN_UNTIL_object(cmd_RPN_UNTIL, "RPN_UNTIL", print_RPN_UNTIL, nullptr, 0);
  fn_RPN_UNTIL = function_ref_from_static(&RPN_UNTIL_object);
  static const unary_function_eval rpn_prog_object(cmd_rpn_prog, "rpn_prog", print_rpn_prog, nullptr, 0);
  fn_rpn_prog = function_ref_register(&rpn_prog_object, 1, 0);
  // The stack word EVAL, read by the scanner as the function value of
  // count 0: it prints back as itself, where eval would read back as the
  // one-argument command.
  static const unary_function_eval EVAL_object(cmd_EVAL, "EVAL");
  fn_EVAL = function_ref_from_static(&EVAL_object);
}

}  // namespace zarn
