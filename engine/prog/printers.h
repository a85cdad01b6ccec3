// Printers of the language constructs: the texts that nodes of the
// programming-language commands print as.
#pragma once

#include <string>

#include "values/gen.h"

namespace zarn {

// The printer of the calculator instructions and turtle commands: the name
// and a blank when args is an empty sequence, else the name, a blank and the
// printed argument. Function values whose object carries this printer print
// as their bare name.
std::string prefix_instruction_printer(const gen& args, const std::string& name, const eval_context* ctx);

// Whether g is an instruction that the reader lets take everything after
// it (return, throw, label, goto, restart, srand, read and the instructions written
// without parentheses): as an operand it is grouped, or label c+1 would read back
// as the label of c+1. With a context in the calculator syntax, print too,
// which prints as Disp x there (Disp x+1 reads as the print of x+1).
bool takes_rest_of_text(const gen& g, const eval_context* ctx = nullptr);

}  // namespace zarn
