// The unit notation value_unit (3_m, 3_(m/s), (x+1)_m): the node the
// parser builds for it and the printer of the unit operator `_`.
//
// A unit value is the node _[value, unit]; inside unit every name carries a
// leading underscore (m is held as _m), so that unit names never meet the
// user's variables. Input and output write the names without it.
#pragma once

#include <string>

#include "values/gen.h"

namespace zarn {

// The node _[value, u], u being unit with each identifier x replaced by what
// the scanner reads for the name "_x" (a unit command or the identifier _x).
// A unit holding units nested max_unit_nesting deep with it is refused
// ("Units nested too deeply Error: Bad Argument Value").
gen make_unit_value(const gen& value, const gen& unit, eval_context* ctx);

// Each unit renames every name inside its unit part, those of the units in
// it too (a name k units deep carries k underscores): reading and printing
// a nest of units takes time in the square of its depth, and the cube with
// the names' lengths. No unit a user writes comes near this depth.
constexpr int max_unit_nesting = 64;

// Printer of `_`: the value (in parentheses unless it is a number), then
// "_" and the unit with one leading underscore dropped from each name; the
// unit goes in parentheses when it is a node other than a power or when its
// text begins with c. A non-pair argument is a bad argument value.
std::string print_unit_value(const gen& args, const std::string& name, const eval_context* ctx);

}  // namespace zarn
