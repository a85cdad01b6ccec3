// The sparse multivariate polynomial: a number of variables, the terms
// sorted greatest first, and the pair of order tests that sorted them.
//
// Invariants kept by every operation of the polynomial subsystem unless it
// says otherwise: every exponent vector has `dim` entries; no two terms
// share an exponent vector; no coefficient is zero by gen_is_zero; `coord`
// is sorted by `monomial_order`; the two order fields are one of the pairs
// plex (the default), tdeg, revlex.
#pragma once

#include <string>
#include <vector>

#include "poly/monomial.h"
#include "poly/monomial_index.h"
#include "values/gen.h"

namespace zarn {

struct polynome {
  int dim = 0;
  std::vector<monomial> coord;  // the leading term first
  exponent_order_fn exponent_order = index_lex_greater;
  monomial_order_fn monomial_order = monomial_lex_greater;
  // polynome_default_ctor, polynome_ctor_dim: no terms, the plex pair.
  polynome() = default;
  explicit polynome(int d) : dim(d) {}
};

// Payload of a _POLYNOME value.
struct ref_polynome : ref_counted {
  polynome p;
  explicit ref_polynome(const polynome& q) : p(q) {}
  explicit ref_polynome(polynome&& q) : p(std::move(q)) {}
};
inline polynome& gen::poly() const { return static_cast<ref_polynome*>(ref)->p; }

// No terms, dim variables, the order pair of model.
polynome polynome_ctor_dim_like(int dim, const polynome& model);
// The given terms as they are, the plex pair.
polynome polynome_ctor_dim_coord(int dim, const std::vector<monomial>& coord);
polynome polynome_ctor_dim_coord(int dim, std::vector<monomial>&& coord);
// The single term m (not tested for zero); dim is its length.
polynome polynome_from_monomial(const monomial& m);
// No terms when c is zero (gen_is_zero), else the term c with dim zeros.
polynome polynome_from_constant(const gen& c, int dim);

// Same dim and the same terms in stored order; the orders are not compared.
bool polynome_equal(const polynome& a, const polynome& b);
bool polynome_is_one(const polynome& p);
// Exactly one term, all its exponents 0.
inline bool polynome_is_constant(const polynome& p) { return p.coord.size() == 1 && p.coord.front().index.is_zero(); }
// The leading coefficient; 0 without terms.
gen polynome_lcoeff(const polynome& p);
// Position of the term with exponents i (binary search in p's order), -1.
int polynome_find_exponent(const polynome& p, const index_m& i);
// The coefficient of exponents i, or a shared read-only zero.
const gen& polynome_coeff_at(const polynome& p, const index_m& i);
gen polynome_constant_coeff(const polynome& p);
// Comparison of leading terms for sorting lists of polynomes.
bool polynome_lead_greater(const polynome& a, const polynome& b);

// In place.
void polynome_sort(polynome& p);
void polynome_reorder(polynome& p, const index_t& perm);
void polynome_reverse_variables(polynome& p);
void polynome_append_var(polynome& p, int e);
// Sorts p by its own order unless it already is: the packed products emit
// plex order, whatever order p keeps.
void polynome_resort(polynome& p);
// Installs the order of an option value (2 tdeg, 4 revlex, anything else
// keeps p's pair), then sorts.
void polynome_change_order(polynome& p, const gen& order);
// Installs the pair of an order code (order_plex, order_tdeg, order_revlex)
// and sorts.
void polynome_set_order(polynome& p, int code);
// The order code of p's pair.
int polynome_order_code(const polynome& p);

// The empty text for no terms; otherwise the terms joined by "+".
std::string polynome_to_string(const polynome& p);
// The same with the coefficients printed in ctx's syntax, as the value
// printer writes a polynomial: they read back in that syntax.
std::string polynome_to_string(const polynome& p, const eval_context* ctx);
void polynome_dbgprint(const polynome& p);

}  // namespace zarn
