// The payload readers of calculator tokens: integers, fractions, floats,
// strings, names, numbered names, system variables and line markers, each
// with the bytes it consumes; the name rules; the function definition
// builder; the escape translation of calculator text. Integers, fractions
// and floats are also checked against values computed from random bytes.
#include "calculator/ti_payloads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "arith/add.h"
#include "arith/divide.h"
#include "arith/mul.h"
#include "calculator/ti_test_writer.h"
#include "calculator/ti_text.h"
#include "elementary/commands.h"
#include "input/lexer.h"
#include "prog/commands.h"
#include "session/context.h"
#include "test_util.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {
namespace ti_payloads_tests {

using ti_test::bytes;

// A cursor on the whole byte string, on its last byte.
struct reading {
  // Declared before the cursor because members are initialised in declaration order and the cursor
  // is built on this string's own bytes. The string needs at least one byte, since the start
  // position is its size minus one.
  bytes data;
  // Starts on the highest address and moves down as the readers consume bytes. Once everything has
  // been read its position is -1, which left() turns into 0.
  ti_cursor cursor;
  explicit reading(const bytes& b)
      : data(b), cursor(reinterpret_cast<const unsigned char*>(data.data()), 0, data.size() - 1) {}
  // The bytes left below the position.
  std::int64_t left() const { return cursor.position() + 1; }
};

// The fixture gives each test a fresh context. The tests put a reader on the last byte of a small
// memory image, compare the value, then check with left() how far down it went, because the next
// payload would start exactly there.
class TiPayloads : public ::testing::Test {
 protected:
  std::string print(const gen& g) { return gen_print(g, &ctx_); }
  eval_context ctx_;
};

// The length byte sits at the highest address and the number's most significant byte just below
// it. In 01 02 02 the length is 2, then come 2 and 1, giving 2 * 256 + 1 = 513.
TEST_F(TiPayloads, IntegersReadTheirLengthThenTheirBytes) {
  struct row {
    bytes memory;  // ascending addresses, the length byte last
    std::string value;
    std::int64_t left;  // bytes below the position afterwards
  };
  // Images containing zero bytes need an explicit size, as a plain literal would end at the first
  // zero. The second row has length 0, so the value is 0 and the 07 below stays unread; the last
  // row is 2^64, which no 64-bit integer holds.
  const std::vector<row> rows = {
      {"\x01\x02\x02", "513", 0},
      {bytes("\x07\x00", 2), "0", 1},
      {"\xff\x01", "255", 0},
      {bytes("\x00\x00\x00\x80\x04", 5), "2147483648", 0},
      {bytes("\x00\x00\x00\x00\x00\x00\x00\x00\x01\x09", 10), "18446744073709551616", 0},
  };
  for (const row& r : rows) {
    reading in(r.memory);
    EXPECT_EQ(print(ti_read_integer(in.cursor, &ctx_)), r.value) << print(gen_from_string(r.memory));
    EXPECT_EQ(in.left(), r.left) << r.value;
  }
  // A length reaching below the variable.
  reading cut("\x05\x03");
  // The length byte announces three bytes while only one lies below it.
  EXPECT_EQ(error_text([&] { ti_read_integer(cut.cursor, &ctx_); }), "Truncated TI data Error: Bad Argument Value");
}

// Random integers of up to 255 bytes read back as the value of their
// bytes computed by exact arithmetic.
TEST_F(TiPayloads, RandomIntegersReadBackAsTheirValue) {
  std::mt19937 random(20261219);
  for (int trial = 0; trial < 60; ++trial) {
    // The first three trials force lengths 0, 1 and 2, which random draws could miss. The upper
    // bound is 255 because the length is a single byte.
    const int n = trial < 3 ? trial : static_cast<int>(random() % 256);
    std::vector<unsigned char> le(n);
    for (auto& b : le) b = static_cast<unsigned char>(random() & 0xFF);
    gen expected(0);
    // Works from the most significant byte, the last in the vector, multiplying by 256 at each
    // step: {1, 2} gives 2, then 2 * 256 + 1 = 513. With no bytes the expected value stays 0.
    for (int k = n - 1; k >= 0; --k) expected = gen_add(gen_mul(expected, gen(256)), gen(le[k]));
    reading in(ti_test::integer_payload(le));
    EXPECT_EQ(print(ti_read_integer(in.cursor, &ctx_)), print(expected)) << n;
    EXPECT_EQ(in.left(), 0);
  }
}

TEST_F(TiPayloads, FractionsAreExactQuotients) {
  struct row {
    std::uint64_t num, den;
    std::string value;
  };
  // The quotients must come out reduced: 6/4 prints as 3/2, and 8/4 becomes the integer 2.
  const std::vector<row> rows = {{3, 4, "3/4"}, {6, 4, "3/2"}, {8, 4, "2"}, {0, 7, "0"}, {255, 1, "255"}};
  for (const row& r : rows) {
    // The reader starts on the byte below the tag.
    bytes memory = ti_test::fraction(r.num, r.den);
    memory.pop_back();
    reading in(memory);
    EXPECT_EQ(print(ti_read_fraction(in.cursor, &ctx_)), r.value);
    EXPECT_EQ(in.left(), 0);
  }
  // A zero denominator must raise an error rather than produce an infinite value.
  bytes zero = ti_test::fraction(1, 0);
  zero.pop_back();
  reading in(zero);
  EXPECT_EQ(error_text([&] { ti_read_fraction(in.cursor, &ctx_); }), "Division by 0 Error: Bad Argument Value");
  // Random fractions: the quotient of their two integers.
  std::mt19937 random(7);
  for (int trial = 0; trial < 40; ++trial) {
    // The 1 + keeps the denominator from being zero, and both numbers stay small enough for the
    // casts to int below.
    const std::uint64_t num = random() % 100000, den = 1 + random() % 100000;
    bytes m = ti_test::fraction(num, den);
    m.pop_back();
    reading r(m);
    EXPECT_EQ(print(ti_read_fraction(r.cursor, &ctx_)),
              print(gen_div(gen(static_cast<int>(num)), gen(static_cast<int>(den)))));
  }
}

TEST_F(TiPayloads, FloatsAreFourteenDigitsTimesAPowerOfTen) {
  struct row {
    unsigned exponent;
    std::string digits;
    double value;
  };
  // The exponent is offset by 0x4000 and the point follows the first digit: 0x4002 with digits
  // 15... is 1.5 * 10^2 = 150, and 0x3FFF with 25... is 2.5 / 10 = 0.25. All-zero digits must give
  // 0 even under the exponent 0x7FFF, whose power of ten is beyond a double.
  const std::vector<row> rows = {
      {0x4000, "15000000000000", 1.5},
      {0x4002, "15000000000000", 150.0},
      {0x3FFF, "25000000000000", 0.25},
      {0x4000, "31415926535897", 3.1415926535897},
      {0x4010, "10000000000000", 1e16},
      {0x7FFF, "00000000000000", 0.0},
  };
  for (const row& r : rows) {
    bytes memory = ti_test::real(r.exponent, r.digits);
    memory.pop_back();
    reading in(memory);
    EXPECT_DOUBLE_EQ(ti_read_float(in.cursor), r.value) << r.digits;
    EXPECT_EQ(in.left(), 0);
  }
  reading cut("\x40\x00\x15\x00\x00\x00\x00\x00");
  EXPECT_EQ(error_text([&] { ti_read_float(cut.cursor); }), "Truncated TI data Error: Bad Argument Value");
  // Random digits and exponents: d1.d2...d14 times 10^(E - 0x4000).
  std::mt19937 random(11);
  for (int trial = 0; trial < 40; ++trial) {
    std::string digits;
    for (int k = 0; k < 14; ++k) digits += static_cast<char>('0' + random() % 10);
    // Exponents from -200 to 199 keep the value well within the range of a double, so std::stod
    // does not fail.
    const int e = static_cast<int>(random() % 400) - 200;
    bytes m = ti_test::real(0x4000 + e, digits);
    m.pop_back();
    reading in(m);
    const double expected = std::stod(digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(e));
    // The tolerance scales with the value, since a fixed one would mean nothing across some 400
    // powers of ten.
    EXPECT_NEAR(ti_read_float(in.cursor), expected, std::fabs(expected) * 1e-13) << digits << "e" << e;
  }
}

TEST_F(TiPayloads, StringsAndNames) {
  // The zero byte at the lowest address ends the string and is consumed with it. A backslash
  // inside the text comes back as a backslash followed by two colons.
  reading text(bytes("\0x\\y", 4));
  EXPECT_EQ(ti_read_string(text.cursor), "x\\::y");
  EXPECT_EQ(text.left(), 0);
  reading unterminated("abc");
  EXPECT_EQ(error_text([&] { ti_read_string(unterminated.cursor); }), "Truncated TI data Error: Bad Argument Value");

  struct row {
    bytes memory;
    std::string printed;
    int type;
  };
  // A backslash between two parts makes a folder-qualified symbolic name, but at either end it
  // stays part of a plain identifier. A byte from 0x80 up becomes Z and 256 minus the byte: 0x81
  // is 129, hence Z127. Names such as sin or +, which already mean something to the engine, get a
  // leading underscore.
  const std::vector<row> rows = {
      {bytes("\0abc", 4), "abc", _IDNT},
      {bytes("\0a\\b", 4), "a::b ", _SYMB},
      {bytes("\0\\b", 3), "\\b", _IDNT},
      {bytes("\0a\\", 3), "a\\", _IDNT},
      {bytes("\0\x80", 2), "Z128", _IDNT},
      {bytes("\0\xff", 2), "Z1", _IDNT},
      {bytes("\0x\x81y", 4), "xZ127y", _IDNT},
      {bytes("\0sin", 4), "_sin", _IDNT},
      {bytes("\0+", 2), "_+", _IDNT},
  };
  for (const row& r : rows) {
    reading in(r.memory);
    const gen name = ti_read_variable_name(in.cursor, &ctx_);
    EXPECT_EQ(name.type, r.type) << r.printed;
    EXPECT_EQ(in.left(), 0) << r.printed;
    // Identifiers are compared by their stored name; the qualified name has none, so its printed
    // form is compared, trailing space included.
    if (name.type == _IDNT) {
      EXPECT_EQ(name.idnt().name, r.printed);
    } else {
      EXPECT_EQ(print(name), r.printed);
    }
  }
  EXPECT_EQ(ti_identifier_from_name("sin", &ctx_).idnt().name, "_sin");
  EXPECT_EQ(ti_identifier_from_name("x", &ctx_).idnt().name, "x");
}

TEST_F(TiPayloads, SystemVariablesAndNumberedNames) {
  // Two numbers may share one name: 3 and 8 are both Sx, as 5 and 9 below are both Sy.
  for (int n : {3, 8}) {
    reading in(bytes(1, static_cast<char>(n)));
    EXPECT_EQ(print(ti_system_variable(in.cursor, &ctx_)), "Sx");
    EXPECT_EQ(in.left(), 0);
  }
  const std::vector<std::pair<int, std::string>> names = {{1, "xmean"}, {5, "Sy"},  {9, "Sy"},      {22, "mdex1"},
                                                          {76, "ztsep"}, {90, "ok"}, {113, "ncontout"}};
  for (const auto& [n, text] : names) EXPECT_EQ(ti_system_variable_name(n), text) << n;
  // 0 and 114 lie just outside 1 and 113, which the table above accepts.
  for (int n : {0, 114, 255}) {
    reading in(bytes(1, static_cast<char>(n)));
    EXPECT_EQ(error_text([&] { ti_system_variable(in.cursor, &ctx_); }),
              "Unknown sysvar tag" + std::to_string(n) + " Error: Bad Argument Value");
  }
  reading at("\x05");
  // The flag selects the prefix, at_ when true and at_n when false; the byte follows in decimal,
  // so 0x0c gives at_n12.
  EXPECT_EQ(print(ti_numbered_name(at.cursor, true, &ctx_)), "at_5");
  reading at_n("\x0c");
  EXPECT_EQ(print(ti_numbered_name(at_n.cursor, false, &ctx_)), "at_n12");
  EXPECT_EQ(at_n.left(), 0);
}

TEST_F(TiPayloads, LineMarkersAreSkippedWithTheirZeroBytes) {
  // In reading order E8, 00, E7, 41.
  reading in(bytes("\x41\xE7\x00\xE8", 4));
  // E8, 00 and E7 are passed over and the position stops on 41. A second call finds no marker,
  // returns false and must not move.
  EXPECT_TRUE(ti_skip_line_markers(in.cursor));
  EXPECT_EQ(in.left(), 1);
  EXPECT_FALSE(ti_skip_line_markers(in.cursor));
  EXPECT_EQ(in.left(), 1);
  // Markers down to the first byte: nothing is read below it.
  reading all(bytes("\xE7\xE8\x00\xE8", 4));
  EXPECT_TRUE(ti_skip_line_markers(all.cursor));
  EXPECT_EQ(all.left(), 0);
}

TEST_F(TiPayloads, EightByteNamesReadAsAssignableIdentifiers) {
  struct row {
    // Kept as a raw pointer because the field is eight bytes that may hold zeros, which a
    // conversion to std::string would cut off.
    const char* field;
    std::string name;
  };
  // The name ends at the first zero or after eight bytes, whichever comes first: abcdefghij loses
  // ij, and the yz after a zero is ignored.
  const std::vector<row> rows = {
      {"abc\0\0\0\0\0", "abc"},      {"abcdefghij", "abcdefgh"}, {"sin\0\0\0\0\0", "_sin"},
      {"pi\0\0\0\0\0\0", "_pi"},     {"12\0\0\0\0\0\0", "_12"},  {"x\0yz\0\0\0\0", "x"},
  };
  for (const row& r : rows) {
    const gen name = ti_name_from_8_bytes(r.field, &ctx_);
    ASSERT_EQ(name.type, _IDNT) << r.name;
    EXPECT_EQ(name.idnt().name, r.name);
  }
  // A mode switch in a name is not carried out.
  const bool saved_rpn = rpn_mode;
  // Sums, calls, an empty field and 1/0 are all refused with the same error, so 1/0 must not
  // surface as a division error.
  for (const char* field : {"a+b\0\0\0\0\0", "f(x)\0\0\0\0", "rpn()\0\0\0", "\0\0\0\0\0\0\0\0", "1/0\0\0\0\0\0"})
    EXPECT_EQ(error_text([&] { ti_name_from_8_bytes(field, &ctx_); }), "Invalid TI name Error: Bad Argument Value")
        << field;
  EXPECT_EQ(rpn_mode, saved_rpn);
}

TEST_F(TiPayloads, FunctionDefinitionsAreUnevaluatedAssignments) {
  const gen f = gen_from_text("f", &ctx_), x = gen_from_text("x", &ctx_);
  // Builds the unevaluated call f(x), the left side of the definition.
  const gen header = gen_symbolic2(fn_of, f, x);
  // The argument is a pair, the call first and the body second.
  const gen definition =
      ti_make_function_definition(gen_from_vecteur(vecteur{header, gen_from_text("x^2+1", &ctx_)}), &ctx_);
  EXPECT_EQ(print(definition), "f:= (x)->{ \n  x^2+1;  \n}");
  EXPECT_TRUE(gen_is_symbolic_of(definition, fn_sto));
  // Rejected here are a value that is not a pair, then a pair whose first element is a bare name
  // instead of a call.
  EXPECT_EQ(error_text([&] { ti_make_function_definition(gen(3), &ctx_); }), "Bad Argument Value");
  EXPECT_EQ(error_text([&] { ti_make_function_definition(gen_from_vecteur(vecteur{x, x}), &ctx_); }),
            "Bad Argument Value");
}

TEST(TiText, EscapeWordsAndCommentMarks) {
  // An escape word runs from a backslash to the next backslash or space, and that terminator is
  // swallowed: "\-> x" gives "=>x", and "\(C) note" gives "//note", while "@ note" keeps its
  // space. Without a terminator the backslash is read as a folder separator, so "\(-)5" becomes
  // "::(-)5". Carriage returns are dropped, and a text of blanks and returns becomes empty.
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"1\\->\\x", "1=>x"},
      {"\\(-)\\5", "-5"},
      {"\\(-)5", "::(-)5"},
      {"x:=1 \\(C) note", "x:=1 //note"},
      {"x:=1 @ note", "x:=1 // note"},
      {"\\e\\^2", "exp(1)^2"},
      {"3+4\\i\\", "3+4\xA1"},
      {"\\-> x", "=>x"},
      {"a\\b", "a::b"},
      {"a\\", "a::"},
      {"\\Func\\", "Func"},
      {"  \r \r", ""},
      {"", ""},
      {"a\rb\r", "ab"},
  };
  for (const auto& [in, out] : rows) EXPECT_EQ(ti_text_translate(in), out) << in;
}

}  // namespace ti_payloads_tests
}  // namespace zarn
