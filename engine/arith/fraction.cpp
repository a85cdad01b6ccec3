#include "arith/fraction.h"

#include <gmp.h>

#include "arith/equal.h"
#include "arith/neg.h"
#include "elementary/command_table.h"
#include "poly/fraction.h"
#include "poly/polynome.h"
#include "values/bigint.h"
#include "values/errors.h"
#include "values/gen_user.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

// The symbolic form needs the quotient builders, which come with the
// fraction arithmetic.
gen _FRAC2_SYMB(const gen&) { not_yet_available("symbolic form of a fraction"); }

bool gen_is_minus_one(const gen& g) {
  switch (g.type) {
    case _SMALLINT_: return g.val == -1;
    case _DOUBLE_: return g.dbl == -1.0;
    case _BIGINT: return mpz_cmp_si(gen_mpz(g), -1) == 0;
    case _COMPLEX: return gen_is_minus_one(g.pair()[0]) && gen_is_zero(g.pair()[1]);
    case _POLYNOME: return polynome_is_constant(g.poly()) && gen_is_minus_one(g.poly().coord.front().value);
    case _VECT: return g.vect().size() == 1 && gen_is_minus_one(g.vect().front());
    case _SYMB: return g.symb().operation == fn_minus && gen_is_one(g.symb().argument);
    case _FRAC: return gen_equal(g.frac().num, gen_neg(g.frac().den));
    case _MODULAR:
      // Modulo 2, minus one is one.
      if (gen_equal(g.pair()[1], gen_two)) return gen_is_one(g.pair()[0]);
      return gen_is_minus_one(g.pair()[0]);
    case _USERTYPE: return g.user().is_minus_one();
    default: return false;
  }
}

}  // namespace zarn
