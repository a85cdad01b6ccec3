// Protected evaluation: the one door through which a front end evaluates a
// parsed input. Every error raised while evaluating becomes an ordinary
// result, a string holding the error's text, so that one failing input
// never ends the caller's loop.
#pragma once

#include "values/gen.h"

namespace zarn {

struct eval_context;

// Evaluates e down to level (approximately when the approx_mode setting of
// ctx is on, exactly otherwise). Never throws: an exception raised on the
// way becomes a _STRING result holding its text (what() for standard
// exceptions, a fixed text for anything else), and the function-name stack
// is cut back to the length it had on entry.
gen protected_eval(const gen& e, int level, const eval_context* ctx);
// protected_eval at the evaluation-level setting of ctx.
gen protected_eval(const gen& e, const eval_context* ctx);

// The level at which the instructions of a program body are evaluated: the
// program_eval_level setting when it is not 0, else max(1, eval_level).
int program_body_eval_level(const eval_context* ctx);

// gen_eval at the evaluation-level setting of ctx; errors pass through.
gen eval_at_context_level(const gen& e, const eval_context* ctx);

}  // namespace zarn
