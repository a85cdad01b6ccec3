// Occurrence of an identifier in a value.
#pragma once

#include "values/gen.h"

namespace zarn {

// True when the identifier x (an identifier of the same name, as value
// equality has it) occurs in g:
// g itself, an element of a list, an argument of a symbolic node at any
// depth, or a key or value of a table. Any other x is looked for by value
// equality, also in the two parts of a fraction.
bool gen_contains(const gen& g, const gen& x);
// g is the identifier x (the same name).
bool identifier_is(const gen& g, const gen& x);

}  // namespace zarn
