// The polynome record: construction, queries on single terms, sorting,
// renumbering the variables and the text form.
#include "poly/polynome.h"

#include <algorithm>
#include <iostream>

#include "arith/equal.h"
#include "values/numbers.h"

namespace zarn {

polynome polynome_ctor_dim_like(int dim, const polynome& model) {
  polynome p(dim);
  p.exponent_order = model.exponent_order;
  p.monomial_order = model.monomial_order;
  return p;
}

polynome polynome_ctor_dim_coord(int dim, const std::vector<monomial>& coord) {
  polynome p(dim);
  p.coord = coord;
  return p;
}

polynome polynome_ctor_dim_coord(int dim, std::vector<monomial>&& coord) {
  polynome p(dim);
  p.coord = std::move(coord);
  return p;
}

polynome polynome_from_monomial(const monomial& m) {
  polynome p(static_cast<int>(m.index.size()));
  p.coord.push_back(m);
  return p;
}

polynome polynome_from_constant(const gen& c, int dim) {
  polynome p(dim);
  if (!gen_is_zero(c)) p.coord.emplace_back(c, index_m_zeros(dim));
  return p;
}

bool polynome_equal(const polynome& a, const polynome& b) {
  if (a.dim != b.dim || a.coord.size() != b.coord.size()) return false;
  for (std::size_t k = 0; k < a.coord.size(); ++k)
    if (!monomial_equal(a.coord[k], b.coord[k])) return false;
  return true;
}

// The constant test comes first because it guarantees one term, so front() is not reached on an
// empty polynomial.
bool polynome_is_one(const polynome& p) { return polynome_is_constant(p) && gen_is_one(p.coord.front().coeff); }

gen polynome_lcoeff(const polynome& p) { return p.coord.empty() ? gen(0) : p.coord.front().coeff; }

// Binary search over terms stored greatest first, so a greater i lies to the left of mid. With
// exponents 5, 3, 1 and i = 4, mid is 1, hi drops to 0, and the final test against 5 fails, giving
// -1. The terms must be sorted by the order that exponent_order tests.
int polynome_find_exponent(const polynome& p, const index_m& i) {
  if (p.coord.empty()) return -1;
  int hi = static_cast<int>(p.coord.size()) - 1, lo = 0, mid = 0;
  while (lo < hi) {
    mid = (lo + hi) / 2;
    if (index_m_equal(p.coord[static_cast<std::size_t>(mid)].index, i)) break;
    if (p.exponent_order(i.exponents(), p.coord[static_cast<std::size_t>(mid)].index.exponents()))
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  // hi may be -1 here; (0 + -1) / 2 is 0.
  mid = (lo + hi) / 2;
  // The loop can stop on a match or with the range used up, so equality is tested once more. After
  // a match lo and hi are unchanged, and mid comes out the same.
  if (mid >= 0 && mid < static_cast<int>(p.coord.size()) && index_m_equal(p.coord[static_cast<std::size_t>(mid)].index, i))
    return mid;
  return -1;
}

// The reference points into p when the term exists, so it must not be used after p.coord changes.
const gen& polynome_coeff_at(const polynome& p, const index_m& i) {
  // Read-only: callers may not write through it, so one zero serves all.
  static const gen shared_zero(0);
  const int k = polynome_find_exponent(p, i);
  return k < 0 ? shared_zero : p.coord[static_cast<std::size_t>(k)].coeff;
}

gen polynome_constant_coeff(const polynome& p) {
  if (p.coord.empty()) return gen(0);
  // Multiplying an existing exponent vector by 0 gives the zero vector of the right length for the
  // search.
  return polynome_coeff_at(p, index_m_mul_int(p.coord.front().index, 0));
}

// A polynomial without terms ranks below one with terms, and two empty ones compare false both
// ways, as a sort requires. Otherwise the order of a decides, so the list should share one order.
bool polynome_lead_greater(const polynome& a, const polynome& b) {
  if (b.coord.empty()) return !a.coord.empty();
  if (a.coord.empty()) return false;
  return a.monomial_order(a.coord.front(), b.coord.front());
}

// Sorting does not merge terms with equal exponents; callers must have combined them already.
void polynome_sort(polynome& p) { std::sort(p.coord.begin(), p.coord.end(), p.monomial_order); }

void polynome_resort(polynome& p) {
  // A plex polynomial is returned without a check, so this does not repair one whose terms are out
  // of order.
  if (p.monomial_order == monomial_lex_greater) return;
  if (!std::is_sorted(p.coord.begin(), p.coord.end(),
                      [&](const monomial& x, const monomial& y) { return p.monomial_order(x, y); }))
    polynome_sort(p);
}

void polynome_reorder(polynome& p, const index_t& perm) {
  // Every term has the same length: the first one checks the permutation
  // before anything is changed.
  for (monomial& m : p.coord) reorder(m, perm);
  // New variable numbers can change the ranking: in plex, (2,0) precedes (1,3), but after an
  // exchange of the variables (3,1) must precede (0,2).
  polynome_sort(p);
}

void polynome_reverse_variables(polynome& p) {
  for (monomial& m : p.coord) monomial_reverse(m);
  polynome_sort(p);
}

// Each term gets the same exponent e for the new variable, so the ranking between terms is
// unchanged and no sort is needed.
void polynome_append_var(polynome& p, int e) {
  for (monomial& m : p.coord) m.index.append_exponent(e);
  ++p.dim;
}

// The two order fields change together because sorting uses monomial_order while the term search
// uses exponent_order; a mixed pair would make the search miss terms.
void polynome_set_order(polynome& p, int code) {
  switch (code) {
    case order_tdeg:
      p.exponent_order = index_tdeg_greater;
      p.monomial_order = monomial_tdeg_greater;
      break;
    case order_revlex:
      p.exponent_order = index_revlex_greater;
      p.monomial_order = monomial_revlex_greater;
      break;
    case order_plex:
      p.exponent_order = index_lex_greater;
      p.monomial_order = monomial_lex_greater;
      break;
    default: break;
  }
  // This also runs for an unknown code, in which case the terms are sorted by the pair p already
  // had.
  polynome_sort(p);
}

void polynome_change_order(polynome& p, const gen& order) {
  // val is read only for a small integer; a value of another type counts as no order.
  const int code = order.type == _SMALLINT_ ? order.val : -1;
  // The plex code is mapped to -1 as well, so an option value cannot bring a tdeg or revlex
  // polynomial back to plex.
  polynome_set_order(p, code == order_tdeg || code == order_revlex ? code : -1);
}

// Goes by monomial_order alone, and whatever is neither tdeg nor revlex is reported as plex.
int polynome_order_code(const polynome& p) {
  if (p.monomial_order == monomial_tdeg_greater) return order_tdeg;
  if (p.monomial_order == monomial_revlex_greater) return order_revlex;
  return order_plex;
}

std::string polynome_to_string(const polynome& p) {
  std::string s;
  for (std::size_t k = 0; k < p.coord.size(); ++k) {
    if (k) s += '+';
    s += monomial_to_string(p.coord[k]);
  }
  return s;
}

std::string polynome_to_string(const polynome& p, const eval_context* ctx) {
  std::string s;
  for (std::size_t k = 0; k < p.coord.size(); ++k) {
    if (k) s += '+';
    s += monomial_to_string(p.coord[k], ctx);
  }
  return s;
}

void polynome_dbgprint(const polynome& p) { std::cout << polynome_to_string(p) << std::endl; }

}  // namespace zarn
