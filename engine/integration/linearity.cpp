// Linearity of an expression in a symbol: a stand-in until the derivative
// code and the normal forms are built.
#include "integration/linearity.h"

#include "values/errors.h"

namespace zarn {

bool gen_is_linear_in(const gen&, const gen&, gen&, gen&, const eval_context*) {
  not_yet_available("linearity in a symbol");
}

}  // namespace zarn
