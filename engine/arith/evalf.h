// Approximate evaluation: exact numbers become doubles (or long floats when
// the context asks for 15 digits or more), constants and identifiers their
// numeric values, containers and expressions are approximated part by part.
#pragma once

#include "values/gen.h"

namespace zarn {

class real_object;

// Checks for a user interruption, then approximates g down to level (level
// 0: g itself).
gen gen_evalf(const gen& g, int level, const eval_context* ctx);

// True when g has a numeric value, stored in out.
bool gen_try_evalf(const gen& g, gen& out, int level, const eval_context* ctx);

// g as a long float of nbits bits: integers, doubles, big integers, long
// floats and fractions; any other value raises "Unable to convert to real "
// followed by the printed value.
real_object real_object_from_gen(const gen& g, int nbits);

// The numeric value of g (gen_try_evalf at level 1 in the default context),
// or g itself when it has none.
gen gen_numeric_or_self(const gen& g);

}  // namespace zarn
