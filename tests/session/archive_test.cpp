// The value archive, the session archive and the archive commands: exact
// bytes of each kind of value, round trips, damaged and truncated input,
// files that cannot be written, and restoring sessions (only the stored
// assignments and the syntax mode are performed).
#include "session/archive.h"

#include <sys/stat.h>
#include <gmp.h>
#include <gtest/gtest.h>
#include <mpfr.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "arith/equal.h"
#include "elementary/elementary_builders.h"
#include "elementary/commands.h"
#include "input/name_table.h"
#include "input/tokens.h"
#include "arith/fraction_pair.h"
#include "linalg/commands.h"
#include "prog/commands.h"
#include "prog/protected_eval.h"
#include "prog/rpn_commands.h"
#include "session/context.h"
#include "session/session_archive.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/function.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/operator_table.h"
#include "values/payloads.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

// The stream is opened in binary mode because a double is written as its 8 raw bytes: a byte equal
// to a line end must reach the string unchanged.
std::string archived(const gen& g, const eval_context* ctx = nullptr) {
  std::ostringstream os(std::ios::out | std::ios::binary);
  archive_write_gen(os, g, ctx);
  return os.str();
}

// Reads the first value of the text and ignores what follows it. A reading error leaves as an
// exception, so the damage tests wrap the call in error_text or in their own try block.
gen unarchived(const std::string& text, const eval_context* ctx = nullptr) {
  std::istringstream is(text, std::ios::in | std::ios::binary);
  return archive_read_gen(is, ctx);
}

gen round_trip(const gen& g) { return unarchived(archived(g)); }

gen name(const std::string& n) { return gen_from_name(n, nullptr); }

// 2^e, or its negative. With e = 70 the value is 1180591620717411303424, too large for a machine
// integer, so the archive must take its big integer form. z is cleared before the return, so the
// result must not depend on its storage.
gen big_power_of_two(unsigned e, bool negative) {
  mpz_t z;
  mpz_init(z);
  mpz_ui_pow_ui(z, 2, e);
  if (negative) mpz_neg(z, z);
  gen g = gen_from_mpz(z);
  mpz_clear(z);
  return g;
}

// The parameter is a copy of the caller's gen, so setting the subtype here leaves the caller's own
// subtype as it was.
gen with_subtype(gen g, short subtype) {
  g.subtype = subtype;
  return g;
}

// memcpy carries the bit pattern over without a numeric conversion, so patterns such as the
// negative zero 0x8000000000000000 or the smallest subnormal 0x1 can be made exactly.
gen double_from_bits(std::uint64_t bits) {
  double d = 0;
  std::memcpy(&d, &bits, sizeof d);
  return gen(d);
}

// A file that cannot be opened gives an empty string, the same as an empty file. Tests that must
// tell the two apart call file_exists.
std::string file_contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream os;
  os << in.rdbuf();
  return os.str();
}

// This opens the file for reading, so an unreadable file counts as missing. On a FIFO with no
// writer the open would wait, which is why the FIFO test looks at the path with lstat instead.
bool file_exists(const std::string& path) { return std::ifstream(path).good(); }

// A temporary file name in the build's working folder, removed at the end.
struct temp_file {
  std::string path;
  // A file left by an earlier, interrupted run is removed first. Otherwise the tests that expect
  // no file to be written would find the old one and fail.
  explicit temp_file(const std::string& n) : path("archive_test_" + n) { std::remove(path.c_str()); }
  ~temp_file() { std::remove(path.c_str()); }
};

// The default initializer of saved runs before the constructor body, so it holds the mode from
// before the change. An object of this type must be a named local: an unnamed temporary would
// restore the old mode at the end of its own statement.
struct secure_mode_off {
  bool saved = secure_mode;
  secure_mode_off() { secure_mode = false; }
  ~secure_mode_off() { secure_mode = saved; }
};

// ---------------------------------------------------------------------------
// Exact bytes

TEST(ValueArchive, WritesTheDocumentedBytes) {
  const gen x = name("x");
  // Four characters, one of them a bar. The writer puts the count 4 and a bar in front of them, so
  // the second bar is ordinary content and does not end the string.
  const std::string bar_string("a |b", 4);
  struct written {
    const char* what;
    gen value;
    std::string bytes;
  };
  // The first number is the kind of value. The list reads as kind 7, subtype 0, count 2, then its
  // two elements in full. The long float is binary: 0.1011 is 11/16, and times 2^3 that is 5.5.
  // The count of a quoted name includes its back quotes, so `a b` has 5 characters. Minus infinity
  // has no form of its own and becomes a node of operator 2 over the name infinity.
  const std::vector<written> cases = {
      {"integer", gen(42), "0 42 0\n"},
      {"negative integer", gen(-7), "0 -7 0\n"},
      {"true", with_subtype(gen(1), SMALLINT_BOOLEAN), "0 1 6\n"},
      {"0.1", gen(0.1), std::string("1 \x9A\x99\x99\x99\x99\x99\xB9\x3F\n", 11)},
      {"exact complex", gen_from_complex_int(3, 2), "4 0 3 0\n0 2 0\n"},
      {"string with bar", gen_from_string(bar_string), "12 4 |a |b "},
      {"empty string", gen_from_string(""), "12 0 | "},
      {"list", gen_from_vecteur(vecteur{gen(1), x}), "7 0 2 0 1 0\n6 1 x "},
      {"sin(x)", gen_symbolic(fn_sin, x), "8 0 16 6 1 x "},
      {"big integer", big_power_of_two(70, true), "2 -1180591620717411303424\n"},
      {"long float", long_float(5.5, 4), "3 4 0000.1011E3\n"},
      {"fraction", gen_from_fraction(fraction(gen(2), gen(3))), "10 0 2 0\n0 3 0\n"},
      {"function", gen_from_function_ref(fn_sin, 1), "13 1 16 "},
      {"modular", gen_from_modular_pair(gen(10), gen(7)), "15 0 10 0\n 0 7 0\n "},
      {"raw pointer", rawptr_gen_ctor(nullptr, 0), "20 12 4 |Done "},
      {"NaN", gen(std::nan("")), "6 5 undef "},
      {"+infinity", gen(std::numeric_limits<double>::infinity()), "6 8 infinity "},
      {"-infinity", gen(-std::numeric_limits<double>::infinity()), "8 0 2 6 8 infinity "},
      {"blank name", name("a b"), "6 5 `a b` "},
      {"empty table", gen_new_table(), "17 0  "},
  };
  for (const auto& c : cases) EXPECT_EQ(archived(c.value), c.bytes) << c.what;
}

TEST(ValueArchive, TableEntriesAreKeyBlankValueThenAFinalBlank) {
  gen_map m;
  m[gen(1)] = name("y");
  // Kind 17 and count 1, then the key 1, a blank and the value y. Of the two blanks at the end,
  // the first belongs to the identifier's own form and the second closes the table.
  EXPECT_EQ(archived(gen_from_table(m)), "17 1 0 1 0\n 6 1 y  ");
  const gen back = unarchived("17 1 0 1 0\n 6 1 y  ");
  ASSERT_EQ(back.type, _TABLE);
  ASSERT_EQ(back.table().m.size(), 1u);
  EXPECT_TRUE(gen_equal(back.table().m.begin()->first, gen(1)));
  EXPECT_TRUE(gen_equal(back.table().m.begin()->second, name("y")));

  // Entries in key order, whatever the order of insertion; a later
  // duplicate key replaces the earlier entry.
  gen_map two;
  // Key 2 goes in before key 1, so the expected text, which starts with key 1, shows that the
  // order comes from the map and not from the insertions.
  two[gen(2)] = gen(20);
  two[gen(1)] = gen(10);
  const std::string text = archived(gen_from_table(two));
  EXPECT_EQ(text, "17 2 0 1 0\n 0 10 0\n0 2 0\n 0 20 0\n ");
  const gen both = unarchived(text);
  ASSERT_EQ(both.type, _TABLE);
  EXPECT_EQ(both.table().m.size(), 2u);
  EXPECT_EQ(both.table().m.at(gen(2)).val, 20);
  // The count says 2 but both keys are 1: the entry with 10 is read first, then the one with 30,
  // and one entry holding 30 remains.
  const gen duplicate = unarchived("17 2 0 1 0\n 0 10 0\n0 1 0\n 0 30 0\n ");
  ASSERT_EQ(duplicate.table().m.size(), 1u);
  EXPECT_EQ(duplicate.table().m.at(gen(1)).val, 30);
}

// ---------------------------------------------------------------------------
// Round trips

