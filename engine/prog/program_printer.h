// The printer of program values: program[parameters, defaults, body] as
// source text of the context's syntax mode: an arrow function with a brace
// block in mode 0, proc ... end (Maple, mode 1), proc ... begin ...
// end_proc (MuPAD, mode 2), :Func ... EndFunc (calculator, mode 3), and in
// mode 9 a procedure whose parameters are copied into local variables.
#pragma once

#include <string>

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

std::string print_program(const gen& args, const std::string& name, const eval_context* ctx);
// With the LaTeX program style 1 the text of print_program; otherwise that
// text with the TeX special characters escaped, in a 12cm paragraph box.
std::string texprint_program(const gen& args, const std::string& name, const eval_context* ctx);

// Splits a declaration list (a single value counts as one element): each
// identifier goes to names; an assignment sto(v, x) puts x into names and
// the whole assignment into assignments.
void local_declarations_split(const gen& declarations, vecteur& names, vecteur& assignments);

}  // namespace zarn
