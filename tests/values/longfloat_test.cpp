// Long floats and intervals: constructors and counts, precision rules,
// the operations, interval arithmetic with directed rounding, the numeric
// constants and the digit/bit conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "session/context.h"
#include "values/bigint.h"
#include "values/gen.h"
#include "values/longfloat.h"
#include "test_util.h"
#include "precision_fixture.h"

namespace zarn {
namespace {

using LongFloatTest = PrecisionRestoringTest;

// A long float of the given precision holding the decimal text, rounded.
real_object at_bits(const char* decimal, mpfr_prec_t prec) {
  // The number is parsed into a scratch mpfr_t because that is how a caller-chosen precision gets
  // in: the object takes m's precision, not the default one. m is cleared before the return, so
  // the object must already hold its own digits by then. The parse status is not looked at, so
  // decimal has to be a complete base-10 number.
  mpfr_t m;
  mpfr_init2(m, prec);
  mpfr_set_str(m, decimal, 10, MPFR_RNDN);
  real_object r(m);
  mpfr_clear(m);
  return r;
}

// Starts from the one-point interval at low, then replaces its upper bound. mpfr_set_prec leaves a
// NaN behind, so the upper bound has to be written after it, and that write rounds up. Callers
// here pass small integers, which are exact at the 40 bits and more in use, so the bounds are the
// very numbers given.
real_interval interval(const char* low, const char* high, mpfr_prec_t prec = 53) {
  real_interval r(at_bits(low, prec));
  mpfr_set_prec(r.upper, prec);
  mpfr_set_str(r.upper, high, 10, MPFR_RNDU);
  return r;
}

// A default of 80 bits differs from a double's 53, so a constructor that took its precision from
// its argument's type would be noticed.
TEST_F(LongFloatTest, ConstructorsAndPrecision) {
  mpfr_set_default_prec(80);
  const real_object unset;
  EXPECT_EQ(unset.precision(), 80);
  EXPECT_FALSE(unset.not_nan());

  // The double 0.1 has 53 significant bits, so widening it to 80 adds zeros and going back to
  // double loses nothing. Parsing the text 0.1 at 80 bits would give another number.
  const real_object from_double(0.1);
  EXPECT_EQ(from_double.precision(), 80);
  EXPECT_EQ(from_double.to_double(), 0.1);  // the double's value, exactly

  mpz_t z;
  mpz_init_set_str(z, "123456789012345678901", 10);  // 67 bits: exact at 80
  const real_object from_mpz(z);
  EXPECT_EQ(from_mpz.precision(), 80);
  EXPECT_EQ(mpfr_cmp_z(from_mpz.number, z), 0);
  mpz_clear(z);

  // An mpfr_t or another long float brings its own precision along: 200 bits here, although the
  // default is still 80.
  const real_object from_mpfr = at_bits("0.1", 200);
  EXPECT_EQ(from_mpfr.precision(), 200);
  const real_object copy(from_mpfr);
  EXPECT_EQ(copy.precision(), 200);
  EXPECT_TRUE(mpfr_equal_p(copy.number, from_mpfr.number));
}

// The count is set by hand on stack objects that no gen holds, to stand for a value with several
// holders. A copy is a new object, so it must begin at 1 for point from point, interval from point
// and interval from interval alike; inheriting 3 would count holders it does not have.
TEST_F(LongFloatTest, CopyStartsWithOneHolder) {
  real_object shared(2.0);
  shared.ref_count = 3;
  const real_object copy(shared);
  EXPECT_EQ(copy.ref_count, 1);
  real_interval iv(shared);
  EXPECT_EQ(iv.ref_count, 1);
  iv.ref_count = 4;
  const real_interval iv_copy(iv);
  EXPECT_EQ(iv_copy.ref_count, 1);

  // Assignment changes the value, never the holders.
  real_object target(1.0);
  target = shared;
  EXPECT_EQ(target.ref_count, 1);
  EXPECT_EQ(target.to_double(), 2.0);
}

// The target grows from 30 to 150 bits. Had it kept its 30 bits, 0.1 would have been rounded again
// and the equality would fail. Self-assignment is checked because changing an MPFR number's
// precision destroys its value, so a plain set-precision-then-copy would read back a NaN.
TEST_F(LongFloatTest, AssignTakesTheSourcePrecision) {
  real_object target = at_bits("1", 30);
  const real_object source = at_bits("0.1", 150);
  target.assign(source);
  EXPECT_EQ(target.precision(), 150);
  EXPECT_TRUE(mpfr_equal_p(target.number, source.number));
  target.assign(target);  // self-assignment keeps the value
  EXPECT_TRUE(mpfr_equal_p(target.number, source.number));
}

// With operands of 100 and 60 bits the result has min(100, 60) = 60, whichever side the shorter
// operand is on. The sum is tried in both orders for that reason.
TEST_F(LongFloatTest, BinaryOperationsUseTheSmallerPrecision) {
  const real_object a = at_bits("0.1", 100);
  const real_object b = at_bits("0.2", 60);
  const real_object sum = a.add(b);
  EXPECT_EQ(sum.precision(), 60);
  EXPECT_EQ(b.add(a).precision(), 60);
  EXPECT_EQ(a.sub(b).precision(), 60);
  EXPECT_EQ(a.mul(b).precision(), 60);
  EXPECT_EQ(a.div(b).precision(), 60);

  // The sum is rounded once, at 60 bits.
  mpfr_t expected;
  // The reference adds the full 100-bit a to b and rounds at the end. Rounding a to 60 bits first
  // and then rounding the sum could differ in the last bit, which this exact comparison would
  // show.
  mpfr_init2(expected, 60);
  mpfr_add(expected, a.number, b.number, MPFR_RNDN);
  EXPECT_TRUE(mpfr_equal_p(sum.number, expected));
  mpfr_clear(expected);

  // These values and their results are exact in binary, so plain equality is right. Division by a
  // zero long float gives an infinity and does not raise, unlike the integer helpers, which report
  // division by zero.
  const real_object six(6.0), four(4.0);
  EXPECT_EQ(six.sub(four).to_double(), 2.0);
  EXPECT_EQ(six.mul(four).to_double(), 24.0);
  EXPECT_EQ(six.div(four).to_double(), 1.5);
  EXPECT_EQ(real_object_divide(six, four).to_double(), 1.5);
  EXPECT_EQ(four.inv().to_double(), 0.25);
  EXPECT_TRUE(std::isinf(real_object_divide(six, real_object(0.0)).to_double()));
  // Operands are never changed.
  EXPECT_EQ(six.to_double(), 6.0);
  EXPECT_EQ(four.to_double(), 4.0);
}

// Both signs go through abs(), since a positive operand needs no negation but must still come back
// at its own precision, 90 bits here.
TEST_F(LongFloatTest, NegationAndModulus) {
  const real_object minus_two = at_bits("-2", 90);
  const real_object m = minus_two.abs();
  EXPECT_EQ(m.to_double(), 2.0);
  EXPECT_EQ(m.precision(), 90);
  EXPECT_EQ(m.abs().to_double(), 2.0);
  EXPECT_EQ(minus_two.neg().to_double(), 2.0);
  EXPECT_EQ(minus_two.neg().precision(), 90);

  // A NaN stays a NaN under abs() and leaves MPFR's erange flag set, as MPFR's sign tests and
  // comparisons do on a NaN. The flag is global and sticky, so it has to be clear beforehand for
  // the last check to mean anything.
  const real_object nan;
  EXPECT_FALSE(mpfr_erangeflag_p());
  EXPECT_FALSE(nan.abs().not_nan());
  EXPECT_TRUE(mpfr_erangeflag_p());
}

TEST_F(LongFloatTest, ElementaryFunctionsKeepPrecision) {
  struct unary_case {
    const char* name;
    real_object (real_object::*op)() const;
    // The field's type selects the double overload of std::sqrt and the others, whose bare names
    // are ambiguous.
    double (*reference)(double);
    double x;
  };
  // Arguments lie inside each function's real domain: 0.5 suits asin, acos and atanh, while acosh
  // needs at least 1 and gets 1.5.
  const unary_case table[] = {
      {"sqrt", &real_object::sqrt, std::sqrt, 2.0},    {"exp", &real_object::exp, std::exp, 0.5},
      {"log", &real_object::log, std::log, 3.0},       {"sin", &real_object::sin, std::sin, 0.5},
      {"cos", &real_object::cos, std::cos, 0.5},       {"tan", &real_object::tan, std::tan, 0.5},
      {"sinh", &real_object::sinh, std::sinh, 0.5},    {"cosh", &real_object::cosh, std::cosh, 0.5},
      {"tanh", &real_object::tanh, std::tanh, 0.5},    {"asin", &real_object::asin, std::asin, 0.5},
      {"acos", &real_object::acos, std::acos, 0.5},    {"atan", &real_object::atan, std::atan, 0.5},
      {"asinh", &real_object::asinh, std::asinh, 0.5}, {"acosh", &real_object::acosh, std::acosh, 1.5},
      {"atanh", &real_object::atanh, std::atanh, 0.5},
  };
  for (const unary_case& c : table) {
    SCOPED_TRACE(c.name);
    mpfr_t m;
    // 120 bits hold each double argument exactly, and differ from 53 so that a result computed at
    // double precision would fail the precision check.
    mpfr_init2(m, 120);
    mpfr_set_d(m, c.x, MPFR_RNDN);
    const real_object x(m);
    mpfr_clear(m);
    const real_object y = (x.*c.op)();
    EXPECT_EQ(y.precision(), 120);
    // The tolerance is relative, because the C library's own result may be off in its last bit.
    // For sqrt(2) it is about 5.7e-16, roughly two steps between neighbouring doubles near 1.4.
    EXPECT_NEAR(y.to_double(), c.reference(c.x), 4e-16 * std::fabs(c.reference(c.x)));
    EXPECT_EQ(x.to_double(), c.x);
  }
}

TEST_F(LongFloatTest, Predicates) {
  const real_object zero(0.0), minus_zero(-0.0), one(1.0), minus_one(-1.0);
  real_object inf(1.0), minus_inf(1.0), nan;
  // MPFR values can be overwritten in place through number; the second argument carries the sign
  // of the infinity.
  mpfr_set_inf(inf.number, 1);
  mpfr_set_inf(minus_inf.number, -1);

  EXPECT_TRUE(zero.is_zero());
  EXPECT_TRUE(minus_zero.is_zero());
  EXPECT_FALSE(one.is_zero());
  EXPECT_FALSE(inf.is_zero());

  EXPECT_TRUE(one.not_inf());
  EXPECT_FALSE(inf.not_inf());
  EXPECT_FALSE(minus_inf.not_inf());
  EXPECT_TRUE(inf.not_nan());

  EXPECT_TRUE(zero.is_nonnegative());
  // Negative zero counts as zero and as nonnegative: the value decides, not the sign bit.
  EXPECT_TRUE(minus_zero.is_nonnegative());
  EXPECT_TRUE(inf.is_nonnegative());
  EXPECT_FALSE(minus_one.is_nonnegative());
  EXPECT_FALSE(minus_inf.is_nonnegative());
  // None of the predicates above met a NaN, so the erange flag must still be clear; infinities do
  // not raise it.
  EXPECT_FALSE(mpfr_erangeflag_p());
}

TEST_F(LongFloatTest, NanRules) {
  const real_object nan;
  EXPECT_FALSE(nan.is_zero());  // a NaN is not zero
  EXPECT_TRUE(mpfr_erangeflag_p());
  // Clearing the flag that is_zero() raised lets the later check speak for the calls that follow.
  mpfr_clear_erangeflag();
  EXPECT_FALSE(nan.not_nan());
  EXPECT_TRUE(nan.not_inf());
  // A NaN passes both not_inf() and is_nonnegative(), so code that must keep NaNs out has to ask
  // not_nan() as well.
  EXPECT_TRUE(nan.is_nonnegative());
  EXPECT_TRUE(mpfr_erangeflag_p());
  EXPECT_TRUE(std::isnan(nan.to_double()));
  EXPECT_FALSE(nan.add(real_object(1.0)).not_nan());
}

TEST_F(LongFloatTest, IntervalSumAndDifference) {
  const real_interval a = interval("5", "7");
  const real_interval b = interval("1", "2");

  // Subtraction crosses the bounds: [5, 7] - [1, 2] = [5 - 2, 7 - 1] = [3, 6]. The plain sub()
  // below must therefore give 5 - 2 = 3; subtracting the two lower bounds would give 4.
  const real_interval diff = a.sub_interval(b);
  EXPECT_EQ(mpfr_get_d(diff.number, MPFR_RNDN), 3.0);
  EXPECT_EQ(mpfr_get_d(diff.upper, MPFR_RNDN), 6.0);
  EXPECT_EQ(a.sub(b).to_double(), 3.0);  // the lower bound only

  const real_interval sum = a.add_interval(b);
  EXPECT_EQ(mpfr_get_d(sum.number, MPFR_RNDN), 6.0);
  EXPECT_EQ(mpfr_get_d(sum.upper, MPFR_RNDN), 9.0);
  EXPECT_EQ(a.add(b).to_double(), 6.0);

  // Interval and point, in both orders.
  const real_object ten(10.0);
  EXPECT_EQ(a.add(ten).to_double(), 15.0);
  EXPECT_EQ(a.sub(ten).to_double(), -5.0);
  EXPECT_EQ(ten.add(a).to_double(), 15.0);   // 10 + [5, 7]: lower 15
  EXPECT_EQ(ten.sub(a).to_double(), 3.0);    // 10 - [5, 7]: lower 3

  // Negation swaps the bounds: -[1, 2] = [-2, -1], so the lower bound comes from the old upper
  // one.
  EXPECT_EQ(b.neg().to_double(), -2.0);
  // Unary functions work on the lower bound.
  EXPECT_EQ(interval("4", "9").sqrt().to_double(), 2.0);
  EXPECT_EQ(interval("-9", "-3").abs().to_double(), 3.0);  // |[-9, -3]| = [3, 9]
  // |[-3, 9]| = [0, 9]: its lower bound is 0, never -9.
  const real_object straddling = interval("-3", "9").abs();
  EXPECT_TRUE(straddling.is_zero());
  // The zero must be +0, as a negated bound could leave a set sign bit that is_zero() does not
  // show.
  EXPECT_EQ(mpfr_signbit(straddling.number), 0);
}

TEST_F(LongFloatTest, IntervalBoundsAreRoundedOutward) {
  // 1 + [t, t] with t = 2^-100 at 53 bits: the exact sum lies strictly
  // between two doubles, so the bounds must differ and enclose it.
  const real_interval one = interval("1", "1");
  mpfr_t tiny;
  mpfr_init2(tiny, 53);
  // A power of two needs a single bit, so t is exact at any precision and both of its bounds are
  // 2^-100.
  mpfr_set_ui_2exp(tiny, 1, -100, MPFR_RNDN);
  const real_interval t{real_object(tiny)};
  const real_interval sum = one.add_interval(t);
  // The lower bound rounds down to 1 and the upper one goes up to the next representable number.
  // For 1 - 2^-100 the roles are reversed: the lower bound drops below 1 and the upper one is 1.
  EXPECT_EQ(mpfr_cmp_ui(sum.number, 1), 0);
  EXPECT_GT(mpfr_cmp_ui(sum.upper, 1), 0);
  const real_interval diff = one.sub_interval(t);
  EXPECT_LT(mpfr_cmp_ui(diff.number, 1), 0);
  EXPECT_EQ(mpfr_cmp_ui(diff.upper, 1), 0);
  mpfr_clear(tiny);

  // The upper bound of a new interval is at the default precision; it must
  // not fall below a more precise point.
  mpfr_set_default_prec(53);
  // At 53 bits the nearest number to this value lies below it, so rounding to nearest would leave
  // the point outside its own interval. The upper bound must be rounded up, and a copy must keep
  // that.
  const real_object third = at_bits("0.333333333333333333333333333333", 200);
  const real_interval around(third);
  EXPECT_EQ(around.precision(), 200);
  EXPECT_EQ(mpfr_get_prec(around.upper), 53);
  EXPECT_GE(mpfr_cmp(around.upper, third.number), 0);
  const real_interval copy(around);
  EXPECT_GE(mpfr_cmp(copy.upper, third.number), 0);
}

TEST_F(LongFloatTest, IntervalAssignment) {
  real_interval target = interval("1", "2", 40);
  // Assigning a point collapses the interval to [3, 3], and both bounds move from 40 to the
  // source's 70 bits.
  target.assign(at_bits("3", 70));
  EXPECT_EQ(target.precision(), 70);
  EXPECT_EQ(mpfr_get_prec(target.upper), 70);
  EXPECT_EQ(mpfr_get_d(target.upper, MPFR_RNDN), 3.0);

  const real_interval source = interval("5", "7", 90);
  target.assign(source);  // an interval source: both bounds
  EXPECT_EQ(target.precision(), 90);
  EXPECT_EQ(mpfr_get_d(target.number, MPFR_RNDN), 5.0);
  EXPECT_EQ(mpfr_get_d(target.upper, MPFR_RNDN), 7.0);
  target = target;
  EXPECT_EQ(mpfr_get_d(target.upper, MPFR_RNDN), 7.0);

  // Through the base class the lower bound is what a point receives.
  real_object point(0.0);
  point.assign(source);
  EXPECT_EQ(point.to_double(), 5.0);
}

TEST_F(LongFloatTest, IntervalProductsRaise) {
  // Products, inverses and quotients of intervals are refused, whichever operand is the interval.
  // The rows with a point as receiver matter most, since there the argument has to be examined.
  // Lambdas without captures convert to the plain function pointer in the table.
  const struct {
    const char* name;
    void (*raise)();
  } table[] = {
      {"mul_interval", [] { interval("1", "2").mul_interval(interval("3", "4")); }},
      {"interval mul", [] { interval("1", "2").mul(real_object(3.0)); }},
      {"point mul interval", [] { real_object(3.0).mul(interval("1", "2")); }},
      {"inv", [] { interval("1", "2").inv(); }},
      {"div by interval", [] { real_object(3.0).div(interval("1", "2")); }},
      {"divide", [] { real_object_divide(real_object(3.0), interval("1", "2")); }},
  };
  for (const auto& c : table) EXPECT_EQ(error_text(c.raise), "Bad Argument Value") << c.name;

  const std::string command = "evalf";
  // The name on top of the null context's stack is put before the message. The stack holds a
  // pointer, so command must outlive the entry, and the pop keeps the name out of later tests'
  // messages.
  eval_context_function_name_stack(nullptr).push_back(&command);
  EXPECT_EQ(error_text(table[0].raise), "evalf Bad Argument Value");
  eval_context_function_name_stack(nullptr).pop_back();
}

TEST_F(LongFloatTest, ReleasedThroughGen) {
  { gen g(_LONGFLOAT, 0, new real_interval(at_bits("1", 300))); }
  // The gen takes over the raw pointer, and its copy shares the payload instead of duplicating it,
  // so the count goes from 1 to 2. The interval in the block above carries the same type tag as a
  // point, so its release has to reach the upper bound too.
  gen g(_LONGFLOAT, 0, new real_object(2.0));
  gen copy(g);
  EXPECT_EQ(g.lf().ref_count, 2);
  EXPECT_EQ(copy.lf().to_double(), 2.0);
}

TEST_F(LongFloatTest, DigitsAndBits) {
  // The rows follow digits times log2(10), about 3.3219, rounded up: 16 digits give 53.15, hence
  // 54 bits. The way back divides and also rounds up, so the two are not inverses: 100 digits need
  // 333 bits, and 333 bits give 101 digits.
  const std::pair<int, int> digits_to_bits[] = {{1, 4},   {4, 14},  {5, 17},  {12, 40},
                                                {15, 50}, {16, 54}, {20, 67}, {100, 333}};
  for (const auto& [digits, bits] : digits_to_bits) EXPECT_EQ(bits_for_decimal_digits(digits), bits) << digits;
  const std::pair<int, int> bits_to_digits[] = {{1, 1}, {10, 4}, {53, 16}, {67, 21}, {333, 101}, {1000, 302}};
  for (const auto& [bits, digits] : bits_to_digits) EXPECT_EQ(decimal_digits_for_bits(bits), digits) << bits;
}

TEST_F(LongFloatTest, PiAtSeveralPrecisions) {
  // 12 and 15 digits need 40 and 50 bits, which a double covers, so a plain double comes back. The
  // default of 77 is an arbitrary marker that shows whether the call changed it.
  for (int digits : {12, 15}) {
    eval_context_decimal_digits(nullptr) = digits;
    mpfr_set_default_prec(77);
    const gen p = pi_numeric(nullptr);
    ASSERT_EQ(p.type, _DOUBLE_) << digits;
    EXPECT_EQ(p.dbl, 3.141592653589793);
    EXPECT_EQ(mpfr_get_default_prec(), 77);  // untouched below 53 bits
  }
  // 16 digits need 54 bits, one more than a double has, so this is the first count to give a long
  // float. The call then also leaves MPFR's global default precision at the new size, which later
  // default-precision constructions will pick up.
  for (int digits : {16, 30, 100}) {
    eval_context_decimal_digits(nullptr) = digits;
    const int bits = bits_for_decimal_digits(digits);
    const gen p = pi_numeric(nullptr);
    ASSERT_EQ(p.type, _LONGFLOAT) << digits;
    EXPECT_EQ(p.ref_count(), 1);
    EXPECT_EQ(p.lf().precision(), bits);
    EXPECT_EQ(mpfr_get_default_prec(), bits);
    mpfr_t expected;
    mpfr_init2(expected, bits);
    mpfr_const_pi(expected, MPFR_RNDN);
    EXPECT_TRUE(mpfr_equal_p(p.lf().number, expected)) << digits;
    mpfr_clear(expected);
  }
  // A context's own setting is the one read.
  eval_context ctx;
  // The two settings fall on opposite sides of the switch: 40 digits need 133 bits, while the null
  // context's 12 would have given a double.
  eval_context_decimal_digits(&ctx) = 40;
  eval_context_decimal_digits(nullptr) = 12;
  EXPECT_EQ(pi_numeric(&ctx).lf().precision(), bits_for_decimal_digits(40));
}

TEST_F(LongFloatTest, EulerGammaAtSeveralPrecisions) {
  eval_context_decimal_digits(nullptr) = 4;  // 14 bits
  const gen low = euler_gamma_numeric(nullptr);
  ASSERT_EQ(low.type, _DOUBLE_);
  EXPECT_EQ(low.dbl, 0.5772156649015329);

  // This constant switches to long floats much earlier than pi: 5 digits, 17 bits, already give
  // one, and so do 12 digits, where pi is still a double.
  for (int digits : {5, 12, 50}) {
    eval_context_decimal_digits(nullptr) = digits;
    const int bits = bits_for_decimal_digits(digits);
    const gen g = euler_gamma_numeric(nullptr);
    ASSERT_EQ(g.type, _LONGFLOAT) << digits;
    EXPECT_EQ(g.lf().precision(), bits);
    EXPECT_EQ(mpfr_get_default_prec(), bits);
    mpfr_t expected;
    mpfr_init2(expected, bits);
    mpfr_const_euler(expected, MPFR_RNDN);
    EXPECT_TRUE(mpfr_equal_p(g.lf().number, expected)) << digits;
    mpfr_clear(expected);
  }
}

}  // namespace
}  // namespace zarn
