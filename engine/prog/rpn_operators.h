// The binary - and / of the RPN stack mode.
#pragma once

#include "values/function_ref.h"

namespace zarn {

extern function_ref fn_rpn_minus;
extern function_ref fn_rpn_divide;

void register_rpn_operators();

}  // namespace zarn
