// The debugger loop, the kill command and the program listing.
//
// The loop and block evaluators call debug_loop before each instruction
// while debug mode is on. The debugger front end is reached only through
// the hooks of session/context.h and the fields debug_info and debug_input
// of the debugger record; no front end is ever connected in this system,
// so the loop writes two lines to the log and the program runs on.
#pragma once

#include <string>
#include <vector>

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// Called before an instruction with the value of the previous one. Returns
// at once unless the debugger is allowed and either single-stepping or at a
// breakpoint of the running program. Without a front end it writes "Sorry!
// Debugging requires a true operating system" and "Please try pelq on Linux
// or an Unix" to the log. With one it stores the seven-item information
// list in debug_info ([current call, breakpoints (from 1 outside the own
// syntax), input, value, instruction number, watches, their values]) and
// waits for the front end's commands in debug_input: sst, sst_in and cont
// switch the step modes and return, kill raises "Program killed", anything
// else is evaluated (protected) and its value handed back.
void debug_loop(const gen& value, const eval_context* ctx);

// The information list handed to the front end (see debug_loop).
vecteur debug_information(const gen& value, const eval_context* ctx);

// kill(): leaves debug mode, forgets the running program calls and raises
// "Program killed Error: Bad Argument Value", which ends the running
// programs. Any argument is a Bad Argument Type.
gen cmd_kill(const gen& args, const eval_context* ctx);

// Appends to lines the listing of the instruction g: one line per
// instruction, tests, local blocks, loops, blocks and try-catch opening a
// line of their own with their parts indented below it. Each line starts
// with the indentation of the debugger record, which comes back to its
// value afterwards.
void program_listing(const gen& g, std::vector<std::string>& lines, const eval_context* ctx);
// The listing of each instruction of a list; a program among them is first
// given as one joined line.
void program_listing_block(const vecteur& list, std::vector<std::string>& lines, const eval_context* ctx);

}  // namespace zarn
