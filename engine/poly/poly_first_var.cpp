// Degrees and operations on the first variable.
#include "poly/poly_first_var.h"

#include <algorithm>
#include <cstdlib>

#include "arith/divide.h"
#include "arith/mul.h"
#include "arith/pow.h"
#include "poly/poly_arith.h"
#include "values/numbers.h"

namespace zarn {

// Reads and reshapes sparse polynomials held as lists of monomials, mostly through the exponent of
// the first variable. Functions that look only at the front term, or that stop when the first
// exponent changes, rely on the terms being ordered with the highest first exponent in front. Most
// of the transforms build a new list term by term in input order and neither sort nor merge, so
// the caller must choose arguments that keep terms distinct. Evaluation by Horner's scheme is the
// exception, as it sorts its own copy and its result.
int polynome_first_degree(const polynome& p) {
  if (p.dim == 0 || p.coord.empty()) return 0;
  return p.coord.front().index[0];
}

// The flag lets the first term set the result even when its exponent is negative, so exponents -3
// and -1 give -1, not 0. An empty polynomial gives 0.
int polynome_degree_in_var(const polynome& p, int k) {
  // A variable beyond the polynomial's dimension is one it does not
  // depend on (as for polynome_first_degree of a constant of dimension 0).
  if (k < 0) poly_check_failed("k>=0", "poly", __LINE__);
  if (k >= p.dim) return 0;
  int d = 0;
  bool first = true;
  for (const monomial& m : p.coord) {
    const int e = m.index[static_cast<std::size_t>(k)];
    if (first || e > d) d = e;
    first = false;
  }
  return d;
}

int polynome_valuation_in_var(const polynome& p, int k) {
  if (k < 0) poly_check_failed("k>=0", "poly", __LINE__);
  if (k >= p.dim) return 0;
  int d = 0;
  bool first = true;
  for (const monomial& m : p.coord) {
    const int e = m.index[static_cast<std::size_t>(k)];
    if (first || e < d) d = e;
    first = false;
  }
  return d;
}

// Each entry starts at 0, so a variable with only negative exponents reports 0 here, unlike in
// polynome_degree_in_var.
index_t polynome_degree_vector(const polynome& p) {
  index_t d(static_cast<std::size_t>(p.dim), 0);
  for (const monomial& m : p.coord) {
    const int* e = m.index.begin();
    for (std::size_t k = 0; k < d.size(); ++k)
      if (e[k] > d[k]) d[k] = e[k];
  }
  return d;
}

int polynome_total_degree(const polynome& p) {
  int d = 0;
  for (const monomial& m : p.coord) d = std::max(d, index_m_total_degree(m.index));
  return d;
}

// Runs Euclid's algorithm on absolute exponents, carrying g from term to term: 4 then 6 gives 2. A
// zero exponent leaves g as it was, so the result is 0 when the variable does not occur.
int polynome_exponent_gcd(const polynome& p, int k) {
  if (!(k < p.dim)) poly_check_failed("k<dim", "poly", 581);
  int g = 0;
  for (const monomial& m : p.coord) {
    int a = std::abs(m.index[static_cast<std::size_t>(k)]), b = g;
    while (b) {
      const int r = a % b;
      a = b;
      b = r;
    }
    g = a;
    // No later exponent can change a gcd of 1.
    if (g == 1) break;
  }
  return g;
}

index_t polynome_min_exponents(const polynome& p) {
  // The fold below starts from the front term, so there must be one.
  if (p.coord.empty()) poly_check_failed("itend!=it", "poly", 595);
  index_t r = p.coord.front().index.exponents();
  for (const monomial& m : p.coord) {
    if (index_t_is_zero(r)) break;
    r = index_gcd(r, m.index.exponents());
  }
  return r;
}

// The result keeps the dimension of p, whereas polynome_next_coeff returns one variable less.
polynome polynome_first_coeff(const polynome& p) {
  polynome r(p.dim);
  if (p.coord.empty()) return r;
  const int d = p.coord.front().index[0];
  for (const monomial& m : p.coord) {
    if (m.index[0] != d) break;
    r.coord.emplace_back(m.coeff, monomial_index_first_zero(m));
  }
  return r;
}

// Moves the caller's iterator past the run of terms it consumes, so repeated calls yield one
// coefficient per distinct first exponent until end is reached. Calling it at end fails the check.
polynome polynome_next_coeff(std::vector<monomial>::const_iterator& it, std::vector<monomial>::const_iterator end) {
  if (it == end) poly_check_failed("it!=itend", "poly", 884);
  const int d = it->index[0];
  polynome r(static_cast<int>(it->index.size()) - 1);
  for (; it != end && it->index[0] == d; ++it) r.coord.push_back(monomial_drop_first(*it));
  return r;
}

// Terms that differ only in the first exponent would become duplicates, since nothing is merged.
// polynome_factor_substitution calls it once the first degree is 0.
polynome polynome_drop_first_var(const polynome& p) {
  if (!p.dim) poly_check_failed("dim", "poly", 312);
  polynome r(p.dim - 1);
  r.coord.reserve(p.coord.size());
  for (const monomial& m : p.coord) r.coord.push_back(monomial_drop_first(m));
  return r;
}

polynome polynome_prepend_var(const polynome& p, int e) {
  polynome r(p.dim + 1);
  r.coord.reserve(p.coord.size());
  for (const monomial& m : p.coord) r.coord.push_back(monomial_prepend(m, e));
  return r;
}

polynome polynome_embed(const polynome& p, int e, int n) {
  polynome r(n);
  r.coord.reserve(p.coord.size());
  for (const monomial& m : p.coord) r.coord.push_back(monomial_embed(m, e, n));
  return r;
}

namespace {

// The function f must map distinct exponents to distinct ones and preserve their order, because
// the terms are stored just as they come.
template <class F>
polynome map_first_exponent(const polynome& p, F f) {
  polynome r(p.dim);
  r.coord.reserve(p.coord.size());
  for (const monomial& m : p.coord) {
    index_t e = m.index.exponents();
    e[0] = f(e[0]);
    r.coord.emplace_back(m.coeff, index_m(std::move(e)));
  }
  return r;
}

}  // namespace

// The value k must be nonzero and should divide every first exponent: with k = 2, exponents 6 and
// 4 become 3 and 2, but 3 and 2 would both become 1.
polynome polynome_deflate_first_var(const polynome& p, int k) {
  return map_first_exponent(p, [k](int e) { return e / k; });
}

polynome polynome_inflate_first_var(const polynome& p, int k) {
  // Multiplying as unsigned makes an overflow wrap instead of being undefined behaviour.
  return map_first_exponent(p, [k](int e) { return static_cast<int>(static_cast<unsigned>(e) * static_cast<unsigned>(k)); });
}

polynome polynome_derivative_first_var(const polynome& p) {
  if (p.coord.empty()) return p;
  polynome r(p.dim);
  r.coord.reserve(p.coord.size());
  for (const monomial& m : p.coord) {
    const int e0 = m.index[0];
    gen c = gen_mul(m.coeff, gen(e0));
    // Drops constant terms, and also products that vanish in the coefficient arithmetic, so no
    // zero term is stored.
    if (gen_is_zero(c)) continue;
    index_t e = m.index.exponents();
    e[0] = e0 - 1;
    r.coord.emplace_back(std::move(c), index_m(std::move(e)));
  }
  return r;
}

polynome polynome_integrate_first_var(const polynome& p) {
  if (p.coord.empty()) return p;
  polynome r(p.dim);
  r.coord.reserve(p.coord.size());
  for (const monomial& m : p.coord) {
    const int k = m.index[0] + 1;
    // An exponent of -1 gives k = 0, which cannot be a divisor, so that term is left out.
    if (k == 0) continue;
    index_t e = m.index.exponents();
    e[0] = k;
    gen c = gen_div(m.coeff, gen(k));
    // A quotient that underflows to zero must not stay as a term.
    if (!gen_is_zero(c)) r.coord.emplace_back(std::move(c), index_m(std::move(e)));
  }
  return r;
}

// Here r gathers the coefficient of the current exponent c, and q holds the value built from
// higher ones. For 3x^3 + x + 5 at 2, q goes 3*4 = 12, then (1 + 12)*2 = 26, and the final
// addition gives 31.
polynome polynome_horner_first_var(const polynome& p, const gen& x) {
  if (p.coord.empty() || p.dim == 0) return p;
  std::vector<monomial> terms(p.coord);
  monomial_list_sort_lex(terms);
  polynome q(p.dim - 1), r(p.dim - 1);
  int c = terms.front().index[0];
  for (const monomial& t : terms) {
    const int t0 = t.index[0];
    if (t0 == c) {
      r.coord.push_back(monomial_drop_first(t));
      continue;
    }
    // Multiplying by the power for the whole gap c - t0 handles missing exponents in one step, and
    // needs the exponents to be descending.
    q = polynome_mul_gen(polynome_add(r, q), gen_pow_int(x, c - t0));
    r = polynome(p.dim - 1);
    r.coord.push_back(monomial_drop_first(t));
    c = t0;
  }
  q = polynome_add(r, q);
  // Restores the power still owed when the lowest exponent is not 0, as in x^3 + x^2, where c ends
  // at 2.
  if (c != 0) q = polynome_mul_gen(q, gen_pow_int(x, c));
  polynome_sort(q);
  return q;
}

}  // namespace zarn