TEST(ValueArchive, RoundTripsKeepValueTypeAndSubtype) {
  const gen x = name("x");
  const gen y = name("y");
  // NaN and the infinities are left out because they come back as symbols, with another type. They
  // have a test of their own below.
  std::vector<gen> values = {
      gen(0), gen(INT_MAX), gen(-INT_MAX), with_subtype(gen(3), SMALLINT_TYPE_TAG),
      with_subtype(gen(0), SMALLINT_BOOLEAN),
      big_power_of_two(100, false), big_power_of_two(100, true),
      gen(0.1), gen(-2.5e-300), gen(1e308), gen(-0.0), gen(4.9e-324),
      gen_from_complex_int(-4, 7), gen_from_complex_double(1.5, -0.25),
      gen_from_fraction(fraction(gen(-2), gen(3))), gen_from_fraction(fraction(big_power_of_two(80, false), gen(7))),
      gen_from_modular_pair(gen(3), gen(7)),
      x, name("a b"), name("archive_test_name"),
      gen_from_string("two words, \"quoted\" and | bars\nand a line end"), gen_from_string(""),
      gen_symbolic(fn_sin, x), gen_symbolic(fn_minus, y), gen_symbolic2(fn_plus, x, gen(0.5)),
      gen_symbolic(fn_sin, gen_symbolic2(fn_times, gen(2), x)),
      gen_from_function_ref(fn_sin, 1), gen_from_function_ref(fn_cos, 3),
      gen_from_vecteur(vecteur{}),
      gen_from_vecteur(vecteur{gen_from_vecteur(vecteur{gen(1), gen(2)}), gen_from_vecteur(vecteur{gen(3), gen(4)})},
                       VECT_MATRIX),
  };
  // A list of every subtype holding a mix of element kinds.
  for (short subtype : {VECT_LIST, VECT_SEQUENCE, VECT_SET, VECT_RPN_PROGRAM, VECT_VECTOR, VECT_POLY1, VECT_MATRIX,
                        VECT_SPREADSHEET, VECT_RGBA})
    values.push_back(gen_from_vecteur(vecteur{gen(1), gen(2.5), x, gen_from_string("s t")}, subtype));
  for (const gen& g : values) {
    const std::string text = archived(g);
    const gen back = unarchived(text);
    EXPECT_EQ(back.type, g.type) << text;
    // The subtype is compared on its own, so that a list that comes back as a set fails here
    // whatever gen_equal makes of the two.
    EXPECT_EQ(back.subtype, g.subtype) << text;
    EXPECT_TRUE(gen_equal(back, g)) << text;
  }
}

TEST(ValueArchive, DoublesComeBackBitForBit) {
  // Bytes 0x0A and 0x20 inside the 8 bytes do not disturb reading.
  for (std::uint64_t bits : {0x0A200A200A200A20ULL, 0x200A0A0A0A0A0A0AULL, 0x8000000000000000ULL, 0x3FB999999999999AULL,
                             0x7FEFFFFFFFFFFFFFULL, 0x0000000000000001ULL}) {
    // A reader that skipped blanks or read up to a line end would lose bytes of the first two
    // patterns. The others are -0.0, a value near 0.1, the largest finite double and the smallest
    // subnormal.
    const gen back = round_trip(double_from_bits(bits));
    ASSERT_EQ(back.type, _DOUBLE_);
    std::uint64_t got = 0;
    std::memcpy(&got, &back.dbl, sizeof got);
    // The bits are compared, not the numbers: -0.0 == 0.0 is true, so a lost sign of zero would
    // pass a numeric comparison.
    EXPECT_EQ(got, bits);
  }
}

TEST(ValueArchive, NonFiniteDoublesBecomeSymbolsAndKeepTheirSign) {
  EXPECT_TRUE(gen_is_undef(round_trip(gen(std::nan("")))));
  const gen plus = round_trip(gen(std::numeric_limits<double>::infinity()));
  EXPECT_TRUE(gen_is_infinity_symbol(plus));
  const gen minus = round_trip(gen(-std::numeric_limits<double>::infinity()));
  // The sign survives as structure: the value read back is a minus node over the infinity symbol,
  // no longer a double. It must still equal the predefined minus_infinity.
  ASSERT_TRUE(gen_is_symbolic_of(minus, fn_minus));
  EXPECT_TRUE(gen_is_infinity_symbol(minus.symb().argument));
  EXPECT_TRUE(gen_equal(minus, minus_infinity));
}

TEST(ValueArchive, LongFloatsKeepPrecisionAndValue) {
  mpfr_t pi;
  mpfr_init2(pi, 200);
  mpfr_const_pi(pi, MPFR_RNDN);
  mpfr_neg(pi, pi, MPFR_RNDN);
  // The four cases are a short exact value, a rounded negative one, zero, and -pi at 200 bits,
  // whose digits go far beyond what a double could carry.
  const std::vector<gen> values = {long_float(5.5, 4), long_float(-0.1, 53), long_float(0.0, 80),
                                   gen_from_real_object(real_object(pi))};
  // Cleared only after the list above has been built from it. Moving this line up would hand a
  // released number to real_object.
  mpfr_clear(pi);
  for (const gen& g : values) {
    const gen back = round_trip(g);
    ASSERT_EQ(back.type, _LONGFLOAT) << archived(g);
    // mpfr_equal_p compares values and not precisions: zero at 80 bits equals zero at 53 bits. The
    // precision therefore needs its own check.
    EXPECT_EQ(back.lf().precision(), g.lf().precision());
    EXPECT_TRUE(mpfr_equal_p(back.lf().number, g.lf().number)) << archived(g);
  }
}

TEST(ValueArchive, ComplexWithExactZeroImaginaryPartReadsAsItsRealPart) {
  // The parts are 3 and the exact integer 0, and the result is the plain integer 3. With the
  // imaginary part 2, as in the last check, the complex number stays.
  const gen g = unarchived("4 0 3 0\n0 0 0\n");
  EXPECT_EQ(g.type, _SMALLINT_);
  EXPECT_EQ(g.val, 3);
  EXPECT_TRUE(gen_equal(unarchived("4 0 3 0\n0 2 0\n"), gen_from_complex_int(3, 2)));
}

TEST(ValueArchive, FractionsAreRebuiltWithoutReduction) {
  // Only the simple cases collapse: 0/5 gives 0, 4/1 gives 4 and 4/-1 gives -4. The fraction 4/6
  // below stays as it was stored, since no common factor is taken out on reading.
  EXPECT_TRUE(gen_equal(unarchived("10 0 0 0\n0 5 0\n"), gen(0)));
  EXPECT_TRUE(gen_equal(unarchived("10 0 4 0\n0 1 0\n"), gen(4)));
  EXPECT_TRUE(gen_equal(unarchived("10 0 4 0\n0 -1 0\n"), gen(-4)));
  const gen unreduced = unarchived("10 0 4 0\n0 6 0\n");
  ASSERT_EQ(unreduced.type, _FRAC);
  EXPECT_EQ(unreduced.frac().num.val, 4);
  EXPECT_EQ(unreduced.frac().den.val, 6);
  const gen modular = unarchived("15 0 10 0\n 0 7 0\n ");
  ASSERT_EQ(modular.type, _MODULAR);
  // 10 modulo 7 keeps its stored representative 10. Reading does not reduce it to 3.
  EXPECT_EQ(modular.pair()[0].val, 10);
}

TEST(ValueArchive, IdentifiersAsTheScannerKnowsThem) {
  // The predefined symbols come back as themselves (recognised by
  // identity), the name i through its printed spelling i_i, pi through its
  // Maple spelling.
  EXPECT_TRUE(gen_is_undef(unarchived("6 5 undef ")));
  const gen pi_back = round_trip(symbol_pi);
  ASSERT_EQ(pi_back.type, _IDNT);
  // The addresses of the records are compared, since a second identifier that merely prints as pi
  // would not be recognised as the constant.
  EXPECT_EQ(&pi_back.idnt(), &symbol_pi.idnt());
  const gen i_name = name("i");
  ASSERT_EQ(i_name.type, _IDNT);
  EXPECT_EQ(archived(i_name), "6 3 i_i ");
  EXPECT_EQ(round_trip(i_name).idnt().name, "i");
  eval_context maple;
  eval_context_syntax_mode(&maple) = 1;
  EXPECT_EQ(archived(symbol_pi, &maple), "6 2 Pi ");
  // The text must be read with the same syntax mode it was written in: Pi is the spelling of mode
  // 1, and it leads back to the same record as pi.
  EXPECT_EQ(&unarchived("6 2 Pi ", &maple).idnt(), &symbol_pi.idnt());
  // A name with blanks keeps them; a name that is a command comes back as
  // the identifier ~name.
  EXPECT_EQ(round_trip(name("a b")).idnt().name, "a b");
  // The name sin belongs to a command. Since the archive says kind 6, an identifier, the reader
  // must not return the function, and the added ~ keeps the two apart.
  const gen sin_name = unarchived("6 3 sin ");
  ASSERT_EQ(sin_name.type, _IDNT);
  EXPECT_EQ(sin_name.idnt().name, "~sin");
}

