// Conversions between polynomes and the other shapes the system uses:
// coefficient lists in one variable (highest power first, entries plain
// coefficients or polynome values of one variable less), dense univariate
// lists, gen values, lists of polynomes; and the choice of a main variable
// for two polynomes. Variables passed as var count from 1.
#pragma once

#include <vector>

#include "poly/polynome.h"
#include "values/vecteur.h"

namespace zarn {

// A polynome kept in another order is read in plex order.
void polynome_coeffs_in_var_into(const polynome& p, int var, vecteur& out);
vecteur polynome_coeffs_in_var(const polynome& p, int var);
// A polynome value gives the list of its coefficients in var; a fraction
// the fraction of the converted parts; anything else itself.
gen gen_coeffs_in_var(const gen& g, int var);
// The inverse; dim 0 takes the dim from the entries (vecteur_poly_dim).
void polynome_from_coeffs_in_var_into(const vecteur& v, int var, polynome& out, int dim);
polynome polynome_from_coeffs_in_var(const vecteur& v, int var, int dim);
// One more than the dim of the first polynome entry, 1 when there is none.
int vecteur_poly_dim(const vecteur& v);

// Dense lists of one-variable polynomes; the zero polynome gives [0].
vecteur polynome_univariate_to_vecteur(const polynome& p);
polynome polynome_from_univariate_vecteur(const vecteur& v);
// c x1^k for every non-zero entry, coefficients kept as they are.
polynome polynome_from_dense_first_var(const vecteur& v, int dim);
// The gen sum of gen_times_first_var_power(c, k, dim) over the entries.
gen coeff_vecteur_to_gen_poly(const vecteur& v, int dim);
gen gen_times_first_var_power(const gen& c, int k, int dim);

// A polynome value's polynome, else the constant g in dim variables.
polynome polynome_from_gen(const gen& g, int dim);
vecteur polynome_vector_to_vecteur(const std::vector<polynome>& list);

// Exchanges the variable chosen as the main one with the first in p and
// q; false (nothing changed) when dim < 2 or the first is kept.
bool polynome_exchange_main_var(polynome& p, polynome& q, index_t& perm);
gen polynome_restrict_to_var(const polynome& p, int v, int& d);

}  // namespace zarn
