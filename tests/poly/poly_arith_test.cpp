// Term-wise polynome operations: merges, scalar products and quotients,
// coefficient maps, content, norms, Tpow and trimming.
#include <gtest/gtest.h>

#include "arith/modular.h"
#include "poly/poly_arith.h"
#include "poly_test_util.h"
#include "session/interrupt.h"
#include "test_util.h"

namespace zarn {
namespace {

// Builds small polynomes, runs one operation on them and compares the result with a printed form
// or a second polynome. A printed term is a coefficient followed by its exponent list, and terms
// print in stored order, so a text comparison also checks the sequence. Random differences are
// checked against sums kept in a map, which do not use the merge under test. The cases depend on
// each other only through the interrupt flag, which has to be clear again when its own case ends.
polynome x1(int dim = 1, const gen& c = gen(1)) { return polynome_from_monomial(monomial_variable(c, 1, dim)); }

TEST(PolyAddSub, CancellationAndTinyFloats) {
  const polynome s = polynome_add(x1(), polynome_neg(x1()));
  EXPECT_TRUE(s.coord.empty());
  // The dimension outlives the last term, so an empty result still tells how many variables it
  // has.
  EXPECT_EQ(s.dim, 1);
  const polynome t = polynome_add(x1(), x1(1, gen(-1.0 + 1.0e-11)));
  EXPECT_TRUE(t.coord.empty());  // about 1e-11: zero by the epsilon test
  const polynome d = polynome_sub(x1(), x1());
  EXPECT_TRUE(d.coord.empty());
}

TEST(PolyAddSub, EmptyOperands) {
  polynome b = make_poly(2, {{gen(1), {1, 0}}, {gen(2), {0, 1}}});
  polynome_set_order(b, order_revlex);
  // Dim 3 against b's dim 2 shows which operand a result is built from: the sum takes b whole, the
  // difference keeps 3.
  polynome zero(3);
  const polynome sum = polynome_add(zero, b);
  EXPECT_TRUE(same_poly(sum, b));
  EXPECT_EQ(polynome_order_code(sum), order_revlex);  // a copy of b, orders included
  const polynome diff = polynome_sub(zero, b);
  EXPECT_EQ(diff.dim, 3);  // the first operand's dim and orders
  EXPECT_EQ(polynome_order_code(diff), order_plex);
  // The terms are negated in the sequence in which b holds them under revlex, with [0,1] ahead of
  // [1,0].
  EXPECT_EQ(ptext(diff), "%%%{-2,[0,1]%%%}+%%%{-1,[1,0]%%%}");
  EXPECT_TRUE(same_poly(polynome_sub(b, polynome(2)), b));
}

TEST(PolyAddSub, MergeSharesExponentStorage) {
  const polynome a = make_poly(2, {{gen(1), {2, 0}}, {gen(3), {1, 1}}});
  const polynome b = make_poly(2, {{gen(2), {1, 1}}, {gen(5), {0, 0}}});
  const polynome s = polynome_add(a, b);
  EXPECT_EQ(ptext(s), "%%%{1,[2,0]%%%}+%%%{5,[1,1]%%%}+%%%{5,[0,0]%%%}");
  // Both operands hold [1,1]; the merged term, 3 + 2 = 5, reuses the exponents of the first
  // operand. A term found only in b keeps b's storage.
  EXPECT_TRUE(s.coord[1].index.shares_storage_with(a.coord[1].index));
  EXPECT_TRUE(s.coord[2].index.shares_storage_with(b.coord[1].index));
  // At [1,1] the difference is 3 - 2 = 1. The constant exists only in b, so it has to be negated
  // on the way out, giving -5.
  EXPECT_EQ(ptext(polynome_sub(a, b)), "%%%{1,[2,0]%%%}+%%%{1,[1,1]%%%}+%%%{-5,[0,0]%%%}");
}

TEST(PolyAddSub, RandomSumsAgreeWithTermMaps) {
  // The fixed seed repeats the same 40 rounds on every run, so a failure can be reproduced.
  std::mt19937 rng(5);
  for (int round = 0; round < 40; ++round) {
    const polynome a = random_poly(rng, 3, 1 + round % 12, 3, coeff_kind::small);
    const polynome b = random_poly(rng, 3, 1 + round % 9, 3, coeff_kind::small);
    // Terms with equal exponents meet under one key. A sum of 0 stays in the map and is skipped
    // when want is built, since a polynome holds no zero term.
    std::map<index_t, int> expected;
    for (const monomial& m : a.coord) expected[m.index.exponents()] += m.coeff.val;
    for (const monomial& m : b.coord) expected[m.index.exponents()] -= m.coeff.val;
    polynome want(3);
    for (const auto& e : expected)
      if (e.second) want.coord.emplace_back(gen(e.second), index_m(e.first));
    // The map yields its keys in ascending order while a polynome stores its highest term first,
    // so want needs sorting before the comparison.
    polynome_sort(want);
    const polynome d = polynome_sub(a, b);
    EXPECT_TRUE(well_formed(d));
    EXPECT_TRUE(same_poly(d, want));
    EXPECT_TRUE(same_poly(polynome_add(d, b), a));
  }
}

TEST(PolyAddSub, InterruptionStopsBeforeAnything) {
  ctrl_c_flag = 1;
  EXPECT_EQ(error_text([] { polynome_add(x1(), x1()); }), "Stopped by Ctrl-C");
  // Raised again because a stopped operation resets the flag; without this the product would run
  // to its end.
  ctrl_c_flag = 1;
  EXPECT_EQ(error_text([] { polynome_mul_gen(x1(), gen(2)); }), "Stopped by Ctrl-C");
  // A flag left set would stop the first operation of whatever test runs next.
  EXPECT_EQ(ctrl_c_flag, 0);
}

TEST(PolyAddInto, AssignsOrMerges) {
  const polynome a = make_poly(1, {{gen(1), {3}}, {gen(1), {2}}});
  polynome out(1);
  polynome_add_into(polynome(1), a, out);
  EXPECT_TRUE(same_poly(out, a));
  // out still holds the two terms of the previous call. They must be replaced, not added to: x^3 +
  // x^2 - x^2 leaves x^3 alone.
  polynome_add_into(a, make_poly(1, {{gen(-1), {2}}}), out);
  EXPECT_EQ(ptext(out), "%%%{1,[3]%%%}");
}

TEST(PolyAddAssign, AppendsOrMerges) {
  polynome p = make_poly(1, {{gen(1), {3}}, {gen(1), {2}}});
  // Both new terms lie below p's last one, [2], so they can go straight to the end.
  polynome_add_assign(p, make_poly(1, {{gen(1), {1}}, {gen(1), {0}}}));
  EXPECT_EQ(ptext(p), "%%%{1,[3]%%%}+%%%{1,[2]%%%}+%%%{1,[1]%%%}+%%%{1,[0]%%%}");
  polynome q = make_poly(1, {{gen(1), {3}}, {gen(1), {1}}});
  // Here [2] falls between q's [3] and [1], so appending would break the order. The terms are
  // merged, and the two at [1] add up to 2.
  polynome_add_assign(q, make_poly(1, {{gen(1), {2}}, {gen(1), {1}}}));
  EXPECT_EQ(ptext(q), "%%%{1,[3]%%%}+%%%{1,[2]%%%}+%%%{2,[1]%%%}");
  // An empty polynome of dim 0 takes over the dimension of what is added to it.
  polynome empty(0);
  polynome_add_assign(empty, q);
  EXPECT_EQ(empty.dim, 1);
  EXPECT_TRUE(same_poly(empty, q));
}

TEST(PolyScalar, ProductsAndQuotients) {
  const polynome p = make_poly(2, {{gen(3), {1, 0}}, {gen(2), {0, 1}}});
  EXPECT_TRUE(same_poly(polynome_mul_gen(p, gen(1)), p));
  EXPECT_TRUE(polynome_mul_gen(p, gen(0)).coord.empty());
  EXPECT_EQ(ptext(polynome_mul_gen(p, gen(-2))), "%%%{-6,[1,0]%%%}+%%%{-4,[0,1]%%%}");
  EXPECT_EQ(ptext(gen_mul_polynome(gen(2), p)), "%%%{6,[1,0]%%%}+%%%{4,[0,1]%%%}");
  polynome inplace = p;
  // Source and destination are the same object here and in the doubling below, so the result must
  // not depend on terms already overwritten.
  polynome_mul_gen_into(inplace, gen(0), inplace);
  EXPECT_TRUE(inplace.coord.empty());
  polynome twice = p;
  polynome_mul_gen_into(twice, gen(2), twice);
  EXPECT_EQ(ptext(twice), "%%%{6,[1,0]%%%}+%%%{4,[0,1]%%%}");
  EXPECT_TRUE(same_poly(polynome_div_gen(p, gen(1)), p));
  // The division is rational and never fails on a remainder: 3/2 stays a fraction, while 2/2
  // becomes the integer 1.
  EXPECT_EQ(ptext(polynome_div_gen(p, gen(2))), "%%%{3/2,[1,0]%%%}+%%%{1,[0,1]%%%}");
  // Exponents add and coefficients multiply: 3 at [1,0] shifted by [1,1] and times 2 gives 6 at
  // [2,1].
  EXPECT_EQ(ptext(polynome_shift_mul(p, index_m({1, 1}), gen(2))), "%%%{6,[2,1]%%%}+%%%{4,[1,2]%%%}");
  EXPECT_EQ(ptext(polynome_shift(p, index_m({0, 2}))), "%%%{3,[1,2]%%%}+%%%{2,[0,3]%%%}");
}

TEST(PolyScalar, ModularCoefficientsAndVanishingProducts) {
  const polynome p = make_poly(1, {{gen_makemod(gen(3), gen(7)), {1}}, {gen_makemod(gen(2), gen(7)), {0}}});
  // 10 is taken modulo 7, so the product is by 3.
  EXPECT_EQ(ptext(polynome_mul_gen(p, gen(10))), ptext(polynome_mul_gen(p, gen_makemod(gen(3), gen(7)))));
  // Residues print in symmetric form: 3*3 = 9 gives 2, and 2*3 = 6 gives -1 modulo 7.
  EXPECT_EQ(ptext(polynome_mul_gen(p, gen(10))), "%%%{2 % 7,[1]%%%}+%%%{-1 % 7,[0]%%%}");
  // A product that vanishes modulo the modulus leaves no term behind.
  const polynome q = make_poly(1, {{gen_makemod(gen(2), gen(4)), {1}}, {gen_makemod(gen(1), gen(4)), {0}}});
  // The leading term becomes 2*2 = 4, zero modulo 4, and goes; the constant 1*2 = 2 stays and now
  // leads.
  const polynome r = polynome_mul_gen(q, gen(2));
  EXPECT_TRUE(well_formed(r));
  EXPECT_EQ(ptext(r), "%%%{2 % 4,[0]%%%}");
  polynome s = q;
  polynome_mul_gen_into(s, gen(2), s);
  EXPECT_TRUE(same_poly(s, r));
  // Approximate products that fall below the epsilon are dropped as well.
  const polynome tiny = make_poly(1, {{gen(1e-9), {1}}, {gen(1.0), {0}}});
  // 1e-9 * 1e-5 = 1e-14 is dropped, while the constant, now 1e-5, is kept.
  const polynome scaled = polynome_mul_gen(tiny, gen(1e-5));
  EXPECT_EQ(scaled.coord.size(), 1u);
  EXPECT_TRUE(well_formed(scaled));
}

// Halves even coefficients, sends odd ones to 0.
gen half_of_even(const gen& c) { return c.val % 2 ? gen(0) : gen(c.val / 2); }

TEST(PolyApply, DropsZeroResults) {
  polynome p = make_poly(1, {{gen(2), {2}}, {gen(3), {1}}, {gen(4), {0}}});
  polynome_set_order(p, order_tdeg);
  // The 3 is odd and maps to 0, so its term disappears. The tdeg order set on p is there to show
  // that the result does not inherit it.
  const polynome r = polynome_apply(p, half_of_even);
  EXPECT_EQ(ptext(r), "%%%{1,[2]%%%}+%%%{2,[0]%%%}");
  EXPECT_EQ(polynome_order_code(r), order_plex);
}

TEST(PolyContent, ContentNormsAndRemoval) {
  polynome p = make_poly(1, {{gen(6), {1}}, {gen(4), {0}}});
  EXPECT_EQ(polynome_content(p).val, 2);
  // Returns the content and also divides p by it in place: 6 and 4 become 3 and 2.
  EXPECT_EQ(polynome_remove_content(p).val, 2);
  EXPECT_EQ(ptext(p), "%%%{3,[1]%%%}+%%%{2,[0]%%%}");
  // Without terms the content is 1 rather than 0, so a caller can still divide by it.
  EXPECT_EQ(polynome_content(polynome(1)).val, 1);
  EXPECT_EQ(polynome_content(make_poly(1, {{gen(-4), {1}}})).val, 4);  // gcd(c, c)
  // A gcd of 1 met first still drops with the fractions after it.
  const struct {
    polynome p;
    gen content;
  } rows[] = {
      {make_poly(1, {{gen(1), {2}}, {ratio(1, 4), {1}}, {ratio(-1, 2), {0}}}), ratio(1, 4)},
      {make_poly(1, {{gen(3), {2}}, {gen(2), {1}}, {ratio(1, 6), {0}}}), ratio(1, 6)},
      {make_poly(1, {{gen(1), {1}}, {gauss(1, 1), {0}}}), gen(1)},
      {make_poly(1, {{gen(1), {1}}, {frac(gauss(1, 1), gen(2)), {0}}}), ratio(1, 2)},
  };
  // In the second row gcd(3, 2) is already 1, but 1/6 brings it down to 1/6; a loop that stopped
  // at 1 would return the wrong content.
  for (const auto& r : rows)
    EXPECT_TRUE(gen_equal(polynome_content(r.p), r.content)) << ptext(r.p) << ": " << gen_print(polynome_content(r.p), nullptr);
  gen norm;
  EXPECT_TRUE(polynome_integer_norm(make_poly(1, {{gen(3), {1}}, {gen(-5), {0}}}), norm));
  EXPECT_EQ(norm.val, 5);
  // One fraction among the coefficients is enough for a false return, so norm may be used only
  // after true.
  EXPECT_FALSE(polynome_integer_norm(make_poly(1, {{gen(1), {1}}, {ratio(1, 2), {0}}}), norm));
  EXPECT_TRUE(polynome_integer_norm(polynome(1), norm));
  EXPECT_EQ(norm.val, 1);
  EXPECT_EQ(polynome_max_abs_coeff(make_poly(1, {{gen(3), {1}}, {gen(-5), {0}}})).val, 5);
  // The two norms differ on an empty polynome: 0 here, 1 from the integer norm above.
  EXPECT_EQ(polynome_max_abs_coeff(polynome(2)).val, 0);
}

TEST(PolyTpow, PowersAndErrors) {
  const polynome p = make_poly(1, {{gen(1), {1}}, {gen(1), {0}}});
  EXPECT_EQ(error_text([&] { Tpow(p, -1); }), "poly/Tpow n<0 Error: Bad Argument Value");
  // The zero polynome to the power 0 is the constant 1, in the same number of variables.
  EXPECT_TRUE(polynome_is_one(Tpow(polynome(2), 0)));
  EXPECT_EQ(Tpow(polynome(2), 0).dim, 2);
  EXPECT_TRUE(Tpow(polynome(2), 3).coord.empty());
  polynome m = make_poly(1, {{gen(3), {2}}});
  polynome_set_order(m, order_tdeg);
  // With a single term the power is direct: 3^4 = 81 at exponent 2*4 = 8.
  const polynome m4 = Tpow(m, 4);
  EXPECT_EQ(ptext(m4), "%%%{81,[8]%%%}");
  EXPECT_EQ(polynome_order_code(m4), order_plex);
  EXPECT_EQ(ptext(Tpow(p, 3)), "%%%{1,[3]%%%}+%%%{3,[2]%%%}+%%%{3,[1]%%%}+%%%{1,[0]%%%}");
  // (2 % 4)^2 vanishes: no zero term is left.
  EXPECT_TRUE(Tpow(make_poly(1, {{gen_makemod(gen(2), gen(4)), {1}}}), 2).coord.empty());
}

TEST(PolyTrim, LeadingTerms) {
  polynome a = make_poly(1, {{gen(1), {3}}, {gen(1), {2}}, {gen(1), {0}}});
  polynome_trim_leading(a, 2);
  EXPECT_EQ(ptext(a), "%%%{1,[0]%%%}");
  polynome b = make_poly(1, {{gen(1), {3}}, {gen(1), {2}}});
  // Trimming as many terms as there are would leave nothing, so b stays whole; asking for more, as
  // with c, changes nothing either.
  polynome_trim_leading(b, 2);
  EXPECT_EQ(b.coord.size(), 2u);
  polynome c = make_poly(1, {{gen(1), {1}}, {gen(1), {0}}});
  polynome_trim_leading(c, 5);
  EXPECT_EQ(c.coord.size(), 2u);
}

TEST(PolyBigintAddProduct, Accumulates) {
  // The three calls pair small with small, big with small and big with big, and add up in acc;
  // scratch only lends its storage to the products.
  mpz_holder acc, scratch;
  bigint_add_product(acc.z, scratch.z, gen(3), gen(-4));
  bigint_add_product(acc.z, scratch.z, big("100000000000000000000"), gen(2));
  bigint_add_product(acc.z, scratch.z, big("100000000000000000000"), big("100000000000000000000"));
  EXPECT_EQ(gmp_text(mpz_get_str(nullptr, 10, acc.z)), "10000000000000000000199999999999999999988");  // 10^40 + 2*10^20 - 12
}

}  // namespace
}  // namespace zarn
