// The EZ gcd: good evaluation points, reductions modulo powers of the
// ideal of the point, Hensel lifting and the gcd itself, checked against
// the pseudo-remainder gcd and by division.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "normal/ezgcd.h"
#include "poly/poly_div.h"
#include "poly/poly_first_var.h"
#include "poly/poly_gcd.h"
#include "poly/poly_mul.h"
#include "poly/poly_test_util.h"
#include "session/context.h"
#include "value_builders.h"

namespace zarn {
namespace {

polynome var_power(int var, int power, int dim) {
  return polynome_from_monomial(monomial_variable_power(gen(1), power, var, dim));
}

// x^2*y + x + 1 and x*y + 1 at y = 0 lose their degrees in x; the point
// moves at random until both keep them.
TEST(FindGoodEval, MovesAwayFromAPointThatDropsTheDegree) {
  eval_context_set_random_seed(12345, nullptr);
  const polynome F = polynome_add(polynome_add(polynome_mul(var_power(1, 2, 2), var_power(2, 1, 2)),
                                               var_power(1, 1, 2)),
                                  polynome_from_constant(gen(1), 2));
  const polynome G = polynome_add(polynome_mul(var_power(1, 1, 2), var_power(2, 1, 2)), polynome_from_constant(gen(1), 2));
  vecteur b{gen(0)};
  polynome Fb, Gb;
  ASSERT_TRUE(Find_good_eval(F, G, Fb, Gb, b, false, gen(0)));
  ASSERT_EQ(b.size(), 1u);
  EXPECT_NE(b[0].val, 0);
  EXPECT_GE(b[0].val, -100);
  EXPECT_LE(b[0].val, 99);
  EXPECT_EQ(Fb.dim, 1);
  EXPECT_EQ(polynome_first_degree(Fb), 2);
  EXPECT_EQ(polynome_first_degree(Gb), 1);
  // A good point stays as it is.
  vecteur good{gen(3)};
  ASSERT_TRUE(Find_good_eval(F, G, Fb, Gb, good, false, gen(0)));
  EXPECT_EQ(good[0].val, 3);
  EXPECT_EQ(polynome_to_string(Fb), "%%%{3,[2]%%%}+%%%{1,[1]%%%}+%%%{1,[0]%%%}");
}

// Modulo m at most m + 1 points are tried: modulo 2, x*(y^2+y) + 1 has
// degree 0 in x at every point.
TEST(FindGoodEval, GivesUpModuloASmallModulus) {
  eval_context_set_random_seed(7, nullptr);
  const polynome F = polynome_add(polynome_mul(var_power(1, 1, 2), polynome_add(var_power(2, 2, 2), var_power(2, 1, 2))),
                                  polynome_from_constant(gen(1), 2));
  vecteur b{gen(0)};
  polynome Fb, Gb;
  EXPECT_FALSE(Find_good_eval(F, F, Fb, Gb, b, false, gen(2)));
}

TEST(SetDimension, CutsOrPads) {
  polynome p = polynome_mul(var_power(1, 2, 3), var_power(3, 1, 3));
  polynome_set_dimension(p, 4);
  EXPECT_EQ(p.dim, 4);
  EXPECT_EQ(p.coord.front().index.exponents(), (index_t{2, 0, 1, 0}));
  polynome_set_dimension(p, 1);
  EXPECT_EQ(p.coord.front().index.exponents(), (index_t{2}));
}

TEST(SetDimension, ExtendIndexAppendsZeros) {
  polynome p = poly_of("x^2*y + 3", 2);
  polynome_extend_index(p, 2);
  EXPECT_EQ(p.dim, 4);
  EXPECT_EQ(ptext(p), "%%%{1,[2,1,0,0]%%%}+%%%{3,[0,0,0,0]%%%}");
}

// The gcd of the EZ method up to sign, or a refusal (false): whatever it
// returns must be a common divisor with coprime cofactors, equal up to sign
// to the pseudo-remainder gcd.
::testing::AssertionResult ez_gcd_is_right(const polynome& F, const polynome& G, const polynome& D) {
  const polynome expected = polynome_gcd_psr(F, G, 0);
  if (!same_up_to_sign(D, expected)) return ::testing::AssertionFailure() << "gcd " << ptext(D) << " instead of " << ptext(expected);
  polynome qF(F.dim), qG(F.dim);
  if (!polynome_exact_quotient(F, D, qF, false) || !polynome_exact_quotient(G, D, qG, false))
    return ::testing::AssertionFailure() << "gcd does not divide";
  if (polynome_first_degree(polynome_gcd(qF, qG)) != 0 || !polynome_is_constant(polynome_gcd(qF, qG)))
    return ::testing::AssertionFailure() << "cofactors not coprime";
  return ::testing::AssertionSuccess();
}

TEST(EzGcd, EdgeCasesOfTheDriver) {
  struct row {
    const char *f, *g, *gcd;
    int dim;
  };
  const row rows[] = {
      // One operand is constant after its content in x is removed.
      {"y^2+y", "(y+1)*x + y^2 + y", "y+1", 2},
      // The first good image has a gcd of degree 0: the content gcd.
      {"(y+1)*(x+1)", "(y+1)*(x+2)", "y+1", 2},
      // q itself is the gcd, and symmetrically r.
      {"x+y", "(x+y)*(x-y)", "x+y", 2},
      {"(x+y)*(x-y)", "x+y", "x+y", 2},
      // Lifted from the zero point.
      {"(x+y+z+1)*(x-y+2)", "(x+y+z+1)*(x+z-3)", "x+y+z+1", 3},
      {"(x^2+y*z+1)*(x+2*y-z)", "(x^2+y*z+1)*(x-y+3)^2", "x^2+y*z+1", 3},
      {"(x*y+x+t+1)*(x-z)*(y+2)", "(x*y+x+t+1)*(x+z+t+2)*(y+2)", "(x*y+x+t+1)*(y+2)", 4},
      {"(2*x^2+y*t+z)*(x*y+x-3)", "(2*x^2+y*t+z)*(x*z+x+1)", "2*x^2+y*t+z", 4},
  };
  for (const row& r : rows) {
    eval_context_set_random_seed(2110, nullptr);
    const polynome F = poly_of(r.f, r.dim), G = poly_of(r.g, r.dim);
    polynome D;
    ASSERT_TRUE(polynome_gcd_ez(F, G, D, false, 0, -1.0)) << r.f;
    EXPECT_TRUE(same_up_to_sign(D, poly_of(r.gcd, r.dim))) << r.f;
  }
}

TEST(EzGcd, RefusesWhatItCannotDo) {
  eval_context_set_random_seed(2111, nullptr);
  polynome D;
  // One variable.
  EXPECT_EQ(error_text([&] { polynome_gcd_ez(poly_of("x^2-1", 1), poly_of("x-1", 1), D, false, 0, -1.0); }),
            "Args must be multivariate polynomials Error: Bad Argument Value");
  // An unlucky zero point: at y = 0 the gcd has degree 3, elsewhere 1; the
  // point moves and the method declines.
  EXPECT_FALSE(polynome_gcd_ez(poly_of("(x+1)*(x^2+y)", 2), poly_of("(x+1)*(x^2+2*y)", 2), D, false, 0, -1.0));
  // The gcd has the degree of one operand, which does not divide the other.
  EXPECT_FALSE(polynome_gcd_ez(poly_of("(x+y)*(y+1)", 2), poly_of("(x+y)*(y+2)*(x+3)", 2), D, true, 0, -1.0));
  // A budget below the size of the leading coefficient products.
  EXPECT_FALSE(polynome_gcd_ez(poly_of("(x+y+1)*(x-y)", 2), poly_of("(x+y+1)*(x+2)", 2), D, true, 0, 0.01));
  // A degree limit that the first image gcd reaches.
  EXPECT_FALSE(polynome_gcd_ez(poly_of("(x+y+1)*(x-y)", 2), poly_of("(x+y+1)*(x+2)", 2), D, true, 1, -1.0));
}

// gcd(a b, a c) for seventh powers of linear forms plus constants, as the
// gcd benchmark, in three variables to stay quick; and the same with a
// budget the lifting work exceeds.
TEST(EzGcd, LiftsProductsOfPowersOfLinearForms) {
  eval_context_set_random_seed(2112, nullptr);
  const polynome a = poly_of("(1+x+y+z)^4+1", 3), b = poly_of("(1-x+2*y-z)^4+2", 3),
                 c = poly_of("(2+x-y+z)^4+3", 3);
  const polynome ab = polynome_mul(a, b), ac = polynome_mul(a, c);
  polynome D;
  ASSERT_TRUE(polynome_gcd_ez(ab, ac, D, true, 0, -1.0));
  EXPECT_TRUE(same_up_to_sign(D, a));
  EXPECT_FALSE(polynome_gcd_ez(ab, ac, D, true, 0, 200.0));
}

TEST(EzGcd, RandomProductsAgreeWithThePseudoRemainderGcd) {
  std::mt19937 rng(2113);
  eval_context_set_random_seed(2113, nullptr);
  int lifted = 0;
  for (int round = 0; round < 40; ++round) {
    const int dim = 2 + round % 3;
    const polynome a = random_poly(rng, dim, 3, 3, coeff_kind::small);
    const polynome b = random_poly(rng, dim, 3, 3, coeff_kind::small);
    const polynome c = random_poly(rng, dim, 3, 3, coeff_kind::small);
    if (a.coord.empty() || b.coord.empty() || c.coord.empty()) continue;
    const polynome F = polynome_mul(a, b), G = polynome_mul(a, c);
    polynome D;
    if (!polynome_gcd_ez(F, G, D, false, 0, -1.0)) continue;
    EXPECT_TRUE(ez_gcd_is_right(F, G, D)) << ptext(F) << " , " << ptext(G);
    if (polynome_first_degree(D) > 0) ++lifted;
  }
  EXPECT_GT(lifted, 5);
}

// Leading coefficients in x that are not constant: the lifting is linear,
// divides by images whose leading coefficient is not a unit and may not
// close; it must then stop within the total degree and decline.
TEST(EzGcd, NonMonicLiftingEndsWithinTheTotalDegree) {
  std::mt19937 rng(2114);
  eval_context_set_random_seed(2114, nullptr);
  const int saved = debug_infolevel;
  for (int round = 0; round < 20; ++round) {
    const polynome a = polynome_add(poly_of("(y+2)*x^2", 2), random_poly(rng, 2, 3, 2, coeff_kind::small));
    const polynome b = polynome_add(poly_of("(3-y)*x^2", 2), random_poly(rng, 2, 3, 2, coeff_kind::small));
    const polynome c = polynome_add(poly_of("(2*y+5)*x^2", 2), random_poly(rng, 2, 3, 2, coeff_kind::small));
    const polynome F = polynome_mul(a, b), G = polynome_mul(a, c);
    debug_infolevel = 1;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    polynome D;
    bool ok = false;
    const std::string error = error_text([&] { ok = polynome_gcd_ez(F, G, D, false, 0, -1.0); });
    testing::internal::GetCapturedStdout();
    const std::string trace = testing::internal::GetCapturedStderr();
    debug_infolevel = saved;
    int steps = 0;
    for (std::size_t at = trace.find("// Hensel "); at != std::string::npos; at = trace.find("// Hensel ", at + 1))
      ++steps;
    EXPECT_LE(steps, polynome_total_degree(F) + 1) << ptext(F);
    if (ok) {
      EXPECT_TRUE(ez_gcd_is_right(F, G, D)) << ptext(F) << " , " << ptext(G);
    }
  }
}

TEST(EzHenselLift, LinearAndQuadraticLiftings) {
  // (x + y + z + 1)(x - y + 2z - 3) from (x + 1)(x - 3).
  const polynome F = poly_of("(x+y+z+1)*(x-y+2*z-3)", 3);
  const vecteur zero{gen(0), gen(0)};
  for (bool linear : {true, false}) {
    polynome A, B;
    ASSERT_TRUE(ez_hensel_lift(F, poly_of("1", 3), poly_of("x+1", 1), poly_of("x-3", 1), zero, A, B, linear, 0.0))
        << linear;
    EXPECT_TRUE(same_poly(A, poly_of("x+y+z+1", 3))) << ptext(A);
    EXPECT_TRUE(same_poly(B, poly_of("x-y+2*z-3", 3))) << ptext(B);
  }
  polynome A, B;
  // A factorisation that cannot close (leading coefficients 2 imposed on
  // the factors of a monic x^2 + y - 1): the lifting stops at the total
  // degree and fails instead of going on for ever.
  EXPECT_FALSE(ez_hensel_lift(poly_of("x^2+y-1", 2), poly_of("2", 2), poly_of("x-1", 1), poly_of("x+1", 1),
                              vecteur{gen(0)}, A, B, true, 0.0));
  EXPECT_EQ(error_text([&] {
              ez_hensel_lift(F, poly_of("1", 3), poly_of("x+1", 1), poly_of("(x+1)*(x-3)", 1), zero, A, B, true, 0.0);
            }),
            "qb and rb not prime together! Error: Bad Argument Value");
  EXPECT_EQ(error_text([&] {
              ez_hensel_lift(F, poly_of("1", 3), poly_of("x+1", 2), poly_of("x-3", 1), zero, A, B, true, 0.0);
            }),
            "Bad dimension for qb or rb or b or degrees Error: Bad Argument Value");
}

TEST(EzReduce, TruncationsAtZeroAndTaylorRemaindersElsewhere) {
  const polynome P = poly_of("x^2*y*z + 3*x*y^2 + x*z + y + 5", 3);
  // At the zero point: the terms of secondary degree below k.
  EXPECT_EQ(ptext(ez_reduce(P, vecteur{gen(0), gen(0)}, 2)),
            "%%%{1,[1,0,1]%%%}+%%%{1,[0,1,0]%%%}+%%%{5,[0,0,0]%%%}");
  EXPECT_EQ(ptext(ez_reduce_coeff(poly_of("x^2*y + x + 2", 2), vecteur{gen(0), gen(0)}, 2)),
            "%%%{1,[1,0]%%%}+%%%{2,[0,0]%%%}");
  // y^2 modulo powers of y - 1: 1, then 2 y - 1, then y^2.
  const polynome y2 = poly_of("x^2", 1);  // the secondary variable alone
  EXPECT_EQ(ptext(ez_reduce_coeff(y2, vecteur{gen(1)}, 1)), "%%%{1,[0]%%%}");
  EXPECT_EQ(ptext(ez_reduce_coeff(y2, vecteur{gen(1)}, 2)), "%%%{2,[1]%%%}+%%%{-1,[0]%%%}");
  EXPECT_EQ(ptext(ez_reduce_coeff(y2, vecteur{gen(1)}, 3)), "%%%{1,[2]%%%}");
  // Two secondary variables at (1, 2): (y z) modulo the square of the ideal
  // is 2 y + z - 2.
  EXPECT_EQ(ptext(ez_reduce_coeff(poly_of("x*y", 2), vecteur{gen(1), gen(2)}, 2)),
            "%%%{2,[1,0]%%%}+%%%{1,[0,1]%%%}+%%%{-2,[0,0]%%%}");
  // Coefficient by coefficient in x.
  EXPECT_EQ(ptext(ez_reduce(poly_of("x*y^2 + y", 2), vecteur{gen(1)}, 1)), "%%%{1,[1,0]%%%}+%%%{1,[0,0]%%%}");
}

TEST(EzReduce, DivisionsModuloThePowersOfTheIdeal) {
  const vecteur zero{gen(0)};
  polynome q, r;
  const polynome a = poly_of("3*x^2*y + x + 5", 2);
  // By the constant 1 and by 2 (fractions, no check on this path).
  ASSERT_TRUE(reduce_divrem2(a, poly_of("1", 2), zero, 3, q, r, false));
  EXPECT_TRUE(same_poly(q, a));
  EXPECT_TRUE(r.coord.empty());
  ASSERT_TRUE(reduce_divrem2(a, poly_of("2", 2), zero, 3, q, r, false));
  EXPECT_EQ(ptext(q), "%%%{3/2,[2,1]%%%}+%%%{1/2,[1,0]%%%}+%%%{5/2,[0,0]%%%}");
  EXPECT_EQ(error_text([&] { reduce_divrem2(a, polynome(2), zero, 3, q, r, false); }),
            "ezgcd/reduce_divrem2 Error: Bad Argument Value");
  // By x + 1 (dense per monomial of y) and by x + y (term by term): a = b q
  // + r with deg_x r < deg_x b, nothing cut below the fifth power.
  for (const char* divisor : {"x+1", "x+y", "2*x+2"}) {
    const polynome b = poly_of(divisor, 2);
    const polynome dividend = poly_of("4*x^3*y + 6*x^2 - 2*x*y^2 + 8*y", 2);
    ASSERT_TRUE(ez_reduce_divrem(dividend, b, zero, 5, q, r)) << divisor;
    EXPECT_TRUE(same_poly(polynome_add(polynome_mul(b, q), r), dividend)) << divisor;
    EXPECT_LT(polynome_first_degree(r), 1) << divisor;
  }
  // Modulo the fourth power the multiple of x + y that reaches y^4 is cut.
  ASSERT_TRUE(ez_reduce_divrem(poly_of("x^3*y", 2), poly_of("x+y", 2), zero, 4, q, r));
  EXPECT_EQ(ptext(q), "%%%{1,[2,1]%%%}+%%%{-1,[1,2]%%%}+%%%{1,[0,3]%%%}");
  EXPECT_TRUE(r.coord.empty());
  // A quotient that is a fraction stops the checked division.
  EXPECT_FALSE(ez_reduce_divrem(poly_of("3*x*y + 1", 2), poly_of("2*x+1", 2), zero, 4, q, r));
  // The dense and the term-by-term divisions stop at the same place.
  polynome q2, r2;
  EXPECT_FALSE(ez_reduce_divrem(poly_of("2*x^2*y + 3*x*y + x + 1", 2), poly_of("2*x+1", 2), zero, 4, q, r));
  EXPECT_FALSE(reduce_divrem2(poly_of("2*x^2*y + 3*x*y + x + 1", 2), poly_of("2*x+1", 2), vecteur{gen(0)}, 9, q2, r2, false));
}

TEST(EzEvalAtPoint, ValueOfTheSecondaryVariables) {
  // The leading coefficient 2 y - z + 3 (free of x) at (1, 4).
  EXPECT_EQ(text(polynome_eval_at_point(poly_of("2*y - z + 3", 3), vecteur{gen(1), gen(4)})), "1");
  EXPECT_EQ(text(polynome_eval_at_point(poly_of("y^2*z", 3), vecteur{gen(-2), gen(3)})), "12");
}

}  // namespace
}  // namespace zarn
