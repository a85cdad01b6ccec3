// Vector and matrix helpers.
#pragma once

#include "values/vecteur.h"

namespace zarn {

// out := c times v (row by row for a matrix).
void vecteur_scalar_mul_into(const gen& c, const vecteur& v, vecteur& out);

}  // namespace zarn
