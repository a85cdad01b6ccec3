// Printing of values.
#pragma once

#include <iosfwd>
#include <string>

#include "values/gen.h"

namespace zarn {

// The text of any value in the syntax mode of ctx (the process-wide
// defaults for a null context).
std::string gen_print(const gen& g, const eval_context* ctx);
std::string gen_print_default(const gen& g);
// The printed value for an error text being built: "?" when the value
// cannot be printed, so that the intended error is the one raised.
std::string gen_print_in_message(const gen& g);

}  // namespace zarn
