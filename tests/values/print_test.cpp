// Printing of values: tables of values and their exact printed texts, by
// tag, setting and syntax mode, and the operator table and expression
// helpers.
#include "values/print.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "arith/equal.h"
#include "calculus/series_vector.h"
#include "elementary/commands.h"
#include "input/lexer.h"
#include "arith/fraction_pair.h"
#include "prog/commands.h"
#include "prog/rpn_commands.h"
#include "session/context.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/function.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/numbers.h"
#include "values/operator_table.h"
#include "values/payloads.h"
#include "values/read_number.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

// ---------------------------------------------------------------------------
// Value builders

const gen& a() { return letter_gen('a'); }
// The letter builders return references to values that letter_gen keeps, so the tests can name a,
// b and c many times in one expression without building them again.
const gen& b() { return letter_gen('b'); }
const gen& c() { return letter_gen('c'); }

// Wraps the value in an inverse node as it stands. The tables rely on this to put negative
// numbers, negations and lists under the inverse and see how the printer treats each of them.
gen inv(const gen& g) { return gen_symbolic(fn_inv, g); }
// The subtype is written after construction because it decides which keyword table the printer
// consults: the value 2 prints "green" as SMALLINT_DISPLAY and "DOM_INT" as SMALLINT_TYPE_TAG.
gen tagged(int value, short subtype) {
  gen g(value);
  g.subtype = subtype;
  return g;
}

// Operators of the tests: f, g and h without printer, "own" with a printer
// that shows what it receives, and "cellref" whose printer shows the
// spreadsheet position being printed.
gen unused_handler(const gen& g) { return g; }

// Prints the argument through gen_print, so the result shows in what form the printer received it:
// own on the list of x and y gives "<own:[x,y]>", brackets included, where the prefix form of f
// gives "f(x,y)".
std::string own_printer(const gen& args, const std::string& name, const eval_context* ctx) {
  return "<" + name + ":" + gen_print(args, ctx) + ">";
}
// The text starts with two minus signs, which lets the sum tests check how the sign in front of a
// term is settled from its text: after "a" the term "--x" must come out as "+x", and its negation
// as "-x".
std::string double_minus_printer(const gen& args, const std::string&, const eval_context* ctx) {
  return "--" + gen_print(args, ctx);
}
// Ignores the argument and reads the position from the context, so a cell prints its right place
// when the sheet's printer has stored the row and column before printing that cell.
std::string cell_printer(const gen&, const std::string&, const eval_context* ctx) {
  return "R" + std::to_string(eval_context_spreadsheet_print_row(ctx)) + "C" +
         std::to_string(eval_context_spreadsheet_print_column(ctx));
}

// f and g are built without a printer and therefore take the prefix form, as in "f(g(y))". The
// function_refs below are made from the addresses of these objects, so the objects need static
// storage.
const unary_function_unary f_object(unused_handler, "f");
const unary_function_unary g_object(unused_handler, "g");
// The printer argument is what sets this object apart from f: a node of this operator hands its
// whole argument to own_printer instead of going through the prefix form.
const unary_function_unary own_object(unused_handler, "own", own_printer, nullptr, 0);
const unary_function_unary double_minus_object(unused_handler, "dm", double_minus_printer, nullptr, 0);
const unary_function_unary cell_object(unused_handler, "cellref", cell_printer, nullptr, 0);
const function_ref fn_f = function_ref_from_static(&f_object);
const function_ref fn_g = function_ref_from_static(&g_object);
const function_ref fn_own = function_ref_from_static(&own_object);
const function_ref fn_double_minus = function_ref_from_static(&double_minus_object);
const function_ref fn_cell = function_ref_from_static(&cell_object);

// A context of its own for each test: settings changed there never leak
// into the process-wide defaults.
struct Settings {
  // The accessors return references into this object, so tests change a setting by assigning to
  // the accessor's result, and the next call of print sees it.
  eval_context ctx;
  explicit Settings(int mode = 0) { eval_context_syntax_mode(&ctx) = mode; }
  std::string print(const gen& g) { return gen_print(g, &ctx); }
};

// The temporary context lasts until the text has been returned by value, so a call cannot pass a
// changed setting on to the next one. Tests that change more than the syntax mode need a named
// Settings.
std::string in_mode(const gen& g, int mode) { return Settings(mode).print(g); }

// ---------------------------------------------------------------------------
// Immediate and big integers

TEST(PrintIntegers, MachineIntegerTexts) {
  struct Case {
    int n;
    const char* decimal;
    const char* octal;
    const char* hex;
  };
  // The sign comes before the base prefix: -31 is -(3*8+7), hence "-037", and -(16+15), hence
  // "-0x1f". Zero keeps its prefix too. INT_MIN has no positive int counterpart, so its magnitude
  // 2^31 has to be formed in a wider or unsigned type; in octal that is 2 followed by ten zeros.
  const Case cases[] = {
      {0, "0", "00", "0x0"},
      {8, "8", "010", "0x8"},
      {255, "255", "0377", "0xff"},
      {-1, "-1", "-01", "-0x1"},
      {-31, "-31", "-037", "-0x1f"},
      {INT_MAX, "2147483647", "017777777777", "0x7fffffff"},
      {INT_MIN, "-2147483648", "-020000000000", "-0x80000000"},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(int_to_string(k.n), k.decimal);
    EXPECT_EQ(int_to_octal_string(k.n), k.octal);
    EXPECT_EQ(int_to_hex_string(k.n), k.hex);
  }
}

TEST(PrintIntegers, ImmediateIntegersFollowTheIntegerFormat) {
  Settings s;
  EXPECT_EQ(s.print(gen(-31)), "-31");
  // The same context is reused for each format, which also shows that the setting is read at every
  // print and not fixed when the context is made.
  eval_context_integer_format(&s.ctx) = 8;
  EXPECT_EQ(s.print(gen(-31)), "-037");
  eval_context_integer_format(&s.ctx) = 16;
  EXPECT_EQ(s.print(gen(-31)), "-0x1f");
  eval_context_integer_format(&s.ctx) = 2;  // anything else is decimal
  EXPECT_EQ(s.print(gen(-31)), "-31");
}

TEST(PrintIntegers, BigIntegersInEachBaseWithTheSignFirst) {
  Settings s;
  // This is 2^40, too large for a 32-bit int. In octal it is 2*8^13, so 2 followed by thirteen
  // zeros after the prefix, and in hexadecimal 16^10, so 1 followed by ten zeros.
  const gen two40 = big("1099511627776");
  const gen negative = big("-18446744073709551647");  // -(2^64 + 31)
  EXPECT_EQ(s.print(two40), "1099511627776");
  EXPECT_EQ(s.print(negative), "-18446744073709551647");
  eval_context_integer_format(&s.ctx) = 8;
  EXPECT_EQ(s.print(two40), "020000000000000");
  EXPECT_EQ(s.print(negative), "-02000000000000000000037");
  eval_context_integer_format(&s.ctx) = 16;
  EXPECT_EQ(s.print(two40), "0x10000000000");
  EXPECT_EQ(s.print(negative), "-0x1000000000000001f");
}

TEST(PrintIntegers, HugeBigIntegersPrintAMarker) {
  // One GMP integer serves all the cases below: each power overwrites the former value, and the
  // single mpz_clear at the end releases it. The checks in between are EXPECTs, which go on after
  // a failure and so still reach that call.
  mpz_t z;
  mpz_init(z);
  // 10^999999 has a million decimal digits.
  mpz_ui_pow_ui(z, 10, 999999);
  // A number beyond the limit yields a marker text, not an error, and the decimal marker is worded
  // differently from the one of the other two bases.
  EXPECT_EQ(bigint_to_string(z), "Integer_too_large_for_display");
  // 999999 hexadecimal digits: one more than the limit allows with the 2.
  mpz_ui_pow_ui(z, 16, 999998);
  EXPECT_EQ(bigint_to_hex_string(z), "Integer_too_large");
  // The octal text of the same number is longer still: 16^999998 is 2^3999992, which takes 1333331
  // octal digits.
  EXPECT_EQ(bigint_to_octal_string(z), "Integer_too_large");
  // 999998 hexadecimal digits still print.
  mpz_ui_pow_ui(z, 16, 999997);
  const std::string text = bigint_to_hex_string(z);
  // 16^999997 is 1 followed by 999997 zeros, so 999998 digits; with the two characters of "0x" the
  // text is exactly one million characters long.
  EXPECT_EQ(text.size(), 2u + 999998u);
  EXPECT_EQ(text.substr(0, 4), "0x10");
  mpz_clear(z);
}

