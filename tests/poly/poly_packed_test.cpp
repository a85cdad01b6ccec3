// Packed exponents and term lists: packing, the packers' checks, complete
// and incremental unpacking, and the machine/big integer conversions.
#include <gtest/gtest.h>

#include "poly/poly_packed.h"
#include "poly_test_util.h"
#include "test_util.h"

namespace zarn {
namespace {

// Checks how an exponent vector is packed into one machine word, how polynomes become lists of
// words with coefficients, and how both are undone. Exponents are the digits of a mixed-radix
// number whose last variable varies fastest, so for digits below their radices the order of the
// words is the plex order of the terms. Packer and unpacker must be given the same radices, and
// the unpackers also take the dimension from them. The int64, double and modular packers return
// false when a coefficient does not suit the list; the remaining conversions move single integers
// between int64 and GMP.
TEST(PackedExponents, RuleAndInverse) {
  // {2,3,4} packs to 59 here. The sum checked last is {1,2,0} as 30 plus {1,1,4} as 29, again 59,
  // which is why multiplying monomials can be done by adding their words.
  const radix_vector r{3, 4, 5};
  EXPECT_EQ(pack_exponent32(index_m({2, 3, 4}), r), (2u * 4 + 3) * 5 + 4);
  EXPECT_EQ(pack_exponent64(index_m({2, 3, 4}), r), (2u * 4 + 3) * 5 + 4);
  index_t e;
  unpack_exponent32((2u * 4 + 3) * 5 + 4, r, e);
  EXPECT_EQ(e, (index_t{2, 3, 4}));
  unpack_exponent64(0, r, e);
  EXPECT_EQ(e, (index_t{0, 0, 0}));
  // One variable: the word is the exponent; radix 1 contributes nothing.
  EXPECT_EQ(pack_exponent32(index_m({17}), {40}), 17u);
  // (2 * 1 + 0) * 2 + 1 = 5. Unpacking takes remainders from the right: 5 % 2 = 1, then 2 % 1 = 0,
  // which leaves 2.
  EXPECT_EQ(pack_exponent32(index_m({2, 0, 1}), {3, 1, 2}), 5u);
  unpack_exponent32(5u, {3, 1, 2}, e);
  EXPECT_EQ(e, (index_t{2, 0, 1}));
  // Additive while the sums stay below the radices.
  EXPECT_EQ(pack_exponent64(index_m({1, 2, 0}), r) + pack_exponent64(index_m({1, 1, 4}), r),
            pack_exponent64(index_m({2, 3, 4}), r));
}

TEST(PackedLists, EmptyPolynomesAndLists) {
  std::vector<packed_term32> l;
  to_packed32(polynome(3), {2, 2, 2}, l);
  EXPECT_TRUE(l.empty());
  // The destination starts with a term and dimension 1, so the checks show that unpacking an empty
  // list drops the old terms and sets the dimension to the three radices.
  polynome out = make_poly(1, {{gen(1), {1}}});
  from_packed32(l, {2, 2, 2}, out);
  EXPECT_TRUE(out.coord.empty());
  EXPECT_EQ(out.dim, 3);
  std::vector<int64_term64> l64;
  // A starting value other than 0, to show that the maximum is written even when there are no
  // terms.
  std::uint64_t m = 99;
  EXPECT_TRUE(to_int64_terms64(polynome(2), {2, 2}, l64, m));
  EXPECT_EQ(m, 0u);
}

TEST(PackedLists, Int64PackerAcceptsAtMost62Bits) {
  std::vector<int64_term32> l;
  std::uint64_t m = 0;
  // 2^62 - 1 is the largest magnitude of 62 bits. The packer also reports the largest absolute
  // value in m, here that of the negative coefficient.
  const gen b62 = gen_sub(gen_pow_int(gen(2), 62), gen(1));
  EXPECT_TRUE(to_int64_terms32(make_poly(1, {{gen_neg(b62), {1}}, {gen(5), {0}}}), {3}, l, m));
  EXPECT_EQ(m, (std::uint64_t(1) << 62) - 1);
  EXPECT_EQ(l[0].coeff, -static_cast<std::int64_t>((std::uint64_t(1) << 62) - 1));
  EXPECT_EQ(l[0].word, 1u);
  EXPECT_FALSE(to_int64_terms32(make_poly(1, {{gen_pow_int(gen(2), 62), {1}}}), {3}, l, m));  // 63 bits
  EXPECT_FALSE(to_int64_terms32(make_poly(1, {{ratio(1, 2), {1}}}), {3}, l, m));
  EXPECT_FALSE(to_int64_terms32(make_poly(1, {{gen(0.5), {1}}}), {3}, l, m));
  EXPECT_FALSE(to_int64_terms32(make_poly(1, {{x(), {1}}}), {3}, l, m));
  // A refused packing keeps what it packed so far.
  EXPECT_FALSE(to_int64_terms32(make_poly(1, {{gen(3), {2}}, {ratio(1, 2), {1}}}), {3}, l, m));
  // The terms are sorted, so 3*x^2 is packed before 1/2 stops the packer. The count of 1 also
  // shows that entries from earlier calls are gone; after a false return the list must not be
  // taken for the whole polynome.
  EXPECT_EQ(l.size(), 1u);
}

TEST(PackedLists, DoubleAndModularPackers) {
  std::vector<double_term32> d;
  EXPECT_TRUE(to_double_terms32(make_poly(1, {{gen(1.5), {1}}, {gen(-2.0), {0}}}), {2}, d));
  // An exact integer is not converted: one coefficient of another type refuses the whole list.
  EXPECT_FALSE(to_double_terms32(make_poly(1, {{gen(1.5), {1}}, {gen(2), {0}}}), {2}, d));
  std::vector<int_term32> m;
  // Residues are symmetric around 0: modulo 7, 5 becomes -2 while 3 stays 3.
  EXPECT_TRUE(to_int_terms32(make_poly(1, {{gen(7), {2}}, {gen(5), {1}}, {gen(3), {0}}}), {3}, m, 7));
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].coeff, 0);  // a multiple of the modulus stays as a zero term
  EXPECT_EQ(m[1].coeff, -2);
  EXPECT_EQ(m[2].coeff, 3);
  polynome kept;
  from_int_terms32(m, {3}, kept);
  // The residue unpackers leave out zero coefficients: no term is zero.
  EXPECT_EQ(ptext(kept), "%%%{-2,[1]%%%}+%%%{3,[0]%%%}");
  EXPECT_FALSE(to_int_terms32(make_poly(1, {{x(), {1}}}), {3}, m, 7));
  std::vector<int_term64> m64;
  // The big integer is reduced before it is stored: it ends in 7, so modulo 10 it gives -3. Its
  // word is 1 * 2 + 1 = 3.
  EXPECT_TRUE(to_int_terms64(make_poly(2, {{big("100000000000000000007"), {1, 1}}}), {2, 2}, m64, 10));
  EXPECT_EQ(m64[0].coeff, -3);
  EXPECT_EQ(m64[0].word, 3u);
  polynome out;
  from_int_terms64(m64, {2, 2}, out);
  EXPECT_EQ(ptext(out), "%%%{-3,[1,1]%%%}");
}

