#include "prog/program.h"

#include <ostream>
#include <utility>

#include "arith/equal.h"
#include "arith/eval.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "prog/binding.h"
#include "prog/commands.h"
#include "prog/control.h"
#include "prog/debugger_loop.h"
#include "prog/identifiers.h"
#include "prog/markers.h"
#include "prog/program_builders.h"
#include "prog/protected_eval.h"
#include "prog/settings_commands.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "session/stack_guard.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/print.h"

namespace zarn {

namespace {

const vecteur& node_arguments(const gen& node) {
  static const vecteur none;
  const gen& a = node.symb().argument;
  return a.type == _VECT ? a.vect() : none;
}

std::string program_node_check(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() != 3) return "// Invalid program";
  const vecteur& v = args.vect();
  vecteur equations;
  vecteur globals{symbol_undef};
  collect_global_names(v[2], strip_declarations(gen_to_vecteur(v[0])), equations, globals);
  std::string text;
  if (!equations.empty()) {
    text += "// Warning, assignation is :=, check these lines: ";
    for (const gen& e : equations) text += gen_print(e, ctx);
    text += "\n";
  }
  const gen break_name = gen_from_identifier(identifier_break);
  const gen continue_name = gen_from_identifier(identifier_continue);
  std::string names;
  for (std::size_t k = 1; k < globals.size(); ++k) {
    if (gen_equal(globals[k], break_name) || gen_equal(globals[k], continue_name)) continue;
    names += gen_print(globals[k], ctx) + ",";
  }
  if (!names.empty()) text += "// Warning: " + names + " declared as global variable(s)\n";
  if (!text.empty()) return text;
  return eval_context_parse_error_line(ctx) != 0 ? "// Error(s)\n" : "// Success\n";
}


// slot := value, left alone when it already holds that very value: a
// recursive call finds its program's body in the debugger record already.
void hold(gen& slot, const gen& value) {
  if (!gen_is_same_object(slot, value)) slot = value;
}

// Undoes what a program call pushed on the debugger record, in the reverse
// order; stacks already emptied (by kill) stay empty.
struct call_frame {
  debug_state& d;
  bool saved_sst_mode;
  gen saved_debug_info;

  __attribute__((always_inline)) void pop() {
    if (!d.call_stack.empty()) {
      // A record that nothing else holds is emptied and kept for the next
      // call (one at a time).
      gen& record = d.call_stack.back();
      if (d.spare_call_record.type != _VECT && record.type == _VECT && record.ref_count() == 1) {
        record.vect().clear();
        gen_swap(d.spare_call_record, record);
      }
      d.call_stack.pop_back();
    }
    if (!d.saved_breakpoint_lists.empty()) {
      d.current_breakpoints = std::move(d.saved_breakpoint_lists.back());
      d.saved_breakpoint_lists.pop_back();
    }
    if (!d.saved_instruction_numbers.empty()) {
      d.current_instruction = d.saved_instruction_numbers.back();
      d.saved_instruction_numbers.pop_back();
    }
    d.sst_mode = saved_sst_mode;
    if (d.saved_instruction_numbers.empty()) d.debug_mode = false;
    hold(d.debug_input, saved_debug_info);
    gen_swap(d.debug_info, saved_debug_info);
  }
};

// Runs the instructions of a list body, with goto and label; the value of
// the last instruction run, or the value of a return marker.
inline __attribute__((always_inline)) gen run_instruction_list(const vecteur& body, debug_state& d,
                                                            const eval_context* ctx) {
  gen res(0);
  bool skipping = false;
  gen target;
  std::size_t skipped = 0;
  const int level = program_body_eval_level(ctx);
  for (std::size_t k = 0; k < body.size();) {
    ++d.current_instruction;
    if (d.debug_mode) debug_loop(res, ctx);
    if (skipping) {
      res = body[k];
    } else if (level > 0 && is_plain_return(body[k])) {
      // What evaluating the node gives, the return marker of the value, is
      // unwrapped at once: the value without the marker.
      check_user_interruption();
      check_stack_depth();
      const gen value = symbolic_node_argument_eval(body[k].symb(), level, ctx);
      gen returned;
      unwrap_return(value, returned);
      return returned;
    } else {
      gen value;
      const ifte_instruction test = ifte_instruction_eval(body[k], level, value, ctx);
      if (test == ifte_instruction::returned) return value;
      if (test == ifte_instruction::not_a_test) value = gen_eval(body[k], level, ctx);
      gen_swap(res, value);
    }
    if (res.type == _SYMB) {
      if (!skipping) {
        if (gen_is_symbolic_of(res, fn_goto)) {
          target = res.symb().argument;
          skipping = true;
          skipped = 0;
        }
      } else if (gen_is_symbolic_of(res, fn_label) && gen_equal(res.symb().argument, target)) {
        skipping = false;
      }
    }
    if (skipping) {
      // One full round without the label: it is not in this body.
      if (++skipped > body.size())
        raise_bad_argument_value_msg("Label " + gen_print(target, ctx) + " not found");
      if (++k == body.size()) k = 0;
      continue;
    }
    // Only a node or a sequence of one element can be or hold a return
    // marker: other values need no unwrapping (nor its copy).
    if (res.type == _SYMB || (res.type == _VECT && res.subtype == VECT_SEQUENCE && res.vect().size() == 1)) {
      gen returned;
      if (unwrap_return(res, returned)) return returned;
    }
    ++k;
  }
  return res;
}

}  // namespace