TEST(PrintIntegers, OctalAndHexadecimalTextsReadBackAsTheSameNumber) {
  const gen values[] = {gen(-31), gen(-1), gen(255), gen(INT_MIN + 1), big("-18446744073709551647"),
                        big("18446744073709551647")};
  for (int format : {8, 16}) {
    for (const gen& v : values) {
      // Two contexts keep the directions apart: the text is written under the octal or hexadecimal
      // format but read under the default one, so the reader has to recognise the base from the
      // prefix alone.
      Settings based, decimal;
      eval_context_integer_format(&based.ctx) = format;
      const std::string text = based.print(v);
      // Comparing decimal texts checks the number itself, sign included, for immediate and big
      // integers alike.
      EXPECT_EQ(decimal.print(gen_from_text(text, &decimal.ctx)), decimal.print(v)) << text;
    }
  }
}

// ---------------------------------------------------------------------------
// Doubles

TEST(PrintDoubles, GeneralFormatWithTwelveDigits) {
  struct Case {
    double d;
    const char* text;
  };
  // Twelve significant digits decide the form: 123456789012 has exactly twelve and stays
  // positional with ".0" added, while 1e12 would need thirteen and takes the exponent. Small
  // values switch too, as 1e-5 shows. A text that already has a point or an exponent gets no ".0".
  const Case cases[] = {
      {3.0, "3.0"},
      {-3.0, "-3.0"},
      {0.0, "0.0"},
      {1e12, "1e+12"},
      {123456789012.0, "123456789012.0"},
      {-123456789012.0, "-123456789012.0"},
      {-0.5, "-0.5"},
      {2.5, "2.5"},
      {1.0 / 3.0, "0.333333333333"},
      {1e-5, "1e-05"},
      {1e100, "1e+100"},
  };
  Settings s;
  for (const Case& k : cases) EXPECT_EQ(s.print(gen(k.d)), k.text) << k.d;
}

TEST(PrintDoubles, SpecialValuesKeepTheirSign) {
  Settings s;
  // NaN prints as the word for an undefined value and the infinities as words with their sign, so
  // none of them shows the C library's own "nan" or "inf".
  EXPECT_EQ(s.print(gen(std::numeric_limits<double>::quiet_NaN())), "undef");
  EXPECT_EQ(s.print(gen(std::numeric_limits<double>::infinity())), "infinity");
  EXPECT_EQ(s.print(gen(-std::numeric_limits<double>::infinity())), "-infinity");
}

TEST(PrintDoubles, PrecisionIsCappedAtFourteenDigits) {
  Settings s;
  // A request for 20 digits is cut to 14 when the value is printed, so one third shows fourteen
  // threes.
  eval_context_decimal_digits(&s.ctx) = 20;
  EXPECT_EQ(s.print(gen(1.0 / 3.0)), "0.33333333333333");
  eval_context_decimal_digits(&s.ctx) = 5;
  EXPECT_EQ(s.print(gen(1.0 / 3.0)), "0.33333");
  // printf writes the exponent form: no ".0" is glued after it.
  EXPECT_EQ(s.print(gen(1234567.0)), "1.2346e+06");
  // Five digits are just enough for 12345, so it stays positional and gets its ".0", whereas
  // 1234567 above has seven digits before the point and had to be rounded to 1.2346e+06.
  EXPECT_EQ(s.print(gen(12345.0)), "12345.0");
}

TEST(PrintDoubles, ScientificFormats) {
  Settings s;
  // In format 1 the digit setting counts the digits after the point: the default 12 gives "3."
  // followed by twelve zeros, thirteen significant digits in all.
  eval_context_scientific_format(&s.ctx) = 1;
  EXPECT_EQ(s.print(gen(3.0)), "3.000000000000e+00");
  EXPECT_EQ(s.print(gen(-0.25)), "-2.500000000000e-01");

  // Format 2 keeps the exponent a multiple of three, so 12345 becomes 12.345e3 and not 1.2345e4. A
  // value below one, such as 0.01, stays at e0 and is not turned into 10e-3, and zero prints as
  // "0e0" without a point.
  eval_context_scientific_format(&s.ctx) = 2;
  EXPECT_EQ(s.print(gen(12345.0)), "12.345e3");
  EXPECT_EQ(s.print(gen(0.01)), "0.01e0");
  EXPECT_EQ(s.print(gen(1234567.0)), "1.234567e6");
  EXPECT_EQ(s.print(gen(0.0)), "0e0");
  EXPECT_EQ(s.print(gen(-12345.0)), "-12.345e3");

  // Format 3 writes the hexadecimal floating form of C, with twelve hexadecimal digits after the
  // point and a power of two as exponent.
  eval_context_scientific_format(&s.ctx) = 3;
  EXPECT_EQ(s.print(gen(1.0)), "0x1.000000000000p+0");

  // An unknown format prints in the general format, without the ".0".
  eval_context_scientific_format(&s.ctx) = 7;
  EXPECT_EQ(s.print(gen(0.5)), "0.5");
}

TEST(PrintDoubles, CalculatorModeDropsThePointOfIntegralValues) {
  Settings s(3);
  // In mode 3 an integral double prints like the integer of the same value, so the text no longer
  // tells 3.0 from 3.
  EXPECT_EQ(s.print(gen(3.0)), "3");
  EXPECT_EQ(s.print(gen(-7.0)), "-7");
  EXPECT_EQ(s.print(gen(2.5)), "2.5");
  // Outside the int range the general rule applies.
  EXPECT_EQ(s.print(gen(1e10)), "10000000000.0");
}

TEST(PrintDoubles, FloatFormatTakesALetterAndAPrecision) {
  struct Case {
    const char* format;
    double d;
    const char* text;
  };
  // The letter is a printf conversion and the digits its precision: g8 keeps eight significant
  // digits, f2 two decimals. x3 is treated as g3, and 1234.5 has four digits before the point, so
  // it takes the exponent. "f0" gives 2 for 2.5 because the tie goes to the even digit. Forty
  // decimals of 0.5 are exact, and their text is 42 characters long.
  const Case cases[] = {
      {"e4", 1234.5, "1.2345e+03"},
      {"g8", 3.14159265358979, "3.1415927"},
      {"f2", 2.0 / 3.0, "0.67"},
      {"E2", 1234.5, "1.23E+03"},
      {"x3", 1234.5, "1.23e+03"},  // an unknown letter becomes g
      {"f0", 2.5, "2"},
      {"f40", 0.5, "0.5000000000000000000000000000000000000000"},
  };
  for (const Case& k : cases) {
    Settings s;
    eval_context_float_format(&s.ctx) = k.format;
    EXPECT_EQ(s.print(gen(k.d)), k.text) << k.format;
  }
  // The float format wins over the calculator's integral form.
  Settings s(3);
  // 3.0 with one decimal keeps its point here, although mode 3 alone would print "3".
  eval_context_float_format(&s.ctx) = "f1";
  EXPECT_EQ(s.print(gen(3.0)), "3.0");
}

TEST(PrintDoubles, FloatFormatRejectsAnythingButALetterAndTwoDigits) {
  // Each text breaks the rule in its own way: "g" has no digit, "g100" has three, "g-1", "g.5" and
  // "f 2" have another character where a digit must stand, and "g8x" goes on after the digits.
  for (const char* format : {"g", "g%n", "gs", "%s", "g8x", "g100", "g-1", "g.5", "f 2"}) {
    Settings s;
    // Assigning the format checks nothing; a bad one raises an error when a double is printed,
    // which is why the print call is what error_text wraps.
    eval_context_float_format(&s.ctx) = format;
    EXPECT_EQ(error_text([&] { s.print(gen(1.5)); }), "Bad Argument Value") << format;
  }
}

// ---------------------------------------------------------------------------
// Long floats

