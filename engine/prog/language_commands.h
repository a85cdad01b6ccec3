// The keyword-language commands add_language, remove_language and
// show_language, and the interactive input commands input and textinput.
#pragma once

#include "values/function_ref.h"
#include "values/gen.h"

namespace zarn {

extern function_ref fn_add_language, fn_remove_language, fn_show_language, fn_input, fn_textinput;

// add_language(n) selects the keyword language n (1 French, 2 English,
// 3 Spanish), add_language("fr") the language a name's first two letters
// name ("fr", "en", "sp" or "es"): its keyword file is read, so commands
// can be typed under their translated names. Returns 1 when a language was
// named, whether or not it was selected already, else 0 (any other number,
// name or value, which changes nothing and reads no file). remove_language
// deselects in the same way.
gen cmd_add_language(const gen& arg, const eval_context* ctx);
gen cmd_remove_language(const gen& arg, const eval_context* ctx);
// The selected language numbers in the order they were added, increased
// by 1 outside the engine's own syntax mode. The argument is not used.
gen cmd_show_language(const gen& arg, const eval_context* ctx);
// input(x, "prompt", y, ...), argument unevaluated: asks for each variable
// and stores the answer parsed as an expression; textinput keeps the
// answer as a string (prog/input_variables.h).
gen cmd_input(const gen& args, const eval_context* ctx);
gen cmd_textinput(const gen& args, const eval_context* ctx);

}  // namespace zarn
