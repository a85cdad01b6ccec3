// Cyclotomic polynomials.
#pragma once

#include "values/vecteur.h"

namespace zarn {

// The dense coefficients of the n-th cyclotomic polynomial, highest degree
// first, n >= 1.
vecteur cyclotomic(int n);

}  // namespace zarn
