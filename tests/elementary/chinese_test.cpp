// Chinese remainders of integer congruences and of dense polynomials, the
// extended gcd of dense polynomials, and the coefficient lists of polynomes
// in their first variable.
#include "elementary/chinese_commands.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>

#include "arith/iquo.h"
#include "arith/modular.h"
#include "arith/add.h"
#include "arith/eval.h"
#include "normal/modpoly.h"
#include "poly/polynome.h"
#include "values/construct.h"
#include "values/numbers.h"
#include "values/print.h"
#include "values/read_number.h"
#include "values/vecteur.h"
#include "test_util.h"

namespace zarn {
namespace {

// Parses and evaluates with a null context, so the rows below can be written as text; evaluation
// turns an entry such as 2 % 3 into a modular value before a command sees it.
gen parsed(const std::string& text) { return gen_eval(gen_from_text(text, nullptr), 1, nullptr); }

// The marker "no error" differs from the messages expected below, so a pair that is wrongly
// accepted shows up as a failed comparison.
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
  // The expected value is the representative of least absolute value, the expected modulus the
  // lcm. For [2,3] and [3,5] both 8 and -7 solve modulo 15, and -7 is nearer to 0; for [1,4] and
  // [3,6] the gcd 2 divides 3-1, and -3 holds modulo 12, not 24.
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
  // The first congruence decides the form of the result: 2 % 3 with [3,5] gives a modular value,
  // the plain [2,3] with 3 % 5 gives a list.
  const gen r = ichinrem_pair(gen_makemod(gen(2), gen(3)), parsed("[3,5]"));
  ASSERT_EQ(r.type, _MODULAR);
  EXPECT_EQ(text(r), "-7 % 15");
  EXPECT_EQ(text(ichinrem_pair(parsed("[2,3]"), gen_makemod(gen(3), gen(5)))), "[-7,15]");
  EXPECT_EQ(text(cmd_ichinrem(parsed("[2 % 3, 3 % 5, 1 % 7]"))), "8 % 105");
}

TEST(ChineseRemainders, ErrorsNameTheirCause) {
  // The gcd of 4 and 6 is 2, which does not divide 2-1: the first value would be odd and the
  // second even.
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
  // The list has one entry more than the degree in x, highest power first, so the missing x^1
  // needs a zero. Taking x out lowers the dimension from 2 to 1: the exponents (2,1) become (1)
  // under x^2.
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

modpoly random_dense_list(std::mt19937& rng, int length) {
  std::uniform_int_distribution<int> draw(-6, 6);
  modpoly v;
  for (int k = 0; k < length; ++k) {
    const int c = draw(rng);
    // A leading zero becomes 1, so a list of n coefficients, highest power first, has degree
    // exactly n-1.
    v.push_back(gen(k == 0 && c == 0 ? 1 : c));
  }
  return v;
}

gen congruence(const modpoly& value, const modpoly& modulus) {
  return gen_from_vecteur(vecteur_of2(gen_from_vecteur(value), gen_from_vecteur(modulus)));
}

// R reduces to A modulo P and to B modulo Q, and the modulus is P Q.
TEST(ChineseRemainders, DenseResultsReduceBackToEachResidue) {
  std::mt19937 rng(2140);
  int checked = 0;
  for (int round = 0; round < 30; ++round) {
    const modpoly P = random_dense_list(rng, 2 + static_cast<int>(rng() % 3));
    const modpoly Q = random_dense_list(rng, 2 + static_cast<int>(rng() % 3));
    // A gcd of one coefficient is a constant, so P and Q are coprime; without that, random
    // residues need not have a common solution.
    if (modpoly_gcd(P, Q, nullptr).size() != 1) continue;
    const modpoly A = random_dense_list(rng, 1 + static_cast<int>(rng() % 4));
    const modpoly B = random_dense_list(rng, 1 + static_cast<int>(rng() % 4));
    const gen result = cmd_chinrem(gen_from_vecteur(vecteur_of2(congruence(A, P), congruence(B, Q))), nullptr);
    ASSERT_EQ(result.vect().size(), 2u);
    const modpoly& R = result.vect()[0].vect();
    // The empty list is the zero polynomial. A may have a higher degree than P, so R-A is reduced
    // instead of comparing R modulo P with A.
    EXPECT_EQ(text(gen_from_vecteur(modpoly_operator_rem(modpoly_operator_sub(R, A), P))), "[]");
    EXPECT_EQ(text(gen_from_vecteur(modpoly_operator_rem(modpoly_operator_sub(R, B), Q))), "[]");
    EXPECT_EQ(text(result.vect()[1]), text(gen_from_vecteur(modpoly_operator_mul(P, Q), VECT_POLY1)));
    ++checked;
  }
  EXPECT_GT(checked, 10);
  // x modulo x^2+1 and 1 modulo x+1 give x^2+x+1: less x it is x^2+1, and at x=-1 it is 1.
  EXPECT_EQ(text(cmd_chinrem(parsed("[[[1,0],[1,0,1]],[[1],[1,1]]]"), nullptr)), "[poly1[1,1,1],poly1[1,1,1,1]]");
}

// U A + V B = D with D a gcd of A and B.
TEST(ExtendedGcd, DenseListsSatisfyTheBezoutIdentity) {
  std::mt19937 rng(2141);
  const modpoly common{gen(1), gen(-2), gen(3)};
  for (int round = 0; round < 30; ++round) {
    modpoly A = random_dense_list(rng, 1 + static_cast<int>(rng() % 4));
    modpoly B = random_dense_list(rng, 1 + static_cast<int>(rng() % 4));
    // Odd rounds share the factor x^2-2x+3, so the gcd is not constant there; even rounds take the
    // lists as drawn.
    if (round % 2) {
      A = modpoly_operator_mul(A, common);
      B = modpoly_operator_mul(B, common);
    }
    const gen result = cmd_egcd(gen_from_vecteur(vecteur_of2(gen_from_vecteur(A), gen_from_vecteur(B))), nullptr);
    ASSERT_EQ(result.subtype, VECT_POLY1);
    ASSERT_EQ(result.vect().size(), 3u);
    const modpoly& U = result.vect()[0].vect();
    const modpoly& V = result.vect()[1].vect();
    const modpoly& D = result.vect()[2].vect();
    EXPECT_EQ(text(gen_from_vecteur(modpoly_operator_add(modpoly_operator_mul(U, A), modpoly_operator_mul(V, B)))),
              text(gen_from_vecteur(D)));
    // A gcd is fixed only up to a constant factor, so the sizes, that is the degrees, are
    // compared.
    EXPECT_EQ(D.size(), modpoly_gcd(A, B, nullptr).size());
  }
  // 1*(x^2+1) + (1-x)*(x+1) = 2; the gcd stays 2 and is not scaled to 1.
  EXPECT_EQ(text(cmd_egcd(parsed("[[1,0,1],[1,1]]"), nullptr)), "poly1[[1],[-1,1],[2]]");
}

}  // namespace
}  // namespace zarn
