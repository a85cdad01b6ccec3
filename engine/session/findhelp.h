// findhelp: the help text of a command from the help file "aide_cas".
#pragma once

#include <string>
#include <vector>

#include "values/gen.h"

namespace zarn {

// The argument (unevaluated) names the command: a command, a name, or a
// call such as 'sin(x)'; (name, n) asks for the text in language |n|
// instead of the language setting. The help file is read once, from
// "aide_cas" in the current folder, else the installed one, else the one of
// the help folder; none found is the error "No help file found". An unknown
// name gives "No help available for" it with the best matches.
gen cmd_findhelp(const gen& args, const eval_context* ctx);

// The help file locations, in the order they are tried.
std::vector<std::string> help_file_locations();

}  // namespace zarn
