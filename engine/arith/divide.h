// Quotients of values.
#pragma once

#include "values/gen.h"

namespace zarn {

gen gen_div(const gen& a, const gen& b);

}  // namespace zarn
