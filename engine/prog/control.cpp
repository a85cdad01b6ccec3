#include "prog/control.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "arith/equal.h"
#include "arith/eval_scopes.h"
#include "arith/eval.h"
#include "arith/evalf.h"
#include "prog/loop_printer.h"
#include "elementary/commands.h"
#include "elementary/comparison_commands.h"
#include "elementary/operator_commands.h"
#include "elementary/sto.h"
#include "prog/binding.h"
#include "prog/program_builders.h"
#include "prog/commands.h"
#include "prog/debugger_commands.h"
#include "prog/debugger_loop.h"
#include "prog/markers.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/read_number.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// Gives the next instruction its number and stops in the debugger when it
// is on; value is the result of the previous instruction.
void next_instruction(const gen& value, const eval_context* ctx) {
  debug_state* d = eval_context_debug_state(ctx);
  ++d->current_instruction;
  if (d->debug_mode) debug_loop(value, ctx);
}

int& current_instruction(const eval_context* ctx) { return eval_context_debug_state(ctx)->current_instruction; }

// The instructions after position i of v counted as skipped.
void skip_rest(const vecteur& v, std::size_t i, const eval_context* ctx) {
  count_instruction_range(v.begin() + static_cast<std::ptrdiff_t>(i + 1), v.end(), ctx);
}


// The usual shapes of a test and of a loop's increments, recognised once
// per loop run (a test of ifte once per evaluation) and computed on
// immediate integers without the evaluator. Each
// gives exactly what the general path gives; a round whose values are not
// immediates (or whose result would leave them) takes the general path.

// An operand of a counted test: a plain immediate integer or an
// identifier holding one.
bool immediate_operand(const gen& g, int level, int& value) {
  if (g.type == _SMALLINT_ && g.subtype == 0) {
    value = g.val;
    return true;
  }
  return identifier_immediate_value(g, level, value);
}

// a < b, a <= b, a > b, a >= b or a == b with a and b identifiers or immediate
// integers: the node that evaluation applies the comparison command to.
struct immediate_test {
  enum kind { none, less, less_equal, greater, greater_equal, equal } op = none;
  const gen* left = nullptr;  // in the test node, which the caller holds
  const gen* right = nullptr;

  explicit immediate_test(const gen& test) {
    if (test.type != _SYMB || test.subtype == SYMB_SPREADSHEET_CELL) return;
    const symbolic_node& s = test.symb();
    const function_ref& f = s.operation;
    if (f.object == nullptr || f.quoted || typeid(*f.object) != typeid(unary_function_eval) ||
        !is_operand_pair(s.argument))
      return;
    const vecteur& v = s.argument.vect();
    for (const gen& x : v)
      if (x.type != _SMALLINT_ && x.type != _IDNT) return;
    const eval_handler h = static_cast<const unary_function_eval&>(*f.object).handler;
    if (h == cmd_less)
      op = less;
    else if (h == cmd_less_equal)
      op = less_equal;
    else if (h == cmd_greater)
      op = greater;
    else if (h == cmd_greater_equal)
      op = greater_equal;
    else if (h == cmd_equal_equal)
      op = equal;
    else
      return;
    left = &v[0];
    right = &v[1];
  }

  // The truth of the test when both operands are immediates (after the
  // interruption poll of an evaluation); false when they are not.
  bool decide(int level, bool& truth) const {
    int a = 0, b = 0;
    if (op == none || level <= 0 || !immediate_operand(*left, level, a) || !immediate_operand(*right, level, b)) return false;
    check_user_interruption();
    switch (op) {
      case less: truth = a < b; break;
      case less_equal: truth = a <= b; break;
      case greater: truth = a > b; break;
      case greater_equal: truth = a >= b; break;
      default: truth = a == b; break;
    }
    return true;
  }
};

