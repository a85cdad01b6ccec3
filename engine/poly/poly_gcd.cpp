// The gcd entry: zero and constant operands, variables found in one
// operand only, the main variable, contents in x1 and the reduction of a
// pair by its gcd.
#include "poly/poly_gcd.h"

#include <algorithm>
#include <vector>

#include "arith/compare.h"
#include "arith/divide.h"
#include "arith/gcd.h"
#include "arith/common_factor.h"
#include "arith/neg.h"
#include "poly/poly_arith.h"
#include "poly/poly_convert.h"
#include "poly/poly_div.h"
#include "poly/poly_first_var.h"
#include "poly/poly_group.h"
#include "poly/poly_modular.h"
#include "session/interrupt.h"
#include "session/stack_guard.h"
#include "values/errors.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// The leading coefficient made a unit of the finite field.
void make_monic_if_modular(polynome& d) {
  // The front term is the leading one in plex order. Zero has no leading coefficient to invert,
  // and coefficients of other types stay as they are.
  if (!d.coord.empty() && d.coord.front().coeff.type == _MODULAR)
    d = polynome_mul_gen(d, gen_inv(d.coord.front().coeff, nullptr));
}

// The coefficients in x1 of p, one polynome of dim - 1 each, highest power
// first.
std::vector<polynome> first_var_coefficients(const polynome& p) {
  std::vector<polynome> out;
  // polynome_next_coeff moves the iterator past one run of equal first exponents, so the loop has
  // no increment. Terms must be sorted, or one power of x1 would give several entries.
  for (auto it = p.coord.cbegin(); it != p.coord.cend();) out.push_back(polynome_next_coeff(it, p.coord.cend()));
  return out;
}

// g with a zero exponent inserted at each of the sorted positions of U.
polynome insert_zero_exponents(const polynome& g, const std::vector<int>& U, int dim) {
  // One cursor walks U and another the exponents of g, so U must be ascending without duplicates
  // and g must have dim - U.size() variables. With dim 4 and U = {1, 3}, the exponents (5, 2)
  // become (5, 0, 2, 0).
  polynome r(dim);
  r.coord.reserve(g.coord.size());
  for (const monomial& t : g.coord) {
    index_t e;
    e.reserve(static_cast<std::size_t>(dim));
    std::size_t u = 0, k = 0;
    for (int i = 0; i < dim; ++i) {
      if (u < U.size() && U[u] == i) {
        e.push_back(0);
        ++u;
      } else {
        e.push_back(t.index[k++]);
      }
    }
    r.coord.emplace_back(t.coeff, index_m(std::move(e)));
  }
  polynome_sort(r);
  return r;
}

// A coefficient that is infinite, NaN or undef: such coefficients never
// cancel (inf - inf is NaN), so no gcd algorithm would end on them; the gcd
// is taken as 1, which leaves a quotient unsimplified instead of wrong.
bool has_non_finite_coefficient(const polynome& p) {
  for (const monomial& t : p.coord)
    if (gen_has_non_finite(t.coeff)) return true;
  return false;
}

}  // namespace

// Cheap cases go first, then gcdheu, then the pseudo-remainder sequence. These routes call back
// here on polynomials in fewer variables, hence the stack check on entry.
polynome polynome_gcd(const polynome& p, const polynome& q) {
  check_stack_depth();
  check_user_interruption();
  if (p.coord.empty()) return q;
  if (q.coord.empty()) return p;
  // Polynomials over variable lists of different lengths have no gcd here:
  // their exponent vectors would be read past their end.
  if (p.dim != q.dim) raise_invalid_dimension(nullptr);
  if (p.dim == 0)
    return polynome_from_constant(gen_gcd(polynome_constant_coeff(p), polynome_constant_coeff(q)), 0);
  if (has_non_finite_coefficient(p) || has_non_finite_coefficient(q)) return polynome_from_constant(gen(1), p.dim);
  polynome g(p.dim);
  if (polynome_gcd_separate_vars(p, q, g)) return g;
  polynome P = p, Q = q;
  index_t perm;
  // From here to the reorder, P, Q and d use the exchanged variable order. Each exit must apply
  // perm to d, or its exponents would belong to the wrong variables.
  const bool exchanged = polynome_exchange_main_var(P, Q, perm);
  polynome pp(p.dim), qp(p.dim), d(p.dim);
  gen pc, qc, dc(1);
  if (gcdheu(P, Q, pp, pc, qp, qc, d, dc, false, false)) {
    if (exchanged) polynome_reorder(d, perm);
    return polynome_mul_gen(d, dc);
  }
  // After a false return pp and qp are the primitive parts, and dc is the gcd of the contents
  // taken out, or 1 when gcdheu gave up before computing it. It is therefore multiplied back
  // below.
  d = polynome_gcd_psr(pp, qp, 0);
  if (exchanged) polynome_reorder(d, perm);
  d = polynome_mul_gen(d, dc);
  make_monic_if_modular(d);
  return d;
}

