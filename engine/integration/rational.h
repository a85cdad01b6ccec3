// Antiderivatives of rational functions of one variable.
#pragma once

#include "values/gen.h"

namespace zarn {

// The antiderivative of e, a rational function of the identifier x whose
// coefficients may hold other identifiers or expressions free of x, with
// the part left unintegrated put in remains (0 when everything was
// integrated). xvar is the expression that x stands for in the caller's
// problem (normally x itself): the result and remains are written in terms
// of it. The changes of variable t = x^k and t = x +- 1/x update xvar and
// recurse. A polynomial integrand leaves remains as it was passed; an
// integrand with another kernel in x is left whole in remains (result 0).
gen integrate_rational(const gen& e, const gen& x, gen& remains, gen& xvar, const eval_context* ctx);

}  // namespace zarn
