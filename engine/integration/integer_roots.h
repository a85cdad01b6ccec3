// Integer roots of a polynomial in its first variable, whatever the other
// variables: the shifts that Gosper's normal form and the power-series
// sums look for.
#pragma once

#include "poly/polynome.h"
#include "values/vecteur.h"

namespace zarn {

// The distinct integer roots t of p seen as a polynomial in its first
// variable, kept only when they are roots for every value of the other
// variables. Candidates come from p with the other variables set to 0
// (square-free part, linear factors); each is then checked against the
// whole coefficient list. Immediate integers in the order of the factor
// list; roots too large for an immediate integer are not returned.
vecteur polynome_integer_roots(const polynome& p);

}  // namespace zarn
