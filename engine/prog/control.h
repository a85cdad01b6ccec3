// The control constructs of the language: the test (ifte, if), when, the
// block with goto and label, the loop (for and while), the block of local
// variables and try_catch.
//
// Every construct is a quoted command: its handler receives its parts
// unevaluated and evaluates them itself at the context's evaluation level.
// Break, continue and return travel as ordinary values (prog/markers.h);
// the loop, block and local block act on them. Every instruction keeps a
// fixed number for the debugger: the instructions a construct does not run
// are counted as skipped.
#pragma once

#include "values/gen.h"

namespace zarn {

// The test evaluator of ifte (strict) and when (not strict): args is
// [test, then, else]. An undecided test raises "Ifte: Unable to check test"
// when strict and gives the node when(args) otherwise.
gen ifte_eval(const gen& args, bool strict, const eval_context* ctx);

// An instruction of a program body that is a test ifte[test, then, else]
// (the strict form of if) run as its evaluation runs it: the same name
// entry, evaluation level, instruction numbers and errors. When the branch
// taken is a plain return(x), the body's value is x as the return marker
// would give it, without building the marker.
enum class ifte_instruction { not_a_test, evaluated, returned };
// not_a_test: instruction is something else (nothing done); evaluated:
// result is the instruction's value; returned: result is the value the
// body returns.
ifte_instruction ifte_instruction_eval(const gen& instruction, int level, gen& result, const eval_context* ctx);

// ifte[test, then, else] (also if and the French test words).
// (cmd_ifte and cmd_for are declared in prog/commands.h.)
// when[test, a, b]: the test non-strictly; when[test, a, b, c]: c when the
// test is undecided.
gen cmd_when(const gen& args, const eval_context* ctx);
// bloc[instructions]: the value of the last instruction run (0 for none);
// a return marker ends the block and is its value; goto(t) skips to
// label(t), wrapping round to the first instruction.
gen cmd_bloc(const gen& args, const eval_context* ctx);
// local[declarations, body]: the body run with the declared variables
// bound (x gives x = 0, x := e gives x = e evaluated outside), released on
// the way out, also when an error passes.
gen cmd_local(const gen& args, const eval_context* ctx);
// try_catch[expression, variable, handler]: the expression's value, or,
// when its evaluation raises an error, the handler's value with the error
// message stored as a string into variable (when it is an identifier).
gen cmd_try_catch(const gen& args, const eval_context* ctx);

}  // namespace zarn
