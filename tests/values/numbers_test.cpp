/*
 * Checks predicates, conversions, modular arithmetic and number theory on gen values, mainly
 * through tables of operands and expected results. The GMP helpers write through an out-pointer,
 * so their calls go through out_text, which supplies the integer, narrows the result and hands it
 * to text_of to be compared as decimal text. Expected failures are compared by message with
 * error_text, and out_text releases its integer before passing such an error on. Tables label each
 * row by a name or by its operands, so a failing pass of a loop can be identified. The one shared
 * setting changed here, the epsilon, is put back by its test.
 */
#include "values/numbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>

#include "elementary/operators.h"
#include "arith/fraction_pair.h"
#include "poly/polynome.h"
#include "session/context.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/payloads.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

// Small and GMP integers give the same text, so comparisons do not depend on which form a result
// has. Other types give a marker instead of an error, because this also labels rows: the complex
// operands of the gen_to_int table print as that marker.
std::string text_of(const gen& g) {
  if (g.type == _SMALLINT_) return std::to_string(g.val);
  if (g.type != _BIGINT) return "<not an integer>";
  return gmp_text(mpz_get_str(nullptr, 10, gen_mpz(g)));
}

// Runs one of the helpers writing through an out-pointer and narrows.
template <class F>
std::string out_text(F f) {
  // The integer lives on the heap because a successful run hands it over to gen_from_mpz_ptr,
  // after which it must not be released here. If f throws, nobody has taken it, so the handler
  // releases it and lets the error continue to error_text.
  mpz_t* out = mpz_new();
  try {
    f(out);
  } catch (...) {
    // Two releases are needed: mpz_clear gives back the digits, std::free the block that holds the
    // mpz_t itself. The order matters, as the digits are reached through the block.
    mpz_clear(*out);
    std::free(out);
    throw;
  }
  return text_of(gen_from_mpz_ptr(out));
}

// ---------------------------------------------------------------------------
// Tests on values

TEST(NumbersPredicates, ZeroTests) {
  struct Case {
    const char* name;
    gen value;
    bool zero;
    bool exactly_zero;
  };
  // The two predicates part in two cases. Floats within the epsilon are zero but not exactly zero:
  // 5e-11 passes and 2e-10 does not. Lists whose entries are all zero, the empty one included, are
  // zero but not exactly zero. A NaN is neither, and an empty polynome is both.
  const Case cases[] = {
      {"0", gen(0), true, true},
      {"3", gen(3), false, false},
      {"0.0", gen(0.0), true, true},
      {"5e-11", gen(5e-11), true, false},
      {"-5e-11", gen(-5e-11), true, false},
      {"2e-10", gen(2e-10), false, false},
      {"NaN", gen(std::numeric_limits<double>::quiet_NaN()), false, false},
      {"big 0", big("0"), true, true},
      {"big 5", big("5"), false, false},
      {"long float 0", gen_from_real_object(real_object(0.0)), true, true},
      {"complex (0, 1e-11)", complex(gen(0), gen(1e-11)), true, false},
      {"complex (0, 1)", complex(gen(0), gen(1)), false, false},
      {"empty list", list({}), true, false},
      {"list [0, 0.0]", list({gen(0), gen(0.0)}), true, false},
      {"list [0, 1]", list({gen(0), gen(1)}), false, false},
      {"empty polynome", gen_from_polynome_ptr(new polynome(1)), true, true},
      {"fraction 0/3", gen_from_fraction(fraction(gen(0), gen(3))), true, true},
      {"0 mod 5", gen_from_modular_pair(gen(0), gen(5)), true, true},
      {"x", letter_gen('x'), false, false},
      {"empty string", gen_from_string(""), false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gen_is_zero(c.value), c.zero) << c.name;
    EXPECT_EQ(gen_is_exactly_zero(c.value), c.exactly_zero) << c.name;
  }
}

TEST(NumbersPredicates, ZeroTestFollowsTheEpsilonSetting) {
  // This is a reference into the null context's setting, so writing to it changes what later zero
  // tests see until the saved value is put back.
  double& eps = eval_context_epsilon(nullptr);
  const double saved = eps;
  // 5e-4 lies below 1e-3 and so counts as zero; with the former setting back, the same value no
  // longer does.
  eps = 1e-3;
  EXPECT_TRUE(gen_is_zero(gen(5e-4)));
  eps = saved;
  EXPECT_FALSE(gen_is_zero(gen(5e-4)));
}

