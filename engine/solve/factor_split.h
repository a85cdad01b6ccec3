// Separation of a factor list into a part in one variable and a part in
// another, as separable differential equations and the residue methods
// need it.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// Walks the flat factor list [f1, m1, ...]: every fi^mi free of y is
// multiplied into fx, every one with y but without x into fy. Returns
// false at the first factor holding both x and y (fx and fy are then
// partly built). The caller starts fx and fy at 1.
bool split_factors_by_variable(const vecteur& factors, const gen& x, const gen& y, gen& fx, gen& fy,
                               const eval_context* ctx);

}  // namespace zarn
