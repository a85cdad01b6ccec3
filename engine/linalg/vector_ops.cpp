#include "linalg/vector_ops.h"

#include "arith/add.h"
#include "arith/neg.h"
#include "values/errors.h"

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

// Stand-ins until the linear algebra is built.

void vecteur_scalar_mul_into(const gen&, const vecteur&, vecteur&) {
  not_yet_available("scalar times vector");
}

gen vecteur_product(const vecteur&, const vecteur&) { not_yet_available("product of matrices"); }

gen gen_dot_product(const gen&, const gen&) { not_yet_available("dot product"); }

}  // namespace zarn