TEST(NumbersPredicates, KindsOfNumbers) {
  struct Case {
    const char* name;
    gen value;
    bool integer, gaussian, number, approx, all_numeric, contains_complex;
  };
  const gen x = letter_gen('x');
  polynome constant(1);
  // One term with exponent 0 in the single variable makes the constant 2.5, a polynome whose
  // coefficients are all numbers.
  constant.coord.emplace_back(gen(2.5), index_m(index_t{0}));
  // Complex rows show how the parts decide. 3+0i is an integer, yet with a float zero it is not
  // even a Gaussian one. A number is approximate when both parts are floats, so 1.5+2i is not.
  // contains_complex goes by the complex type and holds for 3+0i too. Lists are never numbers
  // here, but are all-numeric when their entries are, at any depth shown.
  const Case cases[] = {
      {"7", gen(7), true, true, true, false, true, false},
      {"big", big("123456789012345678901"), true, true, true, false, true, false},
      {"2.5", gen(2.5), false, false, true, true, true, false},
      {"3+0i", complex(gen(3), gen(0)), true, true, true, false, true, true},
      {"3+0.0i", complex(gen(3), gen(0.0)), true, false, true, false, true, true},
      {"3+2i", gen_from_complex_int(3, 2), false, true, true, false, true, true},
      {"1.5+2i", gen_from_complex_parts(gen(1.5), gen(2)), false, false, true, false, true, true},
      {"1.5+2.5i", gen_from_complex_double(1.5, 2.5), false, false, true, true, true, true},
      {"x", x, false, false, false, false, false, false},
      {"[1, 2.5]", list({gen(1), gen(2.5)}), false, false, false, false, true, false},
      {"[1, x]", list({gen(1), x}), false, false, false, false, false, false},
      {"[1, [2+3i]]", list({gen(1), list({gen_from_complex_int(2, 3)})}), false, false, false, false, true, true},
      {"not(2+3i)", symb_not(gen_from_complex_int(2, 3)), false, false, false, false, false, true},
      {"constant polynome", gen_from_polynome_ptr(new polynome(constant)), false, false, false, false, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gen_is_integer(c.value), c.integer) << c.name;
    EXPECT_EQ(gen_is_gaussian_integer(c.value), c.gaussian) << c.name;
    EXPECT_EQ(gen_is_number(c.value), c.number) << c.name;
    EXPECT_EQ(gen_is_approx(c.value), c.approx) << c.name;
    EXPECT_EQ(gen_is_all_numeric(c.value), c.all_numeric) << c.name;
    EXPECT_EQ(gen_contains_complex(c.value), c.contains_complex) << c.name;
  }
}

TEST(NumbersPredicates, HasDenominator) {
  EXPECT_FALSE(has_denominator(gen(3)));
  EXPECT_FALSE(has_denominator(letter_gen('x')));
  EXPECT_FALSE(has_denominator(gen_from_modular_pair(gen(1), gen(5))));
  EXPECT_TRUE(has_denominator(gen_from_fraction(fraction(gen(1), gen(2)))));
  // not(x) has no fraction in it, so a true answer for a symbolic value does not prove that a
  // denominator is there.
  EXPECT_TRUE(has_denominator(symb_not(letter_gen('x'))));
  // Lists and strings are errors rather than false, so callers must sort them out first.
  EXPECT_EQ(error_text([] { has_denominator(list({gen(1)})); }), "has_denominator Error: Bad Argument Type");
  EXPECT_EQ(error_text([] { has_denominator(gen_from_string("a")); }), "has_denominator Error: Bad Argument Type");
}

TEST(NumbersPredicates, PerfectSquares) {
  EXPECT_TRUE(gen_is_perfect_square(gen(16)));
  EXPECT_TRUE(gen_is_perfect_square(gen(0)));
  EXPECT_FALSE(gen_is_perfect_square(gen(15)));
  // A negative operand is answered with false, not with an error as in isqrt.
  EXPECT_FALSE(gen_is_perfect_square(gen(-4)));
  // 2^80 is the square of 2^40, and the next integer cannot be a square. Both are far beyond
  // machine integers, so the GMP path is the one tested.
  EXPECT_TRUE(gen_is_perfect_square(big("1208925819614629174706176")));  // 2^80
  EXPECT_FALSE(gen_is_perfect_square(big("1208925819614629174706177")));
  // 2.25 is 1.5 squared, but a float is refused whatever its value.
  EXPECT_FALSE(gen_is_perfect_square(gen(2.25)));
}

