// Number tokens: bases and prefixes, immediate against big integers,
// doubles against long floats by the digits setting, and the hand-over of
// non-numbers to the parser.
#include <gtest/gtest.h>

#include <gmp.h>
#include <mpfr.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "arith/equal.h"
#include "elementary/commands.h"
#include "session/context.h"
#include "values/bigint.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/read_number.h"
#include "precision_fixture.h"

namespace zarn {
namespace {

using ReadNumberTest = PrecisionRestoringTest;

// Reads a copy of the text (the reader may rewrite its buffer).
gen read(const std::string& text, const eval_context* ctx = nullptr) {
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  return gen_from_number_text(buffer.data(), ctx);
}

TEST_F(ReadNumberTest, ImmediateIntegers) {
  const std::pair<const char*, int> table[] = {
      {"", 0},           {"0", 0},          {"42", 42},          {"-17", -17},        {"0x1F", 31},
      {"#x1F", 31},      {"0o17", 15},      {"#o777", 511},      {"017", 15},         {"0b101", 5},
      {"#b101", 5},      {"0b0", 0},        {"2147483647", 2147483647}, {"-2147483647", -2147483647},
      {"0x7FFFFFFF", 2147483647}, {"1234", 1234},
  };
  for (const auto& [text, value] : table) {
    const gen g = read(text);
    EXPECT_EQ(g.type, _SMALLINT_) << text;
    EXPECT_EQ(g.subtype, 0) << text;
    EXPECT_EQ(g.val, value) << text;
  }
}

TEST_F(ReadNumberTest, BigIntegers) {
  const std::string binary40 = "1011010111100110001101110011011000010111";
  const std::pair<std::string, const char*> table[] = {
      {"2147483648", "2147483648"},
      {"-2147483648", "-2147483648"},  // the narrowing rule keeps it big
      {"0x100000000", "4294967296"},
      {"#xFFFFFFFF", "4294967295"},
      {"0b" + binary40, "781251458583"},
      {"#b" + binary40, "781251458583"},
      {"0777777777777", "68719476735"},  // leading 0: octal
      {"0o777777777777", "68719476735"},
      {"-9223372036854775809", "-9223372036854775809"},  // beyond 64 bits too
      {"123456789012345678901234567890", "123456789012345678901234567890"},
  };
  for (const auto& [text, decimal] : table) {
    const gen g = read(text);
    ASSERT_EQ(g.type, _BIGINT) << text;
    EXPECT_EQ(g.ref_count(), 1);
    mpz_t expected;
    mpz_init_set_str(expected, decimal, 10);
    EXPECT_EQ(mpz_cmp(gen_mpz(g), expected), 0) << text;
    mpz_clear(expected);
  }
}

TEST_F(ReadNumberTest, PrefixesAreRewrittenInPlace) {
  char hex[] = "#x1F";
  EXPECT_EQ(gen_from_number_text(hex, nullptr).val, 31);
  EXPECT_STREQ(hex, "0x1F");
  char octal[] = "0o17";
  EXPECT_EQ(gen_from_number_text(octal, nullptr).val, 15);
  EXPECT_STREQ(octal, "0017");
  char binary[] = "#b101";
  EXPECT_EQ(gen_from_number_text(binary, nullptr).val, 5);
  EXPECT_STREQ(binary, "00101");
}

TEST_F(ReadNumberTest, DoublesUpToFourteenDigits) {
  const std::pair<const char*, double> table[] = {
      {"1e3", 1000.0}, {"1.5", 1.5}, {"-2.5e-3", -2.5e-3}, {".5", 0.5}, {"0.1", 0.1}, {"09", 9.0},
  };
  for (int digits : {12, 14}) {
    eval_context_decimal_digits(nullptr) = digits;
    for (const auto& [text, value] : table) {
      const gen g = read(text);
      ASSERT_EQ(g.type, _DOUBLE_) << text;
      EXPECT_EQ(g.subtype, 0);
      EXPECT_EQ(g.dbl, value) << text;
    }
  }
  EXPECT_EQ(mpfr_get_default_prec(), 53);  // doubles leave MPFR alone
}

TEST_F(ReadNumberTest, LongFloatsAboveFourteenDigits) {
  eval_context_decimal_digits(nullptr) = 20;
  const gen g = read("1.5");
  ASSERT_EQ(g.type, _LONGFLOAT);
  EXPECT_EQ(g.lf().precision(), 67);
  EXPECT_EQ(g.lf().to_double(), 1.5);
  EXPECT_EQ(mpfr_get_default_prec(), 67);  // left so for later long floats

  // 0.1 is rounded at the working precision, not through a double.
  eval_context_decimal_digits(nullptr) = 30;
  const gen tenth = read("0.1");
  ASSERT_EQ(tenth.type, _LONGFLOAT);
  mpfr_t expected;
  mpfr_init2(expected, bits_for_decimal_digits(30));
  mpfr_set_str(expected, "0.1", 10, MPFR_RNDN);
  EXPECT_TRUE(mpfr_equal_p(tenth.lf().number, expected));
  mpfr_clear(expected);

  const gen thousand = read("1e3");
  ASSERT_EQ(thousand.type, _LONGFLOAT);
  EXPECT_EQ(thousand.lf().to_double(), 1000.0);

  // Integers stay integers whatever the precision.
  EXPECT_EQ(read("7").type, _SMALLINT_);

  // The digits of the given context are the ones read.
  eval_context ctx;
  eval_context_decimal_digits(&ctx) = 15;
  const gen at15 = read("2.5", &ctx);
  ASSERT_EQ(at15.type, _LONGFLOAT);
  EXPECT_EQ(at15.lf().precision(), 50);
}

// Texts that are not numbers are parsed as expressions.
TEST_F(ReadNumberTest, NonNumbersGoToTheParser) {
  // 12abc: a number written before a name multiplies it.
  const gen product = read("12abc");
  ASSERT_TRUE(gen_is_symbolic_of(product, fn_times));
  const vecteur& factors = product.symb().argument.vect();
  ASSERT_EQ(factors.size(), 2u);
  EXPECT_EQ(factors[0].val, 12);
  ASSERT_EQ(factors[1].type, _IDNT);
  EXPECT_EQ(factors[1].idnt().name, "abc");
  // strtol takes a leading + that the big-integer reader refuses: the text
  // is parsed as the prefix plus of the number, not a made-up value.
  const gen plus = read("+99999999999");
  ASSERT_TRUE(gen_is_symbolic_of(plus, fn_plus));
  EXPECT_EQ(plus.symb().argument.type, _BIGINT);
  EXPECT_EQ(read("+12").val, 12);
  // Whatever the parser makes of a text, the reader gives the same value.
  for (const char* text : {"1.2.3", "12abc", "x_1"}) EXPECT_TRUE(gen_equal(read(text), gen_from_text(text, nullptr))) << text;
}

TEST_F(ReadNumberTest, BlankTextsAreUndef) {
  for (const std::string s : {"", " ", "   "}) {
    const gen g = gen_from_text_blank_undef(s, nullptr);
    EXPECT_TRUE(gen_is_undef(g)) << '"' << s << '"';
    EXPECT_EQ(g.ref, symbol_undef.ref);
  }
  const gen sum = gen_from_text_blank_undef("x+1", nullptr);
  EXPECT_TRUE(gen_is_symbolic_of(sum, fn_plus));
  const gen name = gen_from_text_blank_undef(" x", nullptr);
  ASSERT_EQ(name.type, _IDNT);
  EXPECT_EQ(name.idnt().name, "x");
}

}  // namespace
}  // namespace zarn