TEST(PackedLists, IncrementalUnpackingEqualsComplete) {
  // The radix product is 120, so the words run from 0 to 119. For example, 112 is {4,2,4} and 108
  // is {4,2,0}, a difference equal to the last exponent 4; from 96, {4,0,0}, to 95, {3,3,5}, every
  // digit changes.
  const radix_vector r{5, 4, 6};
  std::mt19937 rng(8);
  // Decreasing words, including pairs that differ in the last digit only
  // and pairs whose difference is exactly the last exponent.
  std::vector<std::uint32_t> words{119, 118, 113, 112, 108, 102, 96, 95, 90, 30, 29, 24, 6, 5, 0};
  for (int k = 0; k < 40; ++k) words.push_back(rng() % 120);
  // Sorting comes first because std::unique removes only neighbouring duplicates.
  std::sort(words.begin(), words.end(), std::greater<std::uint32_t>());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  std::vector<packed_term32> terms;
  std::vector<int64_term32> ints;
  std::vector<double_term32> doubles;
  // The coefficient w + 1 is nonzero even for word 0 and differs for each word, so a term unpacked
  // to the wrong place shows.
  for (std::uint32_t w : words) {
    terms.emplace_back(gen(static_cast<int>(w) + 1), w);
    ints.push_back(int64_term32{static_cast<std::int64_t>(w) + 1, w});
    doubles.push_back(double_term32{w + 1.0, w});
  }
  polynome complete, incremental;
  from_packed32(terms, r, complete);
  from_packed32_sorted(terms, r, incremental);
  EXPECT_TRUE(same_poly(complete, incremental));
  from_int64_terms32(ints, r, incremental);
  EXPECT_TRUE(same_poly(complete, incremental));
  // same_poly compares coefficients structurally, so the expected integers are turned into doubles
  // first. Reading val is enough, as the coefficients are at most 120.
  polynome from_doubles, expected = polynome_apply(complete, [](const gen& c) { return gen(static_cast<double>(c.val)); });
  from_double_terms32(doubles, r, from_doubles);
  EXPECT_TRUE(same_poly(from_doubles, expected));
  std::vector<int64_term64> ints64;
  for (const auto& t : ints) ints64.push_back(int64_term64{t.coeff, t.word});
  from_int64_terms64(ints64, r, incremental);
  EXPECT_TRUE(same_poly(complete, incremental));
}

