// The secondary trigonometric functions sec, csc, cot, asec, acsc and acot:
// each rewrites at once into the primary functions, so that exact values,
// numbers, angle units, lists, derivatives and series are those of cos,
// sin, acos, asin and atan.
#pragma once

#include "values/gen.h"

namespace zarn {

gen cmd_sec(const gen& x, const eval_context* ctx);   // 1/cos(x)
gen cmd_csc(const gen& x, const eval_context* ctx);   // 1/sin(x)
gen cmd_cot(const gen& x, const eval_context* ctx);   // cos(x)/sin(x)
gen cmd_asec(const gen& x, const eval_context* ctx);  // acos(1/x)
gen cmd_acsc(const gen& x, const eval_context* ctx);  // asin(1/x)
gen cmd_acot(const gen& x, const eval_context* ctx);  // atan(1/x)

}  // namespace zarn
