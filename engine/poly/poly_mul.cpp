// The polynomial subsystem is not built yet: its products are stand-ins.
// polynome_is_one is a plain test on the record and is complete.
#include "poly/poly_mul.h"

#include "arith/equal.h"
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

fraction fraction_mul(const fraction&, const fraction&) { not_yet_available("product of two fractions"); }

fraction fraction_mul_gen(const fraction&, const gen&) { not_yet_available("product of a fraction by a value"); }

fraction gen_mul_fraction(const gen&, const fraction&) { not_yet_available("product of a value by a fraction"); }

fraction fraction_normal(const fraction&) { not_yet_available("normal form of a fraction"); }

}  // namespace zarn
