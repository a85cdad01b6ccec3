// The common factor of a numerator and a denominator; stand-ins until the
// normal forms are built.
#include "normal/normal.h"

#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/gcd.h"
#include "poly/fraction.h"
#include "values/errors.h"
#include "values/numbers.h"

namespace zarn {

gen cmd_non_recursive_normal(const gen&, const eval_context*) { not_yet_available("normal form"); }
gen cmd_normal(const gen&, const eval_context*) { not_yet_available("normal form"); }

// Divides num and den by their gcd in place and returns it; nothing is
// divided when either is one.
gen simplify_num_den_by_gcd(gen& num, gen& den) {
  if (gen_is_one(num) || gen_is_one(den)) return gen(1);
  gen g = gen_gcd(num, den);
  if (!gen_is_one(g) && !gen_is_exactly_zero(g)) {
    num = gen_div(num, g);
    den = gen_div(den, g);
  }
  return g;
}


vecteur lvar_list(const gen&) { not_yet_available("variable lists"); }
gen sym2r_gen(const gen&, const vecteur&, eval_context*) { not_yet_available("rational forms"); }
gen r2e_gen(const gen&, const vecteur&, eval_context*) { not_yet_available("expressions of rational forms"); }
void lvar_collect(const gen&, vecteur&) { not_yet_available("variable lists"); }
gen r2sym_gen(const gen&, const vecteur&, eval_context*) { not_yet_available("rational forms"); }
vecteur algvar_list(const gen&) { not_yet_available("variable lists"); }
void algvar_collect(const gen&, vecteur&) { not_yet_available("variable lists"); }

void gen_split_num_den(const gen& e, gen& num, gen& den) {
  if (e.type == _FRAC) {
    num = e.frac().num;
    den = e.frac().den;
    return;
  }
  num = e;
  den = gen(1);
}

}  // namespace zarn
