// usimplify: a quantity with a unit rewritten in the simplest unit the
// table knows: one base unit with an exponent, one derived unit, or one
// derived unit times a power of one base unit.
#pragma once

#include "values/gen.h"

namespace zarn {

// Lists element by element (keeping their subtype); values that are not
// quantities _[v, u] unchanged. Quantities with a kelvin, mole, candela or
// euro exponent are returned unchanged; only metre, kilogram, second and
// ampere are simplified.
gen cmd_usimplify(const gen& x, const eval_context* ctx);

}  // namespace zarn
