// The commands print and multistring, and the removal of the double quotes
// around a text.
#pragma once

#include <string>

#include "values/gen.h"

namespace zarn {

// Handler of "print" (its argument arrives unevaluated): evaluates x at the
// context's level, writes "name:" for an identifier, then the value and a
// line end to the context's log stream, and returns the answer of the
// "interactive" command to the node print(value).
gen cmd_print(const gen& x, const eval_context* ctx);

// Handler of "multistring": the texts of a list of strings joined by line
// ends (up to the first element that is not a string), a string or any
// other printed value followed by a line end.
gen cmd_multistring(const gen& x, const eval_context* ctx);

// s without its enclosing double quotes when it is longer than two
// characters and starts and ends with one; otherwise s.
std::string strip_surrounding_quotes(const std::string& s);

}  // namespace zarn
