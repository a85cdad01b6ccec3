#include "linalg/vector_ops.h"

#include "arith/add.h"
#include "arith/divide.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "session/stack_guard.h"
#include "values/errors.h"
#include "values/numbers.h"

namespace zarn {

vecteur vecteur_add(const vecteur& a, const vecteur& b) {
  const vecteur& longer = a.size() >= b.size() ? a : b;
  const std::size_t common = a.size() < b.size() ? a.size() : b.size();
  vecteur out;
  out.reserve(longer.size());
  for (std::size_t i = 0; i < common; ++i) out.push_back(gen_add(a[i], b[i]));
  for (std::size_t i = common; i < longer.size(); ++i) out.push_back(longer[i]);
  return out;
}

vecteur vecteur_sub(const vecteur& a, const vecteur& b) {
  const std::size_t common = a.size() < b.size() ? a.size() : b.size();
  vecteur out;
  out.reserve(a.size() > b.size() ? a.size() : b.size());
  for (std::size_t i = 0; i < common; ++i) out.push_back(gen_sub(a[i], b[i]));
  for (std::size_t i = common; i < a.size(); ++i) out.push_back(a[i]);
  for (std::size_t i = common; i < b.size(); ++i) out.push_back(gen_neg(b[i]));
  return out;
}

vecteur vecteur_negate(const vecteur& v) {
  vecteur out;
  out.reserve(v.size());
  for (const gen& e : v) out.push_back(gen_neg(e));
  return out;
}

bool gen_is_matrix(const gen& g) {
  if (g.type != _VECT) return false;
  const vecteur& v = g.vect();
  if (v.empty() || v.front().type != _VECT) return false;
  const std::size_t columns = v.front().vect().size();
  for (std::size_t i = 1; i < v.size(); ++i) {
    const gen& row = v[i];
    if (row.type != _VECT || row.vect().size() != columns) return false;
    if (!row.vect().empty() && row.vect().front().type == _VECT) return false;
  }
  return true;
}

vecteur matrix_identity(int n) {
  vecteur rows;
  if (n <= 0) return rows;
  rows.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    vecteur row(static_cast<std::size_t>(n), gen(0));
    row[static_cast<std::size_t>(i)] = gen(1);
    rows.push_back(gen_from_vecteur(std::move(row)));
  }
  return rows;
}

bool vecteur_is_square_matrix(const vecteur& v) {
  if (v.empty() || v.front().type != _VECT || v.front().vect().size() != v.size()) return false;
  for (std::size_t i = 1; i < v.size(); ++i) {
    const gen& row = v[i];
    if (row.type != _VECT || row.vect().size() != v.size()) return false;
    if (row.vect().front().type == _VECT) return false;
  }
  return true;
}

vecteur vecteur_scalar_div(const vecteur& v, const gen& g) {
  vecteur out;
  out.reserve(v.size());
  // A row of a matrix is a list: gen_div divides it element by element.
  for (const gen& e : v) out.push_back(gen_div(e, g));
  return out;
}

void vecteur_scalar_mul_into(const gen& c, const vecteur& v, vecteur& out) {
  check_stack_depth();
  out.clear();
  if (v.empty()) return;
  out.reserve(v.size());
  if (v.front().type == _VECT && gen_is_matrix(gen_from_vecteur(v))) {
    for (const gen& row : v) {
      if (row.type != _VECT) {
        out.push_back(gen_mul(c, row));
        continue;
      }
      vecteur product;
      vecteur_scalar_mul_into(c, row.vect(), product);
      out.push_back(gen_from_vecteur(std::move(product), VECT_LIST));
    }
    return;
  }
  // The element on the left; a zero factor keeps the length (x*0 each).
  const gen factor = gen_is_zero(c) ? gen(0) : c;
  for (const gen& x : v) out.push_back(gen_mul(x, factor));
}

// Stand-ins until the linear algebra is built.

gen vecteur_product(const vecteur&, const vecteur&) { not_yet_available("product of matrices"); }

gen gen_dot_product(const gen&, const gen&) { not_yet_available("dot product"); }

vecteur matrix_inverse(const vecteur&, const eval_context*) { not_yet_available("inverse matrix"); }

}  // namespace zarn
