// Helpers shared by the files of the limit code.
#pragma once

#include "values/gen.h"

namespace zarn {

// The sign (1 or -1) of u just beside the point a on the side direction
// (1 or -1; the infinities have their own), where u tends to 0; 0 when it
// is not found.
gen sign_near_zero(const gen& u, const gen& x, const gen& a, int direction, const eval_context* ctx);
// The limit of u, or undef when it cannot be had (an error of the limit
// methods; an interruption passes on).
gen limit_or_undef(const gen& u, const gen& x, const gen& a, int direction, const eval_context* ctx);
// p with its sign, floor and ceil nodes replaced by their constant values
// beside the point, where those are found.
gen limit_resolve_signs(const gen& p, const gen& x, const gen& a, int direction, const eval_context* ctx);

}  // namespace zarn
