// Algebra commands that the scanner names: ifactors and maple_ifactors
// (chosen by the syntax mode), isom and mkisom. ifactors, isom and mkisom
// are not entered in the name table: the scanner's own rules give them.
#pragma once

#include "values/function_ref.h"

namespace zarn {

extern function_ref fn_ifactors;        // "ifactors"
extern function_ref fn_maple_ifactors;  // "maple_ifactors"
extern function_ref fn_isom;            // "isom"
extern function_ref fn_mkisom;          // "mkisom"

// Builds and registers the commands above.
void register_algebra_commands();

}  // namespace zarn
