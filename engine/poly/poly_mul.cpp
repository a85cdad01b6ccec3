// Products of fraction records; the polynomial products are stand-ins until
// the polynomial subsystem is built. polynome_is_one is a plain test on the
// record and is complete.
#include "poly/poly_mul.h"

#include "arith/equal.h"
#include "arith/mul.h"
#include "normal/normal.h"
#include "values/errors.h"

namespace zarn {

bool polynome_is_one(const polynome& p) { return polynome_is_constant(p) && gen_is_one(p.coord.front().value); }

polynome polynome_mul_gen(const polynome&, const gen&) { not_yet_available("product of a polynome by a value"); }

polynome gen_mul_polynome(const gen&, const polynome&) { not_yet_available("product of a value by a polynome"); }

polynome polynome_shift_mul(const polynome&, const index_m&, const gen&) {
  not_yet_available("shifted product of a polynome");
}

void smallmult(const polynome&, const polynome&, polynome&, const gen&) {
  not_yet_available("product of two polynomes");
}

polynome polynome_neg(const polynome&) { not_yet_available("negation of a polynome"); }

// a * b with a.num and b.den, and b.num and a.den, reduced crosswise first.
fraction fraction_mul(const fraction& a, const fraction& b) {
  if (gen_is_one(a.den)) return gen_mul_fraction(a.num, b);
  if (gen_is_one(b.den)) return gen_mul_fraction(b.num, a);
  gen an(a.num), bd(b.den), bn(b.num), ad(a.den);
  simplify_num_den_by_gcd(an, bd);
  simplify_num_den_by_gcd(bn, ad);
  return fraction(gen_mul(an, bn), gen_mul(ad, bd));
}

// f * g with g and the denominator reduced by their common factor first.
fraction fraction_mul_gen(const fraction& f, const gen& g) {
  if (gen_is_one(f.den)) return fraction(gen_mul(f.num, g), f.den);
  gen factor(g), den(f.den);
  simplify_num_den_by_gcd(factor, den);
  return fraction(gen_mul(f.num, factor), den);
}

fraction gen_mul_fraction(const gen& g, const fraction& f) {
  if (gen_is_one(f.den)) return fraction(gen_mul(g, f.num), f.den);
  gen factor(g), den(f.den);
  simplify_num_den_by_gcd(factor, den);
  return fraction(gen_mul(factor, f.num), den);
}

fraction fraction_normal(const fraction&) { not_yet_available("normal form of a fraction"); }

}  // namespace zarn
