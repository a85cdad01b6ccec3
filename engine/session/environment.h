// The settings that environment variables can give: the RPN and syntax
// modes, two capability flags, the debug level and the help language.
// Neither program calls the reader: the settings they use are the
// built-in defaults.
#pragma once

#include <string>

#include "values/gen.h"

namespace zarn {

// Applies, in this order: PELQ_RPN (RPN mode on), ZARN_PELQ_MODE (the
// syntax mode, its decimal value), ZARN_C, ZARN_MAPLE, ZARN_MUPAD, ZARN_TI
// (syntax modes 0 to 3), ZARN_MONO (threads_allowed_flag 0), ZARN_MPZCLASS
// (mpzclass_allowed_flag 1), ZARN_DEBUG (debug_infolevel, its decimal
// value), then sets the language from the first two letters of LANG and
// returns that language's documentation folder ("doc/local/" when unknown).
// A variable counts when it is set. The syntax mode goes to the settings of
// ctx (the process-wide ones for null). With verbose, each change is told
// on the standard error stream; a new debug level always is.
std::string read_environment_settings(const eval_context* ctx, bool verbose);

}  // namespace zarn
