// Factorisations of expressions as lists of factors and multiplicities,
// the form in which integration, summation and solving walk them.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// e factored over the rationals with respect to vars (an identifier or a
// list of identifiers), as the flat list [f1, m1, f2, m2, ...]. In the
// Maple syntax mode the nested form [c, [[f1, m1], ...]] instead, with c
// the product of the factors free of identifiers.
vecteur factors_list(const gen& e, const gen& vars, const eval_context* ctx);
// The flat factor list read off a product: a negation adds the pair -1, 1,
// an inverse negates the multiplicities, an integer power multiplies them;
// anything else is the pair e, 1.
vecteur product_factors_list(const gen& e);

}  // namespace zarn
