// Extended gcds: one variable by a primitive pseudo-remainder sequence,
// several by the subresultant sequence with a cofactor; and abcuv.
#include <gtest/gtest.h>

#include "poly/poly_div.h"
#include "poly/poly_first_var.h"
#include "poly/poly_gcd.h"
#include "poly_test_util.h"

namespace zarn {
namespace {

TEST(EgcdPseudo, Examples) {
  polynome u, v, d;
  polynome_egcd_pseudo(poly_of("x^2-1", 1), poly_of("x-1", 1), u, v, d);
  EXPECT_TRUE(u.coord.empty());
  EXPECT_TRUE(same_poly(v, poly_of("1", 1)));
  EXPECT_TRUE(same_poly(d, poly_of("x-1", 1)));
  polynome_egcd_pseudo(poly_of("x", 1), poly_of("x+1", 1), u, v, d);
  EXPECT_EQ(polynome_first_degree(d), 0);
  ASSERT_FALSE(d.coord.empty());
  EXPECT_TRUE(same_poly(polynome_add(polynome_mul(u, poly_of("x", 1)), polynome_mul(v, poly_of("x+1", 1))), d));
  polynome_egcd_pseudo(poly_of("x^2+1", 1), poly_of("2", 1), u, v, d);
  EXPECT_TRUE(u.coord.empty());
  EXPECT_TRUE(same_poly(v, poly_of("1", 1)));
  EXPECT_TRUE(same_poly(d, poly_of("2", 1)));
  polynome_egcd_pseudo(poly_of("6*x+6", 1), poly_of("4*x+4", 1), u, v, d);
  EXPECT_TRUE(u.coord.empty());
  EXPECT_TRUE(same_poly(v, poly_of("1", 1)));
  EXPECT_TRUE(same_poly(d, poly_of("4*x+4", 1)));
}

// u a + v b = d on seeded random pairs (lower degree first included), d a
// multiple of the gcd of the same degree.
TEST(EgcdPseudo, BezoutIdentityOnRandomPairs) {
  std::mt19937 rng(1809);
  for (int round = 0; round < 30; ++round) {
    const polynome common = round % 3 ? poly_of("x^2+3*x-1", 1) : poly_of("1", 1);
    const polynome a = polynome_mul(common, random_poly(rng, 1, 4, 4 + round % 3, coeff_kind::small));
    const polynome b = polynome_mul(common, random_poly(rng, 1, 4, 6 - round % 3, coeff_kind::small));
    if (a.coord.empty() || b.coord.empty()) continue;
    polynome u, v, d;
    polynome_egcd_pseudo(a, b, u, v, d);
    SCOPED_TRACE(ptext(a) + " , " + ptext(b));
    EXPECT_TRUE(same_poly(polynome_add(polynome_mul(u, a), polynome_mul(v, b)), d));
    EXPECT_EQ(polynome_first_degree(d), polynome_first_degree(polynome_gcd(a, b)));
  }
}

// u a + v b, the left side of every Bezout identity below.
polynome bezout_sum(const polynome& u, const polynome& a, const polynome& v, const polynome& b) {
  return polynome_add(polynome_mul(u, a), polynome_mul(v, b));
}

TEST(EgcdSubresultant, Examples) {
  polynome u, v, d;
  polynome_egcd_impl(poly_of("x^2-1", 1), poly_of("x-1", 1), u, v, d);
  EXPECT_TRUE(u.coord.empty());
  EXPECT_EQ(ptext(v), "%%%{1,[0]%%%}");
  EXPECT_EQ(ptext(d), "%%%{1,[1]%%%}+%%%{-1,[0]%%%}");
  polynome_egcd_impl(poly_of("x^2+1", 1), poly_of("x", 1), u, v, d);
  EXPECT_EQ(ptext(u), "%%%{1,[0]%%%}");
  EXPECT_EQ(ptext(v), "%%%{-1,[1]%%%}");
  EXPECT_EQ(ptext(d), "%%%{1,[0]%%%}");
  // Exchanged inside; u still multiplies the first operand.
  polynome_egcd_impl(poly_of("x", 1), poly_of("x^2+1", 1), u, v, d);
  EXPECT_EQ(ptext(u), "%%%{-1,[1]%%%}");
  EXPECT_EQ(ptext(v), "%%%{1,[0]%%%}");
  EXPECT_EQ(ptext(d), "%%%{1,[0]%%%}");
  // Different dims are an internal error.
  EXPECT_NE(error_text([&] { polynome_egcd_impl(poly_of("x", 1), poly_of("x", 2), u, v, d); }).find("p1.dim==p2.dim"),
            std::string::npos);
}

TEST(EgcdSubresultant, EntryChoosesByDimension) {
  const polynome a = poly_of("3*x^3+x-2", 1), b = poly_of("2*x^2-5", 1);
  polynome u, v, d, u1, v1, d1;
  polynome_egcd(a, b, u, v, d);
  polynome_egcd_pseudo(a, b, u1, v1, d1);
  EXPECT_TRUE(same_poly(u, u1));
  EXPECT_TRUE(same_poly(v, v1));
  EXPECT_TRUE(same_poly(d, d1));
}

// Several variables: u a + v b = d by expansion, d of the degree in x1 of
// the gcd and divisible by it (d is the gcd times a factor free of x1).
TEST(EgcdSubresultant, BezoutIdentityInSeveralVariables) {
  std::mt19937 rng(2105);
  const char* commons[] = {"1", "x*y+1", "x-y^2+3", "y+3"};
  for (int round = 0; round < 24; ++round) {
    const int dim = 2 + round % 2;
    const polynome common = poly_of(commons[round % 4], dim);
    const polynome a = polynome_mul(common, random_poly(rng, dim, 4, 3, coeff_kind::small));
    const polynome b = polynome_mul(common, random_poly(rng, dim, 3, 3, coeff_kind::small));
    if (a.coord.empty() || b.coord.empty()) continue;
    polynome u, v, d, q;
    polynome_egcd(a, b, u, v, d);
    SCOPED_TRACE(ptext(a) + " , " + ptext(b));
    EXPECT_TRUE(same_poly(bezout_sum(u, a, v, b), d));
    const polynome g = polynome_gcd(a, b);
    EXPECT_EQ(polynome_first_degree(d), polynome_first_degree(g));
    EXPECT_TRUE(polynome_exact_quotient(d, g, q, true));
  }
}

TEST(Abcuv, Examples) {
  polynome u, v, d;
  polynome_abcuv(poly_of("x^2+1", 1), poly_of("x", 1), poly_of("1", 1), u, v, d);
  EXPECT_EQ(ptext(u), "%%%{1,[0]%%%}");
  EXPECT_EQ(ptext(v), "%%%{-1,[1]%%%}");
  EXPECT_EQ(ptext(d), "%%%{1,[0]%%%}");
  // u = x^2 and v = -x^3 before the reduction of u modulo x.
  polynome_abcuv(poly_of("x^2+1", 1), poly_of("x", 1), poly_of("x^2", 1), u, v, d);
  EXPECT_TRUE(u.coord.empty());
  EXPECT_EQ(ptext(v), "%%%{1,[1]%%%}");
  EXPECT_EQ(ptext(d), "%%%{1,[0]%%%}");
  // The gcd x - 1 has a higher degree than c: the precondition fails.
  EXPECT_NE(error_text([&] { polynome_abcuv(poly_of("x^2-1", 1), poly_of("x-1", 1), poly_of("1", 1), u, v, d); })
                .find("m>=n"),
            std::string::npos);
}

// a and b coprime in x1: u a + v b = d c with d free of x1 and u of lower
// degree in x1 than b.
TEST(Abcuv, SolvesTheIdentityOnRandomCoprimePairs) {
  std::mt19937 rng(2106);
  int checked = 0;
  for (int round = 0; round < 30; ++round) {
    const int dim = 1 + round % 3;
    const polynome a = random_poly(rng, dim, 3, 3, coeff_kind::small);
    const polynome b = random_poly(rng, dim, 3, 3, coeff_kind::small);
    const polynome c = random_poly(rng, dim, 3, 4, coeff_kind::small);
    if (a.coord.empty() || b.coord.empty() || c.coord.empty() || polynome_first_degree(b) == 0) continue;
    if (polynome_first_degree(polynome_gcd(a, b)) != 0) continue;
    polynome u, v, d;
    polynome_abcuv(a, b, c, u, v, d);
    SCOPED_TRACE(ptext(a) + " , " + ptext(b) + " , " + ptext(c));
    EXPECT_TRUE(same_poly(bezout_sum(u, a, v, b), polynome_mul(d, c)));
    EXPECT_LT(polynome_first_degree(u), polynome_first_degree(b));
    EXPECT_EQ(polynome_first_degree(d), 0);
    EXPECT_FALSE(d.coord.empty());
    ++checked;
  }
  EXPECT_GT(checked, 10);
}

}  // namespace
}  // namespace zarn