TEST(ValueArchive, FunctionsByNameByPositionAndByText) {
  // By position: the 69 entries of the operator table, each read back as
  // the same object with subtype 1.
  for (int k = 0; k < archive_operator_count; ++k) {
    const function_ref& f = archive_operator_table[k];
    // Functions whose names have a token code of their own are archived by name with position -1,
    // so they are left to the loop over the name table below.
    if (builtin_name_is_special(f.name())) continue;
    const gen back = round_trip(gen_from_function_ref(f, 2));
    ASSERT_EQ(back.type, _FUNCTION) << f.name();
    EXPECT_EQ(back.func(), f) << f.name();
    // The function is written with subtype 2, so getting 2 back shows that the subtype comes from
    // the archive and is not a fixed value.
    EXPECT_EQ(back.subtype, 2);
  }
  // The two positions of "_": the writer finds 56.
  EXPECT_EQ(archived(gen_from_function_ref(archive_operator_table[68], 1)), "13 1 56 ");

  // By name: a name with a token code of its own.
  bool found_special = false;
  for (const auto& entry : builtin_name_table()) {
    // Ordinary commands carry T_UNARY_OP and are passed over, since they are not written by name.
    // The check below also passes over aliases: the writer uses the function's own name, so the
    // expected text would not match the key of the entry.
    if (entry.second.type != _FUNCTION || entry.second.subtype == T_UNARY_OP) continue;
    const function_ref& f = entry.second.func();
    if (f.name() != entry.first) continue;
    found_special = true;
    const gen g = gen_from_function_ref(f, 1);
    EXPECT_EQ(archived(g), "13 1 -1 " + entry.first + " ");
    const gen back = round_trip(g);
    ASSERT_EQ(back.type, _FUNCTION);
    EXPECT_EQ(back.func(), f) << entry.first;
  }
  // Without this the loop could filter out all its entries and the test would pass without having
  // checked anything.
  EXPECT_TRUE(found_special);
  EXPECT_TRUE(gen_is_undef(unarchived("13 1 -1 nosuchname ")));
  // archive_read_function starts at the position field, after the kind and the subtype have been
  // read, so this text lacks the leading "13 1 ". An unknown name gives undef here too, not an
  // exception.
  std::istringstream unknown("-1 nosuchname ");
  EXPECT_TRUE(gen_is_undef(archive_read_function(unknown, nullptr)));

  // By text: an ordinary command outside the table.
  ASSERT_EQ(function_ref_table_position(archive_operator_table, fn_sommet), 0);
  ASSERT_FALSE(builtin_name_is_special(fn_sommet.name()));
  const std::string text = archived(gen_from_function_ref(fn_sommet, 1));
  // rfind with start position 0 can only match at the beginning, so the result 0 means that the
  // text starts with this prefix. The same idiom serves for the session header below.
  EXPECT_EQ(text.rfind("13 1 0 ", 0), 0u) << text;
  const gen back = unarchived(text);
  ASSERT_EQ(back.type, _FUNCTION) << text;
  EXPECT_EQ(back.func(), fn_sommet);
}

TEST(ValueArchive, FunctionTextWithBlanksKeepsTheStreamInStep) {
  // A function outside the table and the name table whose text has a
  // blank: its field is counted, so the value after it still reads.
  static const unary_function_eval two_words(
      [](const gen& g, const eval_context*) { return g; }, "two words");
  // The function object above is static, so it outlives this reference and the values built from
  // it.
  const gen f = gen_from_function_ref(function_ref_from_static(&two_words), 1);
  const std::string text = archived(gen_from_vecteur(vecteur{f, gen(7)}));
  EXPECT_NE(text.find(" 0 |"), std::string::npos) << text;
  const gen back = unarchived(text);
  ASSERT_EQ(back.type, _VECT);
  ASSERT_EQ(back.vect().size(), 2u);
  // This is the real check: a reader that stopped at the blank in "two words" would start the next
  // value at "words" and never reach the 7.
  EXPECT_EQ(back.vect()[1].val, 7);
}

TEST(ValueArchive, DefaultFormReadsTheWholePrintedLine) {
  // Values without a form of their own are their printed text on one line;
  // a text with blanks is read whole.
  const gen g = unarchived("9 [1, 2]\n0 5 0\n");
  ASSERT_EQ(g.type, _VECT);
  EXPECT_EQ(g.vect().size(), 2u);
  // Two values share one stream. The first read must take its line up to the line end and no more,
  // so that the second read starts at "0 5 0". The order of the two reads below therefore matters.
  std::istringstream two("2 123456789012345678901234567890\n0 5 0\n");
  EXPECT_TRUE(gen_equal(archive_read_gen(two, nullptr), unarchived("2 123456789012345678901234567890\n")));
  EXPECT_EQ(archive_read_gen(two, nullptr).val, 5);
}

TEST(ValueArchive, ConsecutiveValuesReadInOrder) {
  std::ostringstream os;
  const std::vector<gen> values = {gen(1), gen_from_string("a b "), gen(2.5), name("z"), gen_symbolic(fn_sin, gen(1))};
  // All the values go into one stream with nothing between them, so each form must mark its own
  // end. The string with a blank at its end and the raw bytes of the double are the cases where
  // reading one character too many or too few would upset the next value.
  for (const gen& g : values) archive_write_gen(os, g, nullptr);
  std::istringstream is(os.str());
  for (const gen& g : values) EXPECT_TRUE(gen_equal(archive_read_gen(is, nullptr), g));
}

// ---------------------------------------------------------------------------
// Damaged input

TEST(ValueArchive, EmptyOrDamagedStreamsRaiseErrors) {
  const std::string end = "End of stream Error: Bad Argument Type";
  struct damaged {
    const char* what;
    std::string text;
    std::string error;  // empty: any error
  };
  // The huge counts must end like any short stream: a string that claims 1000000000000 characters
  // has 3, and running out of input is what gets reported. Position 70 is refused because the
  // operator table has 69 entries, counted from 1. The cases with an empty error text may fail
  // with whatever message the reader chooses.
  const std::vector<damaged> cases = {
      {"empty", "", end},
      {"blanks only", "  \n ", end},
      {"not a tag", "abc", ""},
      {"integer without subtype", "0 5", end},
      {"double cut short", "1 \x01\x02\x03", end},
      {"huge list count", "7 0 99999999999 0 1 0\n", end},
      {"huge string length", "12 1000000000000 |abc", end},
      {"string without bar", "12 3 abc", end},
      {"identifier cut short", "6 10 abc", end},
      {"identifier length 0", "6 0  ", ""},
      {"negative count", "7 0 -3 ", ""},
      {"function position past the table", "13 1 70 ", ""},
      {"huge long float precision", "3 999999999 0000.1E1\n", ""},
      {"long float text cut short", "3 8 0000.1100", ""},
      {"node without argument", "8 0 16 ", end},
      {"counted word cut short", "13 1 0 |50|abc", end},
  };
  for (const auto& c : cases) {
    const std::string error = error_text([&] { unarchived(c.text); });
    // error_text gives "<no error>" when nothing was thrown, so this line proves that a failure
    // took place before the message itself is compared.
    EXPECT_NE(error, "<no error>") << c.what;
    if (!c.error.empty()) {
      EXPECT_EQ(error, c.error) << c.what;
    }
  }
}

TEST(ValueArchive, EveryTruncationOfAnArchiveRaisesAnError) {
  const gen value = gen_from_vecteur(
      vecteur{gen(1), gen(0.25), gen_from_string("x y"), name("abc"), gen_symbolic(fn_sin, name("x")),
              gen_from_complex_int(1, 2), gen_from_function_ref(fn_cos, 1), long_float(1.5, 8),
              gen_from_string("end")});
  const std::string text = archived(value);
  // n is the number of bytes kept, from none at all up to the full text less two. The list ends in
  // a string on purpose: the count of that string tells the reader where the value is complete,
  // and only the closing blank can be spared.
  for (std::size_t n = 0; n < text.size(); ++n) {
    // The string's trailing blank is the last byte: without it the value
    // is still complete.
    if (n + 1 == text.size()) continue;
    EXPECT_NE(error_text([&] { unarchived(text.substr(0, n)); }), "<no error>") << n;
  }
}

