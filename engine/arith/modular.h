// Modular values: a _MODULAR value is the pair {value, modulus}; the plain
// constructor gen_from_modular_pair (values/construct.h) stores it as it is,
// gen_makemod reduces the value first.
#pragma once

#include "values/gen.h"

namespace zarn {

// The modular value of a modulo m, its value reduced.
gen gen_makemod(const gen& a, const gen& m);

// a^n modulo m for integers (or a modular a); a negative n inverts a
// modulo m first.
gen gen_powmod(const gen& a, const gen& n, const gen& m);

// The symmetric remainder of a modulo m: r congruent to a with
// -|m|/2 < r <= |m|/2 for integers, part by part for complex numbers,
// coefficient by coefficient for polynomials; a modulus 0 leaves a unchanged.
gen gen_smod(const gen& a, const gen& m);

// The sum of two modular values given by their payloads (value, modulus);
// different moduli raise "Mod are different Error: Bad Argument Value".
gen modular_add(const gen* a, const gen* b);

// The inverse of a _MODULAR value modulo its modulus; a polynomial modulus
// without inverse raises "Non invertible".
gen modular_inverse(const gen& a);

}  // namespace zarn
