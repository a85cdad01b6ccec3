// input_variables: the shared core of the commands that ask the user for
// the values of variables (input and textinput, and the calculator input
// commands).
#pragma once

#include "values/gen.h"

namespace zarn {

// Asks once per variable through click and stores the answers. The items
// of variables (a list's elements, else the one value) are walked in
// order: an identifier x is asked with its printed name as the prompt, a
// string directly followed by an identifier is that identifier's prompt,
// every other item is passed over. With as_text the answers are kept as
// strings, and an identifier's prompt is its printed name without its
// first and last characters. Returns the value stored last, the integer 0
// when nothing was asked; no items at all ask click with variables itself.
gen input_variables(const gen& variables, bool as_text, const eval_context* ctx);

}  // namespace zarn