// A variable missing from one operand cannot occur in the gcd, so the gcd divides every
// coefficient taken over that variable. For p = xy + x and q = x^2, y is absent from q, the
// coefficients of p over y are x and x, and the gcd of x^2, x, x is x. A false return leaves g
// untouched.
bool polynome_gcd_separate_vars(const polynome& p, const polynome& q, polynome& g) {
  if (q.coord.empty()) {
    g = p;
    return true;
  }
  if (p.coord.empty()) {
    g = q;
    return true;
  }
  if (p.dim != q.dim) raise_invalid_dimension(nullptr);
  const int dim = p.dim;
  std::vector<int> U, absent;
  polynome_absent_vars(p, U);
  polynome_absent_vars(q, absent);
  for (int v : absent)
    if (std::find(U.begin(), U.end(), v) == U.end()) U.push_back(v);
  if (U.empty()) return false;
  // No variable is shared, so the gcd is a constant and the numeric contents suffice.
  if (static_cast<int>(U.size()) == dim) {
    g = polynome_from_constant(gen_gcd(polynome_content(p), polynome_content(q)), dim);
    return true;
  }
  std::sort(U.begin(), U.end());
  std::vector<polynome> sp, sq;
  int status = polynome_dense_coeffs_over_vars(p, U, sp);
  if (status < 0) return false;
  if (status > 0) {
    // A positive status is the number of leading positions of U to keep. The table is then rebuilt
    // over that shorter list.
    U.resize(static_cast<std::size_t>(status));
    if (polynome_dense_coeffs_over_vars(p, U, sp) < 0) return false;
  }
  status = polynome_dense_coeffs_over_vars(q, U, sq);
  if (status < 0) return false;
  if (status > 0) {
    // Shortening U for q makes the table of p stale. Both are rebuilt, since slots over different
    // lists would have different dimensions.
    U.resize(static_cast<std::size_t>(status));
    if (polynome_dense_coeffs_over_vars(p, U, sp) != 0 || polynome_dense_coeffs_over_vars(q, U, sq) != 0)
      return false;
  }
  // acc may start as an empty slot: polynome_gcd then returns the other operand, so zero acts as
  // the neutral start. The fold stops once acc is 1, which no further slot can change.
  polynome acc = sq.front();
  auto fold = [&acc](const polynome& slot) {
    if (polynome_is_one(acc)) return false;
    if (!slot.coord.empty()) acc = polynome_gcd(acc, slot);
    return true;
  };
  bool going = true;
  for (const polynome& slot : sp)
    if (going) going = fold(slot);
  for (std::size_t k = 1; k < sq.size() && going; ++k) going = fold(sq[k]);
  g = insert_zero_exponents(acc, U, dim);
  return true;
}

void polynome_lgcd_into(const polynome& p, polynome& g) {
  if (p.dim == 0) {
    g = p;
    return;
  }
  // The incoming g seeds the gcd with x1 dropped, and a zero g adds no constraint. With g = 0 and
  // p = x1^2 y + x1 y^2, acc goes 0, y, y.
  polynome acc = g.dim > 0 ? polynome_drop_first_var(g) : polynome(p.dim - 1);
  acc.dim = p.dim - 1;
  for (auto it = p.coord.cbegin(); it != p.coord.cend();) {
    if (polynome_is_one(acc)) break;
    acc = polynome_gcd(acc, polynome_next_coeff(it, p.coord.cend()));
  }
  if (acc.coord.empty())
    g = polynome_from_constant(gen(1), p.dim);
  else
    g = polynome_prepend_var(acc, 0);
}

polynome polynome_lgcd(const polynome& p) {
  polynome g(p.dim);
  polynome_lgcd_into(p, g);
  return g;
}

void polynome_lgcd_pair(const polynome& p, const polynome& q, polynome& g) {
  if (p.dim == 0) {
    g = p;
    return;
  }
  polynome acc = g.dim > 0 ? polynome_drop_first_var(g) : polynome(p.dim - 1);
  acc.dim = p.dim - 1;
  // Both lists are built up front so that the loop can alternate between them. When one runs out,
  // the rest of the other is still folded in.
  const std::vector<polynome> cp = first_var_coefficients(p), cq = first_var_coefficients(q);
  std::size_t i = 0, j = 0;
  auto step = [&acc](const polynome& c) {
    if (polynome_is_one(acc)) return false;
    acc = polynome_gcd(acc, c);
    return true;
  };
  bool going = true;
  while (going && i < cp.size() && j < cq.size()) {
    going = step(cp[i++]);
    if (going) going = step(cq[j++]);
  }
  while (going && i < cp.size()) going = step(cp[i++]);
  while (going && j < cq.size()) going = step(cq[j++]);
  if (acc.coord.empty())
    g = polynome_from_constant(gen(1), p.dim);
  else
    g = polynome_prepend_var(acc, 0);
}