// increment(x), decrement(x), increment(x, c) or decrement(x, c) with c an
// immediate integer, x an identifier that the store gate admits: the
// increment commands' change of x's slot when it holds an immediate and the
// result stays one.
struct immediate_increment {
  gen variable;
  std::int64_t step = 0;
  bool usable = false;

  explicit immediate_increment(const gen& instruction) {
    const bool up = gen_is_symbolic_of(instruction, fn_increment);
    if ((!up && !gen_is_symbolic_of(instruction, fn_decrement)) || !instruction.symb().operation.quoted) return;
    const gen& a = instruction.symb().argument;
    std::int64_t c = 1;
    if (a.type == _VECT) {
      if (a.vect().size() != 2 || a.vect()[1].type != _SMALLINT_) return;
      c = a.vect()[1].val;
      variable = a.vect()[0];
    } else {
      variable = a;
    }
    if (!store_gate_admits_name(variable)) return;
    step = up ? c : -c;
    usable = true;
  }

  // Changes the slot and gives its new value; false, nothing changed, when
  // the general path must run.
  bool run(gen& result, int level, const eval_context* ctx) const {
    if (!usable || ctx || level <= 0) return false;
    identifier_record& r = variable.idnt();
    gen* slot = r.local_values.empty() || variable.subtype == IDNT_GLOBAL ? r.value : &r.local_values.back();
    if (!slot || slot->type != _SMALLINT_) return false;
    const std::int64_t next = static_cast<std::int64_t>(slot->val) + step;
    // The immediate range of gen_from_int64.
    if (next < -2147483647LL || next > 2147483647LL) return false;
    check_user_interruption();
    *slot = gen(static_cast<int>(next));
    result = *slot;
    return true;
  }
};

// A test's value: decided (an integer, or a double or complex number once
// approximated) or not.
bool decide_test(const gen& test, bool& truth, const eval_context* ctx) {
  const int level = eval_context_eval_level(ctx);
  if (immediate_test(test).decide(level, truth)) return true;
  gen t = gen_eval(test, level, ctx);
  t = gen_eval(equation_to_equality_test(t), level, ctx);
  if (t.type != _SMALLINT_ && t.type != _BIGINT) {
    t = gen_evalf_double(t, 1, ctx);
    if (t.type != _DOUBLE_ && t.type != _COMPLEX) return false;
  }
  truth = !gen_is_zero(t);
  return true;
}

// The instruction list run by a block, loop or local block: the body's own
// list, or the one instruction.
vecteur instructions_of(const gen& body) {
  const gen b = gen_is_symbolic_of(body, fn_bloc) ? body.symb().argument : body;
  if (b.type == _VECT) return b.vect();
  return vecteur_of1(b);
}

// label(t) with t equal to target.
bool is_label_of(const gen& g, const gen& target) {
  return gen_is_symbolic_of(g, fn_label) && gen_equal(g.symb().argument, target);
}

// The goto(t) being followed through an instruction list: while one is
// pending, instructions are passed over, wrapping round to the first, up to
// label(t); a whole round without it raises "Label not found".
struct label_search {
  bool skipping = false;
  gen target;
  std::size_t skipped = 0;

  // Takes the result of an instruction (or the instruction passed over).
  void see(const gen& res) {
    if (!skipping) {
      if (gen_is_symbolic_of(res, fn_goto)) {
        target = res.symb().argument;
        skipping = true;
        skipped = 0;
      }
    } else if (is_label_of(res, target)) {
      skipping = false;
    }
  }

  // Moves i to the next instruction of a list of n.
  void advance(std::size_t& i, std::size_t n) {
    ++i;
    if (!skipping) return;
    if (++skipped > n) raise_bad_argument_value_msg("Label not found");
    if (i == n) i = 0;
  }
};