TEST(PrintLongFloats, DigitsOfThePrecisionAndTheExponent) {
  // The digit count follows from the precision: 53 bits times log10(2) is 15.95, rounded up to 16
  // digits, 100 bits give 31, and 2 bits give one. The value is taken as 0.d... times a power of
  // ten: power 0 prints "0.5...", power 1 moves the point to give "1.5...", and the powers 3 and
  // -1 shown here are written as a suffix.
  EXPECT_EQ(gen_print(long_float(1.5, 53), nullptr), "1.500000000000000");
  EXPECT_EQ(gen_print(long_float(150, 53), nullptr), "0.1500000000000000e3");
  EXPECT_EQ(gen_print(long_float(0.015, 53), nullptr), "0.1500000000000000e-1");
  EXPECT_EQ(gen_print(long_float(0.5, 53), nullptr), "0.5000000000000000");
  EXPECT_EQ(gen_print(long_float(-1.5, 53), nullptr), "-1.500000000000000");
  EXPECT_EQ(gen_print(long_float(-150, 53), nullptr), "-0.1500000000000000e3");
  // 100 bits carry 31 digits.
  EXPECT_EQ(gen_print(long_float(1.5, 100), nullptr), "1.500000000000000000000000000000");
  EXPECT_EQ(gen_print(long_float(std::numeric_limits<double>::quiet_NaN(), 53), nullptr), "undef");
  EXPECT_EQ(gen_print(long_float(-std::numeric_limits<double>::infinity(), 53), nullptr), "-infinity");
  // Zero prints without a sign.
  const std::string zero = gen_print(long_float(-0.0, 53), nullptr);
  // Negative zero must give the same text as positive zero, so the sign bit that MPFR keeps for
  // zero has to be left out.
  EXPECT_EQ(zero, gen_print(long_float(0.0, 53), nullptr));
  EXPECT_NE(zero[0], '-');
  // Few bits: one digit.
  EXPECT_EQ(gen_print(long_float(0.5, 2), nullptr), "0.5");
}

