// Printers of the French program words: tests (si ... alors ... sinon ...
// fsi) and loops (pour ... de ... jusque ... faire ... fpour, tantque ...
// faire ... ftantque), written back as program text whatever the syntax.
#pragma once

#include <string>

#include "values/gen.h"

namespace zarn {

struct eval_context;

std::string ti_si_printer(const gen& args, const std::string& name, const eval_context* ctx);
std::string print_french_loop(const gen& args, const std::string& name, const eval_context* ctx);

}  // namespace zarn
