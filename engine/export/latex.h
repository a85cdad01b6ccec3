// LaTeX text of values.
#pragma once

#include <string>

#include "values/gen.h"

namespace zarn {

std::string gen_to_latex(const gen& g, const eval_context* ctx);

}  // namespace zarn
