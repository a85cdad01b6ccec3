#include "linalg/vector_ops.h"

#include <algorithm>
#include <cmath>

#include "arith/add.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "arith/order.h"
#include "session/stack_guard.h"
#include "values/errors.h"
#include "values/identifier.h"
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

bool gen_is_matrix(const gen& g) { return g.type == _VECT && vecteur_is_matrix(g.vect()); }

bool vecteur_is_matrix(const vecteur& v) { return vecteur_is_matrix_flag(v, false); }

bool vecteur_is_matrix_flag(const vecteur& v, bool allow_nested) {
  if (v.empty() || v.front().type != _VECT) return false;
  const std::size_t columns = v.front().vect().size();
  for (std::size_t i = 1; i < v.size(); ++i) {
    const gen& row = v[i];
    if (row.type != _VECT || row.vect().size() != columns) return false;
    if (!allow_nested && !row.vect().empty() && row.vect().front().type == _VECT) return false;
  }
  return true;
}

void matrix_transpose_core(const vecteur& m, vecteur& out, std::size_t k) {
  out.clear();
  if (m.empty()) return;
  if (k == 0) k = m.size();
  const std::size_t columns = m.front().type == _VECT ? m.front().vect().size() : 0;
  out.reserve(columns);
  for (std::size_t j = 0; j < columns; ++j) {
    vecteur row;
    row.reserve(k);
    for (std::size_t i = 0; i < m.size(); ++i) {
      // A ragged list is not a matrix: refuse it rather than read past a row.
      if (m[i].type != _VECT || m[i].vect().size() <= j) raise_invalid_dimension(nullptr);
      row.push_back(m[i].vect()[j]);
    }
    row.resize(k, gen(0));
    out.push_back(gen_from_vecteur(std::move(row)));
  }
}

vecteur matrix_transpose(const vecteur& m) {
  vecteur out;
  matrix_transpose_core(m, out, 0);
  return out;
}

vecteur vecteur_deep_copy(const vecteur& v) {
  check_stack_depth();
  vecteur out;
  out.reserve(v.size());
  for (const gen& e : v) out.push_back(e.type == _VECT ? gen_from_vecteur(vecteur_deep_copy(e.vect())) : e);
  return out;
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

bool gen_is_float_numeric(const gen& g) {
  switch (g.type) {
    case _DOUBLE_: return true;
    case _COMPLEX: return gen_is_float_numeric(g.pair()[0]) && gen_is_float_numeric(g.pair()[1]);
    case _IDNT: return same_identifier(g, symbol_pi);
    case _VECT:
      for (const gen& e : g.vect())
        if (!gen_is_float_numeric(e)) return false;
      return true;
    default: return false;
  }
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

vecteur vecteur_merge_unique(const vecteur& a, const vecteur& b) {
  if (a.empty()) return b;
  vecteur out = a;
  if (static_cast<double>(b.size()) <= std::log(static_cast<double>(a.size()))) {
    for (const gen& g : b)
      if (vecteur_position(out, g) == 0) out.push_back(g);
    return out;
  }
  out.insert(out.end(), b.begin(), b.end());
  std::sort(out.begin(), out.end(), gen_order_less);
  out.erase(std::unique(out.begin(), out.end(), [](const gen& x, const gen& y) { return gen_equal(x, y); }), out.end());
  return out;
}

// Stand-ins until the linear algebra is built.

gen vecteur_product(const vecteur&, const vecteur&) { not_yet_available("product of matrices"); }

gen gen_dot_product(const gen&, const gen&) { not_yet_available("dot product"); }

vecteur matrix_inverse(const vecteur&, const eval_context*) { not_yet_available("inverse matrix"); }

void modular_rref(const vecteur&, vecteur&, vecteur&, gen&, int, int, int, int, bool, int, const gen&, int) {
  not_yet_available("modular row reduction");
}

}  // namespace zarn
