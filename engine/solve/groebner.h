// Groebner bases (Buchberger's algorithm with the product and chain
// criteria) and the commands gbasis, greduce and in_ideal.
#pragma once

#include <vector>

#include "poly/monomial_index.h"
#include "poly/polynome.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// A Groebner basis of the polynomials for the order (order_plex,
// order_tdeg, order_revlex of poly/monomial_index.h), inter-reduced, each
// polynomial primitive.
std::vector<polynome> groebner_buchberger(const std::vector<polynome>& polys, int order, const eval_context* ctx);
// The remainder of p by the basis (full reduction) and the factor c with
// c*p = sum(q_i g_i) + remainder.
polynome groebner_reduce(const polynome& p, const std::vector<polynome>& basis, int order, gen& scale,
                         const eval_context* ctx);

gen cmd_gbasis(const gen& args, const eval_context* ctx);
gen cmd_greduce(const gen& args, const eval_context* ctx);
gen cmd_in_ideal(const gen& args, const eval_context* ctx);

}  // namespace zarn
