// Readers of command arguments of the form (expression, variables, ...):
// the arguments evaluated while the named variables
// stay symbolic, so that a variable with a value is still a variable.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// vars := the identifiers that the variables argument names; the argument
// may be replaced by its value (an identifier, or a list of identifiers
// and indexed names).
void vars_of_spec(gen& variables, vecteur& vars, const eval_context* ctx);
// Each value evaluated one level while the identifiers of vars (the left
// side of an equation var = range) evaluate to themselves. A value whose
// evaluation raises an error stays unevaluated; the identifiers are
// released in every case.
vecteur eval_with_quoted_vars(const vecteur& values, const vecteur& vars, const eval_context* ctx);
// A sequence of arguments (a single value, or one argument, gets the
// identifier x appended; an empty sequence raises "Bad Argument Value")
// evaluated with the variables of the second argument kept symbolic.
vecteur eval_args_keep_vars(const gen& args, const eval_context* ctx);

// tail(g): a string without its first character, a non-empty list or
// sequence without its first element (same subtype); an empty string or
// list as it is, anything else the empty list.
gen cmd_tail(const gen& g);

}  // namespace zarn
