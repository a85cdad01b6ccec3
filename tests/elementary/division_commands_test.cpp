// quorem, quo and rem on coefficient lists and on polynomial values:
// A = B Q + R with R of lower degree than B, checked by expansion.
#include "elementary/division_commands.h"

#include <gtest/gtest.h>

#include <random>

#include "arith/divide.h"
#include "normal/modpoly.h"
#include "poly/poly_arith.h"
#include "poly/poly_convert.h"
#include "poly/poly_first_var.h"
#include "poly/poly_mul.h"
#include "poly/polynome.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/construct.h"

namespace zarn {
namespace {

gen pair_args(const gen& a, const gen& b) { return gen_from_vecteur(vecteur_of2(a, b)); }

// Builds a coefficient list from the leading term down, so length is the degree plus one. With
// rational set, entries at odd positions are divided by 3: draws 4, 5, -2 give 4, 5/3, -2.
modpoly random_dense(std::mt19937& rng, int length, bool rational) {
  std::uniform_int_distribution<int> draw(-9, 9);
  modpoly v;
  for (int k = 0; k < length; ++k) {
    int c = draw(rng);
    // A zero leading draw becomes 1, so the list really has degree length - 1 and a divisor built
    // here is never the zero polynomial.
    if (k == 0 && c == 0) c = 1;
    v.push_back(rational && k % 2 ? gen_div(gen(c), gen(3)) : gen(c));
  }
  return v;
}

TEST(Quorem, CoefficientListsSatisfyTheDivisionIdentity) {
  // The fixed seed repeats the same cases on each run with a given standard library.
  std::mt19937 rng(2120);
  for (int round = 0; round < 40; ++round) {
    // A has 1 to 7 coefficients and B 1 to 4, so A may be shorter than B. The rational flags
    // coincide in rounds 19 and 39.
    const modpoly A = random_dense(rng, 1 + static_cast<int>(rng() % 7), round % 4 == 3);
    const modpoly B = random_dense(rng, 1 + static_cast<int>(rng() % 4), round % 5 == 4);
    const gen result = cmd_quorem(pair_args(gen_from_vecteur(A), gen_from_vecteur(B)), nullptr);
    ASSERT_EQ(result.type, _VECT);
    ASSERT_EQ(result.vect().size(), 2u);
    const gen& Q = result.vect()[0];
    const gen& R = result.vect()[1];
    EXPECT_EQ(Q.subtype, VECT_POLY1);
    EXPECT_EQ(R.subtype, VECT_POLY1);
    // Sizes stand for degrees here: when B is a single constant, R has to be the empty list.
    EXPECT_LT(R.vect().size(), B.size());
    EXPECT_EQ(text(gen_from_vecteur(modpoly_operator_add(modpoly_operator_mul(B, Q.vect()), R.vect()))),
              text(gen_from_vecteur(modpoly_trim_mod(A, nullptr))));
    // quo and rem are its two halves.
    EXPECT_EQ(text(cmd_quo(pair_args(gen_from_vecteur(A), gen_from_vecteur(B)), nullptr)), text(Q));
    EXPECT_EQ(text(cmd_rem(pair_args(gen_from_vecteur(A), gen_from_vecteur(B)), nullptr)), text(R));
  }
}

TEST(Quorem, PolynomialValuesDivideInTheFirstVariable) {
  std::mt19937 rng(2121);
  for (int round = 0; round < 30; ++round) {
    const int dim = 1 + round % 3;
    polynome a(dim), b(dim);
    std::uniform_int_distribution<int> e(0, 3), c(-5, 5);
    for (int k = 0; k < 6; ++k) {
      index_t i(static_cast<std::size_t>(dim));
      for (int& x : i) x = e(rng);
      const int v = c(rng);
      // Zero draws add no term, and if all six are zero or cancel, a stays empty and the round is
      // skipped below.
      if (v) a = polynome_add(a, polynome_from_monomial(monomial(gen(v), index_m(i))));
    }
    // A divisor monic in x1: the quotient stays polynomial.
    b = polynome_from_monomial(monomial_variable_power(gen(1), 1 + round % 2, 1, dim));
    for (int k = 0; k < 3; ++k) {
      index_t i(static_cast<std::size_t>(dim));
      for (int& x : i) x = e(rng) % 2;
      // Clearing the x1 exponent keeps the leading coefficient in x1 equal to 1. A term such as
      // x1*x2 added to x1 would make it 1+x2, and the quotient could need fractions.
      i[0] = 0;
      const int v = c(rng);
      if (v) b = polynome_add(b, polynome_from_monomial(monomial(gen(v), index_m(i))));
    }
    if (a.coord.empty() || dim == 0) continue;
    const gen result = cmd_quorem(pair_args(gen_from_polynome(a), gen_from_polynome(b)), nullptr);
    const polynome Q = polynome_from_gen(result.vect()[0], dim), R = polynome_from_gen(result.vect()[1], dim);
    EXPECT_TRUE(polynome_equal(polynome_add(polynome_mul(b, Q), R), a)) << polynome_to_string(a);
    // The divisor has degree 1 or 2 in x1; at degree 1 the remainder must be free of x1, whatever
    // its degree in the other variables.
    EXPECT_LT(polynome_first_degree(R), polynome_first_degree(b)) << polynome_to_string(a);
  }
}

TEST(Quorem, Errors) {
  EXPECT_EQ(error_text([] { cmd_quorem(ints({1}), nullptr); }), "Bad Argument Value");
  EXPECT_EQ(error_text([] { cmd_quorem(gen(3), nullptr); }), "Bad Argument Value");
  // An empty divisor is a well-formed pair, so the error comes from the list division, as its
  // prefix shows.
  EXPECT_EQ(error_text([] { cmd_quorem(pair_args(ints({1, 2}), list({})), nullptr); }),
            "modpoly/DivRem Error: Bad Argument Value");
  // Both operands are x1, but over one and two variables, so only the dimensions differ.
  polynome one(1), two(2);
  one.coord.push_back(monomial_variable(gen(1), 1, 1));
  two.coord.push_back(monomial_variable(gen(1), 1, 2));
  EXPECT_EQ(error_text([&] { cmd_quorem(pair_args(gen_from_polynome(one), gen_from_polynome(two)), nullptr); }),
            "Invalid dimension");
}

}  // namespace
}  // namespace zarn
