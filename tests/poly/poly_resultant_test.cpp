// Resultants, the subresultant gcd modulo a prime and Sturm sequences.
#include <gtest/gtest.h>

#include <random>

#include "linalg/commands.h"
#include "linalg/determinant.h"
#include "poly/poly_convert.h"
#include "poly/poly_first_var.h"
#include "poly/poly_gcd.h"
#include "poly/poly_modular.h"
#include "poly/poly_resultant.h"
#include "poly_test_util.h"

namespace zarn {
namespace {

TEST(Resultant, Examples) {
  struct row {
    const char *p, *q;
    int dim;
    const char* r;
  } rows[] = {
      {"x^2+1", "x-1", 1, "2"},
      {"x-1", "x^2+1", 1, "2"},
      {"x", "x^3+1", 1, "1"},
      {"x^2+1", "y+2", 2, "(y+2)^2"},         // q free of x1: q^m
      {"(x-1)*(x+y)", "(x-1)*(x-y)", 2, "0"},  // a common factor in x1
      {"2*x+2", "3*x-6", 1, "-18"},            // contents 2*3 times the resultant -3 of x+1, x-2
      {"x^2-y", "x^2-2", 2, "(y-2)^2"},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(std::string(c.p) + " , " + c.q);
    EXPECT_TRUE(same_poly(polynome_resultant(poly_of(c.p, c.dim), poly_of(c.q, c.dim)), poly_of(c.r, c.dim)));
  }
  EXPECT_TRUE(polynome_resultant(poly_of("x+1", 1), polynome(1)).coord.empty());
}

// The subresultant sequence against the determinant of the Sylvester
// matrix, on seeded univariate polynomials of degrees 0 to 5 (constants,
// equal degrees and leading coefficients other than 1 included).
TEST(Resultant, AgreesWithTheSylvesterDeterminant) {
  std::mt19937 rng(1809);
  std::uniform_int_distribution<int> degree(0, 5), coeff(-6, 6);
  for (int round = 0; round < 40; ++round) {
    vecteur a(static_cast<std::size_t>(degree(rng) + 1)), b(static_cast<std::size_t>(degree(rng) + 1));
    for (gen& c : a) c = gen(coeff(rng));
    for (gen& c : b) c = gen(coeff(rng));
    if (gen_is_zero(a.front())) a.front() = gen(3);
    if (gen_is_zero(b.front())) b.front() = gen(-2);
    const polynome p = polynome_from_coeffs_in_var(a, 1, 1), q = polynome_from_coeffs_in_var(b, 1, 1);
    SCOPED_TRACE(ptext(p) + " , " + ptext(q));
    // Two constants: the empty Sylvester matrix, whose determinant is 1.
    const gen expected = a.size() == 1 && b.size() == 1 ? gen(1) : matrix_determinant(sylvester_matrix(a, b), nullptr);
    const polynome r = polynome_resultant(p, q);
    const gen got = r.coord.empty() ? gen(0) : polynome_constant_coeff(r);
    EXPECT_TRUE(same(got, gen_is_zero(expected) ? gen(0) : expected)) << text(got) << " vs " << text(expected);
  }
}

// The resultant is zero exactly when the gcd is not constant in x1.
TEST(Resultant, ZeroExactlyWhenTheGcdHasADegree) {
  std::mt19937 rng(1806);
  for (int round = 0; round < 30; ++round) {
    const int dim = 1 + round % 3;
    const polynome a = polynome_add(random_poly(rng, dim, 4, 3, coeff_kind::small),
                                    polynome_from_monomial(monomial_variable_power(gen(1), 3, 1, dim)));
    const polynome b = polynome_add(random_poly(rng, dim, 4, 3, coeff_kind::small),
                                    polynome_from_monomial(monomial_variable_power(gen(2), 2, 1, dim)));
    const polynome common = round % 2 ? poly_of("x+1", dim) : poly_of("1", dim);
    const polynome p = polynome_mul(a, common), q = polynome_mul(b, common);
    const bool gcd_has_degree = polynome_first_degree(polynome_gcd(p, q)) > 0;
    EXPECT_EQ(polynome_resultant(p, q).coord.empty(), gcd_has_degree) << ptext(p) << " , " << ptext(q);
    if (round % 2) {
      EXPECT_TRUE(gcd_has_degree);
    }
  }
}

TEST(SubresultantGcdMod, MonicGcdModuloAPrime) {
  polynome a = poly_of("(x+1)*(x^2+3)", 1), b = poly_of("(x+1)*(x-2)", 1), d;
  polynome_subresultant_gcdmod(a, b, gen(101), d);
  EXPECT_TRUE(same_poly(d, poly_of("x+1", 1)));
  a = poly_of("(x*y+1)*(x+y)", 2);
  b = poly_of("(x*y+1)*(x-y)", 2);
  polynome_subresultant_gcdmod(a, b, gen(101), d);
  EXPECT_TRUE(same_poly(d, poly_of("x*y+1", 2)));
  a = poly_of("x^2+1", 1);
  b = poly_of("x+3", 1);
  polynome_subresultant_gcdmod(a, b, gen(101), d);
  EXPECT_TRUE(same_poly(d, poly_of("1", 1)));
}

TEST(PowMod, SquaringAndRepeatedProducts) {
  EXPECT_TRUE(same_poly(polynome_powmod(poly_of("x+1", 1), 5, gen(7)), polynome_irem(poly_of("(x+1)^5", 1), gen(7))));
  EXPECT_TRUE(
      same_poly(polynome_powmod_iter(poly_of("x+y", 2), 3, gen(5)), polynome_irem(poly_of("(x+y)^3", 2), gen(5))));
  EXPECT_TRUE(same_poly(polynome_powmod(poly_of("x+y", 2), 0, gen(5)), poly_of("1", 2)));
}

TEST(SturmSequence, Examples) {
  polynome cont;
  EXPECT_EQ(text(polynome_sturm_sequence(poly_of("x^2-2", 1), cont)), "[%%%{1,[2]%%%}+%%%{-2,[0]%%%},%%%{2,[1]%%%},8]");
  EXPECT_TRUE(same_poly(cont, poly_of("1", 1)));
  EXPECT_EQ(text(polynome_sturm_sequence(polynome(1), cont)), "[0]");
  EXPECT_TRUE(cont.coord.empty());
  EXPECT_EQ(text(polynome_sturm_sequence(poly_of("5", 1), cont)), "[5,0]");
  // A repeated factor: the sequence stops at a multiple of gcd(p, p').
  const vecteur s = polynome_sturm_sequence(poly_of("(x-1)^2*(x+2)", 1), cont);
  ASSERT_GE(s.size(), 3u);
  ASSERT_EQ(s.back().type, _POLYNOME);
  EXPECT_EQ(polynome_first_degree(s.back().poly()), 1);
  // x^3 - 3x + 1 (three real roots): four elements, degrees 3, 2, 1, 0.
  const vecteur t = polynome_sturm_sequence(poly_of("x^3-3*x+1", 1), cont);
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[3].type, _SMALLINT_);
  EXPECT_GT(t[3].val, 0);  // a positive multiple of the last Sturm element 9/4
}

}  // namespace
}  // namespace zarn
