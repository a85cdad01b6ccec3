// Commands that reach back into the session: the earlier inputs (quest,
// also named entry) and results (ans), and the evaluation of a text in a
// chosen syntax mode (execute, also named expr).
#pragma once

#include "values/gen.h"

namespace zarn {

// An earlier input (quest) or result (ans). An integer k >= 0 is the entry
// at position k (the first is 0), k < 0 counts from the end; without an
// integer quest takes -2 and ans -1. In calculator syntax (mode 3) an
// integer given to ans is negated first. An empty history gives undef; an
// index outside it is the too-few-arguments error with the index. quest is
// refused in RPN mode.
gen cmd_quest(const gen& x, const eval_context* ctx);
gen cmd_ans(const gen& x, const eval_context* ctx);

// A history entry as a value: the argument of a nodisp(v) node, else the
// entry itself.
gen history_entry_value(const gen& e);

// execute and expr: a text is parsed (blank gives undef) and evaluated at
// the context's level; [text, m] does so in syntax mode |m| mod 256 (at
// most 3) with RPN mode on when m < 0, both restored afterwards even when
// the evaluation fails. Other arguments give the node expr(x).
gen cmd_execute(const gen& x, const eval_context* ctx);

// save_history(file): the input history as one sequence on one line,
// without a last entry that is itself a save_history call; the result is 1.
// The file is replaced as a whole or not at all: a file that cannot be
// written is the bad-argument-value error. Refused in secure mode. Other
// arguments give the node save_history(x).
gen cmd_save_history(const gen& x, const eval_context* ctx);

}  // namespace zarn
