// Fraction records, and stand-ins until the polynomial subsystem is built.
#include "poly/poly_arith.h"

#include "arith/add.h"
#include "arith/equal.h"
#include "arith/mul.h"
#include "normal/normal.h"
#include "values/numbers.h"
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

// Sums and differences of a value and a fraction record, without reduction.
fraction gen_add_fraction(const gen& g, const fraction& f) { return fraction(gen_add(gen_mul(g, f.den), f.num), f.den); }
fraction fraction_add_gen(const fraction& f, const gen& g) { return fraction(gen_add(f.num, gen_mul(f.den, g)), f.den); }
fraction gen_sub_fraction(const gen& g, const fraction& f) { return fraction(gen_sub(gen_mul(g, f.den), f.num), f.den); }
fraction fraction_sub_gen(const fraction& f, const gen& g) { return fraction(gen_sub(f.num, gen_mul(f.den, g)), f.den); }

// a - b: the cross products over the gcd of the denominators, reduced by
// the common factor of the numerator and that gcd.
fraction fraction_sub(const fraction& a, const fraction& b) {
  if (gen_is_one(a.den)) return gen_sub_fraction(a.num, b);
  if (gen_is_one(b.den)) return fraction_sub_gen(a, b.num);
  gen r(a.den);
  gen s(b.den);
  gen g0 = simplify_num_den_by_gcd(r, s);
  gen numerator = gen_sub(gen_mul(a.num, s), gen_mul(b.num, r));
  if (gen_is_exactly_zero(numerator)) return fraction(numerator, gen_one);
  simplify_num_den_by_gcd(numerator, g0);
  return fraction(numerator, gen_mul(gen_mul(g0, r), s));
}

bool polynome_lcoeff_is_positive(const polynome&) { not_yet_available("sign of a leading coefficient"); }

}  // namespace zarn
