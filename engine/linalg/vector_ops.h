// Vector and matrix helpers.
#pragma once

#include "values/vecteur.h"

namespace zarn {

// out := c times v (row by row for a matrix).
void vecteur_scalar_mul_into(const gen& c, const vecteur& v, vecteur& out);

// The element-wise sum; the longer operand's extra tail is kept.
vecteur vecteur_add(const vecteur& a, const vecteur& b);
// The element-wise difference; a's extra tail is kept, b's negated.
vecteur vecteur_sub(const vecteur& a, const vecteur& b);
// Every element negated.
vecteur vecteur_negate(const vecteur& v);

// The product of two lists taken as matrices and vectors (matrix times
// matrix, matrix times vector, vector times matrix; two plain vectors give
// their scalar product).
gen vecteur_product(const vecteur& a, const vecteur& b);
// The dot product of two lists (graphic wrappers removed first); a non-list
// operand raises the bad-argument error.
gen gen_dot_product(const gen& a, const gen& b);

}  // namespace zarn
