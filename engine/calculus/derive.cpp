// Differentiation: a stand-in until the derivative code is built.
#include "calculus/derive.h"

#include "values/errors.h"

namespace zarn {

gen derive(const gen&, const gen&, const gen&, const eval_context*) { not_yet_available("derivatives"); }

}  // namespace zarn
