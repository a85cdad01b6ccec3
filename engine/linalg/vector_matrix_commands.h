// The entries of a matrix as one list, row after row, for the norm commands
// and the minimal polynomial by powers.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// Empties out and appends the entries of the rows of m in order; an
// element of m that is not a list is appended as it is.
void matrix_flatten(const vecteur& m, vecteur& out);

}  // namespace zarn
