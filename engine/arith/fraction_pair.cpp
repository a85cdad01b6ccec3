// Fraction records: normal form, powers and the operators between
// fractions and values that the value arithmetic dispatches to. The sum of
// two fractions is fraction_add of the value arithmetic.
#include "arith/fraction_pair.h"

#include <climits>
#include <ostream>

#include "arith/add.h"
#include "arith/common_factor.h"
#include "arith/equal.h"
#include "arith/fraction.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "arith/pow.h"
#include "normal/normal.h"
#include "values/bigint.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

namespace {

// False for zero and for every value that is not a plain integer, so fraction_pow_int leaves the
// sign of such denominators where it is.
bool is_negative_integer(const gen& g) {
  return (g.type == _SMALLINT_ && g.val < 0) || (g.type == _BIGINT && mpz_sgn(gen_mpz(g)) < 0);
}

}  // namespace

bool fraction_equal(const fraction& a, const fraction& b) { return gen_equal(a.num, b.num) && gen_equal(a.den, b.den); }

fraction fraction_normal(const fraction& f) {
  // Copies, because the simplifier divides both of its arguments in place and f is const.
  gen n(f.num), d(f.den);
  gen_simplify_pair(n, d);
  // Negating both sides keeps the value: 3/(-1) becomes -3/1.
  if (gen_is_minus_one(d)) {
    n = gen_neg(n);
    d = gen_neg(d);
  }
  // When d*d = -1, 1/d equals -d, so 5/i becomes -5i over 1.
  if (gen_is_sqrt_minus_one(d)) {
    n = gen_mul(gen_neg(d), n);
    d = gen(1);
  }
  return fraction(n, d);
}

fraction fraction_pow_int(const fraction& f, int n) {
  // Answered before f is looked at, so even a zero numerator gives 1/1.
  if (n == 0) return fraction(gen(1), gen(1));
  // -(-2^31) does not fit an int: square the power of half the exponent.
  if (n == INT_MIN) return fraction_pow_int(fraction_pow_int(f, n / 2), 2);
  if (n < 0) {
    // Inverting moves the numerator down; an integer denominator keeps the
    // sign in the numerator, so (-2/3)^(-1) is -3/2 and not 3/(-2).
    fraction inverse(f.den, f.num);
    if (is_negative_integer(inverse.den)) inverse = fraction(gen_neg(inverse.num), gen_neg(inverse.den));
    // The exponent is now positive, so this recursion goes one level deep; -n fits because INT_MIN
    // has already returned.
    return fraction_pow_int(inverse, -n);
  }
  const gen num = gen_pow_int(f.num, n);
  if (gen_is_one(f.den)) return fraction(num, f.den);
  return fraction(num, gen_pow_int(f.den, n));
}

std::ostream& fraction_print_stream(std::ostream& out, const fraction& f) {
  return out << gen_print_default(f.num) << "/" << gen_print_default(f.den) << " ";
}

// These four put g over f.den, which passes through unchanged: 3 + 1/2 is (3*2 + 1)/2 = 7/2.
fraction gen_add_fraction(const gen& g, const fraction& f) { return fraction(gen_add(gen_mul(g, f.den), f.num), f.den); }
fraction fraction_add_gen(const fraction& f, const gen& g) { return fraction(gen_add(f.num, gen_mul(f.den, g)), f.den); }
fraction gen_sub_fraction(const gen& g, const fraction& f) { return fraction(gen_sub(gen_mul(g, f.den), f.num), f.den); }
fraction fraction_sub_gen(const fraction& f, const gen& g) { return fraction(gen_sub(f.num, gen_mul(f.den, g)), f.den); }

fraction fraction_sub(const fraction& a, const fraction& b) {
  if (gen_is_one(a.den)) return gen_sub_fraction(a.num, b);
  // a - n is computed as (-n) + a, which keeps a's denominator.
  if (gen_is_one(b.den)) return gen_add_fraction(gen_neg(b.num), a);
  gen d1(a.den), d2(b.den);
  // h receives the common factor and d1, d2 keep the cofactors, so h*d1*d2 is the common
  // denominator. For 5/6 - 1/10: h = 2, d1 = 3, d2 = 5 and n = 25 - 3 = 22.
  gen h = simplify_num_den_by_gcd(d1, d2);
  gen n = gen_sub(gen_mul(a.num, d2), gen_mul(b.num, d1));
  if (gen_is_zero(n)) return fraction(n, gen(1));
  // A Gaussian numerator over integer denominators keeps an integer one,
  // as in fraction_add.
  gen den = gen_mul(gen_mul(h, d1), d2);
  if (reduce_gaussian_over_integer(n, den)) return fraction(n, den);
  // With both operands in lowest terms, n can share a factor only with h, not with d1 or d2, so
  // this smaller gcd is enough: 22 and 2 become 11 and 1, giving 11/15.
  simplify_num_den_by_gcd(n, h);
  return fraction(n, gen_mul(gen_mul(h, d1), d2));
}

fraction gen_mul_fraction(const gen& g, const fraction& f) {
  if (gen_is_one(f.den)) return fraction(gen_mul(g, f.num), f.den);
  gen factor(g), den(f.den);
  // Only g is simplified against the denominator: 6 * 5/4 turns 6, 4 into 3, 2 and gives 15/2. A
  // factor already common to f.num and f.den stays.
  gen_simplify_pair(factor, den);
  return fraction(gen_mul(factor, f.num), den);
}

fraction fraction_mul_gen(const fraction& f, const gen& g) {
  if (gen_is_one(f.den)) return fraction(gen_mul(f.num, g), f.den);
  gen factor(g), den(f.den);
  gen_simplify_pair(factor, den);
  return fraction(gen_mul(f.num, factor), den);
}

fraction fraction_mul(const fraction& a, const fraction& b) {
  if (gen_is_one(a.den)) return gen_mul_fraction(a.num, b);
  if (gen_is_one(b.den)) return gen_mul_fraction(b.num, a);
  gen p1(a.num), d1(b.den), p2(b.num), d2(a.den);
  // Each numerator is simplified against the other operand's denominator, which keeps the products
  // small: 4/9 * 3/8 reduces to 1/3 * 1/2 = 1/6.
  gen_simplify_pair(p1, d1);
  gen_simplify_pair(p2, d2);
  return fraction(gen_mul(p1, p2), gen_mul(d1, d2));
}

fraction gen_div_fraction(const gen& g, const fraction& f) {
  gen factor(g), n(f.num);
  // g/(n/d) is g*d/n, so g can cancel against the numerator of f: 6/(4/5) gives 3*5/2 = 15/2.
  gen_simplify_pair(factor, n);
  return fraction(gen_mul(factor, f.den), n);
}

fraction fraction_div_gen(const fraction& f, const gen& g) {
  gen n(f.num), factor(g);
  gen_simplify_pair(n, factor);
  return fraction(n, gen_mul(factor, f.den));
}

fraction fraction_div(const fraction& a, const fraction& b) {
  if (gen_is_one(a.den)) return gen_div_fraction(a.num, b);
  if (gen_is_one(b.den)) return fraction_div_gen(a, b.num);
  gen p1(a.num), p2(b.num), q1(b.den), q2(a.den);
  // Dividing crosses the operands over, so numerators cancel with numerators and denominators with
  // denominators: (4/9)/(2/3) leaves p1 = 2, p2 = 1, q1 = 1, q2 = 3, that is 2/3.
  gen_simplify_pair(p1, p2);
  gen_simplify_pair(q1, q2);
  return fraction(gen_mul(p1, q1), gen_mul(p2, q2));
}

}  // namespace zarn