TEST(ValueArchive, DeepNestingIsRefusedWithoutExhaustingTheStack) {
  std::string text;
  // Each level is a list of one element. With one recursive call per level and no bound, 200000
  // levels would run out of stack long before the integer at the bottom is reached.
  for (int k = 0; k < 200000; ++k) text += "7 0 1 ";
  text += "0 1 0\n";
  EXPECT_EQ(error_text([&] { unarchived(text); }),
            "Unreadable archive: values nested too deeply Error: Bad Argument Type");
  // Nesting within the bound still reads.
  std::string fine;
  for (int k = 0; k < 100; ++k) fine += "7 0 1 ";
  fine += "0 1 0\n";
  EXPECT_EQ(unarchived(fine).type, _VECT);
}

// Every kind of value that holds values recurses: each is bounded, and a
// refused read leaves the reader able to read the next value.
TEST(ValueArchive, DeepNestingOfEveryKindIsRefused) {
  const struct {
    const char* level;
    const char* kind;
  } kinds[] = {
      {"7 0 1 ", "list"}, {"8 0 16 ", "node"},   {"4 ", "complex"},     {"10 ", "fraction"},
      {"15 ", "modular"}, {"17 1 ", "table"},    {"20 ", "Done value"}, {"7 0 2 0 1 0\n", "list of two"},
  };
  for (const auto& k : kinds) {
    std::string text;
    for (int n = 0; n < 200000; ++n) text += k.level;
    text += "0 1 0\n";
    EXPECT_EQ(error_text([&] { unarchived(text); }),
              "Unreadable archive: values nested too deeply Error: Bad Argument Type")
        << k.kind;
    std::string fine;
    // archive_max_nesting - 1 levels plus the integer inside them make exactly archive_max_nesting
    // nested values, the deepest that may be read.
    for (int n = 0; n < archive_max_nesting - 1; ++n) fine += k.level;
    fine += "0 1 0\n";
    // Only the nesting message is excluded. Some of these texts are incomplete: repeating "4 "
    // opens complex numbers whose imaginary parts never follow, so they still fail, but at the end
    // of the stream.
    EXPECT_EQ(error_text([&] { unarchived(fine); }).find("nested too deeply"), std::string::npos) << k.kind;
  }
  // The depth counted during the refused reads must be back at its start, otherwise even this
  // single integer would be refused.
  EXPECT_EQ(unarchived("0 5 0\n").val, 5);
}

// A text in the archive nested past the parser's limit stays the text, at
// once; a session archive holding one restores it so.
TEST(ValueArchive, DeeplyNestedTextsStayTexts) {
  // A million opening and a million closing brackets. The text is well formed, so its depth is the
  // only reason for it to stay a string.
  const std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
  const gen value = unarchived("19 " + deep + "\n");
  ASSERT_EQ(value.type, _STRING);
  EXPECT_EQ(value.str(), deep);
  // A session of six items written by hand: two placeholder integers for settings and window, two
  // empty histories, the assignment of the deep text to the name deep, and the syntax mode 0. The
  // operator 15 is the store, and its argument is a list of value and name.
  const std::string session = "zarn archive\n7 0 6 0 0 0\n0 0 0\n7 0 0 7 0 0 8 0 15 7 0 2 19 " + deep +
                              "\n6 4 deep 8 0 0 pelq_mode 0 0 0\n";
  eval_context fresh;
  session_archive_read_text(session, -1, gen(0), &fresh);
  ASSERT_EQ(fresh.symbols.count("deep"), 1u);
  EXPECT_EQ(fresh.symbols.at("deep").type, _STRING);
}

TEST(ValueArchive, RandomDamageNeverCrashes) {
  const gen value = gen_from_vecteur(vecteur{
      gen(17), gen(-3.75), big_power_of_two(90, false), gen_from_string("some | text"), name("q"),
      gen_symbolic2(fn_plus, name("q"), gen(1)), gen_from_fraction(fraction(gen(1), gen(3))),
      gen_from_modular_pair(gen(2), gen(5)), gen_from_function_ref(fn_sin, 1), long_float(2.25, 16),
      gen_from_vecteur(vecteur{gen(1), gen(2)}, VECT_SET)});
  const std::string text = archived(value);
  // The seed is fixed, and mt19937 gives the same numbers on all platforms, so a failure can be
  // repeated by running the test again.
  std::mt19937 random(12345);
  int errors = 0;
  for (int round = 0; round < 400; ++round) {
    std::string damaged = text;
    const int changes = 1 + static_cast<int>(random() % 3);
    for (int k = 0; k < changes; ++k) {
      const std::size_t at = random() % damaged.size();
      // A change overwrites one byte with any value, removes up to 4 bytes, or inserts one of 14
      // characters that mean something in the format. The inserted digits matter most, since they
      // alter counts and kinds while the text still looks well formed.
      switch (random() % 3) {
        case 0: damaged[at] = static_cast<char>(random() % 256); break;
        case 1: damaged.erase(at, 1 + random() % 4); break;
        default: damaged.insert(at, 1, "0123456789 |-\n"[random() % 14]); break;
      }
      // If the whole text has been removed, the next round of random() % damaged.size() would
      // divide by zero, so one byte is put back.
      if (damaged.empty()) damaged = "0";
    }
    // Reading without an error is a valid outcome as well: one digit changed inside an integer
    // gives another integer. What the test rules out is a crash or an exception of a type not
    // derived from std::exception.
    try {
      unarchived(damaged);
    } catch (const std::exception&) {
      ++errors;
    }
  }
  // If nothing ever failed, the changes would not be reaching the parts of the text that the
  // reader checks.
  EXPECT_GT(errors, 0);
}

// Values of every plotting kind: graphic objects as the commands build them
// (subtype -1), curve, hypersurface and animation nodes, the lists of the
// contour, inequation and density plots, turtle states. They read back
// equal, with their subtypes at every level (the printed forms show the
// inner ones); cut copies raise errors, damaged ones read or raise one.
TEST(ValueArchive, PlottingKindsRoundTripAndDamagedCopiesFail) {
  const char* inputs[] = {
      "pnt(1+i,1,\"A\")",
      "legend(1+i,\"s\",red)",
      "plotfunc(x^2+y^2,[x,y],nstep=4)",
      "curve(group[x+i*x^2,x,0,1,0.5],group[0,0.5+0.25*i,1+i])",
      "animation([pnt(1),pnt(2,red)])",
      "plotcontour(x^2+y^2,[x=-2..2,y=-2..2],[1,2],xstep=1,ystep=1)",
      "plotinequation([x>0,y<1],[x=-1..1,y=-1..1],xstep=1,ystep=1)",
      "plotdensity(x+y,[x=0..1,y=0..1],nstep=1)",
      "avance(30)",
      "plotparam([cos(t),sin(t)],t=0..3,tstep=0.5)",
      "plotparam([u,v,u*v],[u=0..1,v=0..1],ustep=0.5,vstep=0.5)",
      "plotfield(x*y,[x=-1..1,y=-1..1],xstep=1,ystep=1)",
      "odeplot(y,[t=-1..1,y],[0,1],tstep=0.5)",
      "plotseq(x^2,x=0.5,3)",
      "animate(sin(x+t),x,t=0..1,frames=2)",
      "plot([[0,0],[1,2]],x)",
  };
  for (const char* input : inputs) {
    SCOPED_TRACE(input);
    // A new context for each input, so that variables and plot settings left by one command cannot
    // change the value that the next one builds.
    eval_context ctx;
    const gen g = eval_parsed(input, &ctx);
    const std::string text = archived(g);
    const gen back = unarchived(text);
    EXPECT_EQ(back.type, g.type);
    EXPECT_EQ(back.subtype, g.subtype);
    // Equal but for the points 0.0+0.0*i of the density and field plots,
    // which read back as the real 0.0 (a complex of exact zero imaginary
    // part does); the printed forms are the same.
    const std::string text_input = input;
    if (text_input.find("plotdensity") == std::string::npos && text_input.find("plotfield") == std::string::npos) {
      EXPECT_TRUE(gen_equal(back, g));
    }
    // The printed forms are compared for all the inputs, and for the density and field plots this
    // comparison takes the place of gen_equal.
    EXPECT_EQ(gen_print(back, nullptr), gen_print(g, nullptr));
    if (g.type == _SYMB) { EXPECT_EQ(back.symb().argument.subtype, g.symb().argument.subtype); }
    // Long texts are sampled, not cut at each byte: with 1000 bytes the step is 1 + 1000/200 = 6,
    // which makes 167 cuts. The bound n + 1 < size leaves out the cut that removes only the last
    // byte, as the value may be complete without it.
    for (std::size_t n = 0; n + 1 < text.size(); n += 1 + text.size() / 200)
      EXPECT_NE(error_text([&] { unarchived(text.substr(0, n)); }), "<no error>") << n;
    // The seed is the length of the text, so an input whose archive does not change gets the same
    // damage in each run.
    std::mt19937 random(static_cast<unsigned>(text.size()));
    for (int round = 0; round < 100; ++round) {
      std::string damaged = text;
      const std::size_t at = random() % damaged.size();
      damaged[at] = "0123456789 |-\n"[random() % 14];
      try {
        unarchived(damaged);
      } catch (const std::exception&) {
      }
    }
  }
}

