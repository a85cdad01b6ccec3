// Values that assumptions on identifiers resolve to.
#pragma once

#include "values/gen.h"

namespace zarn {

// Post-processing of the value found for the identifier id, shared by exact
// and approximate evaluation. An ordinary value: with numeric set, a value
// that is not an identifier is replaced by its numeric value when it has
// one; the answer is true. An assumption record (a _VECT of subtype 13):
// with numeric set, [type, number] gives the approximated number; a record
// of the one immediate integer n gives id marked with subtype n; otherwise
// the answer is false and value is left alone.
bool identifier_assumed_value_resolve(const gen& id, gen& value, bool numeric, const eval_context* ctx);

}  // namespace zarn
