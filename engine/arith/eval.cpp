// Evaluation of values: the entry gen_eval, the one-step evaluator by tag,
// the evaluation of vecteurs and the application of values used as
// functions.
#include "arith/eval.h"

#include <cmath>
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "arith/add.h"
#include "arith/assume.h"
#include "arith/compare.h"
#include "arith/equal.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "arith/pow.h"
#include "calculus/commands.h"
#include "elementary/commands.h"
#include "elementary/comparison_commands.h"
#include "elementary/elementary_builders.h"
#include "elementary/integer_commands.h"
#include "elementary/operator_commands.h"
#include "elementary/power_command.h"
#include "input/lexer.h"
#include "linalg/spreadsheet.h"
#include "prog/commands.h"
#include "prog/folders.h"
#include "prog/program.h"
#include "prog/rpn_commands.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/gen_user.h"
#include "values/identifier.h"
#include "values/payloads.h"

namespace zarn {

namespace {

// Appends one evaluated element to out: a sequence is spliced element by
// element; in a set an element equal to one already present is skipped.
void append_evaluated(vecteur& out, const gen& value, int subtype) {
  if (value.type == _VECT && value.subtype == VECT_SEQUENCE) {
    const gen held(value);  // value may live in out
    for (const gen& x : held.vect()) {
      if (subtype == VECT_SET) {
        // Each element is compared with all kept so far: a long sequence
        // takes long, and is stopped at a request.
        check_user_interruption();
        if (vecteur_position(out, x)) continue;
      }
      out.push_back(x);
    }
    return;
  }
  if (subtype == VECT_SET && vecteur_position(out, value)) return;
  out.push_back(value);
}

// append_evaluated for a value that is the caller's own evaluation result:
// a sequence that nothing else holds gives its elements up (moved, not
// copied) to out.
void append_evaluated_result(vecteur& out, gen& value, int subtype) {
  if (subtype != VECT_SET && value.type == _VECT && value.subtype == VECT_SEQUENCE && value.ref_count() == 1) {
    vecteur& elements = value.vect();
    out.reserve(out.size() + elements.size());
    for (gen& x : elements) out.push_back(std::move(x));
    return;
  }
  append_evaluated(out, value, subtype);
}

// result := value, for a value nobody else holds yet: the two are
// exchanged, without count changes, and the old content of result leaves
// with value.
inline void take(gen& result, gen value) noexcept { gen_swap(result, value); }

// A sequence led by a comment node and ended by a node whose argument is
// the function value of `return`: a commented program block.
bool is_commented_block(const vecteur& v) {
  if (v.empty() || !gen_is_symbolic_of(v.front(), fn_comment) || fn_return.is_null()) return false;
  const gen& last = v.back();
  if (last.type != _SYMB) return false;
  return gen_equal(last.symb().argument, gen_from_function_ref(fn_return, 1));
}

// Values that in_eval leaves as they are at any level: numbers,
// polynomials, series, fractions, extensions, strings, tables and the raw
// records.
inline bool evaluates_to_itself(const gen& g) {
  switch (g.type) {
    case _SMALLINT_:
    case _DOUBLE_:
    case _BIGINT:
    case _LONGFLOAT:
    case _COMPLEX:
    case _POLYNOME:
    case _SPOL1:
    case _FRAC:
    case _EXT:
    case _STRING:
    case _TABLE:
    case _EQDATA:
    case _THREE_WORDS:
    case _RAWPTR_:
      return true;
    default:
      return false;
  }
}

// f is a command object of the kind that ignores the context, with handler
// h (the type check first: a pointer comparison when the kinds agree).
bool has_unary_handler(const function_ref& f, unary_handler h) {
  return f.object != nullptr && typeid(*f.object) == typeid(unary_function_unary) &&
         static_cast<const unary_function_unary*>(f.object)->handler == h;
}

// A program node evaluated while no program runs: the quoted command
// program gives then the node program(argument) again, with the registered
// operator, so a node that already has it stays as it is.
bool evaluates_as_itself(const symbolic_node& s, const eval_context* ctx) {
  const function_ref& f = s.operation;
  if (f.object != fn_program.object || f.quoted != fn_program.quoted || f.object == nullptr ||
      typeid(*f.object) != typeid(unary_function_eval) ||
      static_cast<const unary_function_eval*>(f.object)->handler != cmd_program)
    return false;
  return eval_context_debug_state(ctx)->saved_breakpoint_lists.empty() || !is_list_of(s.argument, 3);
}

// The value of an identifier without a context when it is found at once:
// the innermost local binding when it is visible, else, for an identifier
// with no local binding, not quoted, and no current folder, its global
// value, when these evaluate to themselves. A global value is evaluated one
// level lower: at level 1 it is taken as it is (but an identifier or an
// assumption, which the general path goes on with), and a program node
// outside running programs evaluates to itself at any level. This is what
// identifier_value_eval gives there, without its search and copies.
// An unassigned identifier (no variable file to look for, local bindings
// looked up) stays as it is: `unchanged` is set. False when the general
// resolution must run.
inline bool identifier_value_at_hand(const gen& g, int level, gen& result, bool& unchanged) {
  const identifier_record& r = g.idnt();
  const vecteur& locals = r.local_values;
  if (!locals.empty()) {
    const std::size_t end = locals.size() - locals.size() % 2;
    if (end < 2 || locals[end - 2].val >= local_binding_level || !evaluates_to_itself(locals[end - 1]) ||
        !eval_context_local_values_lookup(nullptr))
      return false;
    result = locals[end - 1];
    return true;
  }
  if (r.quoted || current_folder.type == _IDNT) return false;
  if (!r.value) {
    if (!(secure_mode || !eval_context_variables_as_files(nullptr)) || !eval_context_local_values_lookup(nullptr))
      return false;
    unchanged = true;
    return true;
  }
  const gen& value = *r.value;
  if (!evaluates_to_itself(value)) {
    if (value.type == _IDNT || (value.type == _VECT && value.subtype == VECT_ASSUME)) return false;
    if (level > 1 && !(value.type == _SYMB && evaluates_as_itself(value.symb(), nullptr))) return false;
  }
  // The stored value is evaluated with gen_eval, which polls first.
  check_user_interruption();
  result = value;
  return true;
}

bool in_identifier_eval(const gen& g, int level, gen& result, const eval_context* ctx) {
  // pi and euler_gamma carry their numeric value for approximation only:
  // exact evaluation keeps the symbols.
  if (g.ref == symbol_pi.ref || g.ref == symbol_euler_gamma.ref) return false;
  bool unchanged = false;
  if (!ctx && g.subtype != IDNT_GLOBAL && identifier_value_at_hand(g, level, result, unchanged)) return !unchanged;
  gen value;
  if (ctx || g.subtype != IDNT_GLOBAL) {
    if (!identifier_value_eval(identifier(&g.idnt()), level - 1, g, value, ctx)) return false;
  } else {
    gen unmarked(g);
    unmarked.subtype = 0;
    value = identifier_global_eval(unmarked, level);
  }
  // An unassigned identifier resolves to itself: nothing changed.
  if (value.type == _IDNT && value.ref == g.ref && value.subtype == g.subtype) return false;
  if (value.type == _VECT && value.subtype == VECT_ASSUME) {
    if (!identifier_assumed_value_resolve(g, value, false, ctx)) return false;
  }
  gen_swap(result, value);
  return true;
}

bool in_vecteur_eval(const gen& g, int level, gen& result, const eval_context* ctx) {
  switch (g.subtype) {
    case VECT_SPREADSHEET:
      spreadsheet_recompute(g.vect(), ctx);
      return false;
    case VECT_FOLDER:
    case VECT_RGBA:
      return false;
    case VECT_SEQUENCE:
      if (is_commented_block(g.vect())) {
        const gen held(g);  // result may be g
        result = eval_commented_block(held.vect(), level, ctx);
        return true;
      }
      break;
    default:
      break;
  }
  return in_vect_eval(g, result, g.subtype, level, ctx);
}

// A product node of two operands, evaluated as in_symbolic_eval does.
bool is_product_pair(const gen& e) {
  return e.type == _SYMB && e.subtype != SYMB_SPREADSHEET_CELL && e.symb().operation == fn_times &&
         is_operand_pair(e.symb().argument);
}

// A factor whose product with the others may wait (see product_chain_eval):
// a plain factor, the integers among them immediates (their products are
// checked for size step by step as well as at once).
bool is_deferred_factor(const gen& e) { return e.type == _BIGINT ? false : is_plain_factor(e); }

bool power_of_unassigned_name_eval(const gen& v, int level, gen& value, const eval_context* ctx);

// The value of an operand as evaluate_operand_pair gives it, and whether
// it changed.
bool operand_value(const gen& v, int level, gen& value, const eval_context* ctx) {
  bool changed;
  if (level <= 0 || evaluates_to_itself(v))
    changed = false;
  else if (v.type == _IDNT)
    changed = in_identifier_eval(v, level, value, ctx);
  else if (power_of_unassigned_name_eval(v, level, value, ctx))
    return true;
  else
    changed = in_eval(v, level, value, ctx);
  if (!changed) value = v;
  return changed;
}

// a*b*c*... as the parser writes it: the chain *(*(*(a,b),c),...) of
// product nodes nested on the left. The factors are evaluated from the
// left as the nested nodes evaluate them; while they are all plain, their
// product waits, and is made in one pass (the value the pairwise steps
// give, without a product node for each step). From the first other
// factor on, each step is the node's own: the product so far and the
// factor, combined as in_symbolic_eval combines the two operands of that
// node. Multiplying plain factors has no effect besides its value, so
// doing it later changes nothing.
void product_chain_eval(const gen& g, int level, gen& result, const eval_context* ctx) {
  const gen held(g);  // every node of the chain stays alive meanwhile
  std::size_t depth = 0;
  for (const gen* node = &held; is_product_pair(*node); node = &node->symb().argument.vect()[0]) ++depth;
  // The nodes, innermost first: in the frame for the usual few factors.
  const gen* in_frame[16];
  std::vector<const gen*> on_heap;
  const gen** nodes = in_frame;
  if (depth > 16) {
    on_heap.resize(depth);
    nodes = on_heap.data();
  }
  std::size_t k = depth;
  for (const gen* node = &held; k > 0; node = &node->symb().argument.vect()[0]) nodes[--k] = node;
  gen waiting = gen_new_vecteur(depth + 1, VECT_SEQUENCE);
  evaluated_pair operands;
  operands.changed[0] = operand_value(nodes[0]->symb().argument.vect()[0], level, operands.value[0], ctx);
  bool deferring = is_deferred_factor(operands.value[0]);
  if (deferring) waiting.vect().push_back(operands.value[0]);
  for (k = 0; k < depth; ++k) {
    const symbolic_node& s = nodes[k]->symb();
    const gen& arg = s.argument;
    operands.changed[1] = operand_value(arg.vect()[1], level, operands.value[1], ctx);
    if (deferring) {
      if (is_deferred_factor(operands.value[1])) {
        waiting.vect().push_back(operands.value[1]);
        continue;
      }
      deferring = false;
      if (waiting.vect().size() > 1) {
        operands.value[0] = function_ref_call(s.operation, waiting, ctx);
        operands.changed[0] = true;
      }
    }
    gen step;
    if (!binary_operator_on_numbers(s.operation, operands.value[0], operands.value[1], step, ctx))
      step = function_ref_call(s.operation, operands.list(arg), ctx);
    operands.value[0] = std::move(step);
    operands.changed[0] = true;
  }
  if (deferring) {
    take(result, function_ref_call(held.symb().operation, waiting, ctx));
    return;
  }
  take(result, std::move(operands.value[0]));
}

// Whether the operands of a power node, evaluated, are the node's own
// list [x, n]: a name x that did not change, other than undef and
// infinity, and an immediate n other than 0 and 1, the power command
// being the built-in one. The power command gives the node x^n on that
// list again (a node of no subtype): the node itself is its value.
bool is_power_node_of_name(const gen& arg, const evaluated_pair& operands) {
  if (operands.changed[0] || operands.changed[1] || arg.subtype != VECT_LIST) return false;
  const gen& x = operands.value[0];
  const gen& n = operands.value[1];
  if (x.type != _IDNT || n.type != _SMALLINT_ || n.val == 0 || n.val == 1) return false;
  if (gen_is_undef(x) || gen_is_infinity_symbol(x)) return false;
  const unary_function_abstract* object = fn_pow.object;
  return object != nullptr && typeid(*object) == typeid(unary_function_eval) &&
         static_cast<const unary_function_eval&>(*object).handler == cmd_pow;
}

// in_eval of x^n, n an immediate, x a name without a value or a local
// binding (the factors of an expanded polynomial's terms), taken directly:
// in_eval would find x unchanged through in_identifier_eval, n a number,
// and give the node itself as a change (see is_power_node_of_name). False,
// with nothing evaluated, for any other value.
bool power_of_unassigned_name_eval(const gen& v, int level, gen& value, const eval_context* ctx) {
  if (ctx || v.type != _SYMB || v.subtype != 0 || v.symb().operation != fn_pow) return false;
  const gen& arg = v.symb().argument;
  if (arg.type != _VECT || arg.subtype != VECT_LIST || arg.vect().size() != 2) return false;
  const gen& x = arg.vect()[0];
  if (x.type != _IDNT || x.subtype == IDNT_GLOBAL || x.ref == symbol_pi.ref || x.ref == symbol_euler_gamma.ref ||
      arg.vect()[1].type != _SMALLINT_)
    return false;
  // The depth checks of in_eval and evaluate_operand_pair.
  check_stack_depth();
  gen unused;
  bool unchanged = false;
  if (!identifier_value_at_hand(x, level, unused, unchanged) || !unchanged) return false;
  evaluated_pair operands;
  operands.value[0] = x;
  operands.value[1] = arg.vect()[1];
  if (!is_power_node_of_name(arg, operands)) return false;
  value = v;
  return true;
}

bool in_symbolic_eval(const gen& g, int level, gen& result, const eval_context* ctx) {
  if (g.subtype == SYMB_SPREADSHEET_CELL) return false;
  const symbolic_node& s = g.symb();
  // Sums, products and powers are the most frequent nodes: they skip the
  // name-stack bookkeeping of the general node evaluator.
  if (s.operation == fn_plus || s.operation == fn_times || s.operation == fn_pow) {
    const function_ref op = s.operation;  // kept alive if g is replaced meanwhile
    const gen arg = s.argument;
    if (op == fn_times && is_operand_pair(arg) && level > 0 && is_product_pair(arg.vect()[0])) {
      product_chain_eval(g, level, result, ctx);
      return true;
    }
    if (is_operand_pair(arg)) {
      // Two operands: numbers are combined without the evaluated list.
      evaluated_pair operands;
      evaluate_operand_pair(arg, level, operands, ctx);
      if (op == fn_pow && g.subtype == 0 && is_power_node_of_name(arg, operands)) {
        gen same(g);
        take(result, std::move(same));
        return true;
      }
      if (!binary_operator_on_numbers(op, operands.value[0], operands.value[1], result, ctx))
        take(result, function_ref_call(op, operands.list(arg), ctx));
      return true;
    }
    gen evaluated;
    if (in_eval(arg, level, evaluated, ctx))
      take(result, function_ref_call(op, evaluated, ctx));
    else
      take(result, function_ref_call(op, arg, ctx));
    return true;
  }
  if (s.argument.type <= _BIGINT) {
    if (has_unary_handler(s.operation, cmd_neg)) {
      // The negation of a number (the parser writes a-1 as a+(-1)): what
      // the general path computes, without its bookkeeping; nothing can
      // raise. An immediate's opposite is an immediate (their range is
      // symmetric), as gen_neg gives it.
      if (s.argument.type == _SMALLINT_)
        result = gen(-s.argument.val);
      else
        result = gen_neg(s.argument);
      return true;
    }
  } else if (s.operation.object == fn_program.object) {
    if (evaluates_as_itself(s, ctx)) return false;
  } else if (s.argument.type == _VECT && s.operation.quoted && quoted_call_node_eval(s, level, result, ctx)) {
    return true;
  }
  const gen held(g);  // the node stays alive while it is evaluated
  take(result, symbolic_node_eval(held.symb(), level, ctx));
  return true;
}

bool in_function_eval(const gen& g, gen& result, const eval_context* ctx) {
  const int n = g.subtype;
  if (rpn_mode) {
    const vecteur* history = eval_context_output_history(ctx);
    if (n >= 0 && history && history->size() >= static_cast<std::size_t>(n)) {
      const gen held(g);
      result = rpn_apply_function(held, const_cast<eval_context*>(ctx));
      return true;
    }
  }
  if (n != 0) return false;
  const function_ref f = g.func();
  result = function_ref_call(f, gen_from_vecteur(vecteur(), VECT_SEQUENCE), ctx);
  return true;
}

gen apply_symbolic(const gen& f, const gen& args, const eval_context* ctx) {
  const symbolic_node& s = f.symb();
  const function_ref& op = s.operation;
  const gen& a = s.argument;

  if (op == fn_program) {
    if (a.type != _VECT || a.vect().size() < 2) raise_bad_argument_value(ctx);
    if (a.vect().size() != 3) raise_bad_argument_value(ctx);
    const gen held(a);  // the program's list, alive for the call
    return program_call(held.vect(), args, symbol_undef, const_cast<eval_context*>(ctx));
  }

  if (op == fn_rpn_prog) {
    vecteur stack;
    if (rpn_mode) stack = *eval_context_output_history(ctx);
    if (args.type == _VECT && args.subtype == VECT_SEQUENCE)
      stack.insert(stack.end(), args.vect().begin(), args.vect().end());
    else
      stack.push_back(args);
    const vecteur instructions = gen_to_vecteur(a);
    return gen_from_vecteur(rpn_eval(instructions, stack, ctx), VECT_RPN_STACK);
  }

  if (op == fn_compose) {
    if (a.type != _VECT) return gen_apply(a, args, ctx);
    // The last function is applied first.
    const vecteur& functions = a.vect();
    gen c = args;
    for (std::size_t i = functions.size(); i-- > 0;) c = gen_apply(functions[i], c, ctx);
    return c;
  }

  if (op == fn_compose_power) {
    if (a.type == _VECT && a.vect().size() == 2 && a.vect()[1].type == _SMALLINT_) {
      const gen h = a.vect()[0];
      const int k = a.vect()[1].val;
      if (k < 0) raise_bad_argument_value(ctx);
      gen c = args;
      for (int i = 0; i < k; ++i) {
        check_user_interruption();
        c = gen_apply(h, c, ctx);
      }
      return c;
    }
    // An unknown repetition count: the whole repeated composition stays
    // applied to the arguments.
    return symb_of(f, args);
  }

  if (op == fn_function_diff || op == fn_of || op == fn_at) return gen_symbolic2(fn_of, f, args);

  if (op.name() == "pari") {
    vecteur all = gen_to_vecteur(a);
    if (args.type != _VECT || args.subtype == VECT_SEQUENCE)
      all = vecteur_concat(all, gen_to_vecteur(args));
    else
      all.push_back(args);
    return function_ref_call(op, gen_from_vecteur(std::move(all), VECT_SEQUENCE), ctx);
  }

  // (f + g)(x) gives f(x) + g(x): the operator is applied to the applied
  // operands.
  if (a.type == _VECT && a.subtype == VECT_LIST && a.vect().size() == 1 && gen_equal(a.vect()[0], gen_zero))
    return function_ref_call(op, args, ctx);
  if (a.type == _VECT) {
    vecteur applied;
    applied.reserve(a.vect().size());
    for (const gen& x : a.vect()) applied.push_back(gen_apply(x, args, ctx));
    return function_ref_call(op, gen_from_vecteur(std::move(applied), VECT_LIST), ctx);
  }
  return function_ref_call(op, gen_apply(a, args, ctx), ctx);
}

}  // namespace

// ---------------------------------------------------------------------------

gen gen_eval(const gen& g, int level, const eval_context* ctx) {
  check_user_interruption();
  if (level <= 0 || evaluates_to_itself(g)) return g;
  gen result;
  if (in_eval(g, level, result, ctx)) return result;
  return g;
}

gen gen_eval_default_level(const gen& g, const eval_context* ctx) {
  return gen_eval(g, eval_context_eval_level(ctx), ctx);
}

bool in_eval(const gen& g, int level, gen& result, const eval_context* ctx) {
  check_stack_depth();
  // A level below zero is treated as zero: it never ends a substitution
  // chain otherwise.
  if (level <= 0) return false;
  // The two kinds that change, tested first: a branch each instead of the
  // jump through the table.
  if (g.type == _SYMB) return in_symbolic_eval(g, level, result, ctx);
  if (g.type == _IDNT) return in_identifier_eval(g, level, result, ctx);
  switch (g.type) {
    case _SMALLINT_:
    case _DOUBLE_:
    case _BIGINT:
    case _LONGFLOAT:
    case _COMPLEX:
    case _POLYNOME:
    case _SPOL1:
    case _FRAC:
    case _EXT:
    case _STRING:
    case _TABLE:
    case _EQDATA:
    case _THREE_WORDS:
    case _RAWPTR_:
      return false;
    case _IDNT:
      return in_identifier_eval(g, level, result, ctx);
    case _VECT:
      return in_vecteur_eval(g, level, result, ctx);
    case _SYMB:
      return in_symbolic_eval(g, level, result, ctx);
    case _FUNCTION:
      return in_function_eval(g, result, ctx);
    case _MODULAR: {
      const gen held(g);
      const gen value = gen_eval(held.pair()[0], level, ctx);
      const gen modulus = gen_eval(held.pair()[1], level, ctx);
      result = gen_makemod(value, modulus);
      return true;
    }
    case _USERTYPE: {
      const gen held(g);
      result = held.user().eval(level, ctx);
      return true;
    }
    case _ROOTOF:
    default:
      raise_bad_argument_type_msg("Eval");
  }
}

bool identifier_immediate_value(const gen& g, int level, int& value) {
  // identifier_value_at_hand, for the values that are plain immediates.
  if (g.type != _IDNT || g.subtype == IDNT_GLOBAL || level <= 0) return false;
  if (g.ref == symbol_pi.ref || g.ref == symbol_euler_gamma.ref) return false;
  const identifier_record& r = g.idnt();
  const vecteur& locals = r.local_values;
  if (!locals.empty()) {
    const std::size_t end = locals.size() - locals.size() % 2;
    if (end < 2) return false;
    const gen& v = locals[end - 1];
    if (locals[end - 2].val >= local_binding_level || v.type != _SMALLINT_ || v.subtype != 0 ||
        !eval_context_local_values_lookup(nullptr))
      return false;
    value = v.val;
    return true;
  }
  if (r.quoted || current_folder.type == _IDNT || !r.value) return false;
  const gen& v = *r.value;
  if (v.type != _SMALLINT_ || v.subtype != 0) return false;
  check_user_interruption();
  value = v.val;
  return true;
}

namespace {

// One element of a list of the given subtype evaluated and appended to out
// as in_vect_eval appends it: a comment node is dropped, a sequence spliced.
inline void append_element_evaluated(vecteur& out, const gen& element, int subtype, int level,
                                     const eval_context* ctx) {
  // A list can grow without bound through its own elements (a variable
  // whose value holds it twice doubles at each level): let an interruption
  // stop it.
  check_user_interruption();
  if (element.type == _SYMB && gen_is_symbolic_of(element, fn_comment)) return;
  // A number or a string stays as it is (what append_evaluated does with
  // it outside a set).
  if (subtype != VECT_SET && evaluates_to_itself(element)) {
    out.push_back(element);
    return;
  }
  gen value;
  if (element.type == _IDNT && level > 0 ? in_identifier_eval(element, level, value, ctx)
                                         : in_eval(element, level, value, ctx)) {
    // A value that is not a sequence, outside a set, is appended as it is:
    // moved, since nothing else holds this copy.
    if (subtype != VECT_SET && !(value.type == _VECT && value.subtype == VECT_SEQUENCE))
      out.push_back(std::move(value));
    else
      append_evaluated_result(out, value, subtype);
  } else {
    append_evaluated(out, element, subtype);
  }
}

}  // namespace

bool in_vect_eval(const gen& v, gen& result, int subtype, int level, const eval_context* ctx) {
  const gen held(v);  // result may be v
  const vecteur& w = held.vect();
  std::size_t first = 0;
  gen first_value;
  const bool rebuild_all = subtype == VECT_SEQUENCE || subtype == VECT_SET;
  if (!rebuild_all) {
    // A node always reports a change; a comment node is dropped without
    // being evaluated.
    while (first < w.size() && !gen_is_symbolic_of(w[first], fn_comment) && !in_eval(w[first], level, first_value, ctx))
      ++first;
    if (first == w.size()) return false;
  }
  gen built = gen_new_vecteur(w.size(), static_cast<short>(subtype));
  vecteur& out = built.vect();
  out.insert(out.end(), w.begin(), w.begin() + static_cast<std::ptrdiff_t>(first));
  for (std::size_t i = first; i < w.size(); ++i) {
    // The first changed element's value is at hand (the search stops at a
    // comment node too, which is dropped below).
    if (!rebuild_all && i == first && !gen_is_symbolic_of(w[i], fn_comment)) {
      check_user_interruption();
      append_evaluated_result(out, first_value, subtype);
      continue;
    }
    append_element_evaluated(out, w[i], subtype, level, ctx);
  }
  gen_swap(result, built);
  return true;
}

void sequence_elements_eval(const vecteur& w, int level, vecteur& out, const eval_context* ctx) {
  for (const gen& element : w) append_element_evaluated(out, element, VECT_SEQUENCE, level, ctx);
}

namespace {

bool is_comment_node(const gen& g) { return g.type == _SYMB && g.symb().operation == fn_comment; }

// Immediate and big integers, doubles.
bool is_machine_or_big_number(const gen& g) { return g.type <= _BIGINT; }

}  // namespace

bool is_operand_pair(const gen& arg) {
  if (arg.type != _VECT || (arg.subtype != VECT_LIST && arg.subtype != VECT_SEQUENCE)) return false;
  const vecteur& v = arg.vect();
  return v.size() == 2 && !is_comment_node(v[0]) && !is_comment_node(v[1]);
}

void evaluate_operand_pair(const gen& arg, int level, evaluated_pair& out, const eval_context* ctx) {
  check_stack_depth();  // the depth check of in_eval on the list
  const gen held(arg);  // evaluating an element may release the node
  const vecteur& v = held.vect();
  for (int k = 0; k < 2; ++k) {
    // in_eval, with its two usual cases taken here: a value that evaluates
    // to itself, an identifier.
    if (level <= 0 || evaluates_to_itself(v[k]))
      out.changed[k] = false;
    else if (v[k].type == _IDNT)
      out.changed[k] = in_identifier_eval(v[k], level, out.value[k], ctx);
    else
      out.changed[k] = in_eval(v[k], level, out.value[k], ctx);
    if (!out.changed[k]) out.value[k] = v[k];
  }
}

gen evaluated_pair::list(const gen& arg) const {
  // As in_vect_eval: a sequence is always rebuilt, a plain list only when
  // an element changed; the elements of a plain list before the first
  // changed one are kept as they are, the others appended by the rules of
  // the evaluated elements (a sequence among them is spliced).
  const bool sequence = arg.subtype == VECT_SEQUENCE;
  if (!sequence && !changed[0] && !changed[1]) return arg;
  gen built = gen_new_vecteur(2, arg.subtype);
  vecteur& out = built.vect();
  if (sequence || changed[0])
    append_evaluated(out, value[0], arg.subtype);
  else
    out.push_back(value[0]);
  append_evaluated(out, value[1], arg.subtype);
  return built;
}

// The operator is recognised by its command's handler, not by the identity
// of its function object: what is computed is what that handler computes.
// The kernels of the handlers' two-number cases: cmd_plus adds two terms
// that are not symbolic with gen_add_ctx; cmd_multiply multiplies 1 by
// each factor in turn; cmd_pow gives a itself for the exponent 1 and
// gen_pow otherwise; the comparisons compare the first and the last
// element; == and != give 1 or 0; irem of two immediates is their
// non-negative remainder.
bool binary_operator_on_numbers(const function_ref& f, const gen& a, const gen& b, gen& result,
                                const eval_context* ctx) {
  if (!is_machine_or_big_number(a) || !is_machine_or_big_number(b) || f.object == nullptr) return false;
  const unary_function_abstract& object = *f.object;
  // The usual kind first: a type_info comparison costs a string comparison
  // when the types differ.
  if (typeid(object) != typeid(unary_function_eval)) {
    if (typeid(object) != typeid(unary_function_unary) ||
        static_cast<const unary_function_unary&>(object).handler != cmd_not_equal)
      return false;
    result = gen(gen_not_equal(a, b) ? 1 : 0);
    return true;
  }
  const eval_handler h = static_cast<const unary_function_eval&>(object).handler;
  if (h == cmd_plus)
    result = gen_add_ctx(a, b, ctx);
  else if (h == cmd_multiply)
    // 1 times a plain immediate is that immediate: the first product is
    // only computed for the other numbers.
    result = gen_mul_ctx(a.type == _SMALLINT_ && a.subtype == 0 ? a : gen_mul_ctx(gen(1), a, ctx), b, ctx);
  else if (h == cmd_pow) {
    if (b.type == _SMALLINT_ && b.val == 1)
      result = a;
    else if (b.type == _SMALLINT_ && b.val == 2 && a.type == _SMALLINT_ && a.val != 0)
      // The square of a nonzero immediate fits in 64 bits: what gen_pow
      // computes for it on machine words.
      result = gen_from_int64(static_cast<std::int64_t>(a.val) * a.val);
    else
      result = gen_pow(a, b, ctx);
  }
  else if (h == cmd_less)
    result = gen_less(a, b, ctx);
  else if (h == cmd_less_equal)
    result = gen_less_equal(a, b, ctx);
  else if (h == cmd_greater)
    result = gen_greater(a, b, ctx);
  else if (h == cmd_greater_equal)
    result = gen_greater_equal(a, b, ctx);
  else if (h == cmd_equal_equal)
    result = gen(gen_equal_ctx(a, b, ctx) ? 1 : 0);
  else if (h == cmd_irem && a.type == _SMALLINT_ && b.type == _SMALLINT_)
    result = gen(irem_of_immediates(a.val, b.val));
  else
    return false;
  return true;
}

gen eval_commented_block(const vecteur& v, int level, const eval_context* ctx) {
  std::size_t first = 0;
  while (first < v.size() && gen_is_symbolic_of(v[first], fn_comment)) ++first;
  const std::size_t remaining = v.size() - first;
  if (remaining == 0) return gen(0);
  if (remaining == 1) return gen_eval(v[first], level, ctx);
  const gen block = gen_from_vecteur(vecteur_from_range(v, first, v.size()), VECT_LIST);
  gen result;
  in_vect_eval(block, result, VECT_SEQUENCE, level, ctx);
  return result;
}

gen gen_apply(const gen& f, const gen& args, const eval_context* ctx) {
  check_stack_depth();
  if (f.type == _SYMB) {
    const gen held(f);
    return apply_symbolic(held, args, ctx);
  }
  if (f.type == _FUNCTION) {
    const function_ref op = f.func();
    if (args.type == _VECT && args.subtype == VECT_SEQUENCE && args.vect().size() == 1)
      return function_ref_call(op, args.vect().front(), ctx);
    // The minus sign called with two arguments ('-'(a,b), _subtract(a,b))
    // is the difference; its one-argument command would negate the pair.
    if (op == fn_minus && args.type == _VECT && args.subtype == VECT_SEQUENCE && args.vect().size() == 2)
      return gen_sub_ctx(args.vect()[0], args.vect()[1], ctx);
    return function_ref_call(op, args, ctx);
  }
  // A double with an integral value stands for that integer (when the
  // integer fits in an immediate).
  if (args.type == _DOUBLE_ && std::floor(args.dbl) == args.dbl && std::fabs(args.dbl) <= 2147483647.0)
    return gen_apply(f, gen(static_cast<int>(args.dbl)), ctx);
  if (f.type == _SMALLINT_ && f.subtype == SMALLINT_TYPE_TAG && args.type == _VECT)
    return gen_from_vecteur(args.vect(), VECT_LIST);
  if (f.type == _STRING || f.type < _IDNT) return f;
  if (f.type == _USERTYPE) {
    const gen held(f);
    return held.user().call(args, ctx);
  }
  if (f.type == _VECT) {
    const gen held(f);
    vecteur applied;
    applied.reserve(held.vect().size());
    for (const gen& x : held.vect()) applied.push_back(gen_apply(x, args, ctx));
    return gen_from_vecteur(std::move(applied), held.subtype);
  }
  if (gen_has_inf_or_undef(args)) return symbol_undef;
  return symb_of(f, args);
}

bool gen_has_inf_or_undef(const gen& g) {
  check_stack_depth();
  if (g.type == _VECT) {
    for (const gen& x : g.vect())
      if (gen_has_inf_or_undef(x)) return true;
    return false;
  }
  return gen_is_inf(g) || gen_is_undef(g);
}

}  // namespace zarn
