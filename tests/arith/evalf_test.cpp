/*
 * Tests how exact values are turned into numeric ones, how numbers are converted between
 * representations, and how signs are decided from them. A typical test puts a digit count into the
 * fixture's context, parses or builds a value, approximates it, and compares the result by value,
 * by MPFR precision or by printed text. Two settings act as shared state: the digits in the
 * context and MPFR's default precision. Approximating a constant can move the default precision,
 * so several tests set it to a recognisable number first and check it again after a failure or a
 * decision.
 */
#include "arith/evalf.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "arith/assume.h"
#include "arith/compare.h"
#include "calculus/series_vector.h"
#include "elementary/approx_commands.h"
#include "elementary/commands.h"
#include "precision_fixture.h"
#include "prog/protected_eval.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/numbers.h"
#include "values/print.h"
#include "values/read_number.h"
#include "values/vecteur.h"

namespace zarn {
namespace {

// A value that approximation refuses with an error. Placed after pi in a list, it makes the
// failure come late, when the default precision has already been moved.
gen series() { return gen_from_spol1({series_term(gen(1), gen(0))}); }

// A long float of nbits bits holding the quotient n/d, rounded to nearest.
gen long_ratio(long n, long d, int nbits) {
  // The precision has to be set before the value, because mpfr_set_prec discards what the number
  // held. The numerator is stored first and then divided in place, so the quotient is rounded once
  // as long as n itself fits in nbits: 1/3 at 100 bits stores 1 exactly and rounds in the
  // division.
  real_object* r = new real_object();
  mpfr_set_prec(r->number, nbits);
  mpfr_set_si(r->number, n, MPFR_RNDN);
  mpfr_div_si(r->number, r->number, d, MPFR_RNDN);
  return gen(_LONGFLOAT, 0, r);
}

// Each test runs in its own context, with the digits it asks for; the
// process-wide digits and MPFR's default precision are put back after it.
class Evalf : public PrecisionRestoringTest {
 protected:
  eval_context ctx;
  // The digits stay set in ctx after the call. A later text() or a direct gen_evalf in the same
  // test therefore works with the digits of the last approx, and tests that call gen_evalf
  // directly set the digits themselves.
  gen approx(const gen& g, int digits = 12) {
    eval_context_decimal_digits(&ctx) = digits;
    return gen_evalf(g, 1, &ctx);
  }
  gen parse(const std::string& text) { return gen_from_text(text, &ctx); }
  std::string text(const gen& g) { return gen_print(g, &ctx); }
};

// ---------------------------------------------------------------------------
// Numbers: doubles below 15 digits, long floats of the working precision
// from 15 on.

// The truth of a loop's test decides immediate integers directly: the same
// answer as approximating them first, for doubles and long floats, keywords
// and a changed epsilon.
TEST_F(Evalf, TestTruthOfIntegersAsOfTheirApproximation) {
  // Epsilon is read and written through the null context, while the functions under test receive
  // ctx. The test saves it and puts it back by hand at the end, which the EXPECT checks allow
  // because they do not leave the function when they fail.
  const double saved_epsilon = eval_context_epsilon(nullptr);
  std::vector<gen> values;
  for (int v : {0, 1, -1, 2, 3, 1000000, 2147483647, -2147483647}) {
    values.push_back(gen(v));
    // The same integer once more, tagged as a boolean keyword, so that the subtype is shown not to
    // change the answer.
    gen keyword(v);
    keyword.subtype = SMALLINT_BOOLEAN;
    values.push_back(keyword);
  }
  // A big integer, a double and a fraction are not immediate integers, so they check that the
  // other kinds of value agree with their approximation too.
  values.push_back(parse("12345678901234567890"));
  values.push_back(gen(0.5));
  values.push_back(parse("1/3"));
  // 12 digits lead to doubles and 20 to long floats, so both kinds of approximation are compared.
  for (int digits : {12, 20}) {
    eval_context_decimal_digits(&ctx) = digits;
    // An epsilon of 2.5 lies above 1 and 2 but below 3, so a comparison with epsilon would split
    // the small integers. 0 and -1 are thresholds that no absolute value lies below.
    for (double epsilon : {1e-10, 0.0, 2.5, -1.0}) {
      eval_context_epsilon(nullptr) = epsilon;
      for (const gen& g : values) {
        // The expected answer is not written down: the test demands agreement with the longer way,
        // which approximates first and then asks whether the result is zero.
        EXPECT_EQ(gen_evalf_is_zero(g, &ctx), gen_is_zero(gen_evalf(g, 1, &ctx)))
            << text(g) << " subtype " << g.subtype << ", digits " << digits << ", epsilon " << epsilon;
      }
    }
  }
  eval_context_epsilon(nullptr) = saved_epsilon;
}

TEST_F(Evalf, ExactNumbersBecomeDoublesOrLongFloats) {
  struct row {
    gen exact;
    int digits;
    gen expected;
  };
  // 14 and 15 digits lie on either side of the switch. 3 is expected as a double at 12 digits and
  // as a long float at 15. 1e20 is exactly representable as a double, so the big integer loses
  // nothing.
  const std::vector<row> rows = {
      {gen(3), 12, gen(3.0)},
      {gen(-7), 14, gen(-7.0)},
      {big("100000000000000000000"), 12, gen(1e20)},
      {ratio(1, 3), 12, gen(1.0 / 3.0)},
      {ratio(-5, 4), 14, gen(-1.25)},
      {gen(3), 15, long_ratio(3, 1, bits_for_decimal_digits(15))},
      {ratio(1, 3), 20, long_ratio(1, 3, bits_for_decimal_digits(20))},
      {ratio(2, 7), 30, long_ratio(2, 7, bits_for_decimal_digits(30))},
  };
  for (const row& r : rows) {
    const gen v = approx(r.exact, r.digits);
    EXPECT_TRUE(same(v, r.expected)) << text(r.exact) << " at " << r.digits << " digits gave " << text(v);
    // The precision is compared separately because an equal value does not prove it: 3 is exact at
    // many different widths.
    if (v.type == _LONGFLOAT) {
      EXPECT_EQ(v.lf().precision(), r.expected.lf().precision());
    }
  }
}

// The 30-digit integer needs 97 bits, while 40 decimal digits amount to about 133, so converting
// it to a long float and back must return the same integer.
TEST_F(Evalf, BigIntegerAsLongFloatIsExactAtEnoughBits) {
  const gen v = approx(big("123456789012345678901234567890"), 40);
  ASSERT_EQ(v.type, _LONGFLOAT);
  EXPECT_EQ(v.lf().precision(), bits_for_decimal_digits(40));
  // The integer is initialised after the ASSERT, since a failing ASSERT returns from the test at
  // once and would skip mpz_clear.
  mpz_t back;
  mpz_init(back);
  mpfr_get_z(back, v.lf().number, MPFR_RNDN);
  EXPECT_EQ(mpz_cmp(back, gen_mpz(big("123456789012345678901234567890"))), 0);
  mpz_clear(back);
}

TEST_F(Evalf, ComplexPartsApproximatedSeparately) {
  // At 12 digits the parts are expected as two doubles, at 20 digits as two long floats.
  const gen v = approx(gen_from_complex_int(1, 2));
  EXPECT_TRUE(same(v, gen_from_complex_double(1.0, 2.0))) << text(v);
  // A Gaussian rational is a fraction: both parts approximated, then divided.
  EXPECT_TRUE(same(approx(parse("(1+2*i)/4")), gen_from_complex_double(0.25, 0.5)));
  const gen w = approx(gen_from_complex_int(3, -1), 20);
  // The type has to be confirmed before pair() reads the two parts.
  ASSERT_EQ(w.type, _COMPLEX);
  EXPECT_TRUE(same(w.pair()[0], long_ratio(3, 1, bits_for_decimal_digits(20))));
  EXPECT_TRUE(same(w.pair()[1], long_ratio(-1, 1, bits_for_decimal_digits(20))));
}

TEST_F(Evalf, ApproximateValuesAndKeptValuesAreUnchanged) {
  // An integer carrying a subtype is a keyword, not a quantity, so it must not turn into 14.0.
  const gen keyword = gen_with_subtype(gen(14), 14);  // plex
  // The double 0.25 is among the kept values although 30 digits are asked for: a value that is
  // already approximate is not widened.
  const std::vector<gen> kept = {gen(0.25), long_ratio(1, 3, 100), keyword, gen_from_string("abc"),
                                 gen_from_function_ref(fn_evalf, 1)};
  for (const gen& g : kept) EXPECT_TRUE(same(approx(g, 30), g)) << text(g);
  // The subtype is checked by itself, so that losing the tag would be noticed even where the
  // number is unchanged.
  EXPECT_EQ(approx(keyword).subtype, 14);
}

TEST_F(Evalf, LevelZeroCopiesWithoutWork) {
  eval_context_decimal_digits(&ctx) = 12;
  // At 12 digits and level 1 this fraction would become a double. Level 0 hands it back exact.
  EXPECT_TRUE(same(gen_evalf(ratio(1, 3), 0, &ctx), ratio(1, 3)));
  gen out;
  // The core function returns false at level 0, even for a plain integer that it could convert.
  EXPECT_FALSE(gen_evalf_core(gen(5), 0, out, &ctx));
}

// ---------------------------------------------------------------------------
// Constants and identifiers

TEST_F(Evalf, PiAndEulerGammaFollowTheWorkingPrecision) {
  EXPECT_TRUE(same(approx(symbol_pi), gen(3.141592653589793)));
  // Euler's constant is a long float from 16 bits on, so already at 12
  // digits.
  const gen g12 = approx(symbol_euler_gamma);
  ASSERT_EQ(g12.type, _LONGFLOAT);
  EXPECT_EQ(g12.lf().precision(), bits_for_decimal_digits(12));
  const gen p = approx(symbol_pi, 30);
  ASSERT_EQ(p.type, _LONGFLOAT);
  EXPECT_EQ(p.lf().precision(), bits_for_decimal_digits(30));
  // A long float prints one significant digit more than was asked for: 31 here for 30 digits, and
  // 21 for the 20 digits below.
  EXPECT_EQ(text(p), "3.141592653589793238462643383279");
  const gen e = approx(symbol_euler_gamma, 20);
  ASSERT_EQ(e.type, _LONGFLOAT);
  EXPECT_EQ(text(e), "0.577215664901532860610");
}

TEST_F(Evalf, IdentifiersGiveTheirApproximatedValues) {
  ctx.symbols["x"] = ratio(1, 4);
  EXPECT_TRUE(same(approx(x()), gen(0.25)));
  // An unassigned name stays itself.
  EXPECT_TRUE(same(approx(y()), y()));
  // A value still holding names is approximated part by part.
  ctx.symbols["x"] = gen_symbolic(fn_times, list({ratio(1, 2), y()}));
  // approx() always passes level 1, so the deeper level needs a direct call. The value of x is
  // (1/2)*y, in which 1/2 becomes 0.5 and the unassigned y remains.
  eval_context_decimal_digits(&ctx) = 12;
  EXPECT_EQ(text(gen_evalf(x(), 25, &ctx)), "0.5*y");
}

TEST_F(Evalf, GlobalValuesWithoutAContext) {
  // The value is held by the identifier itself and not by a context's symbol table, so it can be
  // found with a null context.
  identifier z = identifier_with_value("evalf_test_z", ratio(1, 2));
  EXPECT_TRUE(same(gen_evalf(gen_from_identifier(z), 1, nullptr), gen(0.5)));
  gen marked = gen_from_identifier(z);
  // The identifier tagged as global must lead to the same value.
  marked.subtype = IDNT_GLOBAL;
  EXPECT_TRUE(same(gen_evalf(marked, 2, nullptr), gen(0.5)));
  // Once the value is removed, approximation gives back the name.
  identifier_unassign(z);
  EXPECT_TRUE(same(gen_evalf(gen_from_identifier(z), 1, nullptr), gen_from_identifier(z)));
}

TEST_F(Evalf, IntegerPowerKeepsItsExponentExact) {
  // The name is looked up first and gives 2.0, and the power is then 2.0^3 = 8.0.
  ctx.symbols["x"] = gen(2.0);
  const gen v = approx(gen_symbolic(fn_pow, list({x(), gen(3)})));
  EXPECT_TRUE(same(v, gen(8.0))) << text(v);
}

// ---------------------------------------------------------------------------
// Containers and expressions

TEST_F(Evalf, ListsSetsAndSequences) {
  // Elements are approximated one by one. The unassigned x stays as it is and does not prevent its
  // neighbours from becoming doubles.
  EXPECT_TRUE(same(approx(list({gen(1), ratio(1, 2), x()})), list({gen(1.0), gen(0.5), x()})));
  // Set elements that approximate to equal values are kept once.
  EXPECT_TRUE(same(approx(list({gen(1), gen(1.0), ratio(1, 2)}, VECT_SET)), list({gen(1.0), gen(0.5)}, VECT_SET)));
  // A sequence inside a sequence is spliced.
  const gen inner = list({gen(2), gen(3)}, VECT_SEQUENCE);
  EXPECT_TRUE(same(approx(list({gen(1), inner}, VECT_SEQUENCE)),
                   list({gen(1.0), gen(2.0), gen(3.0)}, VECT_SEQUENCE)));
  // In a plain list it stays one element.
  EXPECT_TRUE(same(approx(list({inner})), list({list({gen(2.0), gen(3.0)}, VECT_SEQUENCE)})));
}

TEST_F(Evalf, SumsAndProductsOfExactAndApproximateValues) {
  // An unassigned name keeps the sum symbolic while the number beside it is still approximated, as
  // in x+0.25. At 20 digits, 1/3+1/6 must print as one half with zeros to the last place, without
  // visible rounding noise.
  const struct {
    const char* input;
    int digits;
    const char* printed;
  } rows[] = {
      {"1/3+0.5", 12, "0.833333333333"},
      {"2*pi", 12, "6.28318530718"},
      {"x+1/4", 12, "x+0.25"},
      {"[1/3, 2*pi]", 12, "[0.333333333333,6.28318530718]"},
      {"2*pi", 20, "6.28318530717958647692"},
      {"1/3+1/6", 20, "0.500000000000000000000"},
  };
  // approx() runs before text(), so printing already sees the digits of the current row.
  for (const auto& r : rows) EXPECT_EQ(text(approx(parse(r.input), r.digits)), r.printed) << r.input;
}

TEST_F(Evalf, SeriesAndUnknownTagsAreRefused) {
  EXPECT_EQ(error_text([&] { approx(series()); }), "Evalf Error: Bad Argument Type");
  // The refusal of an element passes out through the list with the same message.
  EXPECT_EQ(error_text([&] { approx(list({gen(1), series()})); }), "Evalf Error: Bad Argument Type");
  EXPECT_EQ(error_text([&] { approx(rawptr_gen_ctor(nullptr, 0)); }), "Evalf Error: Bad Argument Type");
}

TEST_F(Evalf, FailureLeavesTheDefaultPrecisionAsItWas) {
  // 77 bits differ from the roughly 100 bits that 30 digits need, so a precision left behind by
  // the failed call would show.
  mpfr_set_default_prec(77);
  // pi at 30 digits moves the default precision, then the series fails.
  EXPECT_EQ(error_text([&] { approx(list({symbol_pi, series()}), 30); }), "Evalf Error: Bad Argument Type");
  EXPECT_EQ(mpfr_get_default_prec(), 77);
  // Success leaves it at the working precision of the constant.
  approx(symbol_pi, 30);
  EXPECT_EQ(mpfr_get_default_prec(), bits_for_decimal_digits(30));
}

// ---------------------------------------------------------------------------
// Numeric values

TEST_F(Evalf, TryEvalfReportsNumbers) {
  // gen_try_evalf takes its digits from the context, which are set once here for all the calls
  // below.
  eval_context_decimal_digits(&ctx) = 12;
  gen out;
  EXPECT_TRUE(gen_try_evalf(ratio(3, 4), out, 1, &ctx));
  EXPECT_TRUE(same(out, gen(0.75)));
  EXPECT_TRUE(gen_try_evalf(symbol_pi, out, 1, &ctx));
  EXPECT_TRUE(same(out, gen(3.141592653589793)));
  EXPECT_TRUE(gen_try_evalf(parse("1/2+pi"), out, 1, &ctx));
  // The expected sum is formed in doubles as well, so both sides go through the same rounding.
  EXPECT_TRUE(same(out, gen(0.5 + 3.141592653589793)));
  EXPECT_TRUE(gen_try_evalf(list({gen(1), ratio(1, 2)}), out, 1, &ctx));
  EXPECT_TRUE(same(out, list({gen(1.0), gen(0.5)})));
  // An assumption record gives its last element.
  EXPECT_TRUE(gen_try_evalf(list({gen(1), gen(5)}, VECT_ASSUME), out, 1, &ctx));
  EXPECT_TRUE(same(out, gen(5)));

  // One part without a number is enough for a refusal. x is unassigned at this point; after the
  // assignment of 1/8 below, the same name is accepted and gives 0.125.
  EXPECT_FALSE(gen_try_evalf(list({gen(1), x()}), out, 1, &ctx));
  EXPECT_FALSE(gen_try_evalf(parse("x+1"), out, 1, &ctx));
  EXPECT_FALSE(gen_try_evalf(gen_from_string("a"), out, 1, &ctx));
  ctx.symbols["x"] = ratio(1, 8);
  EXPECT_TRUE(gen_try_evalf(x(), out, 1, &ctx));
  EXPECT_TRUE(same(out, gen(0.125)));
}

TEST_F(Evalf, EvalfDoubleRoundsLongFloats) {
  // At 30 digits the ordinary approximation is a long float, so these calls must round the result
  // down to a double. A name without a value comes back unchanged.
  eval_context_decimal_digits(&ctx) = 30;
  EXPECT_TRUE(same(gen_evalf_double(ratio(1, 3), 1, &ctx), gen(1.0 / 3.0)));
  EXPECT_TRUE(same(gen_evalf_double(gen_from_complex_int(1, -3), 1, &ctx), gen_from_complex_double(1.0, -3.0)));
  EXPECT_TRUE(same(gen_evalf_double(x(), 1, &ctx), x()));
  EXPECT_TRUE(same(gen_evalf_then_double(symbol_pi, 1, &ctx), gen(3.141592653589793)));
  // This form takes no context. It gives the number where there is one and otherwise the argument
  // itself.
  EXPECT_TRUE(same(gen_numeric_or_self(ratio(1, 2)), gen(0.5)));
  EXPECT_TRUE(same(gen_numeric_or_self(y()), y()));
}

TEST_F(Evalf, AssumedValues) {
  // The argument value is both input and output: a successful call overwrites the record with what
  // it resolved to, so the record is built anew before the next call.
  gen value = list({gen(1), ratio(5, 2)}, VECT_ASSUME);
  EXPECT_TRUE(identifier_assumed_value_resolve(x(), value, true, &ctx));
  EXPECT_TRUE(same(value, gen(2.5)));
  // Without the numeric flag the number is not used; nor is a record of
  // one element that is not an integer.
  value = list({gen(1), ratio(5, 2)}, VECT_ASSUME);
  EXPECT_FALSE(identifier_assumed_value_resolve(x(), value, false, &ctx));
  // A record with one integer n resolves to the identifier itself with n as its subtype, even
  // without the numeric flag. Here that is x, sharing the same reference, with subtype 2.
  value = list({gen(2)}, VECT_ASSUME);
  EXPECT_TRUE(identifier_assumed_value_resolve(x(), value, false, &ctx));
  EXPECT_EQ(value.type, _IDNT);
  EXPECT_EQ(value.ref, x().ref);
  EXPECT_EQ(value.subtype, 2);
  value = list({y()}, VECT_ASSUME);
  EXPECT_FALSE(identifier_assumed_value_resolve(x(), value, true, &ctx));
  // An ordinary value is approximated when asked for.
  value = ratio(1, 4);
  EXPECT_TRUE(identifier_assumed_value_resolve(x(), value, true, &ctx));
  EXPECT_TRUE(same(value, gen(0.25)));
}

// ---------------------------------------------------------------------------
// Conversions

TEST_F(Evalf, ConversionsToLongFloats) {
  const struct {
    gen g;
    const char* printed;
  } rows[] = {
      {gen(-12), "-0.120000000000000000000e2"},
      {gen(0.5), "0.500000000000000000000"},
      {ratio(1, 4), "0.250000000000000000000"},
      {big("100000000000000000001"), "0.100000000000000000001e21"},
  };
  // The precision is passed in as bits. The last integer in the table needs 67 bits, and its final
  // digit 1 in the printed text shows that none were lost.
  const int bits = bits_for_decimal_digits(20);
  for (const auto& r : rows) {
    const gen v = gen_to_long_float(r.g, bits);
    ASSERT_EQ(v.type, _LONGFLOAT);
    EXPECT_EQ(v.lf().precision(), bits);
    EXPECT_EQ(text(v), r.printed);
  }
  // A long float is rounded to the asked precision.
  EXPECT_EQ(real_object_from_gen(long_ratio(1, 3, 200), 10).precision(), 10);
  // The default-precision form keeps a long float's own precision.
  mpfr_set_default_prec(64);
  // The integer 5 brings no precision of its own, so it takes the 64 bits set as default.
  EXPECT_EQ(real_object_from_gen_default(gen(5)).precision(), 64);
  EXPECT_EQ(real_object_from_gen_default(long_ratio(1, 3, 200)).precision(), 200);

  // The message contains the refused value as it prints, so a string appears with its quotes and a
  // name without them.
  EXPECT_EQ(error_text([] { real_object_from_gen(gen_from_string("a"), 60); }),
            "Unable to convert to real \"a\" Error: Bad Argument Value");
  EXPECT_EQ(error_text([] { gen_to_long_float(x(), 60); }), "Unable to convert to real x Error: Bad Argument Value");
}

TEST_F(Evalf, ComplexConversions) {
  // 0.5 and 3.0 are exact in binary, so widening them to 80 bits must give the same numbers as the
  // quotients 1/2 and 3/1.
  const gen c = gen_to_long_float_complex(gen_from_complex_double(0.5, 3.0), 80);
  ASSERT_EQ(c.type, _COMPLEX);
  EXPECT_TRUE(same(c.pair()[0], long_ratio(1, 2, 80)));
  EXPECT_TRUE(same(c.pair()[1], long_ratio(3, 1, 80)));
  // A real argument comes back as a real long float, not as a complex number with a zero part.
  EXPECT_TRUE(same(gen_to_long_float_complex(gen(7), 80), long_ratio(7, 1, 80)));
  const vecteur v = vecteur_to_long_float({gen(1), ratio(1, 4)}, 70);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_TRUE(same(v[1], long_ratio(1, 4, 70)));

  // Real inputs get the imaginary part 0. A list has no complex value and raises an error.
  EXPECT_EQ(gen_to_complex_double(gen(3)), std::complex<double>(3, 0));
  EXPECT_EQ(gen_to_complex_double(gen(-2.5)), std::complex<double>(-2.5, 0));
  EXPECT_EQ(gen_to_complex_double(big("100000000000000000000")), std::complex<double>(1e20, 0));
  EXPECT_EQ(gen_to_complex_double(gen_from_complex_double(1.5, -2)), std::complex<double>(1.5, -2));
  EXPECT_EQ(gen_to_complex_double(gen_from_complex_int(2, 1)), std::complex<double>(2, 1));
  EXPECT_EQ(error_text([] { gen_to_complex_double(list({gen(1)})); }), "gen -> complex Error: Bad Argument Value");
}

// ---------------------------------------------------------------------------
// The command evalf

TEST_F(Evalf, CommandApproximatesBothSidesOfAnEquation) {
  eval_context_decimal_digits(&ctx) = 12;
  EXPECT_EQ(text(cmd_evalf(gen_make_equation(x(), ratio(1, 3)), &ctx)), "x=0.333333333333");
}

TEST_F(Evalf, CommandWithDigits) {
  eval_context_decimal_digits(&ctx) = 12;
  // In a sequence of two, the integer in second place is the digit count for this call alone. The
  // context must show 12 digits again afterwards.
  const gen v = cmd_evalf(list({ratio(1, 3), gen(30)}, VECT_SEQUENCE), &ctx);
  ASSERT_EQ(v.type, _LONGFLOAT);
  EXPECT_EQ(v.lf().precision(), bits_for_decimal_digits(30));
  EXPECT_EQ(eval_context_decimal_digits(&ctx), 12);
  // -20 asks for 20 digits.
  const gen w = cmd_evalf(list({ratio(1, 3), gen(-20)}, VECT_SEQUENCE), &ctx);
  ASSERT_EQ(w.type, _LONGFLOAT);
  EXPECT_EQ(w.lf().precision(), bits_for_decimal_digits(20));
  // 0 asks for 1 digit: a double.
  EXPECT_TRUE(same(cmd_evalf(list({ratio(1, 4), gen(0)}, VECT_SEQUENCE), &ctx), gen(0.25)));
  EXPECT_EQ(eval_context_decimal_digits(&ctx), 12);
  // A second element that is not an integer: the whole sequence.
  EXPECT_TRUE(same(cmd_evalf(list({ratio(1, 4), ratio(1, 2)}, VECT_SEQUENCE), &ctx),
                   list({gen(0.25), gen(0.5)}, VECT_SEQUENCE)));
}

TEST_F(Evalf, CommandFailureRestoresDigitsAndPrecision) {
  eval_context_decimal_digits(&ctx) = 12;
  mpfr_set_default_prec(90);
  // The failing list is nested as the first element, so that the outer sequence still has the form
  // value, digits. pi is approximated at 40 digits before the series raises the error.
  const gen failing = list({symbol_pi, series()});
  EXPECT_EQ(error_text([&] { cmd_evalf(list({failing, gen(40)}, VECT_SEQUENCE), &ctx); }),
            "Evalf Error: Bad Argument Type");
  EXPECT_EQ(eval_context_decimal_digits(&ctx), 12);
  EXPECT_EQ(mpfr_get_default_prec(), 90);
}

// ---------------------------------------------------------------------------
// Numeric decisions in a wide exponent range

// Signs that doubles cannot give: exp(800) overflows them, exp(-30)-exp(-31)
// is below their rounding, and an exact zero must come out as 0 rather than
// as its rounding noise; what has no real value stays undecided (2).
TEST_F(Evalf, SignDecisionsUseLongFloats) {
  // The expected codes are 1, -1, 0 and 2 for undecided. sqrt(2) exceeds 1.414213562373095 by
  // about 4.9e-17, less than the spacing of doubles there, and pi-355/113 is about -2.7e-7. The
  // cosine sum equals 1/2 exactly. The erf row is about 0.06, far from zero, and must still stay
  // undecided.
  const struct {
    const char* input;
    int sign;
  } rows[] = {
      {"exp(800)-exp(799)", 1},      {"exp(799)-exp(800)", -1},      {"exp(-30)-exp(-31)", 1},
      {"exp(-800)-exp(-801)", 1},    {"exp(-801)-exp(-800)", -1},    {"exp(2)-exp(1)^2", 0},
      {"pi-355/113", -1},            {"sqrt(2)-1414213562373095/10^15", 1},
      {"cos(pi/7)+cos(3*pi/7)+cos(5*pi/7)-1/2", 0},                 {"x", 2},
      {"1+i", 2},
      // A part computed in doubles only rounds alike at every precision: no
      // decision from it.
      {"erf(1/2)-erf(1/3)-1/10", 2},
  };
  eval_context_decimal_digits(&ctx) = 12;
  // The input is evaluated before its sign is asked for, so the decision works on the evaluated
  // expression.
  for (const auto& r : rows)
    EXPECT_EQ(gen_numeric_sign_decision(protected_eval(parse(r.input), &ctx), &ctx), r.sign) << r.input;
  EXPECT_EQ(eval_context_decimal_digits(&ctx), 12);
}

TEST_F(Evalf, DecisionValuesHaveAWideExponentRange) {
  eval_context_decimal_digits(&ctx) = 12;
  mpfr_set_default_prec(60);
  gen v;
  // exp(1000) is about 10^434.3, beyond the largest double, so the comparisons place it between
  // 10^434 and 10^435. The ASSERTs stop the test before v is read without a value.
  ASSERT_TRUE(gen_try_evalf_decision(protected_eval(parse("exp(1000)"), &ctx), v, &ctx));
  ASSERT_EQ(v.type, _LONGFLOAT);
  EXPECT_TRUE(gen_is_greater(v, parse("10^434"), &ctx));
  EXPECT_TRUE(gen_is_greater(parse("10^435"), v, &ctx));
  // exp(-1000) would underflow to 0 as a double. Here it must remain distinguishable from zero.
  ASSERT_TRUE(gen_try_evalf_decision(protected_eval(parse("exp(-1000)"), &ctx), v, &ctx));
  EXPECT_FALSE(gen_is_exactly_zero(v));
  // No numeric value at all, or only an infinite one: no decision.
  EXPECT_FALSE(gen_try_evalf_decision(parse("x+1"), v, &ctx));
  EXPECT_FALSE(gen_try_evalf_decision(gen(HUGE_VAL), v, &ctx));
  // The settings are as they were.
  EXPECT_EQ(eval_context_decimal_digits(&ctx), 12);
  EXPECT_EQ(mpfr_get_default_prec(), 60);
  // A complex number counts as finite when both parts are: an infinite imaginary part is enough to
  // reject it.
  EXPECT_TRUE(gen_is_finite_number(gen(2.5)));
  EXPECT_FALSE(gen_is_finite_number(gen(std::nan(""))));
  EXPECT_FALSE(gen_is_finite_number(gen_from_complex_double(1.0, HUGE_VAL)));
}

// ---------------------------------------------------------------------------
// Protected evaluation in approximate mode

TEST_F(Evalf, ApproxModeEvaluatesApproximately) {
  eval_context_decimal_digits(&ctx) = 12;
  // The same input is evaluated before and after the switch: exact mode gives 1/2, approximate
  // mode 0.5.
  EXPECT_EQ(text(protected_eval(parse("1/3+1/6"), &ctx)), "1/2");
  eval_context_set_approx_mode(true, &ctx);
  EXPECT_EQ(text(protected_eval(parse("1/3+1/6"), &ctx)), "0.5");
  EXPECT_EQ(text(protected_eval(parse("[2*pi, 1/4]"), &ctx)), "[6.28318530718,0.25]");
  mpfr_set_default_prec(70);
  eval_context_decimal_digits(&ctx) = 30;
  // Unlike the direct calls above, protected_eval does not let the error out but returns a string
  // value. The default precision must be restored on this way too.
  const gen failed = protected_eval(list({symbol_pi, series()}), &ctx);
  EXPECT_EQ(failed.type, _STRING);
  EXPECT_EQ(mpfr_get_default_prec(), 70);
}

}  // namespace
}  // namespace zarn
