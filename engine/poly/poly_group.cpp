// Variable grouping and structural queries.
#include "poly/poly_group.h"

#include "arith/compare.h"
#include "poly/poly_arith.h"
#include "poly/poly_first_var.h"
#include "poly/poly_pow.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// Regroups a sparse term list by cutting each exponent vector into a head and a tail: one part
// stays as the exponents of the new term, the other goes into a polynome wrapped as its gen
// coefficient. The functions that gather runs of terms, or read the front term as the leading one,
// rely on the terms standing in decreasing plex order. Where equal keys are not adjacent, the code
// collects through polynome_add, a map or a running maximum instead. The queries at the end read
// the leading terms or walk the list once and leave p unchanged.
index_t head_of(const monomial& m, std::size_t k) { return index_t(m.index.begin(), m.index.begin() + k); }
index_t tail_of(const monomial& m, std::size_t k) { return index_t(m.index.begin() + k, m.index.end()); }

}  // namespace

// One pass is enough because plex order puts terms with the same outer exponents side by side. For
// inner = 1, x^2 y + x^2 + y gives x^2 (y + 1) + y. In an order that separates them, the same head
// would come out as two terms.
polynome polynome_split_inner_vars(const polynome& p, int inner) {
  const std::size_t outer = static_cast<std::size_t>(p.dim - inner);
  polynome r(p.dim - inner);
  std::size_t k = 0;
  while (k < p.coord.size()) {
    const index_t head = head_of(p.coord[k], outer);
    polynome gathered(inner);
    // The loop advances the same k as the outer one. The term that supplied head matches itself,
    // so at least one term is consumed and the outer loop ends.
    for (; k < p.coord.size() && std::equal(head.begin(), head.end(), p.coord[k].index.begin()); ++k)
      gathered.coord.emplace_back(p.coord[k].coeff, index_m(tail_of(p.coord[k], outer)));
    if (!gathered.coord.empty()) r.coord.emplace_back(gen_from_polynome(gathered), index_m(head));
  }
  return r;
}

// A polynome coefficient must have dim `inner`, since its exponents are appended as they stand.
// Walking outer terms first and inner ones second keeps plex order when both levels have it, which
// is why no sort is needed.
polynome polynome_merge_inner_vars(const polynome& p, int inner) {
  polynome r(p.dim + inner);
  for (const monomial& m : p.coord) {
    if (m.coeff.type == _POLYNOME) {
      for (const monomial& t : m.coeff.poly().coord)
        r.coord.emplace_back(t.coeff, index_m(index_t_concat(m.index.exponents(), t.index.exponents())));
    } else {
      // A coefficient of another type is constant in the inner variables; the zero padding gives
      // its exponent vector the full length.
      r.coord.emplace_back(m.coeff, index_m(index_t_concat(m.index.exponents(), index_t(static_cast<std::size_t>(inner), 0))));
    }
  }
  return r;
}

// Terms with equal tails are not adjacent in plex order: in x y + x + y with k = 1 the tails are
// 1, 0, 1. Each term is therefore added to the sum separately, and polynome_add joins the
// coefficients, here to y (x + 1) + x.
polynome polynome_split_outer_vars(const polynome& p, int k) {
  polynome r(p.dim - k);
  for (const monomial& m : p.coord) {
    index_t head = head_of(m, static_cast<std::size_t>(k));
    const gen c = gen_from_polynome(polynome_from_monomial(monomial(m.coeff, index_m(std::move(head)))));
    polynome term(p.dim - k);
    term.coord.emplace_back(c, index_m(tail_of(m, static_cast<std::size_t>(k))));
    r = polynome_add(r, term);
  }
  return r;
}

// Each cell of out belongs to one combination of exponents of the chosen variables. The variables
// in vars must be distinct: rest subtracts the size of vars, while a repeated variable is flagged
// just once. On a non-zero return out is left untouched.
int polynome_dense_coeffs_over_vars(const polynome& p, const std::vector<int>& vars, std::vector<polynome>& out) {
  const index_t deg = polynome_degree_vector(p);
  std::vector<int> radix(vars.size(), 0);
  long long P = 1;
  for (std::size_t i = 0; i < vars.size(); ++i) {
    // Tested before the next factor, so the last variable may still take P past 1000. Radices 11,
    // 11, 11 give 1331 and are accepted; with a fourth variable the result is 3.
    if (P > 1000) return static_cast<int>(i);
    radix[i] = deg[static_cast<std::size_t>(vars[i])] + 1;
    P *= radix[i];
  }
  if (P > 10000) return -1;
  const int rest = p.dim - static_cast<int>(vars.size());
  out.assign(static_cast<std::size_t>(P), polynome(rest));
  if (P == 1) out.front().coord.reserve(p.coord.size());
  std::vector<char> chosen(static_cast<std::size_t>(p.dim), 0);
  for (int v : vars) chosen[static_cast<std::size_t>(v)] = 1;
  for (const monomial& m : p.coord) {
    index_t e;
    e.reserve(static_cast<std::size_t>(rest));
    for (int k = 0; k < p.dim; ++k)
      if (!chosen[static_cast<std::size_t>(k)]) e.push_back(m.index[static_cast<std::size_t>(k)]);
    long long d = 0;
    // Mixed radix by Horner's rule, with vars[0] most significant: radices 3, 4 and exponents 2, 1
    // give 2 * 4 + 1 = 9. Exponents stay below their radix, so d < P.
    for (std::size_t i = 0; i < vars.size(); ++i) d = d * radix[i] + m.index[static_cast<std::size_t>(vars[i])];
    out[static_cast<std::size_t>(d)].coord.emplace_back(m.coeff, index_m(std::move(e)));
  }
  return 0;
}