// Runs the instruction list of a block or of a local block: goto(t) skips
// to label(t), wrapping round to the first instruction. A return marker
// (for a local block also one that unwrap_return sees through a one-element
// sequence) ends the list and is its value, unchanged.
gen run_block(const vecteur& v, bool local_block, const eval_context* ctx) {
  const int level = eval_context_eval_level(ctx);
  gen res(0);
  label_search search;
  std::size_t i = 0;
  while (i < v.size()) {
    next_instruction(res, ctx);
    res = search.skipping ? v[i] : gen_eval(v[i], level, ctx);
    gen unwrapped;
    if (!search.skipping && res.type == _SYMB &&
        (local_block ? unwrap_return(res, unwrapped) : gen_is_return_marker(res))) {
      skip_rest(v, i, ctx);
      return res;
    }
    search.see(res);
    search.advance(i, v.size());
  }
  return res;
}

}  // namespace

gen ifte_eval(const gen& args, bool strict, const eval_context* ctx) {
  if (!is_list_of(args, 3)) raise_bad_argument_value_msg("Ifte must have 3 args");
  const vecteur& v = args.vect();
  bool truth = false;
  if (!decide_test(v[0], truth, ctx)) {
    if (strict) raise_bad_argument_value_msg("Ifte: Unable to check test");
    return gen_symbolic(fn_when, args);
  }
  const int level = eval_context_eval_level(ctx);
  if (!truth) {
    if (strict) {
      count_instructions(v[1], ctx);
      next_instruction(gen(0), ctx);
    }
    return gen_eval(v[2], level, ctx);
  }
  if (strict) next_instruction(gen(1), ctx);
  gen res = gen_eval(v[1], level, ctx);
  if (strict) count_instructions(v[2], ctx);
  return res;
}

ifte_instruction ifte_instruction_eval(const gen& instruction, int level, gen& result, const eval_context* ctx) {
  // The node evaluation would reach cmd_ifte on a list of three through
  // the quoted commands' path; anything else is left to it.
  if (level <= 0 || instruction.type != _SYMB || instruction.subtype == SYMB_SPREADSHEET_CELL)
    return ifte_instruction::not_a_test;
  const symbolic_node& s = instruction.symb();
  const function_ref& f = s.operation;
  if (f.object == nullptr || f.object != fn_ifte.object || !f.quoted || !is_list_of(s.argument, 3) ||
      typeid(*f.object) != typeid(unary_function_eval) ||
      static_cast<const unary_function_eval*>(f.object)->handler != cmd_ifte)
    return ifte_instruction::not_a_test;
  // The polls of gen_eval and in_eval, then the command's scopes.
  check_user_interruption();
  check_stack_depth();
  const gen args = s.argument;  // the instruction may lose its last holder
  const function_name_entry entry(ctx, f.object->name);
  const eval_level_override level_in_force(ctx, level);
  const vecteur& v = args.vect();
  bool truth = false;
  if (!decide_test(v[0], truth, ctx)) raise_bad_argument_value_msg("Ifte: Unable to check test");
  if (truth) {
    next_instruction(gen(1), ctx);
  } else {
    count_instructions(v[1], ctx);
    next_instruction(gen(0), ctx);
  }
  const gen& taken = truth ? v[1] : v[2];
  if (is_plain_return(taken)) {
    // What the branch's evaluation gives, the marker of the argument's
    // value, unwrapped as the body unwraps it.
    check_user_interruption();
    check_stack_depth();
    const gen value = symbolic_node_argument_eval(taken.symb(), level, ctx);
    if (truth) count_instructions(v[2], ctx);
    unwrap_return(value, result);
    return ifte_instruction::returned;
  }
  gen value = gen_eval(taken, level, ctx);
  if (truth) count_instructions(v[2], ctx);
  gen_swap(result, value);
  return ifte_instruction::evaluated;
}

gen cmd_ifte(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) return gen_symbolic(fn_ifte, args);
  return ifte_eval(args, true, ctx);
}

