/*
 * Checks exact integer division: truncated and nearest quotients, remainders, extended gcd, the
 * combination of two congruences and powers of minus one, on machine, big and Gaussian integers.
 * Fixed tables cover signs, zero and overflow. Random rounds then check the defining identities,
 * using the library's own sums and products, so a failure there can also come from that
 * arithmetic. Results are mostly compared as decimal text, which ignores whether a number is
 * stored as a machine or a big integer.
 */
#include <gtest/gtest.h>
#include <gmp.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "arith/add.h"
#include "arith/compare.h"
#include "arith/equal.h"
#include "arith/iquo.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "elementary/commands.h"
#include "test_util.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"
#include "values/vecteur.h"
#include "value_builders.h"

namespace zarn {
namespace {

// Gives -1, 0 or 1 for a machine integer and the sign reported by GMP otherwise. The argument must
// be an integer: whatever is not a _SMALLINT_ is read as a big integer.
int sign(const gen& g) { return g.type == _SMALLINT_ ? (g.val > 0) - (g.val < 0) : mpz_sgn(gen_mpz(g)); }

// The complete text, shared by the checks of the quotient functions below.
const std::string division_by_zero = "Division by 0 Error: Bad Argument Value";

// Quotients are cut towards zero and the remainder takes the sign of the dividend: -7 by 2 gives
// -3 and -1, since 2 * -3 - 1 = -7, whereas rounding down would give -4 and 1.
TEST(IquoTest, TruncatingQuotientsAndRemainders) {
  struct Case {
    gen a, b;
    const char* quo;
    const char* rem;
  };
  const std::vector<Case> cases = {
      {7, 2, "3", "1"},
      {-7, 2, "-3", "-1"},
      {7, -2, "-3", "1"},
      {-7, -2, "3", "-1"},
      {6, 3, "2", "0"},
      {0, 5, "0", "0"},
      {7, 1, "7", "0"},
      {7, -1, "-7", "0"},
      // The machine division would overflow: -2147483648 / -1.
      {gen(INT_MIN), -1, "2147483648", "0"},
      {gen(INT_MIN), 2, "-1073741824", "0"},
      {integer("123456789012345678901234567890"), 7, "17636684144620811271604938270", "0"},
      {integer("-123456789012345678901234567891"), 7, "-17636684144620811271604938270", "-1"},
      {integer("123456789012345678901234567891"), integer("-1000000000000000000000"), "-123456789", "12345678901234567891"},
      {5, integer("1000000000000000000000"), "0", "5"},
      {-5, integer("-1000000000000000000000"), "0", "-5"},
      {integer("2147483648"), gen(INT_MIN), "-1", "0"},
  };
  // Each row goes through the separate functions and the combined one, which must agree.
  for (const Case& c : cases) {
    const std::string where = text(c.a) + " " + text(c.b);
    EXPECT_EQ(text(gen_iquo(c.a, c.b)), c.quo) << where;
    EXPECT_EQ(text(gen_irem(c.a, c.b)), c.rem) << where;
    // Starts with a value that no row expects, so a quotient that was never written is noticed.
    gen q(99);
    EXPECT_EQ(text(gen_irem_quo(c.a, c.b, q)), c.rem) << where;
    EXPECT_EQ(text(q), c.quo) << where;
  }
}

// a = b q + r with |r| < |b| and r of the sign of a, checked with the sums
// and products of the arithmetic, on random machine and big integers.
TEST(IquoTest, DivisionIdentityOnRandomIntegers) {
  // The constant seed makes the sequence repeatable, so a failing round can be run again.
  std::mt19937_64 random(7);
  // Starts between -1000 and 1000, then for each word multiplies by 2^32 and adds a number of up
  // to 31 bits. With 0 words the result stays a machine integer.
  const auto random_integer = [&](int words) {
    gen x(static_cast<int>(random() % 2001) - 1000);
    for (int w = 0; w < words; ++w)
      x = gen_add(gen_mul(x, integer("4294967296")), gen_from_int64(static_cast<std::int64_t>(random() >> 33)));
    return x;
  };
  for (int round = 0; round < 300; ++round) {
    // The dividend gets 0 to 3 words and the divisor 0 to 2, so dividends smaller than the
    // divisor, with quotient 0, can occur too.
    const gen a = random_integer(static_cast<int>(random() % 4));
    gen b = random_integer(static_cast<int>(random() % 3));
    // A zero divisor would make gen_iquo raise an error and end the test; it is covered separately
    // below.
    if (gen_is_zero(b)) b = gen(3);
    const std::string where = text(a) + " " + text(b);
    const gen q = gen_iquo(a, b);
    const gen r = gen_irem(a, b);
    EXPECT_TRUE(gen_equal(gen_add(gen_mul(b, q), r), a)) << where;
    // A zero remainder has no sign and must be let through for dividends of either sign.
    EXPECT_TRUE(sign(r) == 0 || sign(r) == sign(a)) << where;
    const gen abs_r = sign(r) < 0 ? gen_neg(r) : r;
    const gen abs_b = sign(b) < 0 ? gen_neg(b) : b;
    // The identity alone would also hold for a quotient that is off by one; the bound on the
    // remainder rules that out.
    EXPECT_LT(sign(gen_sub(abs_r, abs_b)), 0) << where;
    gen q2;
    EXPECT_TRUE(gen_equal(gen_irem_quo(a, b, q2), r)) << where;
    EXPECT_TRUE(gen_equal(q2, q)) << where;
  }
}

// The two families differ on purpose here: a quotient by zero raises an error, while a remainder
// by zero returns the dividend unchanged.
TEST(IquoTest, ZeroDivisors) {
  EXPECT_EQ(error_text([] { gen_iquo(7, 0); }), division_by_zero);
  EXPECT_EQ(error_text([] { gen_iquo(integer("123456789012345678901234567890"), 0); }), division_by_zero);
  EXPECT_EQ(error_text([] { gen_iquo(gauss(7, 5), 0); }), division_by_zero);
  EXPECT_EQ(error_text([] { gen_iquo_nearest(7, 0); }), division_by_zero);
  // A zero big integer (never made by the arithmetic, which narrows).
  mpz_t z;
  // mpz_init sets z to 0, so this gives a _BIGINT holding zero. A check that knows only the
  // machine integer 0 would miss it and pass a zero divisor to GMP.
  mpz_init(z);
  const gen big_zero = gen_from_mpz(z);
  mpz_clear(z);
  EXPECT_EQ(error_text([&] { gen_iquo(integer("123456789012345678901234567890"), big_zero); }), division_by_zero);
  // The remainders give the dividend back.
  EXPECT_EQ(text(gen_irem(7, 0)), "7");
  EXPECT_EQ(text(gen_irem(integer("123456789012345678901234567890"), 0)), "123456789012345678901234567890");
  EXPECT_EQ(text(gen_irem(-5, big_zero)), "-5");
  EXPECT_EQ(text(gen_irem(gauss(7, 5), 0)), "7+5*i");
  // Holds a recognisable value, because with a zero divisor the combined function must leave the
  // quotient argument alone; the last check of the test looks for the 42.
  gen q(42);
  EXPECT_EQ(text(gen_irem_quo(7, 0, q)), "7");
  EXPECT_EQ(text(gen_irem_quo(integer("123456789012345678901234567890"), big_zero, q)), "123456789012345678901234567890");
  EXPECT_EQ(text(q), "42");
}

// Divisors 1 and -1 work for a dividend that is not a number, so they have to be handled before
// the types are examined. With 2 the same dividend is refused.
TEST(IquoTest, TypeErrorsAndUnitDivisors) {
  const gen x = letter_gen('x');
  EXPECT_TRUE(gen_equal(gen_iquo(x, 1), x));
  EXPECT_TRUE(gen_equal(gen_iquo(x, -1), gen_neg(x)));
  EXPECT_EQ(error_text([&] { gen_iquo(x, 2); }), "iquo Error: Bad Argument Type");
  EXPECT_EQ(error_text([] { gen_iquo(gen(7.5), 2); }), "iquo Error: Bad Argument Type");
  EXPECT_EQ(error_text([&] { gen_irem(x, 2); }), "% Error: Bad Argument Type");
  EXPECT_EQ(error_text([] { gen_irem(7, gen(2.0)); }), "% Error: Bad Argument Type");
  gen q;
  EXPECT_EQ(error_text([&] { gen_irem_quo(x, 2, q); }), "irem Error: Bad Argument Type");
  // The combined function does not accept a Gaussian dividend with a machine integer divisor,
  // although gen_iquo and gen_irem do, as does the combined function itself for a complex divisor.
  EXPECT_EQ(error_text([&] { gen_irem_quo(gauss(7, 5), 2, q); }), "irem Error: Bad Argument Type");
}

TEST(IquoTest, GaussianQuotientsAndRemainders) {
  struct Case {
    gen a, b;
    const char* quo;
    const char* rem;
  };
  // With an integer divisor, 7+5i by 3 has quotient 2+i, but 5 reduces to -1 because the remainder
  // lies around zero. With the divisor 2+i the exact quotient is (19+3i)/5 = 3.8+0.6i, rounded to
  // 4+i, and 7+5i - (2+i)(4+i) = -i. The last row contains a tie: the exact quotient is 2-1.5i,
  // and -1.5 goes to -2.
  const std::vector<Case> cases = {
      // Parts divided separately by an integer; the remainder reduces them
      // symmetrically.
      {gauss(7, 5), 2, "3+2*i", "1+i"},
      {gauss(7, 5), 3, "2+i", "1-i"},
      {gauss(-7, 5), integer("10000000000000000000000"), "0", "-7+5*i"},
      // A complex divisor: the quotient rounded to the nearest.
      {gauss(7, 5), gauss(1, 1), "6-i", "0"},
      {gauss(7, 5), gauss(2, 1), "4+i", "-i"},
      {10, gauss(2, 1), "4-2*i", "0"},
      {gauss(3, 4), gauss(0, 2), "2-2*i", "-1"},
  };
  for (const Case& c : cases) {
    const std::string where = text(c.a) + " " + text(c.b);
    EXPECT_EQ(text(gen_iquo(c.a, c.b)), c.quo) << where;
    EXPECT_EQ(text(gen_irem(c.a, c.b)), c.rem) << where;
  }
  gen q;
  EXPECT_EQ(text(gen_irem_quo(gauss(7, 5), gauss(2, 1), q)), "-i");
  EXPECT_EQ(text(q), "4+i");
}

// a = b q + r with norm(r) <= norm(b) / 2 for random Gaussian integers and
// divisors with an imaginary part. (By an integer divisor the quotient
// truncates each part while the remainder reduces each part symmetrically:
// the two are not meant to satisfy the identity together.)
TEST(IquoTest, GaussianDivisionIdentity) {
  std::mt19937 random(11);
  // Draws a part from -100 to 100.
  const auto part = [&] { return static_cast<int>(random() % 201) - 100; };
  for (int round = 0; round < 300; ++round) {
    // The larger real part makes the quotient usually well above 1, so the rounding has something
    // to work on.
    const gen a = gauss(part() * 1000, part());
    int im = part();
    // Keeps the divisor both complex and nonzero, which the rounded division checked here
    // requires.
    if (im == 0) im = 1;
    const gen b = gauss(part(), im);
    const std::string where = text(a) + " " + text(b);
    const gen q = gen_iquo(a, b);
    const gen r = gen_irem(a, b);
    EXPECT_TRUE(gen_equal(gen_add(gen_mul(b, q), r), a)) << where;
    // Rounding moves each part of the quotient by at most 1/2, so norm(r/b) is at most 1/4 + 1/4 =
    // 1/2. Doubling norm(r) allows the comparison to stay within integers.
    const gen twice_norm_r = gen_mul(2, gen_norm2(r, nullptr));
    EXPECT_LE(sign(gen_sub(twice_norm_r, gen_norm2(b, nullptr))), 0) << where;
  }
}

// Ties go away from zero: 3.5 becomes 4 and -3.5 becomes -4. The first big row is also a tie,
// ending in 0.5, and the second ends in 0.4 and is cut.
TEST(IquoTest, NearestQuotient) {
  struct Case {
    gen a, b;
    const char* quotient;
  };
  const std::vector<Case> cases = {
      {7, 2, "4"},
      {-7, 2, "-4"},
      {5, 3, "2"},
      {4, 3, "1"},
      {-5, 3, "-2"},
      {0, 5, "0"},
      {integer("100000000000000000000000000005"), 10, "10000000000000000000000000001"},
      {integer("-100000000000000000000000000004"), 10, "-10000000000000000000000000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(text(gen_iquo_nearest(c.a, c.b)), c.quotient) << text(c.a) << " " << text(c.b);
}

// The outputs satisfy u * a + v * b = d with d not negative. Only d has a fixed expected value,
// because many pairs u, v fulfil the identity.
TEST(IegcdTest, BezoutIdentity) {
  struct Case {
    gen a, b;
    const char* gcd;
  };
  const std::vector<Case> cases = {
      {12, 18, "6"},
      {-12, 18, "6"},
      {12, -18, "6"},
      {0, 5, "5"},
      {5, 0, "5"},
      {0, 0, "0"},
      {17, 5, "1"},
      {gen(INT_MIN), gen(INT_MAX), "1"},
      {integer("123456789012345678901234567890"), integer("987654321098765432109876543210"), "9000000000900000000090"},
      {integer("-340282366920938463463374607431768211457"), 65537, "1"},
  };
  for (const Case& c : cases) {
    const std::string where = text(c.a) + " " + text(c.b);
    gen u, v, d;
    gen_iegcd(c.a, c.b, u, v, d);
    EXPECT_EQ(text(d), c.gcd) << where;
    EXPECT_TRUE(gen_equal(gen_add(gen_mul(u, c.a), gen_mul(v, c.b)), d)) << where;
    // The outputs are left as big integers, small as they are.
    EXPECT_EQ(u.type, _BIGINT) << where;
    // Code using these outputs cannot assume that a small coefficient has been narrowed to a
    // machine integer.
    EXPECT_EQ(v.type, _BIGINT) << where;
    EXPECT_EQ(d.type, _BIGINT) << where;
  }
  // Outputs may be the operands themselves.
  gen a(12), b(18), d;
  // The coefficients overwrite the operands, so both operands must have been read before the first
  // output is stored. The check below uses the literals 12 and 18 because a and b no longer hold
  // them.
  gen_iegcd(a, b, a, b, d);
  EXPECT_TRUE(gen_equal(gen_add(gen_mul(a, 12), gen_mul(b, 18)), d));
}

// A Gaussian gcd is determined only up to a factor 1, -1, i or -i, so no fixed result is expected.
// The test requires instead that d is a combination of a and b and divides both.
TEST(IegcdTest, GaussianIntegersThroughTheGenericAlgorithm) {
  struct Case {
    gen a, b;
  };
  const std::vector<Case> cases = {
      {gauss(7, 5), gauss(2, 1)},
      {gen_mul(gauss(2, 1), gauss(3, -2)), gen_mul(gauss(2, 1), gauss(1, 4))},
      {10, gauss(3, 4)},
      {gauss(3, 4), 0},
      {0, gauss(3, 4)},
  };
  for (const Case& c : cases) {
    const std::string where = text(c.a) + " " + text(c.b);
    gen u, v, d;
    gen_iegcd(c.a, c.b, u, v, d);
    EXPECT_TRUE(gen_equal(gen_add(gen_mul(u, c.a), gen_mul(v, c.b)), d)) << where << ": " << text(d);
    // d is a common divisor.
    if (!gen_is_zero(d)) {
      // The guard above matters for this check: the remainder by zero is the dividend, which would
      // be compared with 0 for no reason.
      EXPECT_EQ(text(gen_irem(c.a, d)), "0") << where;
      EXPECT_EQ(text(gen_irem(c.b, d)), "0") << where;
    }
  }
  // gcd(a, 0) = a with u = 1 and v = 0: no division by the zero operand.
  gen u, v, d;
  // Calls the generic algorithm directly, where the result for a zero operand can be predicted
  // exactly.
  gen_egcd_generic(gauss(3, 4), 0, u, v, d);
  EXPECT_EQ(text(d), "3+4*i");
  EXPECT_EQ(text(u), "1");
  EXPECT_EQ(text(v), "0");
}

// A solution exists only if the two residues agree modulo the gcd of the moduli, so the moduli
// need not be coprime.
TEST(Ichinrem2Test, CongruencesReducedSymmetricallyModuloTheProduct) {
  struct Case {
    gen a, b, m1, m2;
    const char* x;
  };
  // In the second row the moduli 4 and 6 share the factor 2, and the residues 1 and 3 are both
  // odd, so a solution exists: 9 and -3 both fit and -3 is expected. A modulus of 0 demands
  // equality, which leaves 3 itself in the fifth row. In the last row 10^21 lies 7 below the
  // modulus, giving -7, which is odd as required.
  const std::vector<Case> cases = {
      // 8 = 2 modulo 3 and 3 modulo 5, reduced into -7..7.
      {2, 3, 3, 5, "-7"},
      {1, 3, 4, 6, "-3"},
      {0, 0, 4, 6, "0"},
      {-1, 1, 7, 11, "34"},
      {3, 3, 0, 5, "3"},
      {integer("1000000000000000000000"), 1, integer("1000000000000000000007"), 2, "-7"},
  };
  for (const Case& c : cases) {
    const gen x = gen_ichinrem2(c.a, c.b, c.m1, c.m2);
    const std::string where = text(c.a) + " " + text(c.b) + " " + text(c.m1) + " " + text(c.m2);
    EXPECT_EQ(text(x), c.x) << where;
    // x is a solution.
    EXPECT_EQ(text(gen_irem(gen_sub(x, c.a), c.m1)), "0") << where;
    EXPECT_EQ(text(gen_irem(gen_sub(x, c.b), c.m2)), "0") << where;
  }
  // 1 modulo 4 is odd and 2 modulo 6 is even, so no integer fits both. In the next check two zero
  // moduli would need x to be 1 and 2 at once.
  EXPECT_EQ(error_text([] { gen_ichinrem2(1, 2, 4, 6); }), "No Integer Solution Error: Bad Argument Value");
  EXPECT_EQ(error_text([] { gen_ichinrem2(1, 2, 0, 0); }), "No Integer Solution Error: Bad Argument Value");
}

// Integers are decided by parity, whatever their size or sign. For other exponents the known
// integer part of a sum is split off and the rest stays as a power.
TEST(MinusOnePowTest, IntegersSpecialValuesAndSums) {
  EXPECT_EQ(text(gen_minus_one_pow(10)), "1");
  EXPECT_EQ(text(gen_minus_one_pow(-3)), "-1");
  EXPECT_EQ(text(gen_minus_one_pow(0)), "1");
  EXPECT_EQ(text(gen_minus_one_pow(integer("1000000000000000000000000000001"))), "-1");
  EXPECT_EQ(text(gen_minus_one_pow(integer("-1000000000000000000000000000000"))), "1");
  EXPECT_TRUE(gen_is_undef(gen_minus_one_pow(symbol_undef)));
  // An infinite exponent has no parity, so the answer is undefined, not infinite.
  EXPECT_TRUE(gen_is_undef(gen_minus_one_pow(symbol_infinity)));

  const gen x = letter_gen('x');
  const gen power = gen_minus_one_pow(x);
  // The fatal checks guard the accesses that follow: the argument can be opened as a list only
  // after its tag is confirmed, and its elements read only once there are two.
  ASSERT_EQ(power.type, _SYMB);
  EXPECT_TRUE(power.symb().operation == fn_pow);
  ASSERT_EQ(power.symb().argument.type, _VECT);
  EXPECT_EQ(power.symb().argument.subtype, VECT_SEQUENCE);
  ASSERT_EQ(power.symb().argument.vect().size(), 2u);
  EXPECT_EQ(text(power.symb().argument.vect()[0]), "-1");
  EXPECT_TRUE(gen_equal(power.symb().argument.vect()[1], x));
  // (-1)^(-x) = (-1)^x.
  EXPECT_TRUE(gen_equal(gen_minus_one_pow(gen_neg(x)), power));
  // (-1)^(x+3) = (-1)^x times -1; (-1)^(x+4) = (-1)^x.
  const gen x_plus = gen_symbolic(fn_plus, gen_from_vecteur(vecteur{x, gen(3)}));
  // The term 3 is odd and contributes the factor -1, while the 4 in the next check contributes 1
  // and vanishes.
  EXPECT_TRUE(gen_equal(gen_minus_one_pow(x_plus), gen_mul(power, gen(-1))));
  const gen x_plus_4 = gen_symbolic(fn_plus, gen_from_vecteur(vecteur{x, gen(4)}));
  EXPECT_TRUE(gen_equal(gen_minus_one_pow(x_plus_4), power));
  // A sum node over a single argument.
  EXPECT_TRUE(gen_equal(gen_minus_one_pow(gen_symbolic(fn_plus, x)), power));
}

}  // namespace
}  // namespace zarn
