// convert: digits in a base and continued fractions, each checked by going
// back (Horner's rule, the value of the continued fraction); the targets
// and their failures.
#include "prog/convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "numbers/continued_fraction.h"
#include "prog/commands.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

gen convert3(const gen& v, const gen& target, const gen& extra) {
  return cmd_convert(gen_from_vecteur(vecteur{v, target, extra}, VECT_SEQUENCE), nullptr);
}

gen keyword(int value) {
  gen k(value);
  k.subtype = SMALLINT_CONVERSION;
  return k;
}

// Random integers of up to 80 digits (signs and zero included), every base
// from 2 to 36: the digits are below the base, carry the sign of the
// integer, and give the integer back.
TEST(ConvertBase, RoundTrips) {
  std::mt19937 random(25);
  for (int trial = 0; trial < 300; ++trial) {
    std::string digits = trial % 7 == 0 ? "0" : std::to_string(1 + random() % 9);
    const int length = static_cast<int>(random() % 80);
    for (int i = 0; i < length && digits != "0"; ++i) digits += static_cast<char>('0' + random() % 10);
    if (trial % 2) digits = "-" + digits;
    const gen n = integer(digits.c_str());
    const int base = 2 + trial % 35;
    const gen list = convert3(n, keyword(104), gen(base));
    ASSERT_EQ(list.type, _VECT) << digits;
    for (const gen& d : list.vect()) {
      ASSERT_EQ(d.type, _SMALLINT_);
      EXPECT_LT(std::abs(d.val), base);
      if (digits[0] == '-') EXPECT_LE(d.val, 0);
      else EXPECT_GE(d.val, 0);
    }
    if (!list.vect().empty()) { EXPECT_NE(list.vect().back().val, 0) << "leading zero digit"; }
    EXPECT_EQ(text(convert3(list, keyword(104), gen(base))), text(n)) << digits << " base " << base;
  }
}

TEST(ConvertBase, BasesBelowTwoAreRefused) {
  for (int base : {1, 0, -1, -2})
    EXPECT_EQ(error_text([&] { convert3(gen(5), keyword(104), gen(base)); }), "Bad Argument Value") << base;
  EXPECT_EQ(error_text([] { convert3(ints({1, 0, 1}), keyword(104), gen(1)); }), "Bad Argument Value");
}

// The continued fraction read back is within the bound of its input.
TEST(ConvertConfrac, ValueWithinEpsilon) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> draw(-1000.0, 1000.0);
  for (int trial = 0; trial < 200; ++trial) {
    const double x = trial < 3 ? std::vector<double>{0.5, -0.25, 3.14159}[trial] : draw(random);
    const std::vector<int> terms = double_to_continued_fraction(x, 1e-10);
    ASSERT_FALSE(terms.empty());
    for (std::size_t i = 1; i < terms.size(); ++i) EXPECT_GE(terms[i], 1) << x;
    const gen value = continued_fraction_value(terms, std::nan(""), 0, nullptr);
    EXPECT_NEAR(numeric_value(value), x, 1e-9 * std::max(1.0, std::fabs(x))) << x;
  }
}

TEST(ConvertConfrac, TermsAndStops) {
  const auto terms = [](double x, double bound) { return double_to_continued_fraction(x, bound); };
  EXPECT_EQ(terms(3.14159, 1e-10), (std::vector<int>{3, 7, 15, 1, 25, 1, 7, 4}));
  EXPECT_EQ(terms(0.5, 1e-10), (std::vector<int>{0, 2}));
  EXPECT_EQ(terms(-0.25, 1e-10), (std::vector<int>{-1, 1, 3}));
  // A zero bound still stops at an exact remainder of 0.
  EXPECT_EQ(terms(0.5, 0), (std::vector<int>{0, 2}));
  // The next quotient would be 4999999586: past a machine integer.
  EXPECT_EQ(terms(3.0000000002, 1e-10), std::vector<int>{3});
  EXPECT_EQ(error_text([&] { terms(40000.5, 1e-10); }), "Bad Argument Value");
  EXPECT_EQ(error_text([&] { terms(-32768, 1e-10); }), "Bad Argument Value");
  EXPECT_EQ(error_text([&] { terms(std::nan(""), 1e-10); }), "Bad Argument Value");
  EXPECT_EQ(error_text([&] { terms(INFINITY, 1e-10); }), "Bad Argument Value");
}

// The terms are returned and stored without the position shift of the
// syntax modes other than 0.
TEST(ConvertConfrac, SameTermsInEverySyntaxMode) {
  const int saved_no_gui = no_gui_flag;
  no_gui_flag = 1;  // no front end to tell of the store
  for (int mode : {0, 1, 3}) {
    eval_context ctx;
    eval_context_syntax_mode(&ctx) = mode;
    const gen y = var("convert_test_terms");
    const gen result =
        cmd_convert(gen_from_vecteur(vecteur{gen(0.5), keyword(105), y}, VECT_SEQUENCE), &ctx);
    EXPECT_EQ(gen_print(result, nullptr), "[0,2]") << mode;
    EXPECT_EQ(gen_print(gen_eval(y, 1, &ctx), nullptr), "[0,2]") << mode;
  }
  no_gui_flag = saved_no_gui;
}

TEST(Convert, SubtypesAndShapes) {
  EXPECT_EQ(cmd_convert(seq({ints({1, 2}), gen(1)}), nullptr).subtype, VECT_SEQUENCE);
  EXPECT_EQ(cmd_convert(seq({list({gen(1)}, VECT_SET), keyword(256)}), nullptr).subtype, VECT_LIST);
  EXPECT_EQ(cmd_convert(seq({ints({1, 2}), gen(2)}), nullptr).subtype, VECT_SET);
  // Extra arguments go with the value.
  EXPECT_EQ(text(cmd_convert(seq({gen(1), gen(0), gen(0)}), nullptr)), "[1,0]");
  EXPECT_EQ(error_text([] { cmd_convert(gen(3), nullptr); }), "Bad Argument Value");
  EXPECT_EQ(error_text([] { cmd_convert(seq({gen(3)}), nullptr); }), "Bad Argument Value");
  EXPECT_EQ(error_text([] { cmd_convert(seq({gen(3), gen(-1)}), nullptr); }), "Bad Argument Value");
  EXPECT_EQ(error_text([] { cmd_convert(seq({gen(3), gen(1)}), nullptr); }), "Bad Argument Value");
  EXPECT_EQ(error_text([] { cmd_convert(seq({gen(3), keyword(2)}), nullptr); }), "Bad Argument Value");
  EXPECT_EQ(error_text([] { cmd_convert(seq({gen(3), x()}), nullptr); }), "Bad Argument Value");
}

}  // namespace
}  // namespace zarn
