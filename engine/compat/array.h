// The `array` command of the compatibility commands: arrays as tables whose
// keys are the index lists of a box.
#pragma once

#include "values/gen.h"

namespace zarn {

// The node array(args) of the command object `array`: the printed form of
// an array table (args: the index ranges followed by the values).
gen array_node_make(const gen& args);

}  // namespace zarn
