// Stand-in until the programs are built.
#include "prog/program.h"

#include "values/errors.h"

namespace zarn {

gen program_apply(const gen&, const gen&, eval_context*) { not_yet_available("program application"); }

}  // namespace zarn
