// The product dispatcher: the thresholds of its decision tree, and every
// path checked against the schoolbook product on seeded random inputs.
#include <gtest/gtest.h>

#include "arith/modular.h"
#include "poly/poly_modular.h"
#include "poly/poly_mul.h"
#include "poly_test_util.h"
#include "test_util.h"

namespace zarn {
namespace {

using path = smallmult_path;

// Runs the dispatcher on an output that has the dimension and orders of a. The path it took goes
// to taken, which may be null. The default modulus 0 asks for the exact product.
polynome product_by(const polynome& a, const polynome& b, path* taken, const gen& modulus = gen(0)) {
  polynome out = polynome_ctor_dim_like(a.dim, a);
  const path p = smallmult_traced(a, b, out, modulus);
  if (taken) *taken = p;
  return out;
}

// Computes the reference result directly, without the dispatcher, so it does not depend on the
// choice being tested.
polynome schoolbook(const polynome& a, const polynome& b) {
  polynome out = polynome_ctor_dim_like(a.dim, a);
  polynome_mul_schoolbook(a, b, out);
  return out;
}

// A univariate polynome with a term for every exponent in [0, degree] that
// the step hits, coefficient c (k) for the k-th term.
template <class F>
polynome univariate(int degree, int step, F c) {
  polynome p(1);
  int k = 0;
  // Exponents count down from degree, so the terms are already in decreasing order. Degree 16383
  // with step 1000 gives 16383, 15383, ..., 383: 17 terms, enough for the packed paths at a chosen
  // degree.
  for (int e = degree; e >= 0; e -= step) p.coord.emplace_back(c(k++), index_m({e}));
  return p;
}

// All coefficients are 1 and only the first variable occurs, which lets the term count alone be
// varied while sizes and coefficients stay harmless.
polynome ones(int dim, int terms, int degree_step) {
  polynome p(dim);
  for (int k = terms - 1; k >= 0; --k) {
    index_t e(static_cast<std::size_t>(dim), 0);
    e[0] = k * degree_step;
    p.coord.emplace_back(gen(1), index_m(e));
  }
  return p;
}

TEST(SmallmultTrivial, EmptyOneAndSingleTerms) {
  const polynome a = make_poly(2, {{gen(2), {1, 0}}, {gen(3), {0, 1}}});
  polynome b = make_poly(2, {{gen(5), {2, 2}}, {gen(1), {0, 0}}});
  // The constant factor keeps its default order, so the order check on the product below can only
  // pass if the orders were taken from b.
  polynome_set_order(b, order_tdeg);
  path taken;
  EXPECT_TRUE(product_by(polynome(2), b, &taken).coord.empty());
  EXPECT_EQ(taken, path::trivial);
  EXPECT_TRUE(product_by(a, polynome(2), &taken).coord.empty());
  // a = 1 gives b itself: its coefficients and its orders.
  const polynome one = polynome_from_constant(gen(1), 2);
  const polynome r = product_by(one, b, &taken);
  EXPECT_TRUE(same_poly(r, b));
  EXPECT_EQ(polynome_order_code(r), order_tdeg);
  EXPECT_TRUE(same_poly(product_by(a, one, &taken), a));
  // One term on either side is a shifted product, whatever the other size.
  const polynome big = ones(1, 300, 1);
  const polynome single = make_poly(1, {{gen(3), {2}}});
  EXPECT_EQ(product_by(single, big, &taken).coord.size(), 300u);
  EXPECT_EQ(taken, path::trivial);
  EXPECT_TRUE(same_poly(product_by(big, single, &taken), schoolbook(big, single)));
  EXPECT_EQ(taken, path::trivial);
}

// The outcomes pin the rule from both sides: 8 and 8 terms are packed, a factor of 7 needs more
// than 50 terms opposite it, and 8 against 7 is not enough.
TEST(SmallmultThresholds, TermCounts) {
  path taken;
  product_by(ones(1, 8, 1), ones(1, 8, 1), &taken);
  EXPECT_EQ(taken, path::int64_32);  // 8 and 8: packed
  product_by(ones(1, 7, 1), ones(1, 50, 1), &taken);
  EXPECT_EQ(taken, path::schoolbook);  // 7 and 50: schoolbook
  // The same counts exchanged, since the choice must not depend on which factor comes first.
  product_by(ones(1, 50, 1), ones(1, 7, 1), &taken);
  EXPECT_EQ(taken, path::schoolbook);
  product_by(ones(1, 7, 1), ones(1, 51, 1), &taken);
  EXPECT_EQ(taken, path::int64_32);  // 7 and 51: packed
  product_by(ones(1, 8, 1), ones(1, 7, 1), &taken);
  EXPECT_EQ(taken, path::schoolbook);
}

// The radix of a variable is the sum of its degrees in both factors plus one, and the dense size
// is the product of the radices. Each case here has at least 8 terms in both factors, so the size
// decides the path, not the counts.
TEST(SmallmultThresholds, DenseSizes) {
  path taken;
  auto one = [](int) { return gen(1); };
  // Degrees 100 and 200: radix 301, machine integers in 32-bit words.
  EXPECT_TRUE(same_poly(product_by(univariate(100, 1, one), univariate(200, 1, one), &taken),
                        schoolbook(univariate(100, 1, one), univariate(200, 1, one))));
  EXPECT_EQ(taken, path::int64_32);
  // Dense size 32767 stays in 32-bit words, 32768 moves to 64-bit words.
  product_by(univariate(16383, 1000, one), univariate(16383, 1000, one), &taken);
  EXPECT_EQ(taken, path::int64_32);  // radix 32767
  // Degrees 16384 and 16383 give 16384 + 16383 + 1 = 32768, one more than the case above.
  const polynome a = univariate(16384, 1000, one), b = univariate(16383, 1000, one);
  EXPECT_TRUE(same_poly(product_by(a, b, &taken), schoolbook(a, b)));
  EXPECT_EQ(taken, path::int64_64);  // radix 32768
  // Degrees 20000 and 20000 use 64-bit words.
  product_by(univariate(20000, 100, one), univariate(20000, 100, one), &taken);
  EXPECT_EQ(taken, path::int64_64);
  // Two variables: radices 16383 * 65536 = 1073676288 is the last 64-bit
  // size; 16383 * 65537 goes to the schoolbook product.
  auto two_vars = [](int d0, int d1) {
    // Builds eight terms with exponents (k, k), except that k = 7 has d0 as its first exponent and
    // k = 0 has d1 as its second. With both 0, the list starts at (0, 7) followed by (6, 6), so it
    // has to be sorted.
    polynome p(2);
    for (int k = 7; k >= 0; --k) p.coord.emplace_back(gen(k + 1), index_m({k == 7 ? d0 : k, k == 0 ? d1 : k}));
    polynome_sort(p);
    return p;
  };
  const polynome q = two_vars(0, 0);  // degrees 6 and 7
  // Against q the radices are 16376 + 6 + 1 = 16383 and 65528 + 7 + 1 = 65536. Raising the second
  // degree by one below gives 65537 and crosses the limit.
  const polynome p = two_vars(16376, 65528);
  EXPECT_TRUE(same_poly(product_by(p, q, &taken), schoolbook(p, q)));
  EXPECT_EQ(taken, path::int64_64);
  const polynome p2 = two_vars(16376, 65529);
  EXPECT_TRUE(same_poly(product_by(p2, q, &taken), schoolbook(p2, q)));
  EXPECT_EQ(taken, path::schoolbook);
}

// Moduli from 1 to 46339 take the modular path. From 46340 on the modulus is ignored and the
// product comes back exact, so a caller wanting residues must reduce it.
TEST(SmallmultThresholds, Moduli) {
  path taken;
  auto coeff = [](int k) { return gen(40000 + 37 * k); };
  const polynome a = univariate(20, 1, coeff), b = univariate(15, 1, coeff);
  const polynome exact = schoolbook(a, b);
  const polynome reduced = product_by(a, b, &taken, gen(46339));
  EXPECT_EQ(taken, path::modular32);
  for (const monomial& m : reduced.coord) {
    ASSERT_EQ(m.coeff.type, _SMALLINT_);
    EXPECT_LT(std::abs(m.coeff.val), 46339);
  }
  // The modular path may return either representative of a class, for instance a negative one, so
  // both sides are brought to the same form before comparing.
  EXPECT_TRUE(same_poly(polynome_smod(reduced, gen(46339)), polynome_smod(exact, gen(46339))));
  EXPECT_TRUE(same_poly(product_by(a, b, &taken, gen(46340)), exact));
  EXPECT_NE(taken, path::modular32);
  EXPECT_TRUE(same_poly(product_by(a, b, &taken, big("100000000000000000000")), exact));
  EXPECT_TRUE(same_poly(product_by(a, b, &taken, gen(0)), exact));
  // Modulo 1 every residue is 0. Only the choice of path is checked here.
  product_by(a, b, &taken, gen(1));
  EXPECT_EQ(taken, path::modular32);
}

TEST(SmallmultThresholds, MultiPrimeReconstruction) {
  path taken;
  // Coefficients near 2^40 in 100-term factors: x about 1.3e7, n = 1.
  auto near40 = [](int k) { return gen_from_int64((1LL << 40) - 12345 * k * (k % 2 ? 1 : -1)); };
  // The estimate in the comment above is 100 products of about 2^80 divided by 2^63, that is 100 *
  // 2^17 = 13107200.
  const polynome a = univariate(99, 1, near40), b = univariate(99, 1, near40);
  const polynome r = product_by(a, b, &taken);
  EXPECT_EQ(taken, path::int64_32_multiprime);
  EXPECT_TRUE(same_poly(r, schoolbook(a, b)));
  // Coefficients above 2^63 in the product, negative ones, and products up
  // to four primes.
  for (long long scale : {1LL << 50, 1LL << 58, (1LL << 61) + 12345}) {
    // Every third coefficient is negative, so sums mix signs. At the largest scale a single
    // product is near 2^122, far outside what a 64-bit image can hold.
    auto c = [scale](int k) { return gen_from_int64(k % 3 ? scale - k : -scale + 7 * k); };
    const polynome p = univariate(60, 1, c), q = univariate(40, 1, c);
    EXPECT_TRUE(same_poly(product_by(p, q, &taken), schoolbook(p, q))) << scale;
    EXPECT_EQ(taken, path::int64_32_multiprime) << scale;
  }
}

// The double kernel needs doubles on both sides: doubles against integers go to the general path.
TEST(SmallmultThresholds, DoublesAndMixedKinds) {
  path taken;
  // Multiples of 0.25 this small are exact in binary, and so are their products and sums, so
  // comparing with the schoolbook product does not depend on the order of addition.
  auto d = [](int k) { return gen(0.5 + k * 0.25); };
  auto i = [](int k) { return gen(k + 1); };
  const polynome a = univariate(10, 1, d), b = univariate(12, 1, d), c = univariate(12, 1, i);
  EXPECT_TRUE(same_poly(product_by(a, b, &taken), schoolbook(a, b)));
  EXPECT_EQ(taken, path::double32);
  EXPECT_TRUE(same_poly(product_by(a, c, &taken), schoolbook(a, c)));
  EXPECT_EQ(taken, path::general32);
  // Tiny double coefficients are kept by the double kernel.
  auto tiny = [](int k) { return gen(k % 2 ? 1e-6 : 2e-6); };
  // Eleven terms of degree 0 to 10 square to degrees 0 to 20. All products are positive, so none
  // of the 21 sums can cancel.
  const polynome t = univariate(10, 1, tiny);
  const polynome tt = product_by(t, t, &taken);
  EXPECT_EQ(taken, path::double32);
  EXPECT_EQ(tt.coord.size(), 21u);  // every coefficient about 1e-12, below the epsilon, kept
}

// Every path on seeded random inputs against the schoolbook product (and
// the product with the factors exchanged).
struct random_case {
  // Label printed when a check of this case fails.
  const char* what;
  int dim, terms_a, terms_b, maxdeg;
  coeff_kind kind;
  path expected;
};

// One generator serves the whole table, so adding, removing or reordering a case changes the
// operands of the cases after it. The expected path must hold for every draw, which means that
// sizes in the tables should stay clear of the thresholds.
void check_random_cases(const random_case* cases, std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  for (std::size_t k = 0; k < n; ++k) {
    const random_case& c = cases[k];
    for (int round = 0; round < 2; ++round) {
      const polynome a = random_poly(rng, c.dim, c.terms_a, c.maxdeg, c.kind);
      const polynome b = random_poly(rng, c.dim, c.terms_b, c.maxdeg, c.kind);
      path taken;
      const polynome r = product_by(a, b, &taken);
      EXPECT_EQ(taken, c.expected) << c.what;
      EXPECT_TRUE(well_formed(r)) << c.what;
      EXPECT_TRUE(same_poly(r, schoolbook(a, b))) << c.what;
      // Double sums depend on their order; the exact kinds do not.
      if (c.kind != coeff_kind::doubles) {
        // For exact coefficients the product is commutative term for term, so exchanging the
        // factors must give the identical polynome.
        EXPECT_TRUE(same_poly(polynome_mul(b, a), r)) << c.what << " (commuted)";
      }
    }
  }
}

TEST(SmallmultRandom, Words32PathsEqualSchoolbook) {
  const random_case cases[] = {
      {"small sizes", 2, 5, 6, 4, coeff_kind::small, path::schoolbook},
      {"machine integers, 32-bit words", 3, 40, 30, 6, coeff_kind::small, path::int64_32},
      {"multi-prime", 2, 30, 30, 10, coeff_kind::word, path::int64_32_multiprime},
      {"doubles", 2, 30, 25, 8, coeff_kind::doubles, path::double32},
      {"rationals, 32-bit words", 2, 20, 20, 6, coeff_kind::rationals, path::general32},
      {"big integers, 32-bit words", 2, 20, 20, 6, coeff_kind::big, path::general32},
  };
  check_random_cases(cases, sizeof cases / sizeof cases[0], 20250101);
}

// The degrees push the dense size past 32767: degree 40 in both factors and three variables would
// give 81^3 = 531441. Degree 15000 in two variables would give 30001^2 = 900060001, still under
// the last 64-bit size of 1073676288.
TEST(SmallmultRandom, Words64PathsEqualSchoolbook) {
  const random_case cases[] = {
      {"machine integers, 64-bit words", 3, 40, 40, 40, coeff_kind::small, path::int64_64},
      {"words, 64-bit words", 3, 40, 40, 40, coeff_kind::word, path::general64},
      {"big integers, 64-bit words", 3, 30, 30, 40, coeff_kind::big, path::general64},
      {"mixed integers, 64-bit words", 2, 40, 40, 300, coeff_kind::mixed_int, path::general64},
      {"rationals, 64-bit words", 2, 25, 25, 300, coeff_kind::rationals, path::general64},
      {"spread words, 64-bit", 2, 40, 40, 15000, coeff_kind::word, path::general64},
      {"spread machine integers", 2, 40, 40, 15000, coeff_kind::small, path::int64_64},
  };
  check_random_cases(cases, sizeof cases / sizeof cases[0], 20250102);
}

// The largest modulus is the last one the modular path accepts. Both sides are reduced with
// polynome_smod because residues may differ by a multiple of m.
TEST(SmallmultRandom, ModularPathEqualsReducedSchoolbook) {
  std::mt19937 rng(77);
  for (int m : {2, 7, 46337, 46339}) {
    const polynome a = random_poly(rng, 2, 30, 8, coeff_kind::word);
    const polynome b = random_poly(rng, 2, 25, 8, coeff_kind::word);
    path taken;
    const polynome r = product_by(a, b, &taken, gen(m));
    EXPECT_EQ(taken, path::modular32);
    EXPECT_TRUE(well_formed(r));
    EXPECT_TRUE(same_poly(polynome_smod(r, gen(m)), polynome_smod(schoolbook(a, b), gen(m)))) << m;
  }
}

// A product must carry the order of its factors and be sorted by it. Its terms are then checked by
// resorting it to order_plex and comparing with the product of the resorted factors, which must be
// the same polynome.
TEST(SmallmultOrders, ProductsKeepTheOrderOfTheirPolynomes) {
  std::mt19937 rng(3);
  for (int order : {order_tdeg, order_revlex}) {
    polynome a = random_poly(rng, 3, 30, 5, coeff_kind::small), b = random_poly(rng, 3, 30, 5, coeff_kind::small);
    polynome_set_order(a, order);
    polynome_set_order(b, order);
    const polynome r = polynome_mul(a, b);
    EXPECT_EQ(polynome_order_code(r), order);
    EXPECT_TRUE(well_formed(r));
    polynome plex = r;
    polynome_set_order(plex, order_plex);
    polynome pa = a, pb = b;
    polynome_set_order(pa, order_plex);
    polynome_set_order(pb, order_plex);
    EXPECT_TRUE(same_poly(plex, polynome_mul(pa, pb)));
  }
}

// The output starts with a recognizable term, 9 at exponent 9, and must still hold exactly that
// after the interrupted call.
TEST(SmallmultInterruption, StopsBeforeWriting) {
  polynome out = make_poly(1, {{gen(9), {9}}});
  ctrl_c_flag = 1;
  // Nine terms on each side are enough to leave the schoolbook path, as the term count test shows,
  // so the interruption is met in a packed product.
  EXPECT_EQ(error_text([&] { smallmult(ones(1, 9, 1), ones(1, 9, 1), out, gen(0)); }), "Stopped by Ctrl-C");
  EXPECT_EQ(ptext(out), "%%%{9,[9]%%%}");
}

}  // namespace
}  // namespace zarn
