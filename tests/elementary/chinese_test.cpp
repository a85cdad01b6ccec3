// Chinese remainders of integer congruences and the coefficient lists of
// polynomes in their first variable.
#include "elementary/chinese_commands.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "arith/iquo.h"
#include "arith/modular.h"
#include "arith/add.h"
#include "arith/eval.h"
#include "poly/polynome.h"
#include "values/construct.h"
#include "values/numbers.h"
#include "values/print.h"
#include "values/read_number.h"
#include "values/vecteur.h"
#include "test_util.h"

namespace zarn {
namespace {

gen parsed(const std::string& text) { return gen_eval(gen_from_text(text, nullptr), 1, nullptr); }

std::string pair_error(const gen& a, const gen& b) {
  try {
    ichinrem_pair(a, b);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "no error";
}

TEST(ChineseRemainders, PairsOfIntegerCongruences) {
  struct row {
    const char *a, *b, *expected;
  };
  const row rows[] = {
      {"[2,3]", "[3,5]", "[-7,15]"},
      {"[0,7]", "[0,11]", "[0,77]"},
      {"[-1,4]", "[-2,9]", "[7,36]"},
      {"[1,4]", "[3,6]", "[-3,12]"},
      {"[5,6]", "[5,10]", "[5,30]"},
      // Moduli beyond machine words on both sides.
      {"[1,18446744073709551616]", "[0,36472996377170786403]",
       "[-298011405961190284021167839464910749695,672808029771005150108072916419239477248]"},
  };
  for (const row& r : rows) {
    const gen c1 = parsed(r.a), c2 = parsed(r.b);
    const gen result = ichinrem_pair(c1, c2);
    EXPECT_EQ(text(result), r.expected) << r.a << " " << r.b;
    // The value satisfies both congruences.
    const gen& x = result.vect()[0];
    EXPECT_TRUE(gen_is_zero(gen_irem(gen_sub(x, c1.vect()[0]), c1.vect()[1]))) << r.a;
    EXPECT_TRUE(gen_is_zero(gen_irem(gen_sub(x, c2.vect()[0]), c2.vect()[1]))) << r.b;
  }
}

TEST(ChineseRemainders, ModularFirstCongruenceGivesAModularResult) {
  const gen r = ichinrem_pair(gen_makemod(gen(2), gen(3)), parsed("[3,5]"));
  ASSERT_EQ(r.type, _MODULAR);
  EXPECT_EQ(text(r), "-7 % 15");
  EXPECT_EQ(text(ichinrem_pair(parsed("[2,3]"), gen_makemod(gen(3), gen(5)))), "[-7,15]");
  EXPECT_EQ(text(cmd_ichinrem(parsed("[2 % 3, 3 % 5, 1 % 7]"))), "8 % 105");
}

TEST(ChineseRemainders, ErrorsNameTheirCause) {
  EXPECT_EQ(pair_error(parsed("[1,4]"), parsed("[2,6]")), "No Integer Solution Error: Bad Argument Value");
  EXPECT_EQ(pair_error(parsed("[1,2,3]"), parsed("[2,6]")), "check_2d_vecteur Error: Bad Argument Value");
  EXPECT_EQ(pair_error(parsed("[1,4]"), gen(6)), "check_2d_vecteur Error: Bad Argument Type");
  try {
    cmd_ichinrem(gen(5));
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "[a % p, b % q,...] Error: Bad Argument Type");
  }
}

TEST(ChineseRemainders, CoefficientsInTheFirstVariable) {
  // 3 x^2 y + 5 y + 7 in the variables x, y.
  polynome p(2);
  p.coord.emplace_back(gen(3), index_m(index_t{2, 1}));
  p.coord.emplace_back(gen(5), index_m(index_t{0, 1}));
  p.coord.emplace_back(gen(7), index_m(index_t{0, 0}));
  const vecteur c = gen_coeffs_in_first_var(gen_from_polynome(p));
  ASSERT_EQ(c.size(), 3u);
  // x^2: 3 y.
  ASSERT_EQ(c[0].type, _POLYNOME);
  ASSERT_EQ(c[0].poly().dim, 1);
  ASSERT_EQ(c[0].poly().coord.size(), 1u);
  EXPECT_EQ(text(c[0].poly().coord[0].coeff), "3");
  EXPECT_EQ(c[0].poly().coord[0].index.exponents(), (index_t{1}));
  // x^1: nothing.
  EXPECT_TRUE(gen_is_zero(c[1]));
  // x^0: 5 y + 7, in order.
  ASSERT_EQ(c[2].type, _POLYNOME);
  ASSERT_EQ(c[2].poly().coord.size(), 2u);
  EXPECT_EQ(c[2].poly().coord[0].index.exponents(), (index_t{1}));
  EXPECT_EQ(c[2].poly().coord[1].index.exponents(), (index_t{0}));
  EXPECT_EQ(text(c[2].poly().coord[1].coeff), "7");

  // One variable: plain numbers.
  polynome q(1);
  q.coord.emplace_back(gen(4), index_m(index_t{1}));
  q.coord.emplace_back(gen(-1), index_m(index_t{0}));
  EXPECT_EQ(text(gen_from_vecteur(gen_coeffs_in_first_var(gen_from_polynome(q)))), "[4,-1]");
  // Any other value is its own single coefficient.
  EXPECT_EQ(text(gen_from_vecteur(gen_coeffs_in_first_var(gen(9)))), "[9]");
}

}  // namespace
}  // namespace zarn