TEST(PackedLists, UnpackersKeepTheDestinationOrders) {
  polynome out(1);
  polynome_set_order(out, order_tdeg);
  // With radices {3,3} the word 7 is 2 * 3 + 1, that is {2,1}.
  std::vector<packed_term64> t{packed_term64(gen(2), 7)};
  from_packed64(t, {3, 3}, out);
  EXPECT_EQ(out.dim, 2);
  EXPECT_EQ(polynome_order_code(out), order_tdeg);
  EXPECT_EQ(ptext(out), "%%%{2,[2,1]%%%}");
}

TEST(PackedIntegers, MachineAndBigConversions) {
  mpz_holder z, tmp;
  for (std::int64_t v : {std::int64_t(0), std::int64_t(-5), std::int64_t(2147483647), std::int64_t(-2147483648LL),
                         std::int64_t(1) << 40, -(std::int64_t(1) << 62) + 3, INT64_MAX, INT64_MIN}) {
    bigint_from_int64(v, z.z);
    EXPECT_EQ(gmp_text(mpz_get_str(nullptr, 10, z.z)), std::to_string(v));
    // The way back is tried only for magnitudes of at most 62 bits, which leaves out INT64_MAX (63
    // bits) and INT64_MIN (64 bits).
    if (mpz_sizeinbase(z.z, 2) <= 62) {
      std::int64_t back = 0;
      bigint_to_int64(z.z, tmp.z, back);
      EXPECT_EQ(back, v);
      EXPECT_EQ(mpz_get_si(z.z), v);  // x is left unchanged
    }
  }
  std::int64_t out = 0;
  // gen_to_int64 reaches further than the 62-bit list packer: -(2^63 - 1) is accepted, 2^63 is
  // refused.
  EXPECT_TRUE(gen_to_int64(big("-9223372036854775807"), out));
  EXPECT_EQ(out, -INT64_MAX);
  EXPECT_FALSE(gen_to_int64(big("9223372036854775808"), out));
  EXPECT_FALSE(gen_to_int64(gen(0.5), out));
}

}  // namespace
}  // namespace zarn