TEST(NumbersPredicates, PlainSummands) {
  const gen x = letter_gen('x');
  const gen y = letter_gen('y');
  struct Case {
    const char* name;
    gen value;
    bool plain;
  };
  // Products, powers and opposites of identifiers pass, while sums and other functions do not. The
  // signed infinities have to be told apart from an ordinary signed identifier such as -x, and
  // undef and infinity from an ordinary name.
  const Case cases[] = {
      {"x", x, true},
      {"undef", symbol_undef, false},
      {"infinity", symbol_infinity, false},
      {"x*y", gen_symbolic2(fn_times, x, y), true},
      {"x^2", symb_pow(x, gen(2)), true},
      {"-x", symb_neg(x), true},
      {"-infinity", minus_infinity, false},
      {"+infinity", plus_infinity, false},
      {"x+y", gen_symbolic2(fn_plus, x, y), false},
      {"not(x)", symb_not(x), false},
      {"3", gen(3), false},
  };
  for (const Case& c : cases) EXPECT_EQ(gen_is_plain_summand(c.value), c.plain) << c.name;
}

TEST(NumbersPredicates, SizeOfNonSymbolicValuesIsOne) {
  EXPECT_EQ(gen_size(gen(3)), 1);
  // A list counts as one whatever its length; its entries are not added up. The comparison after
  // it is strict: two values of size 1 are not less than each other.
  EXPECT_EQ(gen_size(list({gen(1), gen(2), gen(3)})), 1);
  EXPECT_FALSE(gen_size_less(gen(1), letter_gen('x')));
}

// ---------------------------------------------------------------------------
// Conversions

TEST(NumbersConversions, ToIntEmulatesA32BitGetSi) {
  struct Case {
    gen value;
    int expected;
  };
  // Positive values keep their low 31 bits. Negative ones follow -1 - ((low - 1) mod 2^31), with
  // low the last 32 bits of the magnitude. For -2^32, low is 0, low - 1 wraps to 2^32 - 1, the
  // remainder is 2^31 - 1 and the result -2^31, which is INT_MIN. For 12345678901 the low 32 bits
  // are 3755744309, and dropping bit 31 leaves 1608260661. Complex operands are read by their real
  // part, and a nonzero imaginary part is ignored.
  const Case cases[] = {
      {gen(-17), -17},
      {big("5"), 5},
      {big("-5"), -5},
      {big("2147483648"), 0},            // 2^31: bit 31 is dropped
      {big("2147483653"), 5},            // 2^31 + 5
      {big("-2147483648"), INT_MIN},     // -2^31
      {big("-2147483653"), -5},          // -(2^31 + 5)
      {big("1099511627783"), 7},         // 2^40 + 7
      {big("-4294967296"), INT_MIN},     // -2^32: low limb 0
      {big("12345678901"), 1608260661},
      {big("-12345678901"), -1608260661},
      {complex(gen(3), gen(0)), 3},
      {complex(big("2147483653"), gen(1)), 5},
  };
  for (const Case& c : cases) EXPECT_EQ(gen_to_int(c.value), c.expected) << text_of(c.value);
  // A float is refused even when its value is a whole number.
  EXPECT_EQ(error_text([] { gen_to_int(gen(2.0)); }), "To_int Error: Bad Argument Type");
  EXPECT_EQ(error_text([] { gen_to_int(letter_gen('x')); }), "To_int Error: Bad Argument Type");
}

TEST(NumbersConversions, IntToDoubleExact) {
  // The pairs 15, 16 and 255, 256 sit on both sides of a power of two, and INT_MIN has no positive
  // counterpart in an int, so negating it first would overflow. A double holds any 32-bit integer
  // exactly, which makes the cast a sound reference.
  const int values[] = {0, 1, 15, 16, 255, 256, 123456789, -17, INT_MAX, INT_MIN};
  for (int n : values) EXPECT_EQ(int_to_double_exact(n), static_cast<double>(n)) << n;
}

// ---------------------------------------------------------------------------
// Machine-integer helpers

