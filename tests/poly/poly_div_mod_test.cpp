// Division, one-variable gcd and content modulo an integer.
#include <gtest/gtest.h>

#include <stdexcept>

#include "arith/equal.h"
#include "poly/poly_div.h"
#include "poly/poly_div_mod.h"
#include "poly/poly_first_var.h"
#include "poly/poly_gcd_modular.h"
#include "poly/poly_modular.h"
#include "poly_test_util.h"

namespace zarn {
namespace {

TEST(DivRemMod2, Examples) {
  polynome q, r;
  ASSERT_TRUE(divremmod2(poly_of("x^2+1", 1), poly_of("x+1", 1), gen(5), q, r));
  EXPECT_TRUE(same_poly(q, poly_of("x-1", 1)));
  EXPECT_TRUE(same_poly(r, poly_of("2", 1)));
  // x*y + 1 by y^2: the leading term is not divisible, degree in x not below.
  EXPECT_FALSE(divremmod2(poly_of("x*y+1", 2), poly_of("y^2", 2), gen(7), q, r));
  EXPECT_TRUE(q.coord.empty());
  EXPECT_TRUE(same_poly(r, poly_of("x*y+1", 2)));
  // By the constant 3 modulo 7: times 5, reduced; 6x + 1 becomes 2x - 2.
  ASSERT_TRUE(divremmod2(poly_of("6*x+1", 1), poly_of("3", 1), gen(7), q, r));
  EXPECT_TRUE(same_poly(q, poly_of("2*x-2", 1)));
  EXPECT_TRUE(r.coord.empty());
  // A coefficient that becomes 0 leaves no term: 7x + 1 by 1... by 2.
  ASSERT_TRUE(divremmod2(poly_of("7*x+2", 1), poly_of("2", 1), gen(7), q, r));
  EXPECT_TRUE(same_poly(q, poly_of("1", 1)));
  EXPECT_TRUE(well_formed(q));
  EXPECT_THROW(divremmod2(poly_of("x", 1), polynome(1), gen(7), q, r), std::runtime_error);
}

// The dense machine loop and the loop on terms agree: big coefficients
// take the latter.
TEST(DivRemMod2, MachineAndTermLoopsAgree) {
  std::mt19937 rng(1803);
  const gen m(10007);
  const gen huge = big("100000000000000000000");
  for (int round = 0; round < 30; ++round) {
    const polynome a = random_poly(rng, 1, 9, 12, coeff_kind::small);
    polynome b = random_poly(rng, 1, 4, 6, coeff_kind::small);
    if (a.coord.empty() || b.coord.empty()) continue;
    polynome q1, r1, q2, r2;
    ASSERT_TRUE(divremmod2(a, b, m, q1, r1));
    // The same division with every coefficient shifted by a multiple of m
    // too big for a machine word.
    polynome A = a, B = b;
    for (monomial& t : A.coord) t.coeff = gen_add(t.coeff, gen_mul(huge, m));
    for (monomial& t : B.coord) t.coeff = gen_add(t.coeff, gen_mul(huge, m));
    ASSERT_TRUE(divremmod2(A, B, m, q2, r2));
    if (polynome_first_degree(a) < polynome_first_degree(b)) continue;  // r = a unreduced
    EXPECT_TRUE(same_poly(q1, q2));
    EXPECT_TRUE(same_poly(r1, r2));
    EXPECT_TRUE(polynome_smod(polynome_sub(a, polynome_add(polynome_mul(b, q1), r1)), m).coord.empty());
  }
}

TEST(GcdModDim1, ExamplesAndCofactors) {
  polynome d, pc, qc;
  bool is_real = false;
  ASSERT_TRUE(polynome_gcdmod_dim1(poly_of("x^2-1", 1), poly_of("x-1", 1), gen(7), d, pc, qc, true, is_real));
  EXPECT_TRUE(is_real);
  EXPECT_TRUE(same_poly(d, poly_of("x-1", 1)));
  EXPECT_TRUE(same_poly(pc, poly_of("x+1", 1)));
  EXPECT_TRUE(same_poly(qc, poly_of("1", 1)));
  EXPECT_FALSE(polynome_gcdmod_dim1(poly_of("x*y", 2), poly_of("y", 2), gen(7), d, pc, qc, false, is_real));
  EXPECT_THROW(polynome_gcdmod_dim1(poly_of("x", 1), poly_of("y", 2), gen(7), d, pc, qc, false, is_real),
               std::runtime_error);
}

// The gcd modulo p of a*b and a*c is a made monic, for random a, b, c
// (coprime cofactors are likely; the gcd divides both in any case).
TEST(GcdModDim1, RandomProductsShareTheirFactor) {
  std::mt19937 rng(1804);
  const gen m(30011);
  for (int round = 0; round < 20; ++round) {
    const polynome a = polynome_add(random_poly(rng, 1, 4, 5, coeff_kind::small), poly_of("x^5", 1));
    const polynome b = polynome_add(random_poly(rng, 1, 4, 4, coeff_kind::small), poly_of("x^4", 1));
    const polynome c = polynome_add(random_poly(rng, 1, 4, 3, coeff_kind::small), poly_of("x^3", 1));
    polynome d, pc, qc;
    bool is_real;
    const polynome ab = polynome_smod(polynome_mul(a, b), m), ac = polynome_smod(polynome_mul(a, c), m);
    ASSERT_TRUE(polynome_gcdmod_dim1(ab, ac, m, d, pc, qc, true, is_real));
    EXPECT_TRUE(polynome_smod(polynome_sub(polynome_mul(d, pc), ab), m).coord.empty());
    EXPECT_TRUE(polynome_smod(polynome_sub(polynome_mul(d, qc), ac), m).coord.empty());
    polynome q, r;
    ASSERT_EQ(hashdivrem(d, polynome_smod(a, m), m, q, r), 1);
    EXPECT_TRUE(polynome_smod(r, m).coord.empty()) << "a divides the gcd";
    EXPECT_TRUE(gen_is_one(d.coord.front().coeff));
    // Without cofactors the same gcd.
    polynome d2;
    ASSERT_TRUE(polynome_gcdmod_dim1(ab, ac, m, d2, pc, qc, false, is_real));
    EXPECT_TRUE(same_poly(d, d2));
  }
}

TEST(ContentModulo, ContentAndPrimitivePartInTheFirstVariable) {
  EXPECT_TRUE(same_poly(polynome_content_first_var_mod(poly_of("x*y+x", 2), gen(5), false), poly_of("x", 1)));
  EXPECT_TRUE(same_poly(polynome_content_first_var_mod(poly_of("x*y+1", 2), gen(5), false), poly_of("1", 1)));
  EXPECT_TRUE(same_poly(polynome_content_first_var_mod(poly_of("x*y+x", 2), gen(5), true), poly_of("x", 2)));
  // (x+1)(x-1) y^2 + (x+1)^2 y: content x + 1 (monic modulo 7).
  const polynome p = poly_of("(x^2-1)*y^2+(x+1)^2*y", 2);
  EXPECT_TRUE(same_poly(polynome_content_first_var_mod(p, gen(7), false), poly_of("x+1", 1)));
  EXPECT_TRUE(same_poly(polynome_primitive_part_mod(p, gen(7)), poly_of("(x-1)*y^2+(x+1)*y", 2)));
  EXPECT_THROW(polynome_content_first_var_mod(polynome(2), gen(7), false), std::runtime_error);
}

}  // namespace
}  // namespace zarn
