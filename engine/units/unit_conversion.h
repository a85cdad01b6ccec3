// Conversion of unit expressions to base units: the dimension vector of a
// unit expression, the commands mksa (to base units) and ufactor (in a
// chosen unit), and the power builder they share with usimplify.
//
// A dimension vector is [factor, exponent of m, of kg, of s, of A, of K, of
// mol, of cd, of E], missing trailing exponents counting as 0, the format
// of the unit table (units/units.h).
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// 1 when exponent is 0, base when it is 1, otherwise the node ^[base,
// exponent].
gen pow_make_simplified(const gen& base, const gen& exponent);

// The dimension vector of one unit identifier. A name that is not in the
// unit table may be a decimal prefix letter (k kilo, m milli, the byte 0xB5
// micro ...) followed by a unit name. A name that stays unknown gives
// [prefix factor * the identifier of the remaining name] (_kfoo gives
// [1000*_foo]); a unit defined by its factor alone, a one-letter name or a
// name without underscore gives [the identifier].
vecteur mksa_lookup_unit(const gen& unit, const eval_context* ctx);

// The dimension vector of any unit expression: identifiers, quantities
// _[v, u], inverses, powers and products; any other value x gives [x]. A
// power node whose argument is not a pair is a bad argument value.
vecteur mksa_vector(const gen& x, const eval_context* ctx);

// mksa: the quantity in base units, factor * kg^a * m^b * s^c * A^d * K^e *
// mol^f * cd^g * E^h as the node _[factor, units], or the factor alone when
// every exponent is 0. Temperatures convert by their factor only: a degree
// Fahrenheit is 5/9 kelvin, with no offset.
gen cmd_mksa(const gen& x, const eval_context* ctx);

// ufactor(a, b): the quantity a expressed with the unit b as a factor, b *
// mksa(a / b). Anything but a sequence of two values is a bad argument
// value.
gen cmd_ufactor(const gen& args, const eval_context* ctx);

}  // namespace zarn