TEST(NumbersMachine, AbsMinMaxGcd) {
  EXPECT_EQ(int_abs(-7), 7);
  EXPECT_EQ(int_min(-2, 3), -2);
  EXPECT_EQ(int_max(-2, 3), 3);
  struct Case {
    int a, b, gcd;
  };
  // The result is never negative, whatever the signs, and gcd(0, 0) is 0. The INT_MIN row needs
  // care because its absolute value does not fit an int: gcd(2^31, 6) = 2.
  const Case cases[] = {{12, -18, 6}, {-12, 18, 6}, {0, 0, 0}, {-5, 0, 5}, {0, 7, 7}, {INT_MIN, 6, 2}, {17, 5, 1}};
  for (const Case& c : cases) EXPECT_EQ(int_gcd(c.a, c.b), c.gcd) << c.a << " " << c.b;
}

TEST(NumbersMachine, SymmetricRemainder) {
  struct Case {
    int a, b, r;
  };
  // The remainder lies above -|b|/2 and reaches up to |b|/2 inclusive, so a tie goes to the
  // positive side: both 6 and -6 give 2 modulo 4. 7 modulo 4 is 3, which exceeds 2 and becomes 3 -
  // 4 = -1. The sign of b has no effect, and a zero b returns a unchanged instead of dividing.
  const Case cases[] = {{7, 4, -1},  {6, 4, 2},  {-6, 4, 2},          {5, 0, 5},  {-7, 4, 1},
                        {7, -4, -1}, {0, 3, 0},  {INT_MIN, INT_MIN, 0}, {INT_MAX, 2, 1}, {-3, 6, 3}};
  for (const Case& c : cases) EXPECT_EQ(int_smod(c.a, c.b), c.r) << c.a << " smod " << c.b;
}

