// Occurrence of an identifier in a value.
#pragma once

#include "values/gen.h"

namespace zarn {

// True when the identifier x (recognised by its shared record) occurs in g:
// g itself, an element of a list, an argument of a symbolic node at any
// depth, or a key or value of a table.
bool gen_contains(const gen& g, const gen& x);

}  // namespace zarn