bool is_kept_declaration(const gen& e) {
  // A parameter written i, which reads as the imaginary unit in the own
  // syntax, is the name i (its text's identifier), and the body's i with it:
  // (i,j)->i+j binds i as any name. Other complex numbers are kept, and
  // refused when a call binds them.
  return e.type == _IDNT || (e.type == _COMPLEX && !is_imaginary_unit_value(e)) || gen_is_symbolic_of(e, fn_sto) ||
         gen_is_symbolic_of(e, fn_array_sto) || gen_is_symbolic_of(e, fn_check_type) ||
         gen_is_symbolic_of(e, fn_double_deux_points);
}

void split_declarations(const gen& declarations, const gen& body, gen& declared, gen& body_out,
                        const eval_context*) {
  vecteur d = gen_to_vecteur(declarations);
  vecteur old_values, new_values;
  for (gen& e : d) {
    if (is_kept_declaration(e)) continue;
    old_values.push_back(e);
    e = identifier_for_declaration(e);
    new_values.push_back(e);
  }
  declared = gen_from_vecteur(std::move(d), VECT_SEQUENCE);
  if (old_values.empty()) {
    body_out = body;
    return;
  }
  body_out = subst_vecteur(body, old_values, new_values, true, nullptr);
  // The substitution leaves numbers alone: the imaginary unit of a
  // parameter i is replaced where it stands.
  for (std::size_t k = 0; k < old_values.size(); ++k)
    if (is_imaginary_unit_value(old_values[k]))
      body_out = substitute_declared(body_out, vecteur{old_values[k]}, vecteur{new_values[k]});
}

std::string program_check(const gen& g, const eval_context* ctx) {
  check_stack_depth();
  if (g.type == _VECT) {
    std::string text;
    for (const gen& x : g.vect()) text += program_check(x, ctx);
    return text;
  }
  if (gen_is_symbolic_of(g, fn_nodisp)) return program_check(g.symb().argument, ctx);
  if (gen_is_symbolic_of(g, fn_sto)) {
    const vecteur& a = node_arguments(g);
    if (a.size() != 2) return "";
    std::string report = program_check(a.front(), ctx);
    if (!report.empty()) report.pop_back();
    return report + " compiling " + gen_print(a.back(), ctx) + "\n";
  }
  if (gen_is_symbolic_of(g, fn_program)) return program_node_check(g.symb().argument, ctx);
  return "";
}

gen cmd_program(const gen& args, const eval_context* ctx) {
  const debug_state& d = *eval_context_debug_state(ctx);
  if (d.saved_breakpoint_lists.empty() || args.type != _VECT || args.vect().size() != 3)
    return gen_symbolic(fn_program, args);
  const vecteur& parts = args.vect();
  // The parameters are not free, whatever their declaration form.
  vecteur known = strip_declarations(gen_to_vecteur(parts[0]));
  const std::size_t n = known.size();
  collect_identifiers_all(parts[2], known);
  vecteur locals;
  collect_local_variables(parts[2], locals, ctx);
  vecteur free_names, values;
  for (std::size_t k = n; k < known.size(); ++k)
    if (!vecteur_position(locals, known[k])) free_names.push_back(known[k]);
  for (const gen& name : free_names) values.push_back(gen_eval(name, 1, ctx));
  return gen_symbolic(fn_program, subst_vecteur(args, free_names, values, true, ctx));
}

gen program_apply(const gen& program, const gen& name, eval_context* ctx_in) {
  if (program.type != _VECT) return gen_eval(program, program_body_eval_level(ctx_in), ctx_in);
  if (program.vect().size() != 3) raise_bad_argument_value(ctx_in);
  // Hold the parts: the body's evaluation may release the program value.
  const gen held(program);
  return program_call(held.vect(), held.vect()[1], name, ctx_in);
}

