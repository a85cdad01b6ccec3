// Leaving loops and programs without exceptions: break, continue and return
// are ordinary symbolic values (break(0), continue(0), return(x)) that the
// evaluators of loops, blocks, case statements and program calls recognise
// by the identity of their operator. Also the throw command, which raises a
// real error, and the case (switch) statement.
#pragma once

#include <string>

#include "values/gen.h"

namespace zarn {

// The handlers of break and continue: the argument is ignored, the result
// is the marker break(0) (continue(0)).
gen cmd_break(const gen& arg);
gen cmd_continue(const gen& arg);

// g is a node of break (continue, return).
bool gen_is_break_marker(const gen& g);
bool gen_is_continue_marker(const gen& g);
bool gen_is_return_marker(const gen& g);

// The value a program body or a local block gives: for a return marker the
// value it carries (nested markers are unwrapped: return(return(5)) gives
// 5), answering true; a one-element sequence is looked through; any other
// value is given as it is, answering false.
bool unwrap_return(const gen& g, gen& out);

// return(x) as it is written in a program: the node of the return command
// (not yet evaluated into a marker).
bool is_plain_return(const gen& g);

// Raises the error whose text is the argument printed in the context's
// syntax mode followed by " Error: Bad Argument Value".
[[noreturn]] gen cmd_throw(const gen& arg, const eval_context* ctx);

// The switch statement case[selector, [k1, i1, k2, i2, ..., default]],
// received unevaluated. The instruction after each case value equal to the
// selector runs, and so do the instructions of every later matching case
// value and the default when it is reached, until an instruction gives
// break(0) (the value is then the one of the branch run before, undef for
// none) or a return marker (which is the value). A malformed argument gives
// the node case(arg).
gen cmd_case(const gen& arg, const eval_context* ctx);

// Printers: "Cycle " and "Exit " in calculator syntax (mode 3), else the
// command name; return(x) is "Return " x in mode 3, "RETURN(" x ")" in
// modes 1 and 9, else the name, "(", x, ")".
std::string print_continue(const gen& args, const std::string& name, const eval_context* ctx);
std::string print_break(const gen& args, const std::string& name, const eval_context* ctx);
std::string print_return(const gen& args, const std::string& name, const eval_context* ctx);

}  // namespace zarn