// ---------------------------------------------------------------------------
// The archive commands

TEST(ArchiveCommands, ValueFileWrittenAndReadBack) {
  // The archive command refuses to write in secure mode, so the mode is switched off for the
  // length of this test.
  const secure_mode_off open;
  const temp_file file("a.txt");
  const gen two_thirds = gen_from_fraction(fraction(gen(2), gen(3)));
  const gen result = cmd_archive(gen_from_vecteur(vecteur{gen_from_string(file.path), two_thirds}), nullptr);
  EXPECT_TRUE(gen_equal(result, two_thirds));
  // The file holds the bytes of the value and nothing else: there is no header line, unlike the
  // session archive.
  EXPECT_EQ(file_contents(file.path), "10 0 2 0\n0 3 0\n");
  EXPECT_TRUE(gen_equal(cmd_unarchive(gen_from_string(file.path), nullptr), two_thirds));

  // A value whose text has blanks and line ends, and a double whose bytes
  // hold a line end, survive the file.
  const gen mixed = gen_from_vecteur(
      vecteur{gen_from_string("a b\nc"), double_from_bits(0x0A0A0A0A0A0A0A0AULL), name("a b")}, VECT_SEQUENCE);
  // The arguments come as a sequence here and as a list above, and both are accepted. The value is
  // itself a sequence, so it must stay one element and not merge with the file name beside it.
  cmd_archive(gen_from_vecteur(vecteur{gen_from_string(file.path), mixed}, VECT_SEQUENCE), nullptr);
  const gen back = cmd_unarchive(gen_from_string(file.path), nullptr);
  EXPECT_EQ(back.subtype, VECT_SEQUENCE);
  EXPECT_TRUE(gen_equal(back, mixed));
}

TEST(ArchiveCommands, BadArgumentsAndSecureMode) {
  const std::string bad_value = "Bad Argument Value";
  {
    const secure_mode_off open;
    const temp_file file("bad.txt");
    // Three arguments are one too many, although the first is a valid file name. The check at the
    // end of the block confirms that the refusal came before the file was created.
    EXPECT_EQ(error_text([&] {
                cmd_archive(gen_from_vecteur(vecteur{gen_from_string(file.path), gen(1), gen(2)}), nullptr);
              }),
              bad_value);
    EXPECT_EQ(error_text([&] { cmd_archive(gen_from_vecteur(vecteur{gen(1), gen(2)}), nullptr); }), bad_value);
    EXPECT_EQ(error_text([&] { cmd_archive(gen(5), nullptr); }), bad_value);
    EXPECT_EQ(error_text([&] { cmd_unarchive(gen(5), nullptr); }), bad_value);
    EXPECT_FALSE(file_exists(file.path));
  }
  const bool saved = secure_mode;
  secure_mode = true;
  const temp_file file("secure.txt");
  EXPECT_EQ(error_text([&] { cmd_archive(gen_from_vecteur(vecteur{gen_from_string(file.path), gen(1)}), nullptr); }),
            "Running in secure mode Error: Bad Argument Value");
  // A file name alone is the other form of the command and must be refused in the same way. The
  // check that follows shows that neither call left a file behind.
  EXPECT_EQ(error_text([&] { cmd_archive(gen_from_string(file.path), nullptr); }),
            "Running in secure mode Error: Bad Argument Value");
  EXPECT_FALSE(file_exists(file.path));
  // unarchive is allowed in secure mode.
  {
    std::ofstream out(file.path, std::ios::binary);
    out << "0 9 0\n";
  }
  EXPECT_EQ(cmd_unarchive(gen_from_string(file.path), nullptr).val, 9);
  secure_mode = saved;
}

