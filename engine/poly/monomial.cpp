// Monomials: constructors, term-level transformations and text form.
#include "poly/monomial.h"

#include <algorithm>

#include "arith/equal.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "arith/parts.h"
#include "values/errors.h"
#include "values/print.h"

namespace zarn {

// Builds terms and derives new ones from them, pairing a coefficient computed with the gen
// arithmetic with an exponent vector computed by the index_m helpers. The functions that return a
// monomial or an index leave their argument untouched, while reorder and monomial_reverse replace
// the index of the term they are given. Exponent vectors can be shared between terms, so a change
// always goes through a fresh vector and never through the shared one. The comparisons delegate to
// the index orders and ignore the coefficients.
monomial monomial_constant(const gen& c, int dim) { return monomial(c, index_m_zeros(dim)); }

monomial monomial_variable(const gen& c, int var, int dim) { return monomial_variable_power(c, 1, var, dim); }

// Variable 2 of 3 with power 4 gives [0,4,0]. When var is out of range the vector stays zero and
// power is ignored.
monomial monomial_variable_power(const gen& c, int power, int var, int dim) {
  index_t e(static_cast<std::size_t>(dim), 0);
  if (var >= 1 && var <= dim) e[static_cast<std::size_t>(var - 1)] = power;
  return monomial(c, index_m(std::move(e)));
}

bool monomial_equal(const monomial& a, const monomial& b) {
  return gen_equal(a.coeff, b.coeff) && index_m_equal(a.index, b.index);
}

monomial monomial_neg(const monomial& m) { return monomial(gen_neg(m.coeff), m.index); }

gen monomial_abs(const monomial& m) { return gen_abs(m.coeff, nullptr); }

monomial monomial_shift(const monomial& m, const index_m& s) { return monomial(m.coeff, index_m_add(m.index, s)); }

monomial monomial_shift_mul(const monomial& m, const index_m& s, const gen& c) {
  return monomial(gen_mul(m.coeff, c), index_m_add(m.index, s));
}

monomial monomial_drop_first(const monomial& m) {
  // An empty vector has no first exponent, and begin() + 1 would then lie past its end.
  if (m.index.size() == 0) poly_check_failed("!itt.empty()", "monomial", 223);
  return monomial(m.coeff, index_m_from_range(m.index.begin() + 1, m.index.end()));
}

monomial monomial_prepend(const monomial& m, int e) {
  index_t v;
  v.reserve(m.index.size() + 1);
  v.push_back(e);
  v.insert(v.end(), m.index.begin(), m.index.end());
  return monomial(m.coeff, index_m(std::move(v)));
}

monomial monomial_embed(const monomial& m, int e, int n) {
  const int s = static_cast<int>(m.index.size());
  // The strict bound keeps slot 0 free for e: the copy below starts at n - s, which is at least 1.
  // With m = [2,3], e = 4 and n = 5 the result is [4,0,0,2,3].
  if (!(s < n)) poly_check_failed("s<dim", "monomial", 239);
  index_t v(static_cast<std::size_t>(n), 0);
  v[0] = e;
  std::copy(m.index.begin(), m.index.end(), v.begin() + (n - s));
  return monomial(m.coeff, index_m(std::move(v)));
}

index_m monomial_index_first_zero(const monomial& m) {
  if (m.index.size() == 0) poly_check_failed("i.size()", "index", 238);
  index_t v(m.index.exponents());
  v[0] = 0;
  return index_m(std::move(v));
}

std::string monomial_to_string(const monomial& m) {
  return "%%%{" + gen_print_default(m.coeff) + "," + index_t_to_string(m.index.exponents()) + "%%%}";
}

std::string monomial_to_string(const monomial& m, const eval_context* ctx) {
  return "%%%{" + gen_print(m.coeff, ctx) + "," + index_t_to_string(m.index.exponents()) + "%%%}";
}

void reorder(monomial& m, const index_t& perm) {
  const std::size_t n = m.index.size();
  if (perm.size() != n) raise_bad_argument_value_msg("Error monomial reorder(const index_t &)");
  index_t v(n, 0);
  // With perm = [2,0,1], exponents [5,6,7] become [7,5,6]. Only the length of perm is checked, so
  // its entries must lie in 0..n-1.
  for (std::size_t k = 0; k < n; ++k) v[k] = m.index[static_cast<std::size_t>(perm[k])];
  m.index = index_m(std::move(v));
}

void monomial_reverse(monomial& m) {
  index_t v(m.index.exponents());
  std::reverse(v.begin(), v.end());
  m.index = index_m(std::move(v));
}

bool monomial_lex_greater(const monomial& a, const monomial& b) { return i_lex_is_greater(a.index, b.index); }
bool monomial_tdeg_greater(const monomial& a, const monomial& b) {
  return index_m_tdeg_lex_greater(a.index, b.index);
}
bool monomial_revlex_greater(const monomial& a, const monomial& b) {
  return index_m_tdeg_revlex_greater(a.index, b.index);
}

// The sort is not stable: terms with equal exponents may end up in any relative order.
void monomial_list_sort_lex(std::vector<monomial>& v) { std::sort(v.begin(), v.end(), monomial_lex_greater); }

}  // namespace zarn
