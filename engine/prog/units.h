// Units and physical constants as the scanner reads them.
//
// The unit tables (units with their dimensions, the predefined physical
// constants with value and unit) are not built yet: both entry points are
// stand-ins.
#pragma once

#include <string>

#include "values/gen.h"

namespace zarn {

// The predefined constant identifier of a physical constant such as _hbar_
// or _c_ (the name with both underscores).
gen physical_constant(const std::string& name, const eval_context* ctx);
// The value 1_<unit>: the node of the unit command _ on [1, the unit].
gen unit_value(const std::string& unit, const eval_context* ctx);

}  // namespace zarn
