// Records that carry polynomials with an integer between the algorithms:
// a factor with its multiplicity (sparse and dense), the dense form of a
// partial-fraction term, and lists of polynomes. Plain aggregates with value
// semantics; none checks its contents.
#pragma once

#include <vector>

#include "poly/polynome.h"
#include "values/vecteur.h"

namespace zarn {

struct polynome_mult {
  polynome fact;
  int mult;
  polynome_mult(const polynome& f, int m) : fact(f), mult(m) {}
};

// A dense polynomial (highest degree first) with a multiplicity, or, in
// distinct-degree splitting, the degree of the factors it groups.
struct modpoly_mult {
  vecteur fact;
  int mult;
  modpoly_mult(const vecteur& f, int m) : fact(f), mult(m) {}
};

// The dense form of a partial-fraction term: each polynome becomes its
// coefficients by decreasing powers of the first variable.
struct modpoly_partial_fraction_term {
  vecteur num;
  vecteur den;
  vecteur fact;
  int mult;
  modpoly_partial_fraction_term(const polynome& n, const polynome& d, const polynome& f, int m);
};

using polynome_vector = std::vector<polynome>;
inline polynome_vector polynome_vector_filled(std::size_t n, const polynome& p) { return polynome_vector(n, p); }

}  // namespace zarn
