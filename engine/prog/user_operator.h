// User-defined operators: user_operator(name, function, kind, ...) makes a
// function a new operator of the input language. The name enters the
// scanner's table of built-in names with the token code of its kind, so
// that the parser reads it as a prefix (kind Prefix), postfix (Postfix) or
// infix (Binary) operator; a Binary operator also prints infix. A plain
// integer as kind is the token code itself. Registrations last for the
// process.
#pragma once

#include "values/gen.h"

namespace zarn {

// Handler of `user_operator`. Gives 1 when the operator is registered, or
// was already registered under this name with an equal function; 0 when
// refused (the name is taken by another function or by a built-in name,
// the kind is Delete, Nary, not an integer, or a token code the grammar
// does not read as an operator); the string "Operator name must be of type
// string" when the name is not a string. Fewer than three arguments raise
// "Bad Argument Value".
gen cmd_user_operator(const gen& args, const eval_context* ctx);

// What the grammar calls as soon as it reads user_operator(...), so that
// the operator is known for the rest of the text. The arguments are still
// unevaluated: an operator declared here is provisional, and the first
// evaluated call of user_operator under its name sets its function to the
// evaluated one. Never raises (a bad call is reported when it is
// evaluated).
void user_operator_declare(const gen& args, eval_context* ctx);

}  // namespace zarn
