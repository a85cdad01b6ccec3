// Services of other subsystems that the dense-polynomial commands call and
// that are not built yet. Each has a stand-in definition in its own file of
// engine/normal (standins_linalg.cpp), deleted when the real definition
// lands.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// One complex root of the polynomial of coefficients p (highest first),
// found numerically from the start point with tolerance eps.
gen polynomial_numeric_root(const vecteur& p, const gen& start, double eps);
// The approximate complex roots of the coefficient list p (highest first).
vecteur poly_roots_numeric(const vecteur& p);

}  // namespace zarn
