// Evaluation of polynomes at values: a stand-in until the evaluation is
// built with the polynomial gcd.
#pragma once

#include "poly/polynome.h"
#include "values/vecteur.h"

namespace zarn {

// p with its first variables replaced by values (reduced modulo modulus
// when it is not 0): a polynome of the remaining variables or a number.
gen polynome_peval(const polynome& p, const vecteur& values, const gen& modulus);

}  // namespace zarn
