// Sums with an infinite bound by their own methods (residues, power
// series), tried by the definite sum before the discrete antiderivative.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// True with the sum of e for n from a to b in result (undef when it
// diverges); false when the method does not apply and the caller must use
// another one.
bool sum_infinite(const gen& e, const gen& n, const gen& a, const gen& b, gen& result, const eval_context* ctx);

// 0 when the integer k is one of poles, else e with n replaced by k
// (rebuilt nodes not evaluated).
gen sum_term_or_zero(const gen& e, const gen& n, const gen& k, const vecteur& poles, const eval_context* ctx);

}  // namespace zarn
