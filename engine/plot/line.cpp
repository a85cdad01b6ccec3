/*
 * The line command ignores its arguments and reports itself not yet available.
 */
#include "plot/line.h"

#include "values/errors.h"

namespace zarn {

gen cmd_line(const gen&, const eval_context*) { not_yet_available("line"); }

}  // namespace zarn
