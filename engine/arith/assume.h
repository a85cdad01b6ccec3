// Values that assumptions on identifiers resolve to.
#pragma once

#include "values/gen.h"

namespace zarn {

bool identifier_assumed_value_resolve(const gen& id, const gen& value, bool strict, const eval_context* ctx);

}  // namespace zarn