TEST(PrintLongFloats, BinaryTextReadsBackExactly) {
  real_object r;
  // The precision has to be set before the value, because mpfr_set_prec discards the number held
  // so far. 0.75 is 0.11 in binary and fits four bits exactly, which gives the mantissa 1100 in
  // the text below.
  mpfr_set_prec(r.number, 4);
  mpfr_set_d(r.number, 0.75, MPFR_RNDN);
  EXPECT_EQ(real_object_to_binary_text(r), "0000.1100E0");

  const double values[] = {0.75, -0.1, 1e-300, 123456.789, -1e300, 0.0,
                           std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  // Both precisions hold a double exactly, so any difference after the round trip comes from the
  // text and not from rounding on the way in.
  for (long bits : {53L, 200L}) {
    for (double d : values) {
      const gen g = long_float(d, bits);
      const std::string text = real_object_to_binary_text(g.lf());
      // The reader is given the number of bits separately and must return a value of that
      // precision; with another precision the number could be rounded and the comparison below
      // would no longer be exact.
      const gen back = real_object_from_binary_text(text, static_cast<int>(bits));
      ASSERT_EQ(back.type, _LONGFLOAT) << text;
      EXPECT_EQ(back.lf().precision(), bits);
      EXPECT_TRUE(mpfr_equal_p(back.lf().number, g.lf().number)) << text;
    }
  }
  // NaN is checked apart from the loop because mpfr_equal_p is false whenever an operand is NaN,
  // even for two NaNs.
  const gen nan = long_float(std::numeric_limits<double>::quiet_NaN(), 53);
  EXPECT_TRUE(mpfr_nan_p(real_object_from_binary_text(real_object_to_binary_text(nan.lf()), 53).lf().number));
  // A precision of zero bits is refused with an error, since MPFR has no number without bits.
  EXPECT_EQ(error_text([] { real_object_from_binary_text("0000.1E0", 0); }), "Bad Argument Value");
}

// ---------------------------------------------------------------------------
// Modular inverse of integers

TEST(PrintNumbers, ModularInverseOrItsMessage) {
  // The function allocates the result and hands it over through r. The caller owns it and must
  // release it in two steps: mpz_clear for the digits, then free for the mpz_t itself. 3*5 = 15
  // leaves 1 modulo 7, hence the 5.
  mpz_t* r = nullptr;
  bigint_invmod(gen(3), gen(7), r);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(mpz_get_si(*r), 5);
  mpz_clear(*r);
  std::free(r);

  bigint_invmod(big("100000000000000000000"), big("100000000000000000003"), r);
  ASSERT_NE(r, nullptr);
  mpz_t check, modulus;
  mpz_init_set_str(check, "100000000000000000000", 10);
  mpz_init_set_str(modulus, "100000000000000000003", 10);
  // The inverse is checked by its definition instead of by a written-out number: the product with
  // the original value, reduced by the modulus, must be 1. The two numbers differ by 3 and neither
  // is divisible by 3, so they are coprime and an inverse exists.
  mpz_mul(check, check, *r);
  mpz_mod(check, check, modulus);
  EXPECT_EQ(mpz_cmp_ui(check, 1), 0);
  mpz_clear(check);
  mpz_clear(modulus);
  mpz_clear(*r);
  std::free(r);

  // 2 and 4 share the factor 2, so there is no inverse. r still holds the address released just
  // above, and the check after this line requires the failing call to reset it to null; otherwise
  // a caller could free it twice.
  EXPECT_EQ(error_text([&] { bigint_invmod(gen(2), gen(4), r); }), "Not invertible 2 mod 4 Error: Bad Argument Value");
  EXPECT_EQ(r, nullptr);
  // A modulus of zero gets the same message as a common factor; it has to be caught because GMP
  // leaves inversion modulo zero undefined.
  EXPECT_EQ(error_text([&] { bigint_invmod(gen(2), gen(0), r); }), "Not invertible 2 mod 0 Error: Bad Argument Value");
}

// ---------------------------------------------------------------------------
// Complex numbers

TEST(PrintComplex, PartsAndTheImaginaryUnitOfEachMode) {
  struct Case {
    gen value;
    const char* mode0;
    const char* mode1;
  };
  // A zero part is dropped and an imaginary part of 1 or -1 shrinks to the unit with its sign, for
  // doubles as well: 0.0 and 1.0 give just "i". A negative imaginary part brings its own minus, so
  // no "+-" appears, whether it is an int, a double, a big integer or a long float.
  const Case cases[] = {
      {complex(gen(0), gen(1)), "i", "I"},
      {complex(gen(0), gen(-1)), "-i", "-I"},
      {complex(gen(0), gen(2)), "2*i", "2*I"},
      {complex(gen(3), gen(-2)), "3-2*i", "3-2*I"},
      {complex(gen(3), gen(2)), "3+2*i", "3+2*I"},
      {complex(gen(3), gen(1)), "3+i", "3+I"},
      {complex(gen(3), gen(-1)), "3-i", "3-I"},
      {complex(gen(3), gen(0)), "3", "3"},
      {complex(gen(1.5), gen(-2.5)), "1.5-2.5*i", "1.5-2.5*I"},
      {complex(gen(0.0), gen(1.0)), "i", "I"},
      {complex(gen(-1), big("-100000000000000000000")), "-1-100000000000000000000*i",
       "-1-100000000000000000000*I"},
      {complex(gen(2), long_float(-1.5, 53)), "2-1.500000000000000*i", "2-1.500000000000000*I"},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(in_mode(k.value, 0), k.mode0);
    EXPECT_EQ(in_mode(k.value, 1), k.mode1);
    EXPECT_EQ(in_mode(k.value, 2), k.mode1);
  }
  // In mode 3 the unit is the single byte 0xA1. It is not valid UTF-8 on its own, so these texts
  // have to be compared and stored as bytes.
  EXPECT_EQ(in_mode(complex(gen(3), gen(-2)), 3), "3-2*\xA1");
  EXPECT_EQ(in_mode(imaginary_unit, 3), "\xA1");
}

// ---------------------------------------------------------------------------
// Fractions

TEST(PrintFractions, PrintAsTheirQuotientNode) {
  EXPECT_EQ(in_mode(frac(gen(1), gen(2)), 0), "1/2");
  EXPECT_EQ(in_mode(frac(gen(3), gen(4)), 0), "3/4");
  // The sign of a negative numerator leads the text, and a numerator of 1 is still written, so
  // "-1/3" reads the same as the negated inverse of 3 does.
  EXPECT_EQ(in_mode(frac(gen(-1), gen(3)), 0), "-1/3");
  EXPECT_EQ(in_mode(frac(gen(-3), gen(4)), 0), "-3/4");
  EXPECT_EQ(in_mode(frac(big("100000000000000000000"), gen(3)), 0), "100000000000000000000/3");
  EXPECT_EQ(in_mode(frac(gen(1), big("100000000000000000000")), 0), "1/100000000000000000000");
}

// ---------------------------------------------------------------------------
// Containers

TEST(PrintContainers, BracketsBySubtypeAndMode) {
  const vecteur one_two{gen(1), gen(2)};
  struct Case {
    short subtype;
    const char* mode0;
    const char* mode1;
  };
  // Of these subtypes the set is the one whose brackets change with the mode. The bare numbers 12,
  // 15 and 40, like VECT_SORTED, fall back to plain list brackets, so an unlisted subtype still
  // prints its elements. A program separates its elements with spaces, the others with commas.
  const Case cases[] = {
      {VECT_LIST, "[1,2]", "[1,2]"},
      {VECT_SEQUENCE, "1,2", "1,2"},
      {VECT_SET, "set[1,2]", "{1,2}"},
      {VECT_RPN_PROGRAM, "<< 1 2 >>", "<< 1 2 >>"},
      {VECT_RPN_STACK, "stack(1,2)", "stack(1,2)"},
      {VECT_GROUP, "group[1,2]", "group[1,2]"},
      {VECT_LINE, "line[1,2]", "line[1,2]"},
      {VECT_VECTOR, "vector[1,2]", "vector[1,2]"},
      {VECT_PNT, "pnt[1,2]", "pnt[1,2]"},
      {VECT_HALFLINE, "halfline[1,2]", "halfline[1,2]"},
      {VECT_POLY1, "poly1[1,2]", "poly1[1,2]"},
      {VECT_MATRIX, "matrix[1,2]", "matrix[1,2]"},
      {12, "[1,2]", "[1,2]"},
      {VECT_ASSUME, "assume[1,2]", "assume[1,2]"},
      {15, "[1,2]", "[1,2]"},
      {VECT_FOLDER, "folder[1,2]", "folder[1,2]"},
      {VECT_SORTED, "[1,2]", "[1,2]"},
      {VECT_POINT, "point[1,2]", "point[1,2]"},
      {VECT_POLYEDRE, "polyedre[1,2]", "polyedre[1,2]"},
      {VECT_RGBA, "rgba[1,2]", "rgba[1,2]"},
      {40, "[1,2]", "[1,2]"},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(in_mode(list(one_two, k.subtype), 0), k.mode0) << k.subtype;
    EXPECT_EQ(in_mode(list(one_two, k.subtype), 1), k.mode1) << k.subtype;
  }
}

TEST(PrintContainers, EmptyContainers) {
  struct Case {
    short subtype;
    const char* mode0;
    const char* mode1;
  };
  // Two empty containers need a text of their own: a sequence has no brackets and would print as
  // nothing, so it gives "NULL", and a set in mode 0 gives "%{ %}" and not "set[]".
  const Case cases[] = {
      {VECT_LIST, "[]", "[]"},
      {VECT_SEQUENCE, "NULL", "NULL"},
      {VECT_SET, "%{ %}", "{ }"},
      {VECT_RPN_PROGRAM, "<< >>", "<< >>"},
      {VECT_RPN_STACK, "stack()", "stack()"},
      {VECT_MATRIX, "matrix[]", "matrix[]"},
      {VECT_SPREADSHEET, "spreadsheet[]", "spreadsheet[]"},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(in_mode(list(vecteur(), k.subtype), 0), k.mode0) << k.subtype;
    EXPECT_EQ(in_mode(list(vecteur(), k.subtype), 1), k.mode1) << k.subtype;
  }
}

TEST(PrintContainers, OneElementSequenceAndNesting) {
  const gen single = list({x()}, VECT_SEQUENCE);
  // Without the "seq[...]" wrapping the text would be just "x" and read as the element itself. The
  // other three modes accept that loss and print the bare element.
  EXPECT_EQ(in_mode(single, 0), "seq[x]");
  for (int mode : {1, 2, 3}) EXPECT_EQ(in_mode(single, mode), "x");
  const gen matrix = list({list({gen(1), gen(2)}), list({gen(3), gen(4)})}, VECT_MATRIX);
  EXPECT_EQ(in_mode(matrix, 0), "matrix[[1,2],[3,4]]");
  // The mode applies at every depth: the set inside the list takes the braces of mode 1 although
  // the list's own brackets are the same in both modes.
  EXPECT_EQ(in_mode(list({list({gen(1), gen(2)}, VECT_SET), gen(2.5), x()}), 1), "[{1,2},2.5,x]");
}

TEST(PrintContainers, BracketFunctionsAndTheirLatexForm) {
  Settings own(0), maple(1);
  // The LaTeX flag matters just for braces, which LaTeX would take as grouping unless escaped.
  // Square brackets, including those of the "set[" form, are the same with and without it.
  EXPECT_EQ(vecteur_open_bracket(VECT_SET, true, &maple.ctx), "\\{");
  EXPECT_EQ(vecteur_close_bracket(VECT_SET, true, &maple.ctx), "\\}");
  EXPECT_EQ(vecteur_open_bracket(VECT_SET, false, &maple.ctx), "{");
  EXPECT_EQ(vecteur_open_bracket(VECT_SET, true, &own.ctx), "set[");
  EXPECT_EQ(vecteur_close_bracket(VECT_SET, true, &own.ctx), "]");
  EXPECT_EQ(vecteur_open_bracket(VECT_LIST, true, &maple.ctx), "[");
  EXPECT_EQ(vecteur_print_elements(vecteur(), VECT_LIST, nullptr), "");
}

TEST(PrintContainers, ProgramsAssignmentsAndComments) {
  const gen quoted = gen_symbolic(fn_quote, b());
  // Inside a program the quoted name prints as 'b', set off by spaces like any other element. The
  // neighbours a and c stay bare, so the quotes are what tells a quoted name from a plain one.
  EXPECT_EQ(in_mode(list({a(), quoted, c()}, VECT_RPN_PROGRAM), 0), "<< a 'b' c >>");
  // Outside a program a quote node prints by its own rules.
  EXPECT_EQ(in_mode(list({quoted}), 0), "[" + in_mode(quoted, 0) + "]");

  const gen assignment = gen_symbolic2(fn_sto, gen(1), a());
  // An assignment inside a list gets parentheses, so that its operator cannot be read as reaching
  // across the comma to the next element.
  EXPECT_EQ(in_mode(list({assignment, b()}), 0), "[(" + in_mode(assignment, 0) + "),b]");

  const gen comment = gen_symbolic(fn_comment, gen_from_string("note"));
  // The comma before a comment is replaced by a space and written after it, so the comment stays
  // attached to the element it follows and the list still reads as a and b.
  EXPECT_EQ(in_mode(list({a(), comment, b()}), 0), "[a " + in_mode(comment, 0) + ",b]");
}

TEST(PrintContainers, SpreadsheetCellsSeeTheirPosition) {
  const gen cell = gen_symbolic(fn_cell, gen(0));
  const gen sheet = list({list({cell, cell}), list({cell, cell, gen(9)}), list({cell})}, VECT_SPREADSHEET);
  Settings s;
  // The starting values 7 and 8 match no cell of this sheet. They make it visible below that
  // printing numbers the cells from zero in the context and puts the former position back at the
  // end.
  eval_context_spreadsheet_print_row(&s.ctx) = 7;
  eval_context_spreadsheet_print_column(&s.ctx) = 8;
  // Every row prints all its cells, longer or shorter than the first row.
  EXPECT_EQ(s.print(sheet), "spreadsheet[[R0C0,R0C1],[R1C0,R1C1,9],[R2C0]]");
  EXPECT_EQ(eval_context_spreadsheet_print_row(&s.ctx), 7);
  EXPECT_EQ(eval_context_spreadsheet_print_column(&s.ctx), 8);
}

TEST(PrintContainers, DebugWriters) {
  std::ostringstream out;
  int_vector_print_stream(out, {1, 2});
  EXPECT_EQ(out.str(), "Vector [1,2]");
  // Replacing the buffer with an empty text starts each check afresh; without it the next
  // comparison would also see the output before it.
  out.str("");
  int_vector_print_stream(out, {});
  EXPECT_EQ(out.str(), "Vector []");
  out.str("");
  complex_vector_print_stream(out, {{1.0, 2.0}, {0.5, -1.0}});
  EXPECT_EQ(out.str(), "Vector [(1,2),(0.5,-1)]");
  out.str("");
  vecteur_print_stream(out, vecteur{gen(1), x()});
  EXPECT_EQ(out.str(), "Vector [1,x]");
  out.str("");
  vecteur_matrix_print_stream(out, {vecteur{gen(1)}, vecteur{gen(2), gen(3)}});
  // The writer for a list of vectors calls the one for a single vector, so the word "Vector" is
  // repeated for each row.
  EXPECT_EQ(out.str(), "Vector [Vector [1],Vector [2,3]]");
  out.str("");
  series_vector_print_stream(out, {series_term(gen(1), gen(2))});
  EXPECT_EQ(out.str(), "Vector [<1,2>]");

  // The two debug functions write straight to standard output, each ending with a newline, so the
  // text has to be captured. The capture must be ended by GetCapturedStdout, or later output of
  // the test program would be swallowed.
  testing::internal::CaptureStdout();
  vecteur_debug_print(vecteur{gen(4)});
  gen_debug_print(x());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Vector [4]\nx\n");
}

// ---------------------------------------------------------------------------
// Strings and identifiers

TEST(PrintScalars, StringsDoubleTheirQuotes) {
  EXPECT_EQ(in_mode(gen_from_string("a\"b"), 0), "\"a\"\"b\"");
  EXPECT_EQ(in_mode(gen_from_string(""), 2), "\"\"");
  EXPECT_EQ(in_mode(gen_from_string("QUIT"), 1), "\"QUIT\"");
  // Each of the two quotes is doubled and one more is put at either end, 2*2+2 = 6 characters.
  EXPECT_EQ(string_print_quoted("\"\""), "\"\"\"\"\"\"");
  // A backslash is written as two, which the scanner reads back as one.
  EXPECT_EQ(in_mode(gen_from_string("C:\\dir\\n"), 0), "\"C:\\\\dir\\\\n\"");
}

TEST(PrintScalars, IdentifiersByMode) {
  EXPECT_EQ(in_mode(x(), 0), "x");
  // The constant pi takes the spelling of the syntax in use, while an ordinary name such as x is
  // printed as it is.
  EXPECT_EQ(in_mode(symbol_pi, 0), "pi");
  EXPECT_EQ(in_mode(symbol_pi, 1), "Pi");
  EXPECT_EQ(in_mode(symbol_infinity, 0), "infinity");
}

// ---------------------------------------------------------------------------
// Keyword integers

TEST(PrintKeywords, TaggedIntegersPrintTheirKeyword) {
  struct Case {
    int value;
    short subtype;
    int mode;
    const char* text;
  };
  // The subtype picks the keyword table and the value the entry. Any nonzero boolean counts as
  // true, 5 included. A value without an entry, such as 45 between the options 40 and 50, or a
  // negative one, must print as the plain number, so lookups have to be bounded on both sides.
  const Case cases[] = {
      {1, SMALLINT_BOOLEAN, 0, "true"},
      {0, SMALLINT_BOOLEAN, 0, "false"},
      {1, SMALLINT_BOOLEAN, 1, "true"},
      {5, SMALLINT_BOOLEAN, 3, "true"},
      {1, SMALLINT_BOOLEAN, 2, "TRUE"},
      {0, SMALLINT_BOOLEAN, 2, "FALSE"},
      {2, SMALLINT_TYPE_TAG, 0, "DOM_INT"},
      {2, SMALLINT_TYPE_TAG, 1, "integer"},
      {3, SMALLINT_NUMERIC_METHOD, 0, "newton_solver"},
      {26, SMALLINT_NUMERIC_METHOD, 0, "bareiss"},
      {2, SMALLINT_DISPLAY, 0, "green"},
      {7, SMALLINT_DISPLAY, 0, "white"},
      {0x10000, SMALLINT_DISPLAY, 0, "line_width_2"},
      {49, SMALLINT_DISPLAY, 0, "gomme"},
      {0x30000000, SMALLINT_DISPLAY, 0, "quadrant4"},
      {INT_MIN, SMALLINT_DISPLAY, 0, "hidden_name"},  // 0x80000000
      {12345, SMALLINT_DISPLAY, 0, "12345"},
      {0, SMALLINT_GRAPHIC_OPTION, 0, "adaptive"},
      {32, SMALLINT_GRAPHIC_OPTION, 0, "frames"},
      {33, SMALLINT_GRAPHIC_OPTION, 0, "gl_light0"},
      {40, SMALLINT_GRAPHIC_OPTION, 0, "gl_light7"},
      {45, SMALLINT_GRAPHIC_OPTION, 0, "45"},
      {50, SMALLINT_GRAPHIC_OPTION, 0, "gl_ambient"},
      {100, SMALLINT_GRAPHIC_OPTION, 0, "gl_rotation_axis"},
      {101, SMALLINT_GRAPHIC_OPTION, 0, "101"},
      {-1, SMALLINT_GRAPHIC_OPTION, 0, "-1"},
      {1, SMALLINT_LIBRARY, 0, "numtheory"},
      {2, SMALLINT_CONVERSION, 0, "set"},
      {1026, SMALLINT_CONVERSION, 0, "nonnegint"},
      {3, SMALLINT_OPERATOR_KIND, 0, "Binary"},
      {4, SMALLINT_GROEBNER_OPTION, 0, "revlex"},
      {9, 3, 0, "9"},  // an unlisted subtype prints the integer
  };
  for (const Case& k : cases) EXPECT_EQ(in_mode(tagged(k.value, k.subtype), k.mode), k.text) << k.value;
}

TEST(PrintKeywords, LanguageAndIntegerFormat) {
  Settings s;
  eval_context_language(&s.ctx) = 1;
  EXPECT_EQ(s.print(tagged(2, SMALLINT_DISPLAY)), "vert");
  EXPECT_EQ(s.print(tagged(0, SMALLINT_DISPLAY)), "noir");
  // Language 2 has no display words of its own and gets the English ones, so an unlisted language
  // does not fail.
  eval_context_language(&s.ctx) = 2;
  EXPECT_EQ(s.print(tagged(2, SMALLINT_DISPLAY)), "green");

  eval_context_integer_format(&s.ctx) = 16;
  // Unknown solver numbers stay decimal; other unknown keywords follow the
  // integer format.
  EXPECT_EQ(s.print(tagged(20, SMALLINT_NUMERIC_METHOD)), "20");
  EXPECT_EQ(s.print(tagged(12345, SMALLINT_DISPLAY)), "0x3039");
  EXPECT_EQ(s.print(tagged(77, SMALLINT_LIBRARY)), "0x4d");
  // A keyword that is found is not affected by the integer format, which matters just for the
  // numbers printed in place of a missing one: 12345 is 3*4096+3*16+9, hence 0x3039.
  EXPECT_EQ(s.print(tagged(1, SMALLINT_BOOLEAN)), "true");
}

// ---------------------------------------------------------------------------
// Symbolic nodes

TEST(PrintSymbolic, SumsPrintNegativeTermsAsDifferences) {
  struct Case {
    gen value;
    std::string text;
  };
  // The join between two terms depends on the sign at the start of the second. A negative number
  // or a negation brings its minus in place of the plus, and two minus signs cancel, so a and the
  // negation of -3 give "a+3". Parentheses appear where the minus would otherwise reach just the
  // first part, as for 1+2*i.
  const Case cases[] = {
      {sum({a(), neg(b()), c()}), "a-b+c"},
      {sum({a(), gen(-3)}), "a-3"},
      {sum({a(), gen(3)}), "a+3"},
      {sum({neg(a()), b()}), "-a+b"},
      {sum({a(), neg(gen(-3))}), "a+3"},
      // A negated sum keeps its parentheses (a-b+c would be another value).
      {sum({a(), neg(sum({b(), c()}))}), "a-(b+c)"},
      {sum({a(), neg(sum({neg(b()), c()}))}), "a-(-b+c)"},
      {sum({a(), neg(complex(gen(1), gen(2)))}), "a-(1+2*i)"},
      {sum({a(), neg(complex(gen(0), gen(-1)))}), "a-(-i)"},
      {sum({a(), neg(power(b(), gen(2)))}), "a-" + in_mode(power(b(), gen(2)), 0)},
      {sum({a(), complex(gen(0), gen(-1))}), "a-i"},
      {sum({a(), sum({b(), c()})}), "a+b+c"},  // terms never get parentheses
      {sum({a(), gen_symbolic(fn_double_minus, x())}), "a+x"},
      {sum({a(), neg(gen_symbolic(fn_double_minus, x()))}), "a-x"},
      {sum({a(), gen(2.5)}), "a+2.5"},
      {sum({x()}), "x"},
  };
  for (const Case& k : cases) EXPECT_EQ(in_mode(k.value, 0), k.text);
}

TEST(PrintSymbolic, Negations) {
  struct Case {
    gen value;
    const char* text;
  };
  // A product needs no parentheses, since "-a*b" has the same value either way, but a sum does,
  // because "-a+b" would negate a alone. A negated negative number simply loses its sign, while a
  // negated negation is kept as written.
  const Case cases[] = {
      {neg(sum({a(), b()})), "-(a+b)"},
      {neg(product({a(), b()})), "-a*b"},
      {neg(gen(-3)), "3"},
      {neg(gen(3)), "-3"},
      {neg(x()), "-x"},
      {neg(complex(gen(1), gen(2))), "-(1+2*i)"},
      {neg(inv(x())), "-1/x"},
      {neg(gen_symbolic(fn_f, x())), "-(f(x))"},
      {neg(neg(x())), "-(-x)"},
      {minus_infinity, "-infinity"},
  };
  for (const Case& k : cases) EXPECT_EQ(in_mode(k.value, 0), k.text);
}

TEST(PrintSymbolic, Inverses) {
  struct Case {
    gen value;
    const char* text;
  };
  // A minus under the inverse moves in front of the whole quotient: the inverse of -x is "-1/x".
  // Two signs cancel, so the inverse of the negated -3 is "1/3". Numbers stand bare after the
  // slash, sums and complex values get parentheses.
  const Case cases[] = {
      {inv(x()), "1/x"},
      {inv(sum({x(), gen(1)})), "1/(x+1)"},
      {inv(gen(-3)), "-1/3"},
      {inv(gen(3)), "1/3"},
      {inv(neg(x())), "-1/x"},
      {inv(neg(gen(-3))), "1/3"},
      {inv(gen(2.5)), "1/2.5"},
      {inv(gen(-2.5)), "-1/2.5"},
      {inv(big("-100000000000000000000")), "-1/100000000000000000000"},
      {inv(long_float(-1.5, 53)), "-1/1.500000000000000"},
      {inv(complex(gen(1), gen(1))), "1/(1+i)"},
      {inv(gen_symbolic(fn_f, x())), "1/(f(x))"},
      // A negation over a list keeps the list's brackets: -(x,y) reads back
      // as the negation of a sequence.
      {inv(neg(list({x(), y()}))), "1/(-[x,y])"},
  };
  for (const Case& k : cases) EXPECT_EQ(in_mode(k.value, 0), k.text);
}

TEST(PrintSymbolic, ProductsAndQuotients) {
  struct Case {
    gen value;
    const char* text;
  };
  // An inverse that is not the first factor becomes a division. As first factor it is written
  // "1/y*2", which reads from left to right as (1/y)*2. The parentheses in "a/(b*c)" are needed
  // for the same reason: "a/b*c" would multiply by c. A factor of -1 is kept and not shortened to
  // a sign.
  const Case cases[] = {
      {product({gen(2), inv(sum({x(), gen(1)}))}), "2/(x+1)"},
      {product({gen(2), inv(y())}), "2/y"},
      {product({inv(y()), gen(2)}), "1/y*2"},
      {product({a(), sum({a(), b()})}), "a*(a+b)"},
      {product({a(), neg(b())}), "a*(-b)"},
      {product({a(), product({b(), c()})}), "a*b*c"},
      {product({a(), inv(product({b(), c()}))}), "a/(b*c)"},
      {product({a(), inv(neg(b()))}), "a/(-b)"},
      {product({a(), inv(complex(gen(1), gen(1)))}), "a/(1+i)"},
      {product({complex(gen(1), gen(1)), a()}), "(1+i)*a"},
      {product({a(), inv(gen_symbolic(fn_f, x()))}), "a/f(x)"},
      {product({gen(-1), x()}), "-1*x"},
  };
  for (const Case& k : cases) EXPECT_EQ(in_mode(k.value, 0), k.text);
}

TEST(PrintSymbolic, PowersUseTheOperatorsPrinter) {
  // The assertion ends the test if there is no printer, since the last line calls through this
  // pointer.
  ASSERT_NE(fn_pow.object->printer, nullptr);
  EXPECT_EQ(in_mode(product({a(), power(b(), gen(2))}), 0), "a*" + in_mode(power(b(), gen(2)), 0));
  // The printer is called by hand with the list of base and exponent and must give what gen_print
  // gives, so the node's text comes from the operator's printer and not from a built-in rule.
  EXPECT_EQ(in_mode(power(b(), gen(2)), 0), fn_pow.object->printer(list({b(), gen(2)}), "^", nullptr));
}

TEST(PrintSymbolic, PrefixFormAndOwnPrinters) {
  struct Case {
    gen value;
    const char* text;
  };
  // A plain list or a sequence gives its elements as the arguments and loses its brackets, while a
  // set keeps them, because it is one argument. An empty argument prints "NULL". Sum and product
  // nodes whose argument is not a filled list fall back to the prefix form, which is where
  // "+(infinity)" comes from.
  const Case cases[] = {
      {gen_symbolic(fn_f, list(vecteur())), "f(NULL)"},
      {gen_symbolic(fn_f, list(vecteur(), VECT_SEQUENCE)), "f(NULL)"},
      {gen_symbolic(fn_f, list({x(), y()})), "f(x,y)"},
      {gen_symbolic(fn_f, list({x(), y()}, VECT_SEQUENCE)), "f(x,y)"},
      {gen_symbolic(fn_f, list({gen(1), gen(2)}, VECT_SET)), "f(set[1,2])"},
      {gen_symbolic(fn_f, x()), "f(x)"},
      {gen_symbolic(fn_f, gen_symbolic(fn_g, y())), "f(g(y))"},
      {gen_symbolic(fn_f, list({list({gen(1), gen(2)}), list({gen(3), gen(4)})})), "f([[1,2],[3,4]])"},
      {gen_symbolic(fn_own, list({x(), y()})), "<own:[x,y]>"},
      {gen_symbolic(fn_plus, list(vecteur())), "+(NULL)"},
      {gen_symbolic(fn_times, x()), "*(x)"},
      {plus_infinity, "+(infinity)"},
  };
  for (const Case& k : cases) EXPECT_EQ(in_mode(k.value, 0), k.text);
  EXPECT_EQ(in_mode(gen_symbolic(fn_f, list({gen(1), gen(2)}, VECT_SET)), 1), "f({1,2})");
  // Sums and products use their built-in forms whatever printer they carry.
  ASSERT_NE(fn_plus.object->printer, nullptr);
  EXPECT_EQ(in_mode(sum({a(), neg(b())}), 0), "a-b");
}

TEST(PrintSymbolic, SpreadsheetFormulas) {
  gen formula = sum({a(), b()});
  // The subtype marks the node as a spreadsheet formula. The printer puts "=" in front of the
  // usual text, and an assignment is wrapped in parentheses so that its operator stays apart from
  // that sign.
  formula.subtype = SYMB_SPREADSHEET_FORMULA;
  EXPECT_EQ(in_mode(formula, 0), "=a+b");
  gen assignment = gen_symbolic2(fn_sto, gen(1), a());
  const std::string plain = in_mode(assignment, 0);
  assignment.subtype = SYMB_SPREADSHEET_FORMULA;
  EXPECT_EQ(in_mode(assignment, 0), "=(" + plain + ")");
}

TEST(PrintSymbolic, WriterUsesTheDefaultSettings) {
  std::ostringstream out;
  // The writer takes no context, so the text follows the default settings and the node's own
  // content alone.
  symbolic_node_write(out, sum({a(), neg(b())}).symb());
  EXPECT_EQ(out.str(), "a-b");
}

// ---------------------------------------------------------------------------
// Other tags

TEST(PrintTags, ModularValues) {
  // A value gets parentheses where "%" would otherwise take just its last part: "x+1 % 5" would
  // reduce the 1 alone. A list brings its own brackets and a sequence has none, so the sequence
  // needs them. Numbers, negative ones too, and powers stay bare.
  EXPECT_EQ(in_mode(gen_from_modular_pair(sum({x(), gen(1)}), gen(5)), 0), "(x+1) % 5");
  EXPECT_EQ(in_mode(gen_from_modular_pair(gen(3), gen(5)), 0), "3 % 5");
  EXPECT_EQ(in_mode(gen_from_modular_pair(gen(-2), gen(5)), 0), "-2 % 5");
  EXPECT_EQ(in_mode(gen_from_modular_pair(list({gen(1), gen(2)}, VECT_SEQUENCE), gen(5)), 0), "(1,2) % 5");
  EXPECT_EQ(in_mode(gen_from_modular_pair(list({gen(1), gen(2)}), gen(5)), 0), "[1,2] % 5");
  const gen square = power(x(), gen(2));
  EXPECT_EQ(in_mode(gen_from_modular_pair(square, gen(5)), 0), in_mode(square, 0) + " % 5");
}

TEST(PrintTags, FunctionValues) {
  EXPECT_EQ(in_mode(gen_from_function_ref(fn_sin, 1), 0), "'sin'");
  EXPECT_EQ(in_mode(gen_from_function_ref(fn_return, 1), 0), "'return'");
  EXPECT_EQ(in_mode(gen_from_function_ref(fn_return, 1), 1), "'return'");
  EXPECT_EQ(in_mode(gen_from_function_ref(fn_return, 1), 3), "Return");
  // rpn_mode is shared by the whole process and is not part of the context, so Settings does not
  // isolate it. It is saved and put back by hand, or later tests would print function names
  // without their quotes.
  const bool saved = rpn_mode;
  rpn_mode = true;
  EXPECT_EQ(in_mode(gen_from_function_ref(fn_sin, 1), 0), "sin");
  rpn_mode = saved;
}

TEST(PrintTags, ExtensionsRootsSeriesAndPointers) {
  EXPECT_EQ(in_mode(gen(_EXT, 0, new ref_gen_pair(list({gen(1), gen(0)}), list({gen(1), gen(0), gen(1)}))), 0),
            "%%{[1,0]:[1,0,1]%%}");
  // The two forms share their outer marks and differ inside: an extension separates its parts with
  // a colon, a root with a comma.
  EXPECT_EQ(in_mode(gen_from_rootof(vecteur{gen(1), gen(0), gen(-2)}, gen(1)), 1), "%%{[1,0,-2],1%%}");
  EXPECT_EQ(in_mode(gen_from_spol1({}), 0), "0");
  // Each term prints as its coefficient and its exponent in angle brackets, joined by "+". A
  // series without terms prints "0", since an empty text could not stand in an expression.
  EXPECT_EQ(in_mode(gen_from_spol1({series_term(gen(1), gen(0)), series_term(x(), gen(1))}), 0), "<1,0>+<x,1>");
  EXPECT_EQ(in_mode(gen_from_spol1({series_term(symbol_undef, gen(3))}), 0), "<undef,3>");

  // The whole address, beyond 32 bits.
  static int target = 0;
  char expected[64];
  // The address changes from run to run, so the expected text is built here. Converting to
  // uintmax_t and printing with %jx keeps all digits; even 16 of them give 29 characters, well
  // within the buffer.
  std::snprintf(expected, sizeof expected, "pointer(0x%jx,1)",
                static_cast<std::uintmax_t>(reinterpret_cast<std::uintptr_t>(&target)));
  EXPECT_EQ(in_mode(rawptr_gen_ctor(&target, 1), 0), expected);
}

TEST(PrintTags, TablesAndTheirErrors) {
  EXPECT_EQ(table_print(gen_map()), "table(\n)");
  // The map's key becomes the left side of the line and its value the right side. The opening line
  // and the closing parenthesis are there even when the table has no entries.
  gen_map one;
  one.emplace(gen(1), x());
  EXPECT_EQ(table_print(one), "table(\n1 = x\n)");
  EXPECT_EQ(in_mode(gen_from_table(one), 1), "table(\n1 = x\n)");

  // The messages tell three failures apart: no entry at all, a key that is not a list of indices
  // (the integer 1 here), and a list that cannot serve as an index.
  EXPECT_EQ(error_text([] { table_to_array_node(gen_map(), nullptr); }), "Empty array Error: Invalid dimension");
  EXPECT_EQ(error_text([&] { table_to_array_node(one, nullptr); }), "Bad array indexes Error: Bad Argument Type");
  gen array = gen_from_table(one);
  // The subtype can be set on any table without a check. The error comes at printing, when the
  // table is turned into an array, and it is the same as from the direct call above.
  array.subtype = TABLE_ARRAY;
  EXPECT_EQ(error_text([&] { gen_print(array, nullptr); }), "Bad array indexes Error: Bad Argument Type");
  // The three lists that are not valid indices are an empty one, one with a name and one with a
  // double; 1.0 does not count as the integer 1.
  for (const gen& key : {list(vecteur()), list({x()}), list({gen(1.0)})}) {
    gen_map bad;
    bad.emplace(key, gen(1));
    EXPECT_EQ(error_text([&] { table_to_array_node(bad, nullptr); }), "Invalid dimension");
  }
}

// The bounds of an array are the least and greatest indices of its keys,
// whatever the order of the table (zeros and negative indices included).
TEST(PrintTags, ArraysPrintInIndexOrder) {
  gen_map one_dimension;
  // The values are 10+i, so index -2 holds 8 and index 1 holds 11. The order of the printed values
  // thus shows that cells are filled by index.
  for (int i = -2; i <= 1; ++i) one_dimension.emplace(list({gen(i)}), gen(10 + i));
  EXPECT_EQ(text(table_to_array_node(one_dimension, nullptr)), "array((-2) .. 1,[8,9,10,11])");
  gen_map two_dimensions;
  // The value 10*i+j names its own cell: the row i = 0 holds -1 and 0, the row i = 1 holds 9 and
  // 10. Swapped rows and columns would show at once.
  for (int i = 0; i <= 1; ++i)
    for (int j = -1; j <= 0; ++j) two_dimensions.emplace(list({gen(i), gen(j)}), gen(10 * i + j));
  EXPECT_EQ(text(table_to_array_node(two_dimensions, nullptr)), "array(0 .. 1,(-1) .. 0,[[-1,0],[9,10]])");
  // Outside the own syntax the indices print one higher.
  EXPECT_EQ(in_mode(gen_with_subtype(gen_from_table(two_dimensions), TABLE_ARRAY), 1),
            "array(1 .. 2,0 .. 1,[[-1,0],[9,10]])");
  // Far-apart keys would need a box beyond the size of any array.
  gen_map sparse;
  // The two entries would span 100000001 cells, so the size has to be judged from the bounds
  // before any cell is made.
  sparse.emplace(list({gen(0)}), gen(1));
  sparse.emplace(list({gen(100000000)}), gen(2));
  EXPECT_EQ(error_text([&] { table_to_array_node(sparse, nullptr); }), "Invalid dimension");
  // Keys of different lengths.
  gen_map mixed;
  mixed.emplace(list({gen(0)}), gen(1));
  mixed.emplace(list({gen(0), gen(1)}), gen(2));
  EXPECT_EQ(error_text([&] { table_to_array_node(mixed, nullptr); }), "Invalid dimension");
}

TEST(PrintTags, UnknownTagRaises) {
  // No printer handles this tag, so gen_print raises an error instead of returning a made-up text.
  gen reserved(_THREE_WORDS, 0, new ref_three_words);
  EXPECT_EQ(error_text([&] { gen_print(reserved, nullptr); }), "print Error: Bad Argument Type");
  // The variant for messages gives "?" for the same value and raises nothing, so an error message
  // that quotes a value can be completed even when the value cannot be printed.
  EXPECT_EQ(gen_print_in_message(reserved), "?");
  // Nodes and function values without an object are corrupt, not a crash.
  EXPECT_EQ(error_text([] { gen_print(gen_symbolic(function_ref(), x()), nullptr); }),
            "print Error: Bad Argument Type");
  EXPECT_EQ(error_text([] { gen_print(gen_from_function_ref(function_ref(), 1), nullptr); }),
            "print Error: Bad Argument Type");
}

TEST(PrintEntryPoints, UntranslatedRestoresTheLanguage) {
  Settings s;
  // The language is set to a value other than the default, so that the checks can tell a restored
  // setting from one that was reset.
  eval_context_language(&s.ctx) = 1;
  EXPECT_EQ(gen_print_untranslated(sum({a(), b()}), &s.ctx), "a+b");
  EXPECT_EQ(eval_context_language(&s.ctx), 1);
  gen reserved(_THREE_WORDS, 0, new ref_three_words);
  // The language must be put back on the error path too; otherwise one failed print would change
  // the language of the rest of the session.
  EXPECT_EQ(error_text([&] { gen_print_untranslated(reserved, &s.ctx); }), "print Error: Bad Argument Type");
  EXPECT_EQ(eval_context_language(&s.ctx), 1);
}

TEST(PrintEntryPoints, ReadingBackJoinsContinuedLines) {
  // The C++ literal holds a backslash followed by a line break. The reader drops both, so the text
  // parsed is "1+2", and it stays an unevaluated sum when printed.
  std::istringstream joined("1+\\\n2");
  EXPECT_EQ(gen_print(gen_read_from_stream(joined, nullptr), nullptr), "1+2");
  // The first break is continued with a backslash, the second is a bare newline inside the
  // brackets; the reader accepts both and goes on with the list.
  std::istringstream list_text("[1,\\\n2,\nx]");
  EXPECT_EQ(gen_print(gen_read_from_stream(list_text, nullptr), nullptr), "[1,2,x]");
  // A text that does not parse comes back as a string of itself.
  std::istringstream broken(")(");
  // Reading bad input raises no error, so a caller has to look at the type to tell a failed parse
  // from an expression.
  const gen g = gen_read_from_stream(broken, nullptr);
  ASSERT_EQ(g.type, _STRING);
  EXPECT_EQ(g.str(), ")(");
}

TEST(PrintEntryPoints, PrintedTextsReadBack) {
  // Terms and factors whose operator binds more loosely than a sum keep
  // their parentheses.
  const char* texts[] = {"a-b+c",   "a*(b+c)", "-(a+b)",      "x^2",     "[1,2.5,-3]", "set[1,2]",
                         "a-(b+c)", "3.0",     "(x=1)+(y=2)", "(a<b)*c", "x+(a..b)"};
  for (const char* text : texts) {
    const gen once = gen_from_text(text, nullptr);
    const std::string printed = gen_print(once, nullptr);
    // What must survive is the value, not the wording: the printed text is parsed again and
    // compared with the first parse. If a needed pair of parentheses were lost, as in "a-(b+c)",
    // the second parse would build another tree and the check would fail.
    EXPECT_TRUE(gen_equal(gen_from_text(printed, nullptr), once)) << text << " printed " << printed;
  }
}

TEST(PrintEntryPoints, DefaultEntryPointsUseTheProcessWideSettings) {
  std::ostringstream out;
  // No context is passed to any of these calls, so their texts depend on the process-wide
  // settings. This is why the other tests change settings in a context of their own.
  gen_print_stream(out, sum({a(), gen(-3)}));
  EXPECT_EQ(out.str(), "a-3");
  EXPECT_EQ(gen_print_default(gen(3.0)), "3.0");
  EXPECT_EQ(gen_print_in_message(list({gen(1), x()})), "[1,x]");
}

// ---------------------------------------------------------------------------
// Operator table and expression helpers

TEST(OperatorTable, ArchivePositions) {
  // The startup call comes before the first lookup because the table must be filled by then.
  archive_operators_startup();
  // Positions count from 1, which leaves 0 free to mean "not in the table", as for f and for an
  // empty reference below. The position is thus the array index plus one. An archive that stores
  // these numbers depends on the order, so moving an entry would change what they refer to.
  EXPECT_EQ(function_ref_table_position(archive_operator_table, fn_plus), 1);
  EXPECT_EQ(function_ref_table_position(archive_operator_table, fn_minus), 2);
  EXPECT_EQ(function_ref_table_position(archive_operator_table, fn_rpn_minus), 3);
  EXPECT_EQ(function_ref_table_position(archive_operator_table, fn_sin), 16);
  EXPECT_EQ(function_ref_table_position(archive_operator_table, fn_acosh), 26);
  EXPECT_EQ(function_ref_table_position(archive_operator_table, fn_equal), 40);
  EXPECT_EQ(function_ref_table_position(archive_operator_table, fn_return), 43);
  EXPECT_EQ(function_ref_table_position(archive_operator_table, fn_unit), 56);
  EXPECT_EQ(function_ref_table_position(archive_operator_table, fn_NOP), 68);
  // The same operator stands in the table twice, here at position 69 as well as at 56. The search
  // returns the first match, so 56 is the number it gives.
  EXPECT_EQ(archive_operator_table[68], fn_unit);
  // An empty reference just past the last entry ends the table, and the search relies on it to
  // stop.
  EXPECT_TRUE(archive_operator_table[archive_operator_count].is_null());
  EXPECT_EQ(function_ref_table_position(archive_operator_table, fn_f), 0);
  EXPECT_EQ(function_ref_table_position(archive_operator_table, function_ref()), 0);
  // Every entry is a real object: the search reaches the end of the table.
  for (int i = 0; i < archive_operator_count; ++i) EXPECT_FALSE(archive_operator_table[i].is_null()) << i + 1;
  EXPECT_EQ(archive_operator_table[12].name(), "point");
  EXPECT_EQ(archive_operator_table[56].name(), "plot_style");
}

TEST(OperatorTable, NodeCountsAndSizes) {
  EXPECT_EQ(symbolic_node_count(gen_symbolic(fn_f, x()).symb()), 2);
  // The list that holds the arguments is not counted: 1 for f, 1 for x and 2 for g(y) make 4. With
  // an empty list only the 1 of the node itself remains.
  EXPECT_EQ(symbolic_node_count(gen_symbolic(fn_f, list({x(), gen_symbolic(fn_g, y())}))), 4);
  EXPECT_EQ(symbolic_node_count(gen_symbolic(fn_f, gen_symbolic(fn_g, y()))), 4);
  EXPECT_EQ(symbolic_node_count(gen_symbolic(fn_f, list(vecteur()))), 1);

  const gen one_two_three = list({gen(1), gen(2), gen(3)});
  EXPECT_EQ(gen_size_bounded(one_two_three, 2), 3);
  EXPECT_EQ(gen_size_bounded(one_two_three, 0), 3);
  // Counting stops as soon as the bound is passed: with the bound 2 the five elements give 3,
  // which tells the caller "more than 2" without walking the rest. A bound of 0 means no bound, so
  // the full size comes back.
  EXPECT_EQ(gen_size_bounded(list({gen(1), gen(2), gen(3), gen(4), gen(5)}), 2), 3);
  EXPECT_EQ(gen_size_bounded(frac(gen(1), gen(2)), 0), 3);
  EXPECT_EQ(gen_size_bounded(gen_symbolic(fn_f, list({x(), y()})), 0), 3);
  EXPECT_EQ(gen_size_bounded(gen_from_string("s"), 0), 2);
  EXPECT_EQ(gen_size_bounded(complex(gen(1), gen(2)), 0), 1);
}

TEST(OperatorTable, ArgumentListConstructors) {
  // The node is copied, and the append function returns a new node instead of changing the one it
  // is given.
  const symbolic_node f_xy = gen_symbolic(fn_f, list({x(), y()})).symb();
  const symbolic_node appended = symbolic_node_append_argument(f_xy, letter_gen('z'));
  EXPECT_EQ(gen_print(gen_from_symbolic_node(appended), nullptr), "f(x,y,z)");
  // A single argument is not a list yet, so x and z have to be put into a new one.
  const symbolic_node f_x = gen_symbolic(fn_f, x()).symb();
  EXPECT_EQ(gen_print(gen_from_symbolic_node(symbolic_node_append_argument(f_x, letter_gen('z'))), nullptr),
            "f(x,z)");
  // A sequence argument becomes a plain list.
  const symbolic_node f_seq = gen_symbolic(fn_f, list({x()}, VECT_SEQUENCE)).symb();
  const symbolic_node from_seq = symbolic_node_append_argument(f_seq, y());
  EXPECT_EQ(from_seq.argument.subtype, VECT_LIST);
  EXPECT_EQ(from_seq.argument.vect().size(), 2u);

  // The new argument goes in front of the existing list and does not wrap it, which gives three
  // terms and not a pair of a and a list.
  const symbolic_node three = symbolic_node_prepend_argument(a(), fn_plus, list({b(), c()}));
  EXPECT_EQ(three.argument.vect().size(), 3u);
  EXPECT_EQ(gen_print(gen_from_symbolic_node(three), nullptr), "a+b+c");
  const symbolic_node two = symbolic_node_prepend_argument(a(), fn_plus, b());
  EXPECT_EQ(two.argument.type, _VECT);
  EXPECT_EQ(two.argument.subtype, VECT_LIST);
  EXPECT_EQ(gen_print(gen_from_symbolic_node(two), nullptr), "a+b");
}

TEST(OperatorTable, EuclidGcd) {
  // The result is never negative, whatever the signs, and a zero argument gives the magnitude of
  // the other.
  EXPECT_EQ(int_gcd_euclid(-12, 18), 6);
  EXPECT_EQ(int_gcd_euclid(7, 0), 7);
  EXPECT_EQ(int_gcd_euclid(0, -5), 5);
  EXPECT_EQ(int_gcd_euclid(0, 0), 0);
  EXPECT_EQ(int_gcd_euclid(INT_MIN, 6), 2);
  // The remainder of INT_MIN by -1 overflows in C++ and can stop the program, so this pair must
  // not reach a plain % on ints.
  EXPECT_EQ(int_gcd_euclid(INT_MIN, -1), 1);
  // The answer would be 2^31, one more than the largest int, so an error is raised. INT_MIN with 6
  // is fine, because the result 2 fits.
  EXPECT_EQ(error_text([] { int_gcd_euclid(INT_MIN, 0); }), "Bad Argument Value");
}

}  // namespace
}  // namespace zarn