gen cmd_when(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) return gen_symbolic(fn_when, args);
  const vecteur& v = args.vect();
  if (v.size() == 3) return ifte_eval(args, false, ctx);
  if (v.size() != 4) raise_bad_argument_type(ctx);
  const gen r = ifte_eval(gen_from_vecteur(vecteur{v[0], v[1], v[2]}, args.subtype), false, ctx);
  return gen_is_symbolic_of(r, fn_when) ? v[3] : r;
}

gen cmd_bloc(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) {
    next_instruction(symbol_undef, ctx);
    return gen_eval(args, eval_context_eval_level(ctx), ctx);
  }
  const gen keep = args;  // the instructions stay alive while they run
  return run_block(keep.vect(), false, ctx);
}

namespace {

// The loop variable made local for the loop's run, released on every way
// out.
class loop_binding {
 public:
  loop_binding(const gen& variable, const eval_context* ctx);
  ~loop_binding() { release(); }
  void release();
  loop_binding(const loop_binding&) = delete;
  loop_binding& operator=(const loop_binding&) = delete;

 private:
  bool bound_ = false;
  int level_ = 0;
  vecteur variables_;
  const eval_context* ctx_;
};

loop_binding::loop_binding(const gen& variable, const eval_context* ctx) : ctx_(ctx) {
  if (variable.type != _IDNT || ctx != nullptr || eval_context_syntax_mode(ctx) == 1) return;
  const vecteur& stack = variable.idnt().local_values;
  if (!stack.empty()) {
    const gen& newest_level = stack[stack.size() - 2];
    if (newest_level.type == _SMALLINT_ && newest_level.val >= local_binding_level - 1) return;
  }
  variables_ = vecteur_of1(variable);
  level_ = bind(vecteur_of1(gen(0)), variables_, ctx_);
  bound_ = true;
}

void loop_binding::release() {
  if (!bound_) return;
  bound_ = false;
  leave(level_, variables_, ctx_);
}

}  // namespace

gen cmd_for(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) return gen_symbolic(fn_for, args);
  if (args.vect().size() != 4) raise_bad_argument_value_msg("For must have 4 args");
  const gen keep = args;
  const vecteur& a = keep.vect();
  const gen& init = a[0];
  gen variable;
  if (gen_is_symbolic_of(init, fn_sto)) {
    const gen& sto_args = init.symb().argument;
    variable = sto_args.type == _VECT && !sto_args.vect().empty() ? sto_args.vect().back() : sto_args;
    if (variable.type != _IDNT) throw std::runtime_error("Invalid loop index (hint: i=sqrt(-1)!)");
  }
  const gen test = equation_to_equality_test(a[1]);
  // x := x + a in the step and the body becomes an increment of x in place.
  const gen step = for_step_to_increment(a[2]);
  vecteur body = instructions_of(a[3]);
  for (gen& instruction : body) instruction = for_step_to_increment(instruction);
  const int level = eval_context_eval_level(ctx);

  const immediate_test counted_test(test);
  const immediate_increment counted_step(step);
  std::vector<immediate_increment> counted_body;
  counted_body.reserve(body.size());
  for (const gen& instruction : body) counted_body.emplace_back(instruction);

  loop_binding binding(variable, ctx);
  gen_eval(init, level, ctx);
  const int saved = current_instruction(ctx);
  gen res(0);
  for (;;) {
    bool go = false;
    if (!counted_test.decide(level, go)) go = !gen_evalf_is_zero(gen_eval(test, level, ctx), ctx);
    if (!go) break;
    current_instruction(ctx) = saved;
    bool stop = false;
    label_search search;
    for (std::size_t i = 0; i < body.size();) {
      next_instruction(res, ctx);
      // The instruction's value goes into res unless it is a break or a
      // continue, which leave the value of the instruction before.
      gen value;
      if (search.skipping)
        value = body[i];
      else if (!counted_body[i].run(value, level, ctx))
        value = gen_eval(body[i], level, ctx);
      if (!search.skipping && value.type == _SYMB) {
        if (gen_is_return_marker(value)) {
          skip_rest(body, i, ctx);
          return value;
        }
        if (gen_is_break_marker(value) || gen_is_continue_marker(value)) {
          skip_rest(body, i, ctx);
          stop = gen_is_break_marker(value);
          break;
        }
      }
      gen_swap(res, value);
      // Only a node can be a goto or a label.
      if (res.type == _SYMB || search.skipping) search.see(res);
      search.advance(i, body.size());
    }
    if (stop) break;
    gen stepped;
    if (!counted_step.run(stepped, level, ctx)) gen_eval(step, level, ctx);
  }
  current_instruction(ctx) = saved;
  count_instruction_list(body, ctx);
  return res;
}