// For a polynome without terms every variable is reported, as nothing clears the flag.
void polynome_absent_vars(const polynome& p, std::vector<int>& out) {
  out.clear();
  const index_t deg = polynome_degree_vector(p);
  for (int k = 0; k < p.dim; ++k) {
    bool absent = true;
    for (const monomial& m : p.coord)
      if (m.index[static_cast<std::size_t>(k)] != 0) {
        absent = false;
        break;
      }
    if (absent) out.push_back(k);
  }
}

// The map is not cleared, so terms join groups already in it, without merging like terms. After a
// true return it holds just the groups met so far.
bool polynome_group_by_tail(const polynome& p, int k, polynome_group_map& map) {
  for (const monomial& m : p.coord) {
    index_t tail = tail_of(m, static_cast<std::size_t>(k));
    index_t head = head_of(m, static_cast<std::size_t>(k));
    auto found = map.find(tail);
    if (found == map.end()) {
      // Heads of one tail come in decreasing plex order, so a zero head in first place means that
      // the coefficient of this tail in p is a constant.
      if (index_t_is_zero(head)) return true;
      polynome g(k);
      g.coord.emplace_back(m.coeff, index_m(std::move(head)));
      map.emplace(std::move(tail), std::move(g));
    } else {
      found->second.coord.emplace_back(m.coeff, index_m(std::move(head)));
    }
  }
  return false;
}

// The coefficient, a polynomial in x1, of the lexicographically greatest monomial in the other
// variables. For x^2 y + x y^2 + y^2 the tail 1 is replaced by 2 and the result is x + 1.
gen polynome_tail_lcoeff(const polynome& p) {
  if (p.coord.empty()) return gen(0);
  polynome r(1);
  index_t best;
  for (const monomial& m : p.coord) {
    index_t tail = tail_of(m, 1);
    if (r.coord.empty() || index_lex_greater(tail, best)) {
      best = std::move(tail);
      r.coord.clear();
      r.coord.emplace_back(m.coeff, index_m(index_t{m.index[0]}));
    } else if (tail == best) {
      r.coord.emplace_back(m.coeff, index_m(index_t{m.index[0]}));
    }
  }
  return gen_from_polynome(r);
}

// Needs at least one variable. The terms are copied whole, so the common leading exponents remain:
// x^2 y^3 + x^2 + x y gives x^2 y^3 + x^2, still in p.dim variables.
gen polynome_last_var_lcoeff(const polynome& p) {
  if (p.coord.empty()) return gen(0);
  polynome r(p.dim);
  const std::size_t n = static_cast<std::size_t>(p.dim) - 1;
  const monomial& lead = p.coord.front();
  for (const monomial& m : p.coord) {
    if (!std::equal(lead.index.begin(), lead.index.begin() + n, m.index.begin())) break;
    r.coord.push_back(m);
  }
  return gen_from_polynome(r);
}

// Flags run from the highest power of x1 down to the constant: x^3 + x fills out with 1, 0, 1, 0
// and returns 2, the number of missing powers.
int polynome_first_degree_pattern(const polynome& p, std::vector<int>& out) {
  out.clear();
  if (p.coord.empty()) return 0;
  const int d = p.coord.front().index[0];
  out.assign(static_cast<std::size_t>(d) + 1, 0);
  for (const monomial& m : p.coord) {
    const int e = m.index[0];
    if (e >= 0 && e <= d) out[static_cast<std::size_t>(d - e)] = 1;
  }
  int zeros = 0;
  for (int v : out) zeros += v == 0;
  return zeros;
}

// Zero counts as positive. Otherwise just the front coefficient decides, so the answer depends on
// the term order.
bool polynome_lcoeff_is_positive(const polynome& p) {
  if (p.coord.empty()) return true;
  return gen_is_positive(p.coord.front().coeff, nullptr);
}

bool polynome_split_linear(const polynome& p, polynome& a, polynome& b) {
  if (p.coord.empty()) {
    a = p;
    b = p;
    return true;
  }
  const int d = polynome_first_degree(p);
  // a and b are not written when p is refused.
  if (d > 1) return false;
  auto it = p.coord.cbegin();
  const auto end = p.coord.cend();
  if (d == 1) {
    a = polynome_next_coeff(it, end);
    // Terms left after the x1 coefficient form b; when there are none, b is a zero of the same dim
    // as a.
    b = it != end ? polynome_next_coeff(it, end) : polynome(a.dim);
  } else {
    b = polynome_next_coeff(it, end);
    a = polynome(b.dim);
  }
  return true;
}

polynome polynome_pow_gen(const polynome& p, const gen& n) {
  if (!gen_is_integer(n)) raise_bad_argument_value_msg("gausspol/pow");
  return polynome_pow(p, gen_to_int(n));
}

}  // namespace zarn
