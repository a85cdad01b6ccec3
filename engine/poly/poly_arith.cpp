// Stand-ins until the polynomial subsystem is built.
#include "poly/poly_arith.h"

#include "values/errors.h"

namespace zarn {

void monomials_merge_add(monomial_iterator, monomial_iterator, monomial_iterator, monomial_iterator,
                         std::vector<monomial>&, monomial_order) {
  not_yet_available("sum of polynomials");
}

void monomials_merge_sub(monomial_iterator, monomial_iterator, monomial_iterator, monomial_iterator,
                         std::vector<monomial>&, monomial_order) {
  not_yet_available("difference of polynomials");
}

gen foisplus(const polynome&, const polynome&, const polynome&, const polynome&) {
  not_yet_available("polynomial multiply-add");
}

fraction fraction_sub(const fraction&, const fraction&) { not_yet_available("difference of fractions"); }
fraction gen_add_fraction(const gen&, const fraction&) { not_yet_available("sum of a value and a fraction"); }
fraction fraction_add_gen(const fraction&, const gen&) { not_yet_available("sum of a fraction and a value"); }
fraction gen_sub_fraction(const gen&, const fraction&) { not_yet_available("difference of a value and a fraction"); }
fraction fraction_sub_gen(const fraction&, const gen&) { not_yet_available("difference of a fraction and a value"); }

}  // namespace zarn