TEST(NumbersMachine, PowerModulo) {
  struct Case {
    int a;
    unsigned n;
    int m, r;
  };
  // The result keeps the sign of C++'s remainder: (-2)^3 = -8 gives -3 modulo 5, not 2. An
  // exponent of 0 gives 1 before the modulus is looked at, even for moduli 1 and 0. 46341 is the
  // smallest integer whose square passes INT_MAX: 2147488281 - 2147483647 = 4634.
  const Case cases[] = {
      {-2, 3, 5, -3}, {7, 0, 1, 1}, {7, 0, 0, 1}, {3, 4, 7, 4}, {2, 10, 1000, 24},
      {46341, 2, 2147483647, 4634},  // the square needs a 64-bit product
      {2, 31, 2147483647, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(int_powmod(c.a, c.n, c.m), c.r) << c.a << "^" << c.n << " mod " << c.m;
  // With a nonzero exponent the zero modulus does matter and is reported as an error.
  EXPECT_EQ(error_text([] { int_powmod(5, 3, 0); }), "Division by 0 Error: Bad Argument Value");
}

TEST(NumbersMachine, ModularInverse) {
  struct Case {
    int a, n, r;
  };
  // The expected values are the representatives the function returns, not reduced to a fixed
  // range: -4 modulo 5 gives -4, as 16 = 3*5 + 1, although 1 would be an inverse as well. Callers
  // that need a nonnegative inverse must reduce it themselves.
  const Case cases[] = {{3, 7, -2}, {1, 5, 1}, {-1, 5, -1}, {-4, 5, -4}, {10, 17, -5}, {-3, 7, 2}, {5, -7, 3}};
  for (const Case& c : cases) {
    const int r = int_invmod(c.a, c.n);
    EXPECT_EQ(r, c.r) << c.a << " mod " << c.n;
    const long long m = std::llabs(c.n);
    // Adding m before the second remainder lifts a negative first one: 3 * -2 = -6 stays -6 modulo
    // 7, then -6 + 7 = 1. The product is taken in 64 bits.
    EXPECT_EQ(((static_cast<long long>(c.a) * r) % m + m) % m, 1) << c.a << " mod " << c.n;
  }
  // A zero modulus is reported with this same message, even for 1, and not as a division by zero.
  const std::string not_invertible = "Not invertible Error: Bad Argument Value";
  EXPECT_EQ(error_text([] { int_invmod(2, 4); }), not_invertible);
  EXPECT_EQ(error_text([] { int_invmod(0, 7); }), not_invertible);
  EXPECT_EQ(error_text([] { int_invmod(4, 0); }), not_invertible);
  EXPECT_EQ(error_text([] { int_invmod(1, 0); }), not_invertible);
  EXPECT_EQ(error_text([] { int64_invmod(4, 0); }), not_invertible);

  // The operand is beyond 32 bits, so it must be reduced before any int arithmetic. The check
  // reduces it first too, which keeps the product with r within 64 bits.
  const std::int64_t a = 1000000000003LL;
  const int r = int64_invmod(a, 1000003);
  EXPECT_EQ(((a % 1000003) * r % 1000003 + 1000003) % 1000003, 1);
  // Dividing the smallest 64-bit integer by -1 overflows in C++, so this modulus needs its own
  // path. Modulo 1 every integer is congruent to 0, hence the 0.
  EXPECT_EQ(int64_invmod(std::numeric_limits<std::int64_t>::min(), -1), 0);
}

// ---------------------------------------------------------------------------
// GMP helpers

TEST(NumbersGmp, SymmetricRemainderQuotientAndRemainder) {
  struct Case {
    gen a, b;
    const char* smod;
    const char* quo;
    const char* rem;
  };
  // Quotients are cut toward zero and remainders take the sign of the dividend: -7 by 2 gives -3
  // and -1, as -3*2 - 1 = -7. The symmetric remainder is chosen separately, here 1. The last row
  // has a dividend of -(2^70 + 3) and a divisor of 2^70, so both operands are GMP integers.
  const Case cases[] = {
      {gen(7), gen(-4), "-1", "-1", "3"},
      {gen(6), gen(4), "2", "1", "2"},
      {gen(-6), gen(4), "2", "-1", "-2"},
      {gen(-7), gen(2), "1", "-3", "-1"},
      {big("1180591620717411303427"), gen(10), "-3", "118059162071741130342", "7"},  // 2^70 + 3
      {big("-1180591620717411303427"), big("1180591620717411303424"), "-3", "-1", "-3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(out_text([&](mpz_t* o) { gen_smod_big(c.a, c.b, o); }), c.smod) << text_of(c.a);
    EXPECT_EQ(out_text([&](mpz_t* o) { gen_iquo_big(c.a, c.b, o); }), c.quo) << text_of(c.a);
    EXPECT_EQ(out_text([&](mpz_t* o) { gen_irem_big(c.a, c.b, o); }), c.rem) << text_of(c.a);
    gen q;
    EXPECT_EQ(out_text([&](mpz_t* o) { gen_iquorem_big(c.a, c.b, q, o); }), c.rem) << text_of(c.a);
    // The quotient stays a GMP integer even when it would fit a machine one, unlike the remainder,
    // which out_text narrows. The type is asserted so that a wrong one ends the test before the
    // text is compared.
    ASSERT_EQ(q.type, _BIGINT);
    EXPECT_EQ(text_of(q), c.quo);
  }
}

TEST(NumbersGmp, QuotientIntoASharedOrOperandValue) {
  gen q = big("100");
  const gen other = q;  // shares the payload
  // 17 = 3*5 + 2. Writing the 3 into the existing payload would also turn other from 100 into 3,
  // so a payload with other holders must not be modified.
  EXPECT_EQ(out_text([&](mpz_t* o) { gen_iquorem_big(gen(17), gen(5), q, o); }), "2");
  EXPECT_EQ(text_of(q), "3");
  EXPECT_EQ(text_of(other), "100");

  gen a = big("17");
  // Here the quotient's target is also the dividend. It has to be read in full before it is
  // overwritten, or the remainder 2 would come from the wrong number.
  EXPECT_EQ(out_text([&](mpz_t* o) { gen_iquorem_big(a, gen(5), a, o); }), "2");
  EXPECT_EQ(text_of(a), "3");

  gen s(7);
  // The quotient replaces the value but leaves the target's subtype as it was, so a reused gen
  // keeps its earlier marking.
  s.subtype = SMALLINT_BOOLEAN;
  out_text([&](mpz_t* o) { gen_iquorem_big(gen(17), gen(5), s, o); });
  EXPECT_EQ(s.subtype, SMALLINT_BOOLEAN);
  EXPECT_EQ(text_of(s), "3");
}

TEST(NumbersGmp, PowerModulo) {
  // The same power is taken with machine and with GMP operands, and the two must agree digit for
  // digit.
  EXPECT_EQ(out_text([](mpz_t* o) { gen_powmod_big(gen(2), gen(100), gen(1000000007), o); }), "976371285");
  EXPECT_EQ(out_text([](mpz_t* o) { gen_powmod_big(gen(2), big("100"), big("1000000007"), o); }), "976371285");
  // A negative exponent goes through the inverse: 3 * 5 = 15 = 2*7 + 1, so the answer is 5. The
  // machine version takes an unsigned exponent and has no such case.
  EXPECT_EQ(out_text([](mpz_t* o) { gen_powmod_big(gen(3), gen(-1), gen(7), o); }), "5");
  EXPECT_EQ(out_text([](mpz_t* o) { gen_powmod_big(gen(5), gen(0), gen(7), o); }), "1");
}

TEST(NumbersGmp, ZeroDivisorsAndBadOperandsAreErrorsNotAborts) {
  // GMP itself stops the program on a zero divisor, so the helpers have to test for one before
  // calling it. The calls run out_text inside error_text, which also takes them through its
  // release-and-rethrow path.
  const std::string division = "Division by 0 Error: Bad Argument Value";
  EXPECT_EQ(error_text([] { out_text([](mpz_t* o) { gen_smod_big(gen(7), gen(0), o); }); }), division);
  EXPECT_EQ(error_text([] { out_text([](mpz_t* o) { gen_iquo_big(big("7"), big("0"), o); }); }), division);
  EXPECT_EQ(error_text([] { out_text([](mpz_t* o) { gen_irem_big(gen(7), gen(0), o); }); }), division);
  EXPECT_EQ(error_text([] {
              gen q;
              out_text([&](mpz_t* o) { gen_iquorem_big(gen(7), gen(0), q, o); });
            }),
            division);
  EXPECT_EQ(error_text([] { out_text([](mpz_t* o) { gen_powmod_big(gen(7), gen(2), gen(0), o); }); }), division);
  // 2 and 4 share the factor 2, so no inverse exists. GMP would treat this as a division by zero,
  // which is why it has to be caught beforehand and gets its own message.
  EXPECT_EQ(error_text([] { out_text([](mpz_t* o) { gen_powmod_big(gen(2), gen(-1), gen(4), o); }); }),
            "Not invertible Error: Bad Argument Value");
  EXPECT_EQ(error_text([] { out_text([](mpz_t* o) { gen_smod_big(gen(2.0), gen(3), o); }); }),
            "Bad Argument Type");
}

// ---------------------------------------------------------------------------
// Number theory

TEST(NumbersTheory, IntegerSquareRoot) {
  // The root is rounded down: 15 lies between 9 and 16 and gives 3.
  EXPECT_EQ(text_of(isqrt(gen(15))), "3");
  EXPECT_EQ(isqrt(gen(16)).type, _SMALLINT_);
  EXPECT_EQ(text_of(isqrt(big("100000000000000000000000000000000000000000"))), "316227766016837933199");
  // The root of 10^10 is 100000, which fits a machine integer, so a GMP operand can give a small
  // result.
  EXPECT_EQ(isqrt(big("10000000000")).type, _SMALLINT_);  // narrowed
  EXPECT_EQ(error_text([] { isqrt(gen(-4)); }), "isqrt Error: Bad Argument Value");
  EXPECT_EQ(error_text([] { isqrt(gen(2.0)); }), "isqrt Error: Bad Argument Type");
}

TEST(NumbersTheory, Primality) {
  // The answers follow GMP's scale: 0 for composite, 1 for probably prime, 2 for certainly prime.
  // Large primes are checked with at least 1, since which of the two they get depends on the
  // library. 91 = 7*13 has no very small factor, and 1 is not a prime.
  EXPECT_EQ(is_probab_prime_p(gen(97)), 2);
  EXPECT_EQ(is_probab_prime_p(gen(1)), 0);
  EXPECT_EQ(is_probab_prime_p(gen(91)), 0);
  EXPECT_GE(is_probab_prime_p(big("2305843009213693951")), 1);  // 2^61 - 1
  EXPECT_EQ(is_probab_prime_p(big("2305843009213693953")), 0);  // 2^61 + 1
  EXPECT_GE(is_probab_prime_p(big("170141183460469231731687303715884105727")), 1);  // 2^127 - 1
  EXPECT_EQ(error_text([] { is_probab_prime_p(gen(2.0)); }), "is_probab_prime_p Error: Bad Argument Type");
}

TEST(NumbersTheory, JacobiAndLegendre) {
  // The nonzero squares modulo 7 are 1, 2 and 4, so 2 gives 1 and 3 gives -1; 14 is a multiple of
  // 7 and gives 0.
  EXPECT_EQ(gen_jacobi(gen(2), gen(7)), 1);
  EXPECT_EQ(gen_jacobi(gen(3), gen(7)), -1);
  EXPECT_EQ(gen_jacobi(gen(14), gen(7)), 0);
  EXPECT_EQ(gen_legendre(gen(3), gen(7)), -1);
  EXPECT_EQ(gen_jacobi(gen(2), big("2305843009213693951")), 1);  // p = 7 mod 8
  EXPECT_EQ(gen_jacobi(big("2305843009213693950"), big("2305843009213693951")), -1);  // -1, p = 3 mod 4
  EXPECT_EQ(error_text([] { gen_jacobi(gen(1.0), gen(3)); }), "jacobi Error: Bad Argument Type");
  EXPECT_EQ(error_text([] { gen_legendre(gen(1), letter_gen('x')); }), "legendre Error: Bad Argument Type");
}

TEST(NumbersTheory, BinaryDigits) {
  struct Case {
    gen value;
    int digits;
  };
  // GMP integers count one digit more than machine ones: 5 has 3 binary digits but gives 4 in GMP
  // form, and 2^80 has 81 but gives 82. The sign is ignored, and a complex value takes the larger
  // count of its parts, so 5-9i gives 4 for the 9. The result therefore bounds the size and
  // depends on the form of the operand.
  const Case cases[] = {{gen(5), 3},  {gen(-5), 3},        {gen(0), 0},
                        {big("5"), 4}, {gen(INT_MIN), 32}, {gen_from_complex_int(5, -9), 4},
                        {big("1208925819614629174706176"), 82}};
  for (const Case& c : cases) EXPECT_EQ(gen_bindigits(c.value), c.digits) << text_of(c.value);
  EXPECT_EQ(error_text([] { gen_bindigits(gen(2.5)); }), "Bindigits Error: Bad Argument Type");
}

// The values on which exact algorithms never end: infinite and NaN floats
// and undef, wherever they sit; finite values, infinity the symbol and
// other identifiers are not among them.
TEST(NumbersPredicates, NonFiniteValues) {
  polynome with_inf(1);
  // The infinity is the coefficient of x^1, so finding it takes a walk through the polynome's
  // terms.
  with_inf.coord.emplace_back(gen(HUGE_VAL), index_m(index_t{1}));
  // Nested rows put the bad value inside a fraction, a product, a list within a list and one part
  // of a complex number, so a test of the outer type alone would miss them. 1e308 is close to the
  // largest double yet finite.
  const struct {
    const char* name;
    gen value;
    bool non_finite;
  } cases[] = {
      {"1.5", gen(1.5), false},
      {"1e308", gen(1e308), false},
      {"inf", gen(HUGE_VAL), true},
      {"-inf", gen(-HUGE_VAL), true},
      {"nan", gen(std::nan("")), true},
      {"undef", symbol_undef, true},
      {"infinity (the symbol)", symbol_infinity, false},
      {"x", letter_gen('x'), false},
      {"big", big("123456789012345678901"), false},
      {"complex inf", gen_from_complex_double(1, HUGE_VAL), true},
      {"fraction of undef", frac(symbol_undef, gen(2)), true},
      {"x*inf", product({letter_gen('x'), gen(HUGE_VAL)}), true},
      {"[1, [2, nan]]", list({gen(1), list({gen(2), gen(std::nan(""))})}), true},
      {"[1, x]", list({gen(1), letter_gen('x')}), false},
      {"polynome inf*x", gen_from_polynome_ptr(new polynome(with_inf)), true},
      {"long float inf", long_float(HUGE_VAL), true},
      {"long float 2.5", long_float(2.5), false},
  };
  for (const auto& c : cases) EXPECT_EQ(gen_has_non_finite(c.value), c.non_finite) << c.name;
}

}  // namespace
}  // namespace zarn
