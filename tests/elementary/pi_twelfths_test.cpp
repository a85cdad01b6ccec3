// The exact tables at the multiples of pi/12 and the index functions.
#include "elementary/pi_twelfths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "arith/arith.h"
#include "elementary/commands.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/identifier.h"
#include "values/print.h"

namespace zarn {
namespace {

// The cosine table is read at k + 12 for k from -12 to 12, so index 12 is the angle 0 and both
// ends, 0 and 24, have the cosine of pi. The tangent table is read at k itself, from 0 to 12.
// Exact entries are turned into doubles and compared with the standard library within 1e-12.
TEST(PiTwelfthsTables, HoldCosAndTanOfEveryMultipleOfFifteenDegrees) {
  const double pi = 3.141592653589793;
  for (int k = -12; k <= 12; ++k) {
    const gen& entry = *cos_pi_twelfths_table[k + 12];
    // The remainder of a negative int is negative or zero in C++, so 12 is added before the second
    // remainder: k = -7 gives -7, then 5.
    const int m = ((k % 12) + 12) % 12;
    // These angles hold undef instead of a value. Skipping the quarter-turn check as well loses
    // nothing, because k + 6 falls in the same set: 1 goes to 7 and 5 to 11.
    if (m == 1 || m == 5 || m == 7 || m == 11) {
      EXPECT_TRUE(gen_is_undef(entry)) << k;
      continue;
    }
    EXPECT_NEAR(numeric_value(entry), std::cos(k * pi / 12), 1e-12) << k;
    // The entry a quarter turn on is -sin, as the sine terms read it.
    const int shifted = (k + 12 + 6) % 24;
    // For k = 9 the shifted index is 27 % 24 = 3, the angle -9 pi/12, whose cosine -sqrt(2)/2 is
    // -sin(3 pi/4). The wrap at 24 is sound because indices 0 and 24 stand for the same angle
    // modulo a full turn.
    EXPECT_NEAR(numeric_value(*cos_pi_twelfths_table[shifted]), -std::sin(k * pi / 12), 1e-12) << k;
  }
  for (int k = 0; k <= 12; ++k) {
    const gen& entry = *tan_pi_twelfths_table[k];
    // pi/2 has no finite tangent, while std::tan of the rounded double gives a huge finite number,
    // so this entry is checked apart after the loop.
    if (k == 6) continue;
    EXPECT_NEAR(numeric_value(entry), std::tan(k * pi / 12), 1e-12) << k;
  }
  // The unsigned infinity, not +infinity.
  EXPECT_TRUE(gen_is_infinity_symbol(*tan_pi_twelfths_table[6]));
}

// The table comparisons are between addresses: an entry must be the shared constant itself, not an
// equal copy. Index 16 is k = 4, the angle pi/3 with cosine 1/2, and index 2 is k = -10, the angle
// -5 pi/6.
TEST(PiTwelfthsTables, PointToTheSharedConstants) {
  EXPECT_EQ(cos_pi_twelfths_table[16], &const_half);
  EXPECT_EQ(cos_pi_twelfths_table[15], &const_sqrt2_over_2);
  EXPECT_EQ(cos_pi_twelfths_table[2], &const_minus_sqrt3_over_2);
  EXPECT_EQ(tan_pi_twelfths_table[5], &const_two_plus_sqrt3);
  EXPECT_EQ(tan_pi_twelfths_table[11], &const_sqrt3_minus_two);
  EXPECT_EQ(text(const_two_minus_sqrt3), "2-sqrt(3)");
  EXPECT_EQ(text(const_sqrt3_over_2), "sqrt(3)/2");
  // The constants are what the square root command makes.
  EXPECT_TRUE(gen_equal(const_sqrt3, eval_parsed("sqrt(3)")));
  EXPECT_TRUE(gen_equal(const_sqrt2_over_2, eval_parsed("sqrt(2)/2")));
}

// The index is 12 plus the remainder of k modulo 24 taken from -11 to 12. So 35 leaves 11 and
// gives 23, while -12 becomes 12 and gives 24 just as 12 does. Fractions, symbols and doubles are
// refused, even the integral double 2.0.
TEST(PiTwelfthsIndex, SymmetricRemainderModuloTwentyFour) {
  struct row {
    gen k;
    bool found;
    int index;
  };
  const row rows[] = {
      {gen(4), true, 16},
      {gen(-12), true, 24},
      {gen(12), true, 24},
      {gen(24), true, 12},
      {gen(0), true, 12},
      {gen(-11), true, 1},
      {gen(35), true, 23},
      {big("240000000000000000001"), true, 13},  // 10^19 * 24 + 1
      {ratio(5, 2), false, 0},
      {x(), false, 0},
      {gen(2.0), false, 0},
  };
  for (const row& r : rows) {
    // No table index is negative, so finding -7 afterwards shows that a refused call left the
    // output untouched.
    int index = -7;
    EXPECT_EQ(pi_twelfths_index(r.k, index), r.found) << text(r.k);
    EXPECT_EQ(index, r.found ? r.index : -7) << text(r.k);
  }
}

// With the radian flag off the angle counts in steps of 15 degrees: 45 is 3 steps and gives index
// 15, while 10 is refused. In radians 13 pi is 156 twelfths, which leaves 12 modulo 24 and gives
// 24.
TEST(PiTwelfthsIndex, AnglesInRadiansAndDegrees) {
  struct row {
    const char* angle;
    bool radian, found;
    int index;
  };
  const row rows[] = {
      {"pi/4", true, true, 15},    {"pi", true, true, 24},      {"-pi", true, true, 24},
      {"5*pi/12", true, true, 17}, {"-pi/3", true, true, 8},    {"pi/2-pi/6", true, true, 16},
      {"13*pi", true, true, 24},   {"pi/5", true, false, 0},    {"x", true, false, 0},
      {"1/2", true, false, 0},     {"45", false, true, 15},     {"10", false, false, 0},
      {"-90", false, true, 6},     {"180", false, true, 24},    {"x", false, false, 0},
  };
  for (const row& r : rows) {
    int index = -7;
    const gen angle = eval_parsed(r.angle);
    EXPECT_EQ(angle_pi_twelfths_index(angle, index, r.radian, nullptr), r.found) << r.angle;
    EXPECT_EQ(index, r.found ? r.index : -7) << r.angle;
  }
  // A rational multiple of pi plus a term free of pi is never a multiple
  // of pi/12, nor is x pi; the linearity test and the normal form find the
  // multiple in other forms.
  int index = -7;
  EXPECT_FALSE(angle_pi_twelfths_index(gen_add(x(), symbol_pi), index, true, nullptr));
  EXPECT_FALSE(angle_pi_twelfths_index(gen_mul(x(), symbol_pi), index, true, nullptr));
  EXPECT_EQ(index, -7);
  // The terms in x cancel and leave pi/3, which is 4 twelfths, hence index 16.
  EXPECT_TRUE(angle_pi_twelfths_index(eval_parsed("pi*(x+1/3)-pi*x"), index, true, nullptr));
  EXPECT_EQ(index, 16);
}

// The split writes an angle as d pi + e and returns both parts through its arguments, so x+2-pi/6
// gives d = -1/6 and e = x+2. Comparing texts also pins the form in which the parts come out.
TEST(PiTwelfthsIndex, LinearSplitReadsRationalAndGaussianMultiples) {
  struct row {
    const char* input;
    const char* d;
    const char* e;
  };
  const row rows[] = {
      {"pi", "1", "0"},           {"3*pi/4+x", "3/4", "x"},       {"i*pi/3", "(i)/3", "0"},
      {"x+2-pi/6", "-1/6", "x+2"}, {"(1+i)*pi+y", "1+i", "y"},
  };
  for (const row& r : rows) {
    gen d, e;
    ASSERT_TRUE(pi_linear_split(eval_parsed(r.input), d, e, nullptr)) << r.input;
    EXPECT_EQ(text(d), r.d) << r.input;
    EXPECT_EQ(text(e), r.e) << r.input;
  }
  gen d(7), e(7);
  // No pi, or a zero coefficient: nothing to split.
  EXPECT_FALSE(pi_linear_split(x(), d, e, nullptr));
  // The symbol pi occurs here, but its coefficients 1 and -1 add up to zero, so the split is
  // refused just as for x alone.
  EXPECT_FALSE(pi_linear_split(sum({symbol_pi, neg(symbol_pi), x()}), d, e, nullptr));
  // Other forms of pi go to the linearity test: the coefficient and the
  // rest in normal form, nothing when the angle is not linear in pi.
  EXPECT_FALSE(pi_linear_split(eval_parsed("sqrt(pi)"), d, e, nullptr));
  EXPECT_FALSE(pi_linear_split(eval_parsed("floor(pi*x)"), d, e, nullptr));
  // The quotient (x^2-1)/(x-1) reduces to x+1, so a coefficient of pi may itself contain a
  // variable.
  ASSERT_TRUE(pi_linear_split(eval_parsed("pi*(x^2-1)/(x-1)+y"), d, e, nullptr));
  EXPECT_EQ(text(d), "x+1");
  EXPECT_EQ(text(e), "y");
  // The table reader of the cosine.
  EXPECT_TRUE(same(cos_pi_twelfths_value(0), gen(1)));
  // The argument is the multiple of pi/12, not a table index, and it is reduced modulo 24: 28 acts
  // as 4, the angle pi/3, and -13 as 11, one of the undef entries.
  EXPECT_TRUE(same(cos_pi_twelfths_value(24), gen(1)));
  EXPECT_TRUE(same(cos_pi_twelfths_value(-12), gen(-1)));
  EXPECT_TRUE(gen_equal(cos_pi_twelfths_value(28), const_half));
  EXPECT_TRUE(gen_is_undef(cos_pi_twelfths_value(-13)));
}

// A result of 1 means that numerator and denominator were both stored as ints, with denominator 1
// for an integer. A result of 0 covers parts too large for an int and values that are not numbers,
// and leaves both outputs as they were.
TEST(PiTwelfthsIndex, SmallFractionParts) {
  int num = -7, den = -7;
  EXPECT_EQ(small_fraction_parts(ratio(3, 4), num, den), 1);
  EXPECT_EQ(num, 3);
  EXPECT_EQ(den, 4);
  EXPECT_EQ(small_fraction_parts(gen(7), num, den), 1);
  EXPECT_EQ(num, 7);
  EXPECT_EQ(den, 1);
  num = den = -7;
  EXPECT_EQ(small_fraction_parts(frac(big("100000000000000000000"), gen(3)), num, den), 0);
  EXPECT_EQ(small_fraction_parts(big("100000000000000000000"), num, den), 0);
  EXPECT_EQ(small_fraction_parts(x(), num, den), 0);
  EXPECT_EQ(num, -7);
  EXPECT_EQ(den, -7);
}

// Zero counts as a multiple, with coefficient 0, whether written directly or reached by
// cancellation. An irrational or symbolic coefficient, another power of pi or an added constant is
// refused.
TEST(RationalMultipleOfPi, ReadsCoefficientsAndBuildsThemBack) {
  struct row {
    const char* expression;
    bool found;
    const char* coefficient;
  };
  const row rows[] = {
      {"pi", true, "1"},       {"-pi/6", true, "-1/6"},  {"pi/2-pi/6", true, "1/3"}, {"3*pi/4+pi/4", true, "1"},
      {"0", true, "0"},        {"pi-pi/2-pi/2", true, "0"}, {"2", false, ""},       {"pi^2", false, ""},
      {"x*pi", false, ""},     {"pi+1", false, ""},      {"sqrt(2)*pi", false, ""},  {"pi/x", false, ""},
  };
  for (const row& r : rows) {
    gen q;
    const gen e = eval_parsed(r.expression);
    ASSERT_EQ(rational_multiple_of_pi(e, q), r.found) << r.expression;
    // The coefficient is only read after a successful call; refused rows carry an empty text that
    // is not compared.
    if (!r.found) continue;
    EXPECT_EQ(text(q), r.coefficient) << r.expression;
    // Built back, the value is the same number.
    EXPECT_NEAR(numeric_value(pi_times_rational(q)), numeric_value(e), 1e-12) << r.expression;
  }
  // The numerator is joined to pi and the denominator divides the product; a coefficient of 1 is
  // not written, and 0 gives plain 0 without pi.
  EXPECT_EQ(text(pi_times_rational(ratio(1, 3))), "pi/3");
  EXPECT_EQ(text(pi_times_rational(ratio(5, 6))), "5*pi/6");
  EXPECT_EQ(text(pi_times_rational(ratio(-1, 4))), "-pi/4");
  EXPECT_EQ(text(pi_times_rational(gen(1))), "pi");
  EXPECT_EQ(text(pi_times_rational(gen(0))), "0");
}

}  // namespace
}  // namespace zarn
