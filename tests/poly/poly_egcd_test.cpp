// The one-variable extended gcd by a primitive pseudo-remainder sequence.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace zarn
