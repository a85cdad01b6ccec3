// Linear-algebra commands that other code builds nodes of: cell (a
// spreadsheet cell reference cell(row, column), which the sequence tables
// hold), pcoeff (the scanner's pcoef) and size (the node the for-in loop
// builds).
#pragma once

#include "values/function_ref.h"

namespace zarn {

extern function_ref fn_cell;    // "cell"
extern function_ref fn_pcoeff;  // "pcoeff"
extern function_ref fn_size;    // "size"

// Builds and registers the commands above.
void register_linalg_commands();

}  // namespace zarn