gen cmd_local(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) return gen_symbolic(fn_local, args);
  if (args.vect().size() != 2) raise_bad_argument_value_msg("Local must have 2 args");
  const gen keep = args;
  const vecteur& a = keep.vect();
  const int level = eval_context_eval_level(ctx);
  vecteur variables, values;
  for (const gen& d : gen_to_vecteur(a[0])) {
    if (d.type == _IDNT) {
      variables.push_back(d);
      values.push_back(gen(0));
      continue;
    }
    if (!gen_is_symbolic_of(d, fn_sto) || !is_list_of(d.symb().argument, 2) ||
        d.symb().argument.vect()[1].type != _IDNT)
      raise_bad_argument_type(ctx);
    const vecteur& s = d.symb().argument.vect();
    values.push_back(gen_eval(s[0], level, ctx));
    variables.push_back(s[1]);
  }
  const eval_context* c = ctx;
  const int saved_level = bind(values, variables, c);
  gen res;
  try {
    const gen& body = a.back();
    if (body.type == _VECT) {
      res = run_block(body.vect(), true, c);
    } else {
      next_instruction(symbol_undef, c);
      res = gen_eval(body, level, c);
    }
  } catch (...) {
    leave(saved_level, variables, c);
    throw;
  }
  leave(saved_level, variables, c);
  return res;
}

gen cmd_try_catch(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) return gen_symbolic(fn_try_catch, args);
  if (args.vect().size() != 3) raise_bad_argument_value_msg("Try_catch must have 3 args");
  const gen keep = args;
  const vecteur& a = keep.vect();
  const int level = eval_context_eval_level(ctx);
  debug_state* d = eval_context_debug_state(ctx);
  const int saved_binding_level = local_binding_level;
  const std::vector<std::vector<int>> saved_breakpoint_lists = d->saved_breakpoint_lists;
  const vecteur saved_call_stack = d->call_stack;
  const std::vector<int> saved_instruction_numbers = d->saved_instruction_numbers;
  const int saved = d->current_instruction;
  next_instruction(gen(0), ctx);
  gen res;
  bool caught = false;
  std::string message;
  try {
    res = gen_eval(a[0], level, ctx);
  } catch (const std::runtime_error& e) {
    caught = true;
    message = e.what();
  }
  // The catch part runs once the error is handled, not inside the handler:
  // a user interruption that is held until the input ends reaches it too.
  if (caught) {
    if (ctx == nullptr) local_binding_level = saved_binding_level;
    d->saved_breakpoint_lists = saved_breakpoint_lists;
    d->call_stack = saved_call_stack;
    d->saved_instruction_numbers = saved_instruction_numbers;
    // The message is stored as a string value as it stands: read back as a
    // quoted text it would be lost when it holds a quote itself.
    if (a[1].type == _IDNT) sto_assign(gen_from_string(message), a[1], ctx);
    d->current_instruction = saved;
    count_instructions(a[0], ctx);
    next_instruction(gen(0), ctx);
    res = gen_eval(a[2], level, ctx);
  }
  d->current_instruction = saved;
  count_instructions(a[0], ctx);
  count_instructions(a[2], ctx);
  return res;
}


}  // namespace zarn
