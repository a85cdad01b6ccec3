// Square-free decomposition of sparse polynomials in their first variable.
#pragma once

#include <vector>

#include "poly/poly_records.h"

namespace zarn {

// The square-free decomposition of p over the rationals in its first
// variable (Yun's algorithm): pairwise coprime square-free factors of
// increasing multiplicity whose product, times a factor free of the first
// variable (not returned), is p. Factors equal to 1 are not listed.
std::vector<polynome_mult> polynome_squarefree_factors(const polynome& p);

}  // namespace zarn