namespace {

// Runs a call whose record [name, arguments ...] is made (taken from call,
// which is left empty): pushes the frame, binds the parameters to the
// record's arguments, runs the body and pops the frame on every way out.
inline __attribute__((always_inline)) gen run_recorded_call(const vecteur& parts, gen& call, debug_state& d,
                                                         eval_context* ctx_in) {
  const eval_context* ctx = ctx_in;
  const gen& name = call.vect().front();
  d.saved_breakpoint_lists.push_back(std::move(d.current_breakpoints));
  d.current_breakpoints.clear();
  if (name.type == _IDNT && !d.breakpoints.empty()) {
    for (const gen& b : d.breakpoints) {
      if (b.type != _VECT || b.vect().size() < 2 || !gen_equal(b.vect()[0], name)) continue;
      if (b.vect()[1].type == _SMALLINT_) d.current_breakpoints.push_back(b.vect()[1].val);
    }
  }
  d.saved_instruction_numbers.push_back(d.current_instruction);
  d.current_instruction = 0;
  // The running body becomes the debugger record's, the caller's is kept
  // by the frame (exchanged, not copied).
  const gen& body = parts[2];
  call_frame frame{d, d.sst_mode, body};
  gen_swap(frame.saved_debug_info, d.debug_info);
  hold(d.debug_input, body);
  if (d.sst_in_mode) {
    d.sst_in_mode = false;
    d.sst_mode = true;
  } else {
    d.sst_mode = false;
  }

  // The parameters as a list (a single one on its own is read as a list of
  // one); the arguments where the record holds them (binding runs no
  // program that could drop the record meanwhile).
  const gen& declared = parts[0];
  const gen* params = declared.type == _VECT ? declared.vect().data() : &declared;
  const std::size_t param_count = declared.type == _VECT ? declared.vect().size() : 1;
  const gen* arguments = call.vect().data() + 1;
  const std::size_t argument_count = call.vect().size() - 1;
  d.call_stack.push_back(std::move(call));

  const eval_context* c = ctx;
  int level = 0;
  gen res(0);
  try {
    if (param_count != 0) level = zarn::bind(arguments, argument_count, params, param_count, declared, c);
    try {
      if (body.type == _VECT && body.subtype == VECT_LIST) {
        gen value = run_instruction_list(body.vect(), d, c);
        gen_swap(res, value);
      } else {
        ++d.current_instruction;
        if (d.debug_mode) debug_loop(res, c);
        gen value = gen_eval(body, program_body_eval_level(c), c);
        gen_swap(res, value);
        // Only a node or a sequence of one element can be or hold a return
        // marker.
        gen returned;
        if ((res.type == _SYMB || (res.type == _VECT && res.subtype == VECT_SEQUENCE && res.vect().size() == 1)) &&
            unwrap_return(res, returned))
          gen_swap(res, returned);
      }
    } catch (...) {
      if (param_count != 0) zarn::leave(level, params, param_count, c);
      throw;
    }
    if (param_count != 0) zarn::leave(level, params, param_count, c);
  } catch (...) {
    frame.pop();
    throw;
  }
  frame.pop();
  return res;
}

// A call record [name, arguments ...] nothing else holds: the one the last
// call left when there is one, else a new list.
inline gen new_call_record(debug_state& d, std::size_t size) {
  gen call;
  if (d.spare_call_record.type == _VECT && d.spare_call_record.ref_count() == 1)
    gen_swap(call, d.spare_call_record);
  else
    call = gen_new_vecteur(size, VECT_LIST);
  return call;
}

// The checks made before any frame is pushed.
inline debug_state& checked_call_state(const vecteur& parts, const eval_context* ctx) {
  if (parts.size() != 3) raise_bad_argument_value(ctx);
  debug_state& d = *eval_context_debug_state(ctx);
  if (d.saved_breakpoint_lists.size() > static_cast<std::size_t>(max_recursion_level))
    raise_bad_argument_value_msg("Too many recursions");
  return d;
}

// Parameters of parts: how many.
inline std::size_t parameter_count(const vecteur& parts) {
  const gen& declared = parts[0];
  return declared.type == _VECT ? declared.vect().size() : 1;
}

}  // namespace

gen program_call(const vecteur& parts, const gen& given, const gen& name, eval_context* ctx_in) {
  debug_state& d = checked_call_state(parts, ctx_in);
  // The arguments as a list (a sequence gives its elements, but to a single
  // parameter only one element; any other value is one argument).
  const std::size_t param_count = parameter_count(parts);
  const bool kept =
      given.type == _VECT && given.subtype == VECT_SEQUENCE && (param_count != 1 || given.vect().size() == 1);
  const gen* arguments = kept ? given.vect().data() : &given;
  const std::size_t argument_count = kept ? given.vect().size() : 1;
  gen call = new_call_record(d, argument_count + 1);
  vecteur& record = call.vect();
  record.push_back(name);
  record.insert(record.end(), arguments, arguments + argument_count);
  return run_recorded_call(parts, call, d, ctx_in);
}

gen program_call_recorded(const vecteur& parts, gen& record, eval_context* ctx_in) {
  debug_state& d = checked_call_state(parts, ctx_in);
  vecteur& v = record.vect();
  if (parameter_count(parts) == 1 && v.size() != 2) {
    // One parameter takes several arguments, or none, as one sequence.
    gen given = gen_from_vecteur(vecteur(v.begin() + 1, v.end()), VECT_SEQUENCE);
    v.resize(1);
    v.push_back(std::move(given));
  }
  return run_recorded_call(parts, record, d, ctx_in);
}

gen spare_or_new_call_record(const eval_context* ctx, std::size_t size) {
  return new_call_record(*eval_context_debug_state(ctx), size);
}

}  // namespace zarn
