// The total order of values, used for sorting and canonical forms.
#pragma once

#include "values/gen.h"

namespace zarn {

bool gen_order_less(const gen& a, const gen& b);

}  // namespace zarn
