// Sums with an infinite bound: no method of their own yet, so every such
// sum goes to the discrete antiderivative and its limits.
#include "integration/sum_infinite.h"

namespace zarn {

bool sum_infinite(const gen&, const gen&, const gen&, const gen&, gen&, const eval_context*) { return false; }

}  // namespace zarn
