/*
 * Answers unarchive_ti with the not-yet-available error, without reading its arguments.
 */
#include "compat/ti_files.h"

#include "values/errors.h"

namespace zarn {

gen cmd_unarchive_ti(const gen& args, const eval_context* ctx) { not_yet_available("unarchive_ti"); }

}  // namespace zarn
