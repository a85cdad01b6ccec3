// Variable grouping and structural queries: a polynome seen as a
// polynomial in some variables with polynome coefficients in the others,
// dense coefficient arrays over chosen variables, and small queries (sign
// of the leading coefficient, degree patterns, linear split). Regroupings
// assume the plex order.
#pragma once

#include <map>
#include <vector>

#include "poly/polynome.h"
#include "values/gen.h"

namespace zarn {

// dim D - inner; consecutive terms with equal outer exponents gathered into
// one coefficient (gen_from_polynome of dim inner).
polynome polynome_split_inner_vars(const polynome& p, int inner);
// The inverse: dim D + inner, no sorting.
polynome polynome_merge_inner_vars(const polynome& p, int inner);
// dim D - k in the last variables with coefficients in the first k.
polynome polynome_split_outer_vars(const polynome& p, int k);
// 0 with out filled; k > 0 when the radix product passed 1000 before
// vars[k]; -1 when the product exceeds 10000.
int polynome_dense_coeffs_over_vars(const polynome& p, const std::vector<int>& vars, std::vector<polynome>& out);
void polynome_absent_vars(const polynome& p, std::vector<int>& out);
using polynome_group_map = std::map<index_t, polynome>;
// Groups the terms by their exponents from k on; true (stopping) at a new
// tail whose first term has a zero head.
bool polynome_group_by_tail(const polynome& p, int k, polynome_group_map& map);
gen polynome_tail_lcoeff(const polynome& p);
gen polynome_last_var_lcoeff(const polynome& p);
int polynome_first_degree_pattern(const polynome& p, std::vector<int>& out);
bool polynome_lcoeff_is_positive(const polynome& p);
// p = a x1 + b when p has degree at most 1 in x1.
bool polynome_split_linear(const polynome& p, polynome& a, polynome& b);
// p^n for an integer value n ("gausspol/pow" otherwise).
polynome polynome_pow_gen(const polynome& p, const gen& n);

}  // namespace zarn
