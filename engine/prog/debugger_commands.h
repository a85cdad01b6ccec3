// The commands that switch the debugger's modes and edit its watch and
// breakpoint lists, the Pause command, and the numbering of a program's
// instructions: every instruction keeps one fixed number whatever branch
// runs, because the evaluators count the instructions they skip.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// Mode commands. In the server (no_gui_flag set, no debugger front end)
// debug, sst, cont and watch give their argument back and sst_in gives 0.
// Otherwise, while the debugger allows it: cont leaves single-step mode,
// sst and halt enter debug and single-step mode, sst_in debug and
// step-into mode, each giving 1 (0 when not allowed); debug(x) enters debug
// and step-into mode and gives x evaluated.
gen cmd_debug(const gen& x, const eval_context* ctx);
gen cmd_sst(const gen& x, const eval_context* ctx);
gen cmd_sst_in(const gen& x, const eval_context* ctx);
gen cmd_cont(const gen& x, const eval_context* ctx);
gen cmd_halt(const gen& x, const eval_context* ctx);
// watch: adds x (each element of a list x; the innermost call's variables
// for an empty list) to the watches unless already there; gives the
// watches.
gen cmd_watch(const gen& x, const eval_context* ctx);
// Appends x to the watches of the context's debugger record unless an
// equal value is already there; gives x.
gen watch_add(const gen& x, const eval_context* ctx);
// rmwatch: a small integer n removes the watch of index n (from 0), another
// value the equal watch; gives the watches, or 0 when the value is not
// watched (a list argument gives the list of the per-element results).
gen cmd_rmwatch(const gen& x, const eval_context* ctx);
// rmbreakpoint: a small integer n removes the n-th breakpoint (from 1;
// out of range removes nothing), another value the equal breakpoint (0
// when absent); gives the breakpoints.
gen cmd_rmbreakpoint(const gen& x, const eval_context* ctx);
// Pause: hands print(x) (unless x is an empty list) and Pause(0) to the
// interactive command and gives 0.
gen cmd_Pause(const gen& x, const eval_context* ctx);

// Instruction numbering: each adds to the current_instruction of the
// context's debugger record. count_instructions counts g and the
// instructions nested in it (a test node itself has no number);
// count_instruction_list each element of a list; count_instruction_range
// the instructions of one list from first up to, not including, last.
void count_instructions(const gen& g, const eval_context* ctx);
void count_instruction_list(const vecteur& list, const eval_context* ctx);
void count_instruction_range(vecteur::const_iterator first, vecteur::const_iterator last, const eval_context* ctx);

}  // namespace zarn
