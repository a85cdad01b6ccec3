// Stand-in until differentiation is built.
#include "normal/standin_services.h"

#include "values/errors.h"

namespace zarn {

gen derive_wrt(const gen&, const gen&, const eval_context*) { not_yet_available("derivative"); }

}  // namespace zarn
