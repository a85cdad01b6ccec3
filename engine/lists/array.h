// The `array` command of the compatibility commands: arrays as tables whose
// keys are the index lists of a box.
#pragma once

#include "values/gen.h"

namespace zarn {

// The largest number of cells an array may have (2^24 - 1).
constexpr long long array_max_cells = 16777215;

// array(ranges and initial-value lists, in any order): the table (subtype
// TABLE_ARRAY) whose keys are the index lists [i_1, ..., i_d] of every cell
// of the box lo_1..hi_1 x ... x lo_d..hi_d and whose values come from the
// initial values, 0 where none is given. The indices read from 1 in the own
// syntax and from 0 in the others (a range 1..n gives the keys 1..n, or
// 0..n-1), matching the indexing of each syntax. The initial values are the
// elements of every list argument, appended in order; the cell [i_1, ...]
// takes element i_1 of them, then element i_2 of that, and so on. Other
// arguments are ignored; with no range the result is a plain table (not
// an array) holding the single key [] whose value is the whole
// initial-value list.
// A range whose bounds are not two integers lo <= hi raises the printed
// range followed by " Error: Invalid dimension"; more than array_max_cells
// cells raise "Array too large" and the count, " Error: Invalid dimension".
gen cmd_array(const gen& args, const eval_context* ctx);

// The node array(args) of the command object `array`: the printed form of
// an array table (args: the index ranges followed by the values).
gen array_node_make(const gen& args);

}  // namespace zarn
