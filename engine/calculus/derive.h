// Differentiation of expressions.
#pragma once

#include "values/gen.h"

namespace zarn {

// The derivative of e of the given integer order with respect to the
// symbol var, through each function's derivative descriptor.
gen derive(const gen& e, const gen& var, const gen& order, const eval_context* ctx);

}  // namespace zarn
