// Units and physical constants: the unit table with its 143 units, the unit
// identifiers, the derived units that usimplify tries and the 36 predefined
// physical constants. All of it is built once at start-up, from the command
// table of the programming language, and kept for the whole run.
//
// A quantity with a unit is the node _[number, unit expression]; a unit
// expression is a product, quotient or power of unit identifiers, whose
// names are the unit names with a leading underscore (_m, _kg, _J).
#pragma once

#include <map>
#include <string>

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// Unit name (without its underscore; case matters: s and S are different
// units) -> definition. A definition is a plain list: the factor that turns
// one such unit into base units (an exact integer, the fraction 5/9, the
// exact 2*pi or a double), then the exponents of the base dimensions metre,
// kilogram, second, ampere, kelvin, mole, candela and euro, cut after the
// last exponent given. Units defined by their factor alone (arcmin, arcs,
// grad, gon, tr) are left as identifiers by the conversions.
std::map<std::string, gen>& units_table();

// The 18 derived units usimplify tries, in its order: _Bq, _C, _F, _Gy, _H,
// _Hz, _J, _mho, _N, _Ohm, _Pa, _rad, _S, _Sv, _T, _V, _W, _Wb.
const vecteur& derived_units();

// The identifier of base dimension d (1 metre _m, 2 kilogram _kg, 3 second
// _s, 4 ampere _A, 5 kelvin _K, 6 mole _mol, 7 candela _cd, 8 euro _E).
const gen& base_unit(int dimension);
// The identifier _name kept for a unit of the table; a name that is not in
// the table is a bad argument value.
const gen& unit_identifier(const std::string& name);

// Stores definition in the unit table under name and returns the unit
// identifier: "_" + name as the scanner reads it.
gen define_unit(const std::string& name, const gen& definition);

// Start-up: the unit table, the unit identifiers and the derived units
// (after the command `regrouper`); the physical constants (after the unit
// command `_`, whose nodes they are).
void units_startup();
void physical_constants_startup();

// What the scanner reads for a physical constant such as _c_ (the name with
// both underscores): the predefined identifier, whose value is the constant.
gen physical_constant(const std::string& name, const eval_context* ctx);
// Whether text starts with the name of a physical constant (_g_x scans as
// _g_ then x).
bool starts_with_physical_constant(const std::string& text);

}  // namespace zarn
