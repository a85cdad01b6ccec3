/*
 * Binds the parameters of a program call to their values and undoes this when the call ends. With
 * a context, bind puts a child context in the caller's pointer and stores the values there by
 * name; leave deletes that child and puts the parent back. Without one, each value is pushed on
 * its identifier's own stack, marked with the global local_binding_level, and leave pops by that
 * mark. Calls must therefore nest, and the number bind returns is what leave expects as saved.
 * bind also records the variables of the call in the debug state.
 */
#include "prog/binding.h"

#include "prog/commands.h"
#include "prog/debugger_state.h"
#include "prog/small_commands.h"
#include "session/context.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/print.h"

namespace zarn {

namespace {

const vecteur& node_arguments(const gen& node) {
  // An empty static vector stands in when the argument is not a vector, so the function can return
  // a reference in both cases.
  static const vecteur none;
  const gen& a = node.symb().argument;
  return a.type == _VECT ? a.vect() : none;
}

// Releases a child context that bind made and gives its parent back.
void release_child(const eval_context*& ctx) {
  // The parent has to be read before the child that holds the pointer is deleted.
  const eval_context* parent = ctx->parent;
  delete ctx;
  ctx = parent;
}

// Binds one value to one variable (see bind).
void bind_one(const gen& value, const gen& declaration, const eval_context* ctx) {
  gen typed;  // the variable of a typed declaration
  bool is_typed = false;
  if (declaration.type == _SYMB &&
      (gen_is_symbolic_of(declaration, fn_check_type) || gen_is_symbolic_of(declaration, fn_double_deux_points))) {
    const vecteur& a = node_arguments(declaration);
    // A declaration with fewer than two parts is not unpacked; it stays a symbolic node and ends
    // in the "Not bindable" error.
    if (a.size() >= 2) {
      // The two forms store their parts in opposite order: check_type has the type first and the
      // variable last, the double colon has the variable first.
      const bool check_type_form = gen_is_symbolic_of(declaration, fn_check_type);
      const gen& type = check_type_form ? a.front() : a.back();
      // The type is checked before the value is stored, so a check that raises leaves this
      // variable unbound.
      check_parameter_type(gen_from_vecteur(vecteur_of2(type, value), VECT_LIST), ctx);
      typed = check_type_form ? a.back() : a.front();
      is_typed = true;
    }
  }
  const gen& var = is_typed ? typed : declaration;
  if (var.type == _IDNT) {
    if (ctx) {
      const_cast<eval_context*>(ctx)->symbols[var.idnt().name] = value;
    } else {
      // All variables of one call get the same level, because bind raises the counter only after
      // the last of them.
      identifier_push_local(var.idnt(), local_binding_level, value);
    }
    return;
  }
  if (var.type == _FUNCTION) raise_bad_argument_value_msg("Reserved word:" + gen_print(var, ctx));
  raise_bad_argument_value_msg("Not bindable" + gen_print(var, ctx));
}

// Pops the bindings of id made at level saved or above.
void pop_bindings(const gen& var, int saved) {
  // The stack is flat, with a level followed by its value. With 3, a, 4, b and saved = 4, the last
  // pair goes and 3, a stays. An odd entry at the end is dropped too.
  vecteur& lv = var.idnt().local_values;
  std::size_t end = lv.size() - lv.size() % 2;
  while (end >= 2 && lv[end - 2].type == _SMALLINT_ && lv[end - 2].val >= saved) end -= 2;
  lv.erase(lv.begin() + static_cast<std::ptrdiff_t>(end), lv.end());
}

// recorded is a plain list of exactly the variables vars[0 .. count).
bool holds_the_variables(const gen& recorded, const gen* vars, std::size_t count) {
  if (recorded.type != _VECT || recorded.subtype != VECT_LIST) return false;
  const vecteur& v = recorded.vect();
  if (v.size() != count) return false;
  // Identity is compared, not equality, so a list of equal but distinct variables does not count
  // as the same.
  for (std::size_t k = 0; k < count; ++k)
    if (!gen_is_same_object(v[k], vars[k])) return false;
  return true;
}

}  // namespace

gen bound_variable_of(const gen& declaration) {
  if (gen_is_symbolic_of(declaration, fn_check_type)) {
    const vecteur& a = node_arguments(declaration);
    if (!a.empty()) return a.back();
  }
  if (gen_is_symbolic_of(declaration, fn_double_deux_points)) {
    const vecteur& a = node_arguments(declaration);
    if (!a.empty()) return a.front();
  }
  return declaration;
}

int bind(const vecteur& values, const vecteur& vars, const eval_context*& ctx) {
  // The 0 is not a vector, so the caller's list is not shared and the variables are copied into
  // the record if needed.
  return bind(values, vars, gen(0), ctx);
}

int bind(const vecteur& values, const vecteur& vars, const gen& vars_value, const eval_context*& ctx) {
  return bind(values.data(), values.size(), vars.data(), vars.size(), vars_value, ctx);
}

int bind(const gen* values, std::size_t value_count, const gen* vars, std::size_t var_count, const gen& vars_value,
         const eval_context*& ctx) {
  // This is tested before the debug record, the context or a stack is touched, so a mismatch
  // changes nothing.
  if (value_count != var_count)
    raise_bad_argument_value_msg(gen_print(gen_from_vecteur(vecteur(values, values + value_count)), ctx) +
                                 " size() != " + gen_print(gen_from_vecteur(vecteur(vars, vars + var_count)), ctx));
  gen& bound_variables = eval_context_debug_state(ctx)->bound_variables;
  if (vars_value.type == _VECT && vars_value.subtype == VECT_LIST && vars_value.vect().data() == vars &&
      vars_value.vect().size() == var_count) {
    // The caller's value owns the very array being bound, so the record can share it without
    // copying the variables.
    if (!gen_is_same_object(bound_variables, vars_value)) bound_variables = vars_value;
  } else if (bound_variables.ref_count() == 1 && holds_the_variables(bound_variables, vars, var_count)) {
    // The same variables as the previous bind (a program called again, or
    // recursively) in a list nobody else holds: it stays as it is.
  } else if (bound_variables.type == _VECT && bound_variables.subtype == VECT_LIST &&
             bound_variables.ref_count() == 1 && bound_variables.vect().data() != vars) {
    // The previous list is held by nobody else: refilled in place.
    vecteur& recorded = bound_variables.vect();
    // Clearing is allowed only because the condition above excludes vars being this list's own
    // storage; otherwise the variables would be destroyed before the copy.
    recorded.clear();
    recorded.insert(recorded.end(), vars, vars + var_count);
  } else {
    // Another holder may still use the previous list, so a new one is made and the old one is left
    // as it was.
    bound_variables = gen_from_vecteur(vecteur(vars, vars + var_count));
  }
  const int start = local_binding_level;
  const bool with_context = ctx != nullptr;
  if (with_context) ctx = new eval_context(const_cast<eval_context*>(ctx));
  std::size_t bound = 0;
  try {
    // bound counts the variables finished so far, so the handler knows which ones to undo.
    for (; bound < var_count; ++bound) bind_one(values[bound], vars[bound], ctx);
  } catch (...) {
    // Nothing bound may survive the failure.
    if (with_context) {
      release_child(ctx);
    } else {
      for (std::size_t k = 0; k < bound; ++k) {
        // A typed declaration is reduced to its identifier, since the stack belongs to the
        // identifier.
        const gen var = bound_variable_of(vars[k]);
        if (var.type == _IDNT) pop_bindings(var, start);
      }
    }
    throw;
  }
  // With the counter at 5, the bindings are marked 5, the counter becomes 6 and 5 is returned.
  // leave then pops marks of 5 and above and sets the counter back to 5.
  if (!with_context) ++local_binding_level;
  return local_binding_level - 1;
}

int leave(int saved, const vecteur& vars, const eval_context*& ctx) { return leave(saved, vars.data(), vars.size(), ctx); }

int leave(int saved, const gen* vars, std::size_t count, const eval_context*& ctx) {
  if (ctx) {
    // A context without a parent was not made by bind, so it is kept and 0 reports that nothing
    // was undone.
    if (!ctx->parent) return 0;
    // The values live in the child's symbols and go away with it, so saved and vars are not used
    // here.
    release_child(ctx);
    return 1;
  }
  for (std::size_t k = 0; k < count; ++k) {
    const gen& declaration = vars[k];
    if (declaration.type == _IDNT) {
      pop_bindings(declaration, saved);
      continue;
    }
    const gen var = bound_variable_of(declaration);
    if (var.type != _IDNT) raise_bad_argument_value_msg("prog/leave");
    pop_bindings(var, saved);
  }
  // The level is set, not decremented, so it is right even if a nested call raised it and did not
  // leave.
  local_binding_level = saved;
  return 1;
}

}  // namespace zarn
