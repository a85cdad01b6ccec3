// Sparse multivariate polynomials: the data records. The arithmetic is
// built with the polynomial subsystem.
#pragma once

#include <vector>

#include "values/gen.h"

namespace zarn {

using index_t = std::vector<short>;  // exponent vector

// Exponent vector shared between monomials.
class index_m {
 public:
  index_m() = default;
  explicit index_m(const index_t& exponents) : exponents_(exponents) {}
  const index_t& exponents() const { return exponents_; }
  std::size_t size() const { return exponents_.size(); }
  bool is_zero() const {
    for (short e : exponents_)
      if (e) return false;
    return true;
  }

 private:
  index_t exponents_;
};

struct monomial {
  index_m index;
  gen value;
  monomial() = default;
  monomial(const gen& coefficient, const index_m& exponents) : index(exponents), value(coefficient) {}
};

using monomial_order = bool (*)(const index_m&, const index_m&);

struct polynome {
  int dim = 0;
  std::vector<monomial> coord;  // in monomial order, the constant last
  monomial_order is_strictly_greater = nullptr;
  monomial_order m_is_strictly_greater = nullptr;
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

// Exactly one monomial whose exponents are all 0.
inline bool polynome_is_constant(const polynome& p) {
  return p.coord.size() == 1 && p.coord.front().index.is_zero();
}

}  // namespace zarn
