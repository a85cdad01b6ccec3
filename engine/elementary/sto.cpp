// Stand-in until the assignment is built.
#include "elementary/sto.h"

#include "values/errors.h"

namespace zarn {

gen sto_assign(const gen&, const gen&, const eval_context*) { not_yet_available("assignment"); }

}  // namespace zarn
