// Modular values: a _MODULAR value is the pair {value, modulus}; the plain
// constructor gen_from_modular_pair (values/construct.h) stores it as it is,
// gen_makemod reduces the value first.
#pragma once

#include "values/gen.h"

namespace zarn {

// The modular value of a modulo m, its value reduced.
gen gen_makemod(const gen& a, const gen& m);

// The sum of two modular values given by their payloads (value, modulus);
// different moduli raise "Mod are different Error: Bad Argument Value".
gen modular_add(const gen* a, const gen* b);

}  // namespace zarn
