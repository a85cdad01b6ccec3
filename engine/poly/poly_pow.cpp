// Powers of fraction records, and the stand-in for the powers of sparse
// polynomials until the polynomial arithmetic is built.
#include "poly/poly_pow.h"

#include <climits>

#include "arith/equal.h"
#include "arith/neg.h"
#include "arith/pow.h"
#include "values/bigint.h"
#include "values/errors.h"

namespace zarn {

polynome polynome_pow(const polynome&, int) { not_yet_available("power of a polynome"); }

namespace {

// A negative integer.
bool is_negative_integer(const gen& g) {
  return (g.type == _SMALLINT_ && g.val < 0) || (g.type == _BIGINT && mpz_sgn(gen_mpz(g)) < 0);
}

}  // namespace

fraction fraction_pow_int(const fraction& f, int n) {
  if (n == 0) return fraction(gen(1), gen(1));
  // -(-2^31) does not fit an int: square the power of half the exponent.
  if (n == INT_MIN) return fraction_pow_int(fraction_pow_int(f, n / 2), 2);
  if (n < 0) {
    // Inverting moves the numerator down; an integer denominator keeps the
    // sign in the numerator, so (-2/3)^(-1) is -3/2 and not 3/(-2).
    fraction inverse(f.den, f.num);
    if (is_negative_integer(inverse.den)) inverse = fraction(gen_neg(inverse.num), gen_neg(inverse.den));
    return fraction_pow_int(inverse, -n);
  }
  const gen num = gen_pow_int(f.num, n);
  if (gen_is_one(f.den)) return fraction(num, f.den);
  return fraction(num, gen_pow_int(f.den, n));
}

}  // namespace zarn
