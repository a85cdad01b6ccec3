// Dense polynomials: the quotient without modulus, x -> x^k, Horner's rule.
#include "normal/modpoly.h"

#include <gtest/gtest.h>

#include <string>

#include "arith/arith.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/print.h"

namespace zarn {
namespace {

vecteur coefficients(std::initializer_list<int> v) { return ints(v).vect(); }

TEST(Modpoly, QuotientOfTheDivision) {
  // (x^3 - 1)/(x - 1) = x^2 + x + 1, exact.
  EXPECT_EQ(text(modpoly_operator_div(coefficients({1, 0, 0, -1}), coefficients({1, -1}))), "[1,1,1]");
  // The remainder is dropped: (x^2 + 1)/(x + 1) = x - 1 remainder 2.
  EXPECT_EQ(text(modpoly_operator_div(coefficients({1, 0, 1}), coefficients({1, 1}))), "[1,-1]");
  // A divisor that is not monic gives rational coefficients.
  EXPECT_EQ(text(modpoly_operator_div(coefficients({1, 0, 0}), coefficients({2, 1}))), "[1/2,-1/4]");
  // A dividend of lower degree gives 0 (the empty list), a constant divisor
  // divides every coefficient.
  EXPECT_EQ(text(modpoly_operator_div(coefficients({1, 2}), coefficients({1, 0, 1}))), "[]");
  EXPECT_EQ(text(modpoly_operator_div(coefficients({4, 6}), coefficients({2}))), "[2,3]");
  // Symbolic coefficients through the value arithmetic.
  EXPECT_EQ(text(modpoly_operator_div(vecteur{gen(1), gen_neg(gen_mul(x(), x()))}, vecteur{gen(1), gen_neg(x())})),
            "[1]");
  EXPECT_EQ(error_text([] { modpoly_operator_div(coefficients({1, 2}), vecteur()); }),
            "modpoly/DivRem Error: Bad Argument Value");
}

TEST(Modpoly, PowerSubstitutionAndHorner) {
  EXPECT_EQ(text(x_to_xp(coefficients({1, 2, 3}), 3)), "[1,0,0,2,0,0,3]");
  EXPECT_EQ(text(x_to_xp(coefficients({1, 2, 3}), 1)), "[1,2,3]");
  EXPECT_EQ(text(x_to_xp(vecteur(), 4)), "[]");
  for (int k : {0, -2})
    EXPECT_EQ(error_text([&] { x_to_xp(coefficients({1, -1}), k); }), "modpoly/x_to_xp Error: Bad Argument Value");
  EXPECT_EQ(text(modpoly_horner(coefficients({2, -3, 5}), gen(4))), "25");
  EXPECT_EQ(text(modpoly_horner(vecteur(), gen(4))), "0");
  EXPECT_EQ(text(modpoly_horner(coefficients({1, 0, 0}), x())), "x*x");
}

}  // namespace
}  // namespace zarn
