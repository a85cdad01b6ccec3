/*
 * Checks how a numerator and a denominator are divided by a common factor, and what symgcd answers
 * for names, special values, modular numbers, lists and extensions. gen_simplify_pair rewrites
 * both its arguments in place and returns the factor it took out. The pair tests feed tables of
 * cases to check(), which compares the printed new pair and factor. The last test goes through
 * gen_gcd, to show which operands get the same kind of answer as from symgcd.
 */
#include <gtest/gtest.h>

#include <string>

#include "arith/common_factor.h"
#include "arith/fraction.h"
#include "arith/gcd.h"
#include "arith/mul.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {
namespace {

gen rational(int n, int d) { return gen_from_fraction_reduced(fraction(gen(n), gen(d))); }

struct pair_case {
  gen n, d;
  // The expected results are printed texts, so a case also fixes the kind of number: 4.0 and 4
  // differ here.
  const char* new_n;
  const char* new_d;
  const char* factor;
};

// Runs gen_simplify_pair on copies and checks the texts of the results and,
// for exact values, that factor * new = old on both sides.
void check(const pair_case& c, bool exact) {
  gen n = c.n, d = c.d;
  const gen factor = gen_simplify_pair(n, d);
  const std::string where = text(c.n) + " / " + text(c.d);
  EXPECT_EQ(text(n), c.new_n) << where;
  EXPECT_EQ(text(d), c.new_d) << where;
  EXPECT_EQ(text(factor), c.factor) << where;
  // Approximate values cannot pass the product checks: for 2 and 0.5 the factor 0.5 times the new
  // 4.0 is a double, printed 2.0, not the old 2.
  if (!exact) return;
  EXPECT_EQ(text(gen_mul(factor, n)), text(c.n)) << where;
  EXPECT_EQ(text(gen_mul(factor, d)), text(c.d)) << where;
}

TEST(SimplifyPair, IntegersAndGaussianIntegers) {
  // The factor carries the sign, so that the new denominator is positive: for 4 and -6 it is -2,
  // with -2 * -2 = 4 and -2 * 3 = -6.
  const pair_case cases[] = {
      {gen(4), gen(-6), "-2", "3", "-2"},
      {gen(0), gen(5), "0", "1", "5"},
      {gen(-12), gen(18), "-2", "3", "6"},
      {gen(7), gen(-1), "-7", "1", "-1"},
      {big("1180591620717411303424"), big("885443715538058477568"), "4", "3", "295147905179352825856"},
      {gauss(0, 6), gen(3), "2*i", "1", "3"},
      // A purely imaginary denominator is turned real and positive.
      {gen(3), gauss(0, 2), "-3*i", "2", "i"},
      {gauss(2, 2), gauss(0, 2), "1-i", "1", "2*i"},
      {gauss(4, 2), gauss(0, -2), "-1+2*i", "1", "-2*i"},
  };
  for (const pair_case& c : cases) check(c, true);
}

TEST(SimplifyPair, OnesAndFractionsAreLeftAlone) {
  // A fraction on either side is not cleared: 1/2 over 4 keeps both values and the factor is 1.
  const pair_case cases[] = {
      {gen(5), gen(1), "5", "1", "1"},
      {gen(1), gen(5), "1", "5", "1"},
      {rational(1, 2), gen(4), "1/2", "4", "1"},
      {gen(4), rational(2, 3), "4", "2/3", "1"},
  };
  for (const pair_case& c : cases) check(c, false);
}

TEST(SimplifyPair, ApproximateValuesFoldTheDenominator) {
  // The whole denominator becomes the factor, as a double, and an exact 1 replaces it: 1.5 over 3
  // gives 0.5 over 1 with factor 3.0.
  const pair_case cases[] = {
      {gen(2), gen(0.5), "4.0", "1", "0.5"},
      {gen(1.5), gen(3), "0.5", "1", "3.0"},
      {gen(3.0), gen(1.5), "2.0", "1", "1.5"},
  };
  for (const pair_case& c : cases) check(c, false);
}

TEST(SimplifyPair, ListsAgainstScalars) {
  // Through the gcd of the list's elements; the scalar is reduced too.
  check({ints({2, 4, 6}), gen(4), "[1,2,3]", "2", "2"}, false);
  // The gcd of 4 and 8 is 4, and with 6 it falls to 2, which leaves 3 and [2,4].
  check({gen(6), ints({4, 8}), "3", "[2,4]", "2"}, false);
  gen n = ints({2, 4, 6}), d = gen(4);
  gen_simplify_pair(n, d);
  EXPECT_EQ(n.subtype, VECT_LIST);
}

TEST(SimplifyPair, ExtensionErrors) {
  // A name stands where the extension's coefficient list belongs; below, the number 5 stands in
  // place of the minimal polynomial, and the error text differs.
  gen n = gen(3), d = ext(var("v"), ints({1, 0, -2}));
  EXPECT_EQ(error_text([&] { gen_simplify_pair(n, d); }), "simplify Error: Bad Argument Type");
  gen n2 = gen(3), d2 = ext(ints({1, 0}), gen(5));
  EXPECT_EQ(error_text([&] { gen_simplify_pair(n2, d2); }), "Bad Argument Value");
}

TEST(Symgcd, TrivialOperandsModularAndApproximateValues) {
  const gen x = var("x"), y = var("y");
  EXPECT_EQ(text(symgcd(gen(0), x)), "x");
  EXPECT_EQ(text(symgcd(symbol_undef, x)), "x");
  EXPECT_EQ(text(symgcd(x, gen(1))), "1");
  EXPECT_EQ(text(symgcd(gen(1), x)), "1");
  EXPECT_EQ(text(symgcd(x, gen(0))), "x");
  EXPECT_EQ(text(symgcd(x, symbol_undef)), "x");
  EXPECT_EQ(text(symgcd(y, y)), "y");
  // Doubles and long floats on either side.
  EXPECT_EQ(text(symgcd(gen(2.5), x)), "1");
  EXPECT_EQ(text(symgcd(x, gen(2.5))), "1");
  // Two modular numbers: the 1 of the first one's modulus.
  const gen g = symgcd(gen_from_modular_pair(gen(3), gen(7)), gen_from_modular_pair(gen(5), gen(7)));
  EXPECT_TRUE(same(g, gen_from_modular_pair(gen(1), gen(7))));
  EXPECT_TRUE(same(symgcd(gen_from_modular_pair(gen(3), gen(7)), gen(5)), gen(1)));
  EXPECT_TRUE(same(symgcd(gen(5), gen_from_modular_pair(gen(3), gen(7))), gen(1)));
  // Fractions and lists against other values.
  EXPECT_TRUE(same(symgcd(rational(1, 2), x), gen(1)));
  EXPECT_TRUE(same(symgcd(ints({1, 2}), x), gen(1)));
  EXPECT_EQ(error_text([&] { symgcd(ext(var("v"), ints({1, 0, -2})), gen(3)); }), "symgcd Error: Bad Argument Type");
  // Two extensions over different minimal polynomials.
  EXPECT_TRUE(same(symgcd(ext(ints({1, 0}), ints({1, 0, -2})), ext(ints({1, 0}), ints({1, 0, -3}))), gen(1)));
}

TEST(Symgcd, ReachedFromTheGcdOfValues) {
  EXPECT_EQ(text(gen_gcd(gen(0), var("x"))), "x");
  EXPECT_EQ(text(gen_gcd(gen(4), gen(2.0))), "1");
  // Rationals and Gaussian integers keep their own gcds.
  EXPECT_EQ(text(gen_gcd(rational(1, 2), rational(3, 4))), "1/4");
  // In the Gaussian integers 3 and 3*i differ only by a unit; the expected result is the positive
  // real one.
  EXPECT_EQ(text(gen_gcd(gauss(0, 3), gauss(0, 6))), "3");
}

}  // namespace
}  // namespace zarn
