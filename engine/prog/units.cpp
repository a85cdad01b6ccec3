/*
 * Hands every constant or unit lookup to not_yet_available, which must never return normally.
 */
#include "prog/units.h"

#include "values/errors.h"

namespace zarn {

gen physical_constant(const std::string&, const eval_context*) { not_yet_available("physical constants"); }

gen unit_value(const std::string&, const eval_context*) { not_yet_available("units"); }

}  // namespace zarn
