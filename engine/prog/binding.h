// Binding of values to variables for program calls, local blocks, loops and
// every command that evaluates an expression with temporarily bound
// variables.
//
// Without a context each value is pushed on its identifier's stack of local
// values, tagged with the process-wide binding level (local_binding_level,
// values/identifier.h), which bind raises and leave restores. With a
// context the values go into the symbol table of a new child context, which
// replaces the caller's context pointer until leave.
#pragma once

#include <cstddef>

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// Binds values[k] to vars[k] in order. A variable is an identifier, a typed
// parameter check_type(type, x) or x::type (the value's type is checked,
// then x is bound), or fails: "Reserved word:" for a command, "Not
// bindable" for anything else, and different sizes give "VALUES size() !=
// VARS" (all with the Bad Argument Value suffix). A failure leaves nothing
// bound. The variables become the debugger's bound_variables. Gives the
// level to hand to leave.
int bind(const vecteur& values, const vecteur& vars, const eval_context*& ctx);
// The same, with the variables also given as a value: when it is a plain
// list (subtype VECT_LIST) holding vars, it becomes bound_variables as it
// is, shared instead of copied; anything else is copied as bind does.
int bind(const vecteur& values, const vecteur& vars, const gen& vars_value, const eval_context*& ctx);
// The same on ranges: value_count values from values, var_count variables
// from vars (vars_value shared when it is a plain list holding that range).
int bind(const gen* values, std::size_t value_count, const gen* vars, std::size_t var_count, const gen& vars_value,
         const eval_context*& ctx);

// Undoes the matching bind. With a context: a child context is released
// and *ctx becomes its parent (1); any other context is left alone (0).
// Without one: the bindings of each variable from level saved on are
// popped, the binding level goes back to saved (1); a variable that is not
// an identifier raises "prog/leave".
int leave(int saved, const vecteur& vars, const eval_context*& ctx);
// The same for a range of count variables.
int leave(int saved, const gen* vars, std::size_t count, const eval_context*& ctx);

// The identifier that a declaration binds: x for check_type(type, x) and
// x::type, the declaration itself otherwise.
gen bound_variable_of(const gen& declaration);

}  // namespace zarn