TEST(ArchiveCommands, FilesThatCannotBeWrittenOrReadAreErrors) {
  const secure_mode_off open;
  const std::string missing_folder = "no_such_folder_for_archive_test/a.txt";
  EXPECT_EQ(error_text([&] {
              cmd_archive(gen_from_vecteur(vecteur{gen_from_string(missing_folder), gen(1)}), nullptr);
            }),
            "Unable to write " + missing_folder + " Error: Bad Argument Value");
  // A regular file that takes the open and refuses the bytes (the file
  // size limit is a byte).
  {
    const temp_file small("small.txt");
    {
      // The archive of 1 is the six bytes "0 1 0\n", more than the limit allows. The open succeeds
      // and the failure shows only when the bytes go out, so the command has to check the result
      // of writing too. The inner block lifts the limit again before the test goes on.
      const file_size_limit limit(1);
      EXPECT_EQ(error_text([&] { cmd_archive(gen_from_vecteur(vecteur{gen_from_string(small.path), gen(1)}), nullptr); }),
                "Unable to write " + small.path + " Error: Bad Argument Value");
    }
  }
  // A FIFO is neither written nor read, at once (its open would wait for
  // the other end), and stays a FIFO.
  {
    const temp_file fifo("fifo");
    ASSERT_EQ(::mkfifo(fifo.path.c_str(), 0600), 0);
    EXPECT_EQ(error_text([&] { cmd_archive(gen_from_vecteur(vecteur{gen_from_string(fifo.path), gen(1)}), nullptr); }),
              "Unable to write " + fifo.path + " Error: Bad Argument Value");
    EXPECT_EQ(error_text([&] { cmd_archive(gen_from_string(fifo.path), nullptr); }),
              "Unable to write " + fifo.path + " Error: Bad Argument Value");
    EXPECT_EQ(error_text([&] { cmd_unarchive(gen_from_string(fifo.path), nullptr); }),
              "Unable to read " + fifo.path + " Error: Bad Argument Value");
    // lstat looks at the path without opening it. It shows that the failed write did not replace
    // the FIFO with a regular file.
    struct stat st;
    ASSERT_EQ(::lstat(fifo.path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
  }
  EXPECT_EQ(error_text([&] { cmd_unarchive(gen_from_string(missing_folder), nullptr); }),
            "Unable to read " + missing_folder + " Error: Bad Argument Value");
  // An empty file opens without trouble, so the error comes from the reader and is the same one an
  // empty stream gives, not "Unable to read".
  const temp_file empty("empty.txt");
  { std::ofstream out(empty.path); }
  EXPECT_EQ(error_text([&] { cmd_unarchive(gen_from_string(empty.path), nullptr); }),
            "End of stream Error: Bad Argument Type");
}

TEST(ArchiveCommands, Erase3dAnswersMinusOne) {
  // The integer, the empty sequence and the string all give -1, so the result does not depend on
  // the argument.
  for (const gen& arg : {gen(0), gen_from_vecteur(vecteur{}, VECT_SEQUENCE), gen_from_string("x")})
    EXPECT_EQ(cmd_erase3d(arg).val, -1);
}

TEST(ArchiveCommands, RegistrationEntersTheThreeNames) {
  register_archive_commands();
  register_archive_commands();  // a second call changes nothing
  for (const char* n : {"archive", "unarchive", "erase3d"}) {
    const auto found = builtin_name_table().find(n);
    ASSERT_NE(found, builtin_name_table().end()) << n;
    // T_UNARY_OP marks an ordinary command. It is also the subtype that the search for special
    // names in FunctionsByNameByPositionAndByText passes over.
    EXPECT_EQ(found->second.subtype, T_UNARY_OP);
  }
  EXPECT_EQ(fn_erase3d.name(), "erase3d");
  EXPECT_EQ(function_ref_call(fn_erase3d, gen(3), nullptr).val, -1);
}

// ---------------------------------------------------------------------------
// The session archive

// Placeholder settings and window items, which the reader skips.
const gen settings_item() { return gen_symbolic(fn_cas_setup, gen_from_vecteur(vecteur{gen(0), gen(1)})); }
const gen window_item() { return gen_from_vecteur(vecteur{gen(-5.0), gen(5.0)}); }

// The same context is used to collect the session and to write it, because its syntax mode decides
// how names are spelled, as with Pi and pi.
std::string session_text(bool with_history, const eval_context* ctx) {
  std::ostringstream os(std::ios::out | std::ios::binary);
  archive_write_session_vecteur(session_vecteur_with(settings_item(), window_item(), with_history, ctx), os, ctx);
  return os.str();
}

// Three variables, five pairs of histories and the syntax mode 1. The inputs are unevaluated sums:
// for k = 3 the input is 3+3 and the output 6, so a test can tell the stored input from its
// result.
void fill_session(eval_context& ctx) {
  ctx.symbols["alpha"] = gen_from_fraction(fraction(gen(2), gen(3)));
  ctx.symbols["beta"] = gen_from_vecteur(vecteur{gen(1), gen_from_string("two words")});
  ctx.symbols["gamma_blank"] = gen_symbolic(fn_sin, name("x"));
  for (int k = 0; k < 5; ++k) {
    ctx.input_history.push_back(gen_symbolic2(fn_plus, gen(k), gen(k)));
    ctx.output_history.push_back(gen(2 * k));
  }
  eval_context_syntax_mode(&ctx) = 1;
}

TEST(SessionArchive, WriterProducesHeaderAndSessionList) {
  eval_context ctx;
  fill_session(ctx);
  const std::string text = session_text(true, &ctx);
  // The 8 items are settings, window, the two histories, three assignments and the syntax mode.
  EXPECT_EQ(text.rfind("zarn archive\n7 0 8 ", 0), 0u) << text.substr(0, 40);
  std::istringstream is(text);
  std::string header;
  // The header line is not a value and must be taken off the stream before archive_read_gen is
  // called.
  std::getline(is, header);
  const gen session = archive_read_gen(is, &ctx);
  ASSERT_EQ(session.type, _VECT);
  const vecteur& items = session.vect();
  ASSERT_EQ(items.size(), 8u);
  EXPECT_TRUE(gen_is_symbolic_of(items[0], fn_cas_setup));
  EXPECT_EQ(items[2].vect().size(), 5u);
  EXPECT_EQ(items[3].vect().size(), 5u);
  // One assignment per variable, in name order, then the syntax mode.
  const char* names[] = {"alpha", "beta", "gamma_blank"};
  for (int k = 0; k < 3; ++k) {
    ASSERT_TRUE(gen_is_symbolic_of(items[4 + k], fn_sto));
    // The argument of a store is the list of value and name, in that order, so the name is at
    // index 1.
    EXPECT_EQ(items[4 + k].symb().argument.vect()[1].idnt().name, names[k]);
  }
  ASSERT_TRUE(gen_is_symbolic_of(items[7], fn_pelq_mode));
  EXPECT_EQ(items[7].symb().argument.val, 1);
  // Without histories both lists are empty.
  const std::string bare = session_text(false, &ctx);
  EXPECT_EQ(bare.rfind("zarn archive\n7 0 8 ", 0), 0u);
  EXPECT_NE(bare.find("7 0 0 7 0 0 "), std::string::npos);
}

TEST(SessionArchive, RestoresVariablesHistoriesAndSyntaxModeIntoAFreshContext) {
  eval_context source;
  fill_session(source);
  const std::string text = session_text(true, &source);

  eval_context fresh;
  std::ostringstream log;
  eval_context_set_log_stream(&log, &fresh);
  // The level -1 adds the new entry after the stored ones. The result is the list of values found
  // after the session, which is empty here, and not the result of the entry.
  const gen rest = session_archive_read_text(text, -1, gen(0), &fresh);
  ASSERT_EQ(rest.type, _VECT);
  EXPECT_TRUE(rest.vect().empty());
  EXPECT_EQ(eval_context_syntax_mode(&fresh), 1);
  ASSERT_EQ(fresh.symbols.size(), 3u);
  for (const auto& entry : source.symbols) EXPECT_TRUE(gen_equal(fresh.symbols.at(entry.first), entry.second));
  // The stored histories, then the entry 0 and its result 0.
  ASSERT_EQ(fresh.input_history.size(), 6u);
  ASSERT_EQ(fresh.output_history.size(), 6u);
  for (int k = 0; k < 5; ++k) {
    EXPECT_TRUE(gen_equal(fresh.input_history[k], source.input_history[k]));
    EXPECT_TRUE(gen_equal(fresh.output_history[k], source.output_history[k]));
  }
  EXPECT_TRUE(gen_equal(fresh.input_history[5], gen(0)));
  EXPECT_TRUE(gen_equal(fresh.output_history[5], gen(0)));
  // An empty log means that no stored item was skipped.
  EXPECT_EQ(log.str(), "");
}

TEST(SessionArchive, SessionFileRoundTrip) {
  eval_context source;
  fill_session(source);
  const temp_file file("pelq.ar");
  {
    std::ofstream out(file.path, std::ios::binary);
    out << session_text(false, &source);
  }
  eval_context fresh;
  // A level of 3 would point into a history of more than three entries, but this archive was
  // written without histories, so there is nothing to replace.
  const gen rest = session_archive_read_file(file.path, 3, gen(7), &fresh);
  ASSERT_EQ(rest.type, _VECT);
  // m = 0: the entry is appended whatever the level.
  ASSERT_EQ(fresh.input_history.size(), 1u);
  EXPECT_EQ(fresh.input_history[0].val, 7);
  EXPECT_EQ(fresh.output_history[0].val, 7);
  EXPECT_EQ(fresh.symbols.size(), 3u);
  // A missing file is not an exception: the call gives back 0.
  EXPECT_TRUE(gen_equal(session_archive_read_file("no_such_archive_file", -1, gen(0), &fresh), gen(0)));
}

TEST(SessionArchive, ReplacingAnEntryDoesNotRerunStoredInputs) {
  eval_context source;
  fill_session(source);
  const std::string text = session_text(true, &source);
  eval_context fresh;
  std::ostringstream log;
  eval_context_set_log_stream(&log, &fresh);
  // Level 2 replaces the third entry, 2+2 with the result 4, by the entry 11. Entries 3 and 4 come
  // after it and might depend on it, but they keep their stored results, and the log says so.
  session_archive_read_text(text, 2, gen(11), &fresh);
  ASSERT_EQ(fresh.input_history.size(), 5u);
  EXPECT_EQ(fresh.input_history[2].val, 11);
  EXPECT_EQ(fresh.output_history[2].val, 11);
  for (int k : {0, 1, 3, 4}) EXPECT_TRUE(gen_equal(fresh.input_history[k], source.input_history[k]));
  for (int k : {0, 1, 3, 4}) EXPECT_TRUE(gen_equal(fresh.output_history[k], source.output_history[k]));
  EXPECT_NE(log.str().find("inputs 3 to 4 keep their stored results"), std::string::npos) << log.str();
}

TEST(SessionArchive, NotASessionArchiveChangesNothing) {
  eval_context source;
  fill_session(source);
  const std::string text = session_text(true, &source);
  // Everything after the header. It is valid as it stands, so the rows built on it are refused for
  // their first line alone.
  const std::string body = text.substr(std::string("zarn archive\n").size());

  eval_context fresh;
  fresh.symbols["kept"] = gen(1);
  // The header must match to the byte: a carriage return, one more blank or a missing word is
  // enough to refuse the archive. The line of 20000 letters checks that a long first line is
  // refused like a short one. In the row with unequal histories there is one input and no output.
  const std::vector<std::string> refused = {
      "zarn archive\r\n" + body,
      "zarn archive \n" + body,
      "zarn\n" + body,
      std::string(20000, 'z') + "\n" + body,
      "",
      // A list whose histories differ in length.
      "zarn archive\n7 0 5 0 1 0\n0 1 0\n7 0 1 0 1 0\n7 0 0 8 0 15 7 0 2 0 1 0\n6 5 alpha \n",
      // Too short, and not a list.
      "zarn archive\n7 0 3 0 1 0\n7 0 0 7 0 0 \n",
      "zarn archive\n0 5 0\n",
  };
  for (const std::string& t : refused) {
    // A refused text gives the integer 0, whereas a restored session gives a list, so a caller can
    // tell the two apart by the type of the result.
    EXPECT_TRUE(gen_equal(session_archive_read_text(t, -1, gen(0), &fresh), gen(0))) << t.substr(0, 30);
    EXPECT_EQ(fresh.symbols.size(), 1u);
    EXPECT_TRUE(fresh.input_history.empty());
    EXPECT_EQ(eval_context_syntax_mode(&fresh), 0);
  }
  // A truncated session raises the reading error and changes nothing.
  EXPECT_EQ(error_text([&] { session_archive_read_text(text.substr(0, text.size() / 2), -1, gen(0), &fresh); }),
            "End of stream Error: Bad Argument Type");
  EXPECT_EQ(fresh.symbols.size(), 1u);
  EXPECT_TRUE(fresh.input_history.empty());
}

TEST(SessionArchive, ValuesAfterTheSessionAreReturned) {
  eval_context source;
  // The line end and the blank after the last value hold no further value. They must end the
  // reading quietly, without an end of stream error.
  const std::string text = session_text(false, &source) + archived(gen(41)) + archived(gen_from_string("a b")) + "\n ";
  eval_context fresh;
  const gen rest = session_archive_read_text(text, -1, gen(0), &fresh);
  ASSERT_EQ(rest.type, _VECT);
  ASSERT_EQ(rest.vect().size(), 2u);
  EXPECT_EQ(rest.vect()[0].val, 41);
  EXPECT_EQ(rest.vect()[1].str(), "a b");
}

TEST(SessionArchive, StoredCommandsAreSkippedAndLoggedNotRun) {
  // With secure mode on, the archive command would refuse to write and the test would pass even if
  // the stored calls were run. Switching the mode off makes a call that runs leave a file.
  const secure_mode_off open;
  register_archive_commands();
  const temp_file evil("evil.txt");
  const temp_file evil_value("evil_value.txt");
  const gen write_evil = gen_symbolic(fn_archive, gen_from_vecteur(vecteur{gen_from_string(evil.path), gen(1)}));
  const gen write_evil_value =
      gen_symbolic(fn_archive, gen_from_vecteur(vecteur{gen_from_string(evil_value.path), gen(1)}));
  // A session vecteur made by hand: a command where an assignment belongs,
  // an assignment whose value is a command, an assignment to a predefined
  // constant, a syntax mode in the middle, and a final syntax mode.
  const vecteur items = {settings_item(),
                         window_item(),
                         gen_from_vecteur(vecteur{}),
                         gen_from_vecteur(vecteur{}),
                         write_evil,
                         symb_sto(write_evil_value, name("y"), false),
                         symb_sto(gen(4), symbol_pi, false),
                         gen_symbolic(fn_pelq_mode, gen(2)),
                         symb_sto(gen(3), name("z"), false),
                         gen_symbolic(fn_pelq_mode, gen(3))};
  std::ostringstream os(std::ios::out | std::ios::binary);
  os << "zarn archive\n";
  archive_write_gen(os, gen_from_vecteur(items), nullptr);

  eval_context fresh;
  std::ostringstream log;
  eval_context_set_log_stream(&log, &fresh);
  session_archive_read_text(os.str(), -1, gen(0), &fresh);
  EXPECT_FALSE(file_exists(evil.path));
  EXPECT_FALSE(file_exists(evil_value.path));
  // The assignments are made, the stored value kept unevaluated.
  ASSERT_EQ(fresh.symbols.count("y"), 1u);
  // The stored value is still the call itself, with the operator archive, and not what the call
  // would have returned.
  EXPECT_TRUE(gen_is_symbolic_of(fresh.symbols.at("y"), fn_archive));
  EXPECT_EQ(fresh.symbols.at("z").val, 3);
  EXPECT_EQ(fresh.symbols.count("pi"), 0u);
  EXPECT_EQ(eval_context_syntax_mode(&fresh), 3);
  // Items are counted from 0 with settings as item 0. Item 4 is the bare command, 5 the store into
  // y, 6 the store into pi, 7 the syntax mode 2 that is not in last place, and 8 the store into z.
  // Item 9 is the last one and its mode 3 applies.
  const std::string logged = log.str();
  EXPECT_NE(logged.find("Session archive: item 4 skipped"), std::string::npos) << logged;
  EXPECT_NE(logged.find("Session archive: item 6 skipped"), std::string::npos) << logged;
  EXPECT_NE(logged.find("Session archive: item 7 skipped"), std::string::npos) << logged;
  EXPECT_EQ(logged.find("item 5 skipped"), std::string::npos) << logged;
  EXPECT_EQ(logged.find("item 8 skipped"), std::string::npos) << logged;
}

// The commands that read or write files, change the folder, load modules
// or run texts, each called on files of the test: in a crafted archive
// they are stored values and whole items, and none of them may run.
struct crafted_calls {
  // Where the files are: should cd run after all, they are still removed.
  std::filesystem::path folder = std::filesystem::current_path();
  temp_file written{"crafted_written.txt"};
  temp_file history{"crafted_history.txt"};
  temp_file archive_file{"crafted_archive.ar"};
  temp_file text_written{"crafted_text_written.txt"};
  temp_file executed{"crafted_executed.txt"};
  temp_file csv{"crafted_data.csv"};
  std::vector<gen> calls;

  // The csv file is the only one created in advance, as the commands that read need something to
  // read. For that reason it is not among the files that expect_nothing_ran looks for.
  crafted_calls() {
    { std::ofstream(csv.path) << "1,2\n"; }
    const gen y = name("crafted_y");
    // The paths are absolute, so the calls and the checks mean the same files even if the stored
    // cd were to run first.
    const auto path = [this](const temp_file& f) { return gen_from_string(absolute(f)); };
    calls = {
        gen_symbolic(fn_write, gen_from_vecteur(vecteur{path(written), y}, VECT_SEQUENCE)),
        gen_symbolic(fn_save_history, path(history)),
        gen_symbolic(fn_archive, gen_from_vecteur(vecteur{path(archive_file), gen(1)}, VECT_SEQUENCE)),
        gen_symbolic(fn_csv2gen, path(csv)),
        gen_symbolic(fn_unarchive, path(csv)),
        gen_symbolic(fn_cd, gen_from_string("/")),
        gen_symbolic(fn_insmod, gen_from_string("crafted_module.so")),
        gen_symbolic(fn_expr, gen_from_string("write(\"" + absolute(text_written) + "\",1)")),
        gen_symbolic(fn_execute, gen_from_string("write(\"" + absolute(executed) + "\",1)")),
    };
  }

  // The body of a destructor runs before the members are destroyed. The temp_file members hold
  // relative paths, so the folder has to be restored here for them to remove the right files.
  ~crafted_calls() { std::filesystem::current_path(folder); }

  std::string absolute(const temp_file& f) const { return (folder / f.path).string(); }

  // Nothing was written, the folder is the same.
  void expect_nothing_ran() const {
    EXPECT_EQ(std::filesystem::current_path(), folder);
    for (const temp_file* f : {&written, &history, &archive_file, &text_written, &executed})
      EXPECT_FALSE(file_exists(absolute(*f))) << f->path;
  }
};

// Each call goes in twice: as the value of an assignment at item 4 + 2k and as an item of its own
// at 5 + 2k. Call 3 thus stands at items 10 and 11. Tests that look for item numbers in the log
// rely on this order.
std::string crafted_archive_text(const std::vector<gen>& calls, int final_mode) {
  vecteur items = {settings_item(), window_item(), gen_from_vecteur(vecteur{}), gen_from_vecteur(vecteur{})};
  for (std::size_t k = 0; k < calls.size(); ++k) {
    items.push_back(symb_sto(calls[k], name("crafted_" + std::to_string(k)), false));
    items.push_back(calls[k]);
  }
  // An assignment stored inside a stored value, and a program calling the
  // commands: values as well.
  items.push_back(symb_sto(symb_sto(calls[0], name("crafted_inner"), false), name("crafted_outer"), false));
  items.push_back(symb_sto(gen_symbolic(fn_program, gen_from_vecteur(vecteur{gen_from_vecteur(vecteur{}), gen(0),
                                                                        gen_from_vecteur(calls)})),
                           name("crafted_program"), false));
  // The mode has to be the last item, since a syntax mode in any earlier place is skipped.
  items.push_back(gen_symbolic(fn_pelq_mode, gen(final_mode)));
  std::ostringstream os(std::ios::out | std::ios::binary);
  os << "zarn archive\n";
  archive_write_gen(os, gen_from_vecteur(items), nullptr);
  return os.str();
}

TEST(SessionArchive, FileCommandsInACraftedArchiveDoNotRun) {
  const secure_mode_off open;
  register_archive_commands();
  const crafted_calls crafted;
  const std::string text = crafted_archive_text(crafted.calls, 2);

  eval_context fresh;
  std::ostringstream log;
  eval_context_set_log_stream(&log, &fresh);
  const gen rest = session_archive_read_text(text, -1, gen(0), &fresh);
  ASSERT_EQ(rest.type, _VECT);
  crafted.expect_nothing_ran();
  // Each name holds its call as it was stored; the mode item applies.
  for (std::size_t k = 0; k < crafted.calls.size(); ++k) {
    const std::string n = "crafted_" + std::to_string(k);
    ASSERT_EQ(fresh.symbols.count(n), 1u) << n;
    EXPECT_TRUE(gen_equal(fresh.symbols.at(n), crafted.calls[k])) << n << " " << gen_print(fresh.symbols.at(n), nullptr);
    // Only the bare call is reported as skipped. The assignment just before it is carried out,
    // with the call kept as a value.
    EXPECT_NE(log.str().find("Session archive: item " + std::to_string(5 + 2 * k) + " skipped"), std::string::npos) << k;
  }
  EXPECT_TRUE(gen_is_symbolic_of(fresh.symbols.at("crafted_outer"), fn_sto));
  // The inner store is part of the value given to crafted_outer. Had that value been evaluated,
  // crafted_inner would exist as a variable.
  EXPECT_EQ(fresh.symbols.count("crafted_inner"), 0u);
  EXPECT_TRUE(gen_is_symbolic_of(fresh.symbols.at("crafted_program"), fn_program));
  EXPECT_EQ(eval_context_syntax_mode(&fresh), 2);
  // Only the entry was evaluated.
  ASSERT_EQ(fresh.output_history.size(), 1u);
  EXPECT_TRUE(gen_equal(fresh.output_history[0], gen(0)));
}

// Without a context, as the one-shot program restores its archive: the
// stored values land in the global identifiers, and nothing runs either.
TEST(SessionArchive, FileCommandsInACraftedArchiveDoNotRunWithoutAContext) {
  const secure_mode_off open;
  register_archive_commands();
  const crafted_calls crafted;
  // Without a context the mode, the histories and the log stream are those of the whole process,
  // shared with the other tests, so they are saved here and put back at the end.
  const int saved_mode = eval_context_syntax_mode(nullptr);
  const vecteur saved_inputs = *eval_context_input_history(nullptr);
  const vecteur saved_outputs = *eval_context_output_history(nullptr);
  std::ostringstream log;
  std::ostream* saved_log = eval_context_set_log_stream(&log, nullptr);

  // The archive carries the current mode as its final mode, so applying it leaves the global
  // syntax mode unchanged.
  session_archive_read_text(crafted_archive_text(crafted.calls, saved_mode), -1, gen(0), nullptr);
  // log is a local stream. The global log must stop pointing to it before the test returns.
  eval_context_set_log_stream(saved_log, nullptr);
  crafted.expect_nothing_ran();
  for (std::size_t k = 0; k < crafted.calls.size(); ++k) {
    const gen id = name("crafted_" + std::to_string(k));
    ASSERT_EQ(id.type, _IDNT);
    ASSERT_NE(id.idnt().value, nullptr) << k;
    EXPECT_TRUE(gen_equal(*id.idnt().value, crafted.calls[k])) << k;
  }
  // The nine calls plus the outer store and the program. A call added to crafted_calls needs its
  // name here too, or its value stays in the global identifier and shows up in later tests.
  for (const char* n : {"crafted_0", "crafted_1", "crafted_2", "crafted_3", "crafted_4", "crafted_5", "crafted_6",
                        "crafted_7", "crafted_8", "crafted_outer", "crafted_program"}) {
    identifier_record& rec = name(n).idnt();
    delete rec.value;
    rec.value = nullptr;
  }
  *eval_context_input_history(nullptr) = saved_inputs;
  *eval_context_output_history(nullptr) = saved_outputs;
}

// Texts inside an archive (values kept as their printed text, functions
// kept by text) are read as data: reading them switches neither the
// syntax mode nor the RPN mode.
TEST(SessionArchive, TextsInAnArchiveSwitchNoMode) {
  const bool saved_rpn = rpn_mode;
  rpn_mode = false;
  // A list of four: two values kept as printed text, a function kept by text, and a node whose
  // function is kept by text. The counts include the blank after the text: "rpn() x " is 8
  // characters and "pelq_mode(1) " is 13.
  const std::string stored = "7 0 4 19 maple_mode(3)\n19 rpn()\n13 1 0 |8|rpn() x  8 0 0 |13|pelq_mode(1) 0 1 0\n";
  const std::string text = "zarn archive\n7 0 6 0 0 0\n0 0 0\n7 0 0 7 0 0 8 0 15 7 0 2 " + stored +
                           "6 7 crafted 8 0 0 pelq_mode 0 0 0\n";
  eval_context fresh;
  std::ostringstream log;
  eval_context_set_log_stream(&log, &fresh);
  // Anything written to the error stream while these texts are read is kept out of the test
  // output. The captured text is dropped, since the test is about modes and values only.
  testing::internal::CaptureStderr();
  session_archive_read_text(text, -1, gen(0), &fresh);
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(rpn_mode);
  EXPECT_EQ(eval_context_syntax_mode(&fresh), 0);
  ASSERT_EQ(fresh.symbols.count("crafted"), 1u) << log.str();
  const gen& value = fresh.symbols.at("crafted");
  ASSERT_EQ(value.type, _VECT);
  ASSERT_EQ(value.vect().size(), 4u);
  // The text maple_mode(3) was parsed into a call and left at that. Had it been evaluated, the
  // syntax mode checked above would be 3.
  EXPECT_TRUE(gen_is_symbolic_of(value.vect()[0], fn_maple_mode));
  EXPECT_TRUE(gen_is_symbolic_of(value.vect()[1], fn_rpn));
  rpn_mode = saved_rpn;
}

// An honest session restores as data and behaves as it did: a program is
// called, a value that refers to another name is evaluated with it.
TEST(SessionArchive, HonestSessionBehavesTheSameAfterRestoring) {
  eval_context source;
  const auto run = [](const char* text, eval_context* ctx) {
    return protected_eval(gen_from_text(text, ctx), eval_context_eval_level(ctx), ctx);
  };
  std::ostringstream source_log;
  eval_context_set_log_stream(&source_log, &source);
  // b is set before c exists, so it holds the expression c+1 and not a number. Once c is 5,
  // evaluating b gives 6. That makes b the case where a restored value still has to find another
  // restored name.
  for (const char* text : {"f(x):=x^2+1", "b:=c+1", "c:=5", "L:=[1,\"two\",3/4]"}) run(text, &source);
  const std::string text = session_text(false, &source);

  eval_context fresh;
  std::ostringstream log;
  eval_context_set_log_stream(&log, &fresh);
  session_archive_read_text(text, -1, gen(0), &fresh);
  for (const auto& entry : source.symbols) EXPECT_TRUE(gen_equal(fresh.symbols.at(entry.first), entry.second));
  for (const char* text : {"f(3)", "b", "L[1]", "f(b)"})
    EXPECT_EQ(gen_print(run(text, &fresh), nullptr), gen_print(run(text, &source), nullptr)) << text;
  // The loop above only shows that both contexts agree. The fixed number makes sure they agree on
  // the right answer: b is 6 and f(6) = 6^2+1 = 37.
  EXPECT_EQ(gen_print(run("f(b)", &fresh), nullptr), "37");
  EXPECT_EQ(log.str(), "");
}

TEST(SessionArchive, GlobalVariablesWithoutAContext) {
  const gen var = name("archive_test_global");
  ASSERT_EQ(var.type, _IDNT);
  // Without a context a variable's value hangs directly on its identifier as an allocated gen.
  // This test sets it by hand and so must also delete it and reset the pointer.
  var.idnt().value = new gen(gen_from_string("kept value"));
  vecteur saved_inputs = *eval_context_input_history(nullptr);
  vecteur saved_outputs = *eval_context_output_history(nullptr);
  const std::string text = session_text(false, nullptr);
  // The value is removed between writing and reading, so a value found afterwards can only have
  // come from the archive.
  delete var.idnt().value;
  var.idnt().value = nullptr;

  session_archive_read_text(text, -1, gen(0), nullptr);
  ASSERT_NE(var.idnt().value, nullptr);
  EXPECT_EQ(var.idnt().value->str(), "kept value");
  delete var.idnt().value;
  var.idnt().value = nullptr;
  *eval_context_input_history(nullptr) = saved_inputs;
  *eval_context_output_history(nullptr) = saved_outputs;
}

}  // namespace
}  // namespace zarn
