// Hermite and Smith normal forms of integer matrices by unimodular integer
// row (and column) operations: ihermite gives U, H with U*A = H, ismith
// gives U, S, V with U*A*V = S diagonal, each entry dividing the next.
// Pivots are the entries of smallest absolute value; eliminations are
// extended-gcd steps whose 2 by 2 transformations have determinant 1.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

void ihermite_matrix(const vecteur& A, vecteur& U, vecteur& H, const eval_context* ctx);
void ismith_matrix(const vecteur& A, vecteur& U, vecteur& S, vecteur& V, const eval_context* ctx);

gen cmd_ihermite(const gen& arg, const eval_context* ctx);
gen cmd_ismith(const gen& arg, const eval_context* ctx);

}  // namespace zarn
