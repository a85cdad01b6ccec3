// Coefficient-wise quotients, contents and constants of sparse polynomials
// are built here; the Euclidean division of polynomials and the quotients of
// fraction records are stand-ins until the polynomial subsystem is built.
#include "poly/poly_div.h"

#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/gcd.h"
#include "values/errors.h"
#include "values/numbers.h"

namespace zarn {

polynome polynome_div_gen(const polynome& p, const gen& c) {
  if (gen_is_one(c)) return p;
  polynome q(p.dim);
  q.is_strictly_greater = p.is_strictly_greater;
  q.m_is_strictly_greater = p.m_is_strictly_greater;
  q.coord.reserve(p.coord.size());
  for (const monomial& m : p.coord) q.coord.emplace_back(gen_div(m.value, c), m.index);
  return q;
}

gen polynome_content(const polynome& p) {
  gen g(0);
  for (const monomial& m : p.coord) {
    g = gen_gcd(g, m.value);
    if (gen_is_one(g)) return g;
  }
  // The zero polynomial has content one, not the gcd of nothing.
  if (p.coord.empty()) return gen(1);
  return g;
}

polynome polynome_from_constant(const gen& c, int dim) {
  polynome p(dim);
  if (!gen_is_exactly_zero(c)) p.coord.emplace_back(c, index_m(index_t(static_cast<std::size_t>(dim), 0)));
  return p;
}

bool hashdivrem1(const polynome&, const polynome&, polynome&, polynome&, int) {
  not_yet_available("division of polynomials");
}

fraction fraction_div(const fraction&, const fraction&) { not_yet_available("quotient of two fractions"); }

fraction fraction_div_gen(const fraction&, const gen&) { not_yet_available("quotient of a fraction by a value"); }

fraction gen_div_fraction(const gen&, const fraction&) { not_yet_available("quotient of a value by a fraction"); }

}  // namespace zarn
