// click: a value typed on the console, optionally stored into a variable.
#pragma once

#include "values/gen.h"

namespace zarn {

// click(prompt), click(prompt, default, target) or click(prompt, default,
// target, 1), argument unevaluated. The default is evaluated (it is only
// shown), the whole argument printed as the question (session/console_input.h)
// and the answer line read: as a string with four arguments, else parsed
// (an empty or blank line is undef, text that does not parse a string).
// Without a target, or with the target 0, the answer is returned; otherwise
// it is stored into the target and the stored value returned.
gen cmd_click(const gen& args, const eval_context* ctx);

}  // namespace zarn
