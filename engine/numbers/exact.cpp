#include "numbers/exact.h"

#include <gmp.h>

#include <climits>
#include <cmath>
#include <vector>

#include "arith/arith.h"
#include "session/context.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/elementwise.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// Far more terms than any double needs: with a zero epsilon the remainders
// of a double reach 0 within a few dozen steps; the bound only guards the
// loop.
constexpr std::size_t most_terms = 80;

// The continued fraction of x, each term taken from x scaled by 1 + eps so
// that a value just below an integer counts as that integer, stopped when
// the remainder drops below the tolerance, which grows with the square of
// each new term. A term that does not fit a machine integer gives the exact
// binary value of x instead. x finite.
gen float_to_rational(double x, double eps) {
  if (x < 0) return gen_neg(float_to_rational(-x, eps));
  const double original = x;
  const double factor = 1 + eps;
  std::vector<int> terms;
  for (;;) {
    const double scaled = std::trunc(x * factor);
    if (!(scaled <= INT_MAX) || terms.size() == most_terms) return double_exact_binary_value(original);
    const int c = static_cast<int>(scaled);
    terms.push_back(c);
    // The remainder is taken from x itself, not from the scaled value: it
    // is negative when the term was rounded up, and that ends the expansion.
    const double r = x - c;
    if (r < eps) break;
    x = 1 / r;
    eps *= x * x;
  }
  gen v(terms.back());
  for (std::size_t k = terms.size() - 1; k-- > 0;) v = gen_add(gen(terms[k]), gen_inv(v, nullptr));
  return v;
}

}  // namespace

gen double_exact_binary_value(double x) {
  int exponent = 0;
  // x = mantissa * 2^(exponent - 53) with an integer mantissa of 53 bits.
  const double mantissa = std::ldexp(std::frexp(x, &exponent), 53);
  exponent -= 53;
  mpz_holder m;
  mpz_set_d(m.z, mantissa);
  if (mpz_sgn(m.z) == 0) return gen(0);
  // Trailing zero bits of the mantissa shorten the power of 2.
  const unsigned long zeros = mpz_scan1(m.z, 0);
  mpz_tdiv_q_2exp(m.z, m.z, zeros);
  exponent += static_cast<int>(zeros);
  if (exponent >= 0) {
    mpz_mul_2exp(m.z, m.z, static_cast<unsigned long>(exponent));
    return gen_from_mpz_narrowed(m.z);
  }
  mpz_holder power;
  mpz_setbit(power.z, static_cast<unsigned long>(-exponent));
  return gen_div(gen_from_mpz_narrowed(m.z), gen_from_mpz_narrowed(power.z));
}

gen cmd_exact(const gen& value, const eval_context* ctx) {
  switch (value.type) {
    case _DOUBLE_:
      if (!std::isfinite(value.dbl)) return value;
      return float_to_rational(value.dbl, std::fabs(eval_context_epsilon(ctx)));
    case _COMPLEX:
      return gen_add(cmd_exact(value.pair()[0], ctx), gen_mul(imaginary_unit, cmd_exact(value.pair()[1], ctx)));
    case _VECT:
      return apply_elementwise_ctx(value, cmd_exact, ctx);
    case _SYMB:
      return gen_symbolic(value.symb().operation, cmd_exact(value.symb().argument, ctx));
    default:
      return value;
  }
}

}  // namespace zarn
