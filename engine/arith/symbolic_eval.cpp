// Evaluation of symbolic nodes: the command of a node applied to its
// argument, exactly (symbolic_node_eval) or approximately
// (symbolic_node_evalf).
//
// While a command runs, its name is on the function-name stack of the
// context: errors raised inside it start with that name. The entry is
// removed on every exit, also when the command raises, so that an error
// raised later outside any command has no prefix.
#include <cstddef>
#include <string>
#include <typeinfo>
#include <vector>

#include "arith/equal.h"
#include "arith/eval.h"
#include "arith/eval_scopes.h"
#include "arith/evalf.h"
#include "elementary/commands.h"
#include "elementary/sto.h"
#include "elementary/value_commands.h"
#include "plot/graphic.h"
#include "prog/commands.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/function.h"
#include "values/identifier.h"
#include "values/print.h"
#include "values/read_number.h"

namespace zarn {

namespace {

// The subtype of a graphic object stored at the top level.
constexpr short top_level_graphic_object = -1;

// A graphic object without a legend: pnt([geometry, display attribute]).
bool is_unnamed_graphic_object(const gen& g) {
  if (!gen_is_symbolic_of(g, fn_pnt)) return false;
  const gen& arg = g.symb().argument;
  return arg.type == _VECT && arg.vect().size() == 2;
}

// pnt([geometry, display attribute, legend]) with the printed target as
// legend; the new argument list has the graphic-object subtype.
gen graphic_object_with_legend(const gen& object, const gen& legend, short subtype) {
  const vecteur& parts = object.symb().argument.vect();
  vecteur named{parts[0], parts[1], legend};
  gen result = gen_symbolic(fn_pnt, gen_from_vecteur(std::move(named), VECT_PNT));
  result.subtype = subtype;
  return result;
}

// Names the graphic objects of an assigned value after its target: a
// single unnamed graphic object, or every unnamed one of a list led by a
// graphic object. object_subtype is the subtype of the rebuilt objects;
// keep_list_subtype keeps the list's subtype (else it becomes a plain list).
gen name_graphic_objects(const gen& v, const gen& target, short object_subtype, bool keep_list_subtype,
                         const eval_context* ctx) {
  if (is_unnamed_graphic_object(v))
    return graphic_object_with_legend(v, gen_from_string(gen_print(target, ctx), false), object_subtype);
  if (v.type != _VECT || v.vect().empty() || !gen_is_symbolic_of(v.vect().front(), fn_pnt)) return v;
  const gen legend = gen_from_string(gen_print(target, ctx), false);
  vecteur named;
  named.reserve(v.vect().size());
  for (const gen& x : v.vect())
    named.push_back(is_unnamed_graphic_object(x) ? graphic_object_with_legend(x, legend, object_subtype) : x);
  return gen_from_vecteur(std::move(named), keep_list_subtype ? v.subtype : static_cast<short>(VECT_LIST));
}

bool is_assignment(const function_ref& f, const gen& a) {
  return f == fn_sto && a.type == _VECT && a.vect().size() == 2;
}

bool is_minus_infinity(const function_ref& f, const gen& a) {
  return f == fn_minus && a.type == _IDNT && gen_equal(a, symbol_infinity);
}

// Assignments made by a program are not named after their target: only
// those of the top level (a context without parent, or no context and no
// local bindings in force).
bool outside_programs(const eval_context* ctx) {
  if (ctx) return ctx->parent == nullptr;
  return local_binding_level == 0;
}

}  // namespace

gen symbolic_node_eval(const symbolic_node& s, int level, const eval_context* ctx) {
  if (level <= 0) return gen_from_symbolic_node(s);
  // Copies: the node may lose its last holder while it is evaluated (an
  // assignment to the identifier whose value it is).
  const function_ref f = s.operation;
  const gen a = s.argument;
  const function_name_entry entry(ctx, f.name());

  if (is_assignment(f, a)) {
    const gen& value = a.vect()[0];
    const gen& target = a.vect()[1];
    if (gen_is_symbolic_of(target, fn_unquote) || gen_is_symbolic_of(target, fn_hash))
      return function_ref_call(fn_sto, gen_eval(a, level, ctx), ctx);
    gen v;
    {
      const auto_name_points_off naming_off(ctx);
      v = gen_eval(value, level, ctx);
    }
    if (outside_programs(ctx)) v = name_graphic_objects(v, target, top_level_graphic_object, true, ctx);
    return sto_assign(v, target, ctx);
  }

  if (f.quoted) {
    if (gen_is_symbolic_of(a, fn_unquote)) return function_ref_call(f, gen_eval(a, level, ctx), ctx);
    if (gen_is_symbolic_of(a, fn_hash) && a.symb().argument.type == _STRING)
      return function_ref_call(f, gen_from_text_blank_undef(a.symb().argument.str(), ctx), ctx);
    const eval_level_override level_in_force(ctx, level);
    return function_ref_call(f, a, ctx);
  }

  if (is_minus_infinity(f, a)) return minus_infinity;
  // quote gives its argument unevaluated (its handler is the quote command).
  if (f == fn_quote) return function_ref_call(f, a, ctx);
  if (is_operand_pair(a)) {
    // Two operands: a comparison of numbers needs no evaluated list.
    evaluated_pair operands;
    evaluate_operand_pair(a, level, operands, ctx);
    gen result;
    if (binary_operator_on_numbers(f, operands.value[0], operands.value[1], result, ctx)) return result;
    return function_ref_call(f, operands.list(a), ctx);
  }
  gen evaluated;
  if (in_eval(a, level, evaluated, ctx)) return function_ref_call(f, evaluated, ctx);
  return function_ref_call(f, a, ctx);
}

bool quoted_call_node_eval(const symbolic_node& s, int level, gen& result, const eval_context* ctx) {
  // The registered command objects, which live as long as the program: the
  // node's operator needs no copy to outlive the node.
  const function_ref& f = s.operation;
  if (level <= 0 || !f.quoted || s.argument.type != _VECT || f.object == nullptr) return false;
  if (f.object != fn_of.object && f.object != fn_ifte.object) return false;
  if (typeid(*f.object) != typeid(unary_function_eval)) return false;
  const eval_handler h = static_cast<const unary_function_eval*>(f.object)->handler;
  if (h != cmd_of && h != cmd_ifte) return false;
  const gen a = s.argument;  // the node may lose its last holder meanwhile
  const function_name_entry entry(ctx, f.object->name);
  const eval_level_override level_in_force(ctx, level);
  gen value = h(a, ctx);
  gen_swap(result, value);
  return true;
}

gen symbolic_node_argument_eval(const symbolic_node& s, int level, const eval_context* ctx) {
  const gen a = s.argument;
  const function_name_entry entry(ctx, s.operation.name());
  if (is_operand_pair(a)) {
    evaluated_pair operands;
    evaluate_operand_pair(a, level, operands, ctx);
    return operands.list(a);
  }
  gen evaluated;
  if (in_eval(a, level, evaluated, ctx)) return evaluated;
  return a;
}

gen symbolic_node_evalf(const symbolic_node& s, int level, const eval_context* ctx) {
  if (level <= 0) return gen_from_symbolic_node(s);
  const function_ref f = s.operation;
  const gen a = s.argument;
  const function_name_entry entry(ctx, f.name());

  if (is_assignment(f, a)) {
    const gen v = name_graphic_objects(gen_evalf(a.vect()[0], level, ctx), a.vect()[1], 0, false, ctx);
    return sto_assign(v, a.vect()[1], ctx);
  }

  const bool graphic = is_graphic_object_operator(f);
  if (f.quoted && !graphic) return function_ref_call(f, a, ctx);
  if (is_minus_infinity(f, a)) return minus_infinity;
  if (f == fn_quote) return function_ref_call(f, a, ctx);
  // A graphic constructor is not run: its node keeps the approximated
  // argument.
  if (graphic) return gen_symbolic(f, gen_evalf(a, 1, ctx));
  return function_ref_call(f, gen_evalf(a, level, ctx), ctx);
}

}  // namespace zarn
