// Taylor expansions by successive derivatives and sparse series of
// expressions.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// Appends to coeffs, for k = 0, 1, ..., order, the k-th derivative of f
// with respect to x at x = a divided by k!, in rational normal form, then
// undef as the remainder marker, and returns true. A derivative whose value
// is undef stops it with false.
bool taylor_by_derivatives(const gen& f, const gen& x, const gen& a, int order, vecteur& coeffs,
                           const eval_context* ctx);

// The truncated power series (a _SPOL1 value) of e at t = a to the given
// order: terms in increasing exponents, the last coefficient undef as the
// remainder. direction 1 expands from the right, -1 from the left, 0 from
// both sides.
gen series_expand_spol1(const gen& e, const gen& t, const gen& a, int order, int direction, const eval_context* ctx);

}  // namespace zarn
