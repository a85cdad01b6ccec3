// Powers of polynomes (binomial expansion, packed repeated product, Tpow)
// and the fused product foisplus.
#include <gtest/gtest.h>

#include "poly/poly_group.h"
#include "poly/poly_pow.h"
#include "poly_test_util.h"
#include "test_util.h"

namespace zarn {
namespace {

// Raises polynomes to powers and checks both the result and the route chosen for it, then checks
// the fused sum a*b + c*d. This helper prepares a result with the dimension of p and hands back
// the path reported by polynome_pow_traced, so a test can tell the trivial, binomial, packed and
// Tpow routes apart. Results are compared with Tpow or with repeated multiplication, and foisplus
// with separate products and a sum. Comparing the path matters because a wrong choice of route
// could still give the right polynome.
polynome power_by(const polynome& p, int n, pow_path* taken) {
  polynome out = polynome_ctor_dim_like(p.dim, p);
  *taken = polynome_pow_traced(p, n, out);
  return out;
}

TEST(PolyPow, SmallExponentsAndSingleTerms) {
  pow_path taken;
  polynome zero(2);
  polynome_set_order(zero, order_tdeg);
  // The power 0 of the zero polynome is the constant 1. It keeps the dimension but comes back in
  // plex order, although its base is in tdeg order.
  const polynome one = power_by(zero, 0, &taken);
  EXPECT_TRUE(polynome_is_one(one));
  EXPECT_EQ(polynome_order_code(one), order_plex);
  EXPECT_EQ(one.dim, 2);
  EXPECT_TRUE(power_by(zero, 5, &taken).coord.empty());
  const polynome m = make_poly(2, {{gen(3), {1, 2}}});
  // A single term needs no expansion: 3^5 = 243 and the exponents {1,2} are multiplied by 5.
  EXPECT_EQ(ptext(power_by(m, 5, &taken)), "%%%{243,[5,10]%%%}");
  EXPECT_EQ(taken, pow_path::trivial);
  EXPECT_EQ(error_text([&] { polynome_pow(m, -1); }), "Negative polynome power Error: Bad Argument Value");
  // A fractional exponent is refused with its own message, while the integer 2 held in a gen is
  // accepted below.
  EXPECT_EQ(error_text([&] { polynome_pow_gen(m, ratio(1, 2)); }), "gausspol/pow Error: Bad Argument Value");
  EXPECT_EQ(ptext(polynome_pow_gen(m, gen(2))), "%%%{9,[2,4]%%%}");
}

TEST(PolyPow, BinomialExpansion) {
  pow_path taken;
  // x + y + 1 has degree 1 in x, which lets the binomial route split it. Its cube has all 10
  // monomials of total degree at most 3 in two variables.
  const polynome p = make_poly(2, {{gen(1), {1, 0}}, {gen(1), {0, 1}}, {gen(1), {0, 0}}});
  const polynome r = power_by(p, 3, &taken);
  EXPECT_EQ(taken, pow_path::binomial);
  EXPECT_TRUE(well_formed(r));
  EXPECT_TRUE(same_poly(r, Tpow(p, 3)));
  EXPECT_EQ(r.coord.size(), 10u);
  // Degree 1 in the second variable only: the expansion runs in it.
  const polynome q = make_poly(2, {{gen(2), {2, 1}}, {gen(-3), {1, 0}}, {gen(5), {0, 0}}});
  const polynome s = power_by(q, 4, &taken);
  EXPECT_EQ(taken, pow_path::binomial);
  EXPECT_TRUE(well_formed(s));
  EXPECT_TRUE(same_poly(s, Tpow(q, 4)));
}

TEST(PolyPow, PackedProductAndTpow) {
  pow_path taken;
  // Neither variable has degree 1, so the binomial route does not apply. Each radix is 4 * 2 + 1 =
  // 9, one more than the highest exponent of the result.
  const polynome p = make_poly(2, {{gen(1), {2, 0}}, {gen(1), {0, 2}}, {gen(1), {0, 0}}});
  const polynome r = power_by(p, 4, &taken);
  EXPECT_EQ(taken, pow_path::packed);  // radices 9 and 9
  EXPECT_TRUE(same_poly(r, Tpow(p, 4)));
  // Radix n * 2000 + 1: 32001 stays packed, 34001 leaves for Tpow.
  const polynome sparse = make_poly(1, {{gen(1), {2000}}, {gen(-2), {0}}});
  const polynome r16 = power_by(sparse, 16, &taken);
  EXPECT_EQ(taken, pow_path::packed);
  EXPECT_TRUE(same_poly(r16, Tpow(sparse, 16)));
  const polynome r17 = power_by(sparse, 17, &taken);
  EXPECT_EQ(taken, pow_path::tpow);
  // The 17th power of x^2000 - 2 has 17 + 1 terms, and the last one is the constant (-2)^17 =
  // -131072.
  EXPECT_EQ(r17.coord.size(), 18u);
  EXPECT_EQ(text(r17.coord.back().coeff), "-131072");
}

TEST(PolyPow, PowersKeepTheOrderOfTheirPolynome) {
  pow_path taken;
  for (int order : {order_tdeg, order_revlex}) {
    // This one has degree 1 in x and takes the binomial route; the next has only squares and takes
    // the packed one, so both routes are tried in each order.
    polynome linear = make_poly(2, {{gen(1), {1, 0}}, {gen(2), {0, 3}}, {gen(1), {0, 0}}});
    polynome squares = make_poly(2, {{gen(1), {2, 0}}, {gen(3), {0, 2}}, {gen(1), {0, 0}}});
    polynome_set_order(linear, order);
    polynome_set_order(squares, order);
    const polynome r1 = power_by(linear, 3, &taken);
    EXPECT_EQ(taken, pow_path::binomial);
    EXPECT_TRUE(well_formed(r1));
    // well_formed judges by the order the result itself carries, so the code must be compared too:
    // a result sorted in plex order and marked as such would pass the line above.
    EXPECT_EQ(polynome_order_code(r1), order);
    const polynome r2 = power_by(squares, 3, &taken);
    EXPECT_EQ(taken, pow_path::packed);
    EXPECT_TRUE(well_formed(r2));
    EXPECT_TRUE(same_poly(r2, Tpow(squares, 3)));
  }
}

TEST(PolyPow, RandomPowersAgreeThreeWays) {
  std::mt19937 rng(9);
  for (int round = 0; round < 12; ++round) {
    const coeff_kind kind = round % 3 == 0 ? coeff_kind::rationals : coeff_kind::small;
    // The rounds vary dimension (2 or 3), number of terms (at most 2 to 5) and exponent n (2 to 5)
    // with the counter. The route depends on the polynome drawn, so it is not checked here.
    const polynome p = random_poly(rng, 2 + round % 2, 2 + round % 4, 3, kind);
    const int n = 2 + round % 4;
    pow_path taken;
    const polynome r = power_by(p, n, &taken);
    EXPECT_TRUE(well_formed(r));
    polynome repeated = p;
    // Starting from p, n - 1 products give the power n.
    for (int k = 1; k < n; ++k) repeated = polynome_mul(repeated, p);
    EXPECT_TRUE(same_poly(r, repeated)) << ptext(p) << " ^ " << n;
    EXPECT_TRUE(same_poly(r, Tpow(p, n)));
  }
}

TEST(Foisplus, PackedPathsAndFallback) {
  const polynome a = make_poly(2, {{gen(1), {1, 0}}, {gen(2), {0, 1}}});
  const polynome b = make_poly(2, {{gen(3), {1, 1}}, {gen(-1), {0, 0}}});
  // b = d and a = -c: a polynome value without terms on the packed path.
  const gen zero = foisplus(a, b, polynome_neg(a), b);
  ASSERT_EQ(zero.type, _POLYNOME);
  EXPECT_TRUE(zero.poly().coord.empty());
  // The fallback (radix product above 1073676288) collapses to 0.
  const polynome far = make_poly(1, {{gen(1), {600000000}}, {gen(1), {0}}});
  // The degrees add up to 1200000000, so a radix of 1200000001 would be needed, which is over that
  // bound.
  const gen fallback = foisplus(far, far, polynome_neg(far), far);
  EXPECT_EQ(fallback.type, _SMALLINT_);
  EXPECT_EQ(fallback.val, 0);
  // A constant result stays a polynome value on the packed paths.
  const polynome one = polynome_from_constant(gen(1), 2);
  // 1*1 + 1*1 is the constant 2, yet the value is not reduced to a plain integer.
  EXPECT_EQ(foisplus(one, one, one, one).type, _POLYNOME);
}

TEST(Foisplus, EqualsTheSumOfTheProducts) {
  std::mt19937 rng(10);
  for (int maxdeg : {4, 200}) {  // 32-bit and 64-bit words
    for (int round = 0; round < 4; ++round) {
      // The four operands mix coefficients up to 2^40, small integers and fractions, so the two
      // products do not have the same kind of coefficients.
      const polynome a = random_poly(rng, 2, 12, maxdeg, coeff_kind::word);
      const polynome b = random_poly(rng, 2, 10, maxdeg, coeff_kind::small);
      const polynome c = random_poly(rng, 2, 9, maxdeg, coeff_kind::rationals);
      const polynome d = random_poly(rng, 2, 11, maxdeg, coeff_kind::small);
      const gen r = foisplus(a, b, c, d);
      // This must stop the test on another type, because the checks below read the value through
      // poly().
      ASSERT_EQ(r.type, _POLYNOME);
      EXPECT_TRUE(well_formed(r.poly()));
      EXPECT_TRUE(same_poly(r.poly(), polynome_add(polynome_mul(a, b), polynome_mul(c, d))));
    }
  }
}

}  // namespace
}  // namespace zarn
