// A construction typed as a series of assignments, read back from the
// input history as a function of its free object: the program that
// replays, in a local block, every input from the latest assignment of the
// free object up to the assignment of the constructed one.
#pragma once

#include "values/gen.h"

namespace zarn {

struct eval_context;

// On entry dependent holds the name of the constructed object. The input
// history is searched backwards for the latest assignment sto(v, b) of the
// independent name b (independent_value := v, undef until one is found),
// then forwards for the next assignment of the dependent name. On success
// dependent holds the local block whose locals are the names assigned in
// between (in order, a name assigned twice listed twice) and whose
// statements are the inputs after b's assignment, the last one, the
// dependent assignment, replaced by return(its value). Skipped: the signal
// records that stores leave in the history, and the inputs that call
// locus, which draw the construction rather than build it (a name such an
// input assigns is no local, it keeps its global value). No assignment of b,
// or none of the dependent name after it: bad argument value.
void history_function_body(const gen& independent, gen& dependent, gen& independent_value,
                           const eval_context* ctx);

// as_function_of(a, b), registered quoted: the program b -> the replayed
// construction of a. Nothing is evaluated: the program only shows the
// statements it would replay. In RPN mode, or when the argument is not a
// list of two elements whose second is an identifier, the unevaluated
// call.
gen cmd_as_function_of(const gen& args, const eval_context* ctx);

// Registers as_function_of (quoted).
void register_construction_history_commands();

}  // namespace zarn