void polynome_simplify_into(polynome& a, polynome& b, polynome& g) {
  if (polynome_is_one(b)) {
    g = b;
    return;
  }
  if (polynome_is_one(a)) {
    g = a;
    return;
  }
  // gcd(a, 0) is a, so a becomes 1 and b stays 0. The next test mirrors this.
  if (b.coord.empty()) {
    g = a;
    a = polynome_from_constant(gen(1), a.dim);
    return;
  }
  if (a.coord.empty()) {
    g = b;
    b = polynome_from_constant(gen(1), b.dim);
    return;
  }
  // A constant may come as a polynomial of no variable beside one of
  // several: it is read as a constant of the other's variables.
  if (a.dim != b.dim) {
    if (b.dim == 0)
      b = polynome_from_constant(polynome_constant_coeff(b), a.dim);
    else if (a.dim == 0)
      a = polynome_from_constant(polynome_constant_coeff(a), b.dim);
  }
  if (a.dim == 0) {
    gen x = polynome_constant_coeff(a), y = polynome_constant_coeff(b);
    const gen common = gen_simplify_pair(x, y);
    a = polynome_from_constant(x, 0);
    b = polynome_from_constant(y, 0);
    g = polynome_from_constant(common, 0);
    return;
  }
  if (has_non_finite_coefficient(a) || has_non_finite_coefficient(b)) {
    g = polynome_from_constant(gen(1), a.dim);
    return;
  }
  if (polynome_equal(a, b)) {
    g = a;
    a = polynome_from_constant(gen(1), a.dim);
    b = a;
    return;
  }
  if (polynome_gcd_separate_vars(a, b, g)) {
    polynome qa(a.dim), qb(b.dim);
    exactquo(a, g, qa);
    exactquo(b, g, qb);
    a = std::move(qa);
    b = std::move(qb);
    return;
  }
  // gcdheu writes its outputs into a and b while still reading its inputs, and the fallback needs
  // the full operands again, so both work from copies.
  polynome A = a, B = b;
  index_t perm;
  const bool exchanged = polynome_exchange_main_var(A, B, perm);
  gen ca, cb, c(1);
  if (gcdheu(A, B, a, ca, b, cb, g, c, false, true)) {
    // gcdheu returns cofactors without their contents. For 6x + 6 and 4x + 4, ca = 6, cb = 4 and c
    // = 2, so a = 3, b = 2, and g = x + 1 becomes 2x + 2 at the end.
    a = polynome_mul_gen(a, gen_div(ca, c));
    b = polynome_mul_gen(b, gen_div(cb, c));
    if (exchanged) {
      polynome_reorder(a, perm);
      polynome_reorder(b, perm);
      polynome_reorder(g, perm);
    }
    // The gcd with a positive leading coefficient, the cofactors with it.
    if (!g.coord.empty() && gen_is_strictly_positive(gen_neg(g.coord.front().coeff), nullptr)) {
      g = polynome_neg(g);
      a = polynome_neg(a);
      b = polynome_neg(b);
    }
    g = polynome_mul_gen(g, c);
    return;
  }
  // The sequence runs on A and B with their contents, as a and b now hold primitive parts.
  g = polynome_gcd_psr(A, B, 0);
  polynome qa(A.dim), qb(B.dim), rest(A.dim);
  polynome_divrem_recursive(A, g, qa, rest, true, false);
  polynome_divrem_recursive(B, g, qb, rest, true, false);
  // The quotients may have fractions. l gathers the denominators of both, so with 1/2 in qa and
  // 1/3 in qb it is 6. Multiplying both by l and dividing g by l keeps a*g and b*g equal to the
  // operands.
  gen l(1);
  polynome_lcm_coeff_denominators(qa, l);
  polynome_lcm_coeff_denominators(qb, l);
  a = polynome_mul_gen(qa, l);
  b = polynome_mul_gen(qb, l);
  if (exchanged) {
    polynome_reorder(a, perm);
    polynome_reorder(b, perm);
    polynome_reorder(g, perm);
  }
  g = polynome_div_gen(g, l);
}

// Both arguments are overwritten. Multiplying each by the returned gcd gives the former pair back.
polynome polynome_simplify(polynome& a, polynome& b) {
  polynome g(a.dim);
  polynome_simplify_into(a, b, g);
  return g;
}

}  // namespace zarn
