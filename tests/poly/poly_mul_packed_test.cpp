// Products and sums of packed term lists, kernel by kernel, against a
// plain double loop over the pairs; both accumulation methods (chunked
// dense and hashed) are reached by the sizes used.
#include <gtest/gtest.h>

#include <map>

#include "arith/add.h"
#include "poly/poly_mul_packed.h"
#include "poly_test_util.h"

namespace zarn {
namespace {

// The reference: a map per product word, pairs in list order.
template <class Term, class Acc, class Step>
std::vector<std::pair<std::uint64_t, Acc>> reference_product(const std::vector<Term>& a, const std::vector<Term>& b,
                                                              Step step) {
  // Acc values start at zero when the map creates them, so a separate seen flag is needed: a sum
  // of 0 cannot tell an untouched word from one whose pairs have cancelled. The flag reaches step
  // as its last argument, true for the first pair of a word. Words that cancel stay in the result
  // with a zero sum, and callers that compare against a kernel dropping zeros must filter them.
  std::map<std::uint64_t, Acc> m;
  std::map<std::uint64_t, bool> seen;
  for (const Term& t : a)
    for (const Term& u : b) {
      // Widening before the addition keeps the sum of two 32-bit words from wrapping.
      const std::uint64_t w = static_cast<std::uint64_t>(t.word) + u.word;
      step(m[w], t.coeff, u.coeff, !seen[w]);
      seen[w] = true;
    }
  // Reverse iteration lists the words from largest to smallest, the order in which the tests
  // expect the kernels to write their output.
  return {m.rbegin(), m.rend()};
}

// Yields at most n terms, with distinct words below max_word and no zero coefficient. A repeated
// word overwrites the earlier draw, so small ranges give shorter lists: 70 draws below 40 leave at
// most 40 terms.
template <class Term>
std::vector<Term> random_terms(std::mt19937& rng, int n, std::uint64_t max_word, std::int64_t max_coeff) {
  std::map<std::uint64_t, std::int64_t> chosen;
  for (int k = 0; k < n; ++k) {
    // With max_coeff 1073741823 the remainder is taken modulo 2147483647, and subtracting
    // max_coeff moves 0..2147483646 to -1073741823..1073741823.
    const std::int64_t c = static_cast<std::int64_t>(rng() % (2 * static_cast<std::uint64_t>(max_coeff) + 1)) - max_coeff;
    // One 32-bit draw could not fill a range of 2^40, so two are combined: the shifted one reaches
    // bit 51. The shift binds tighter than the exclusive or. A zero coefficient becomes 1, since a
    // term list holds only nonzero terms.
    chosen[(static_cast<std::uint64_t>(rng()) << 20 ^ rng()) % max_word] = c ? c : 1;
  }
  std::vector<Term> out;
  for (const auto& e : chosen) out.push_back(Term{static_cast<decltype(Term::coeff)>(e.second), static_cast<decltype(Term::word)>(e.first)});
  std::shuffle(out.begin(), out.end(), rng);  // the products accept any order
  return out;
}

// Coefficients near 2^62 in size make products near 2^124, so nearly all the information above bit
// 63 is lost and only the wrapped word can be compared. The spans run from crowded words (sums
// below 79) to words so spread that few pairs meet.
TEST(PackedKernels, Int64WrapsModulo2To64) {
  std::mt19937 rng(1);
  for (std::uint64_t span : {std::uint64_t(40), std::uint64_t(3000), std::uint64_t(1) << 40}) {
    const auto a = random_terms<int64_term64>(rng, 70, span, INT64_MAX / 2);
    const auto b = random_terms<int64_term64>(rng, 50, span, INT64_MAX / 2);
    std::vector<int64_term64> out;
    int64_mul64(a, b, out, 0);
    // The reference accumulates in unsigned integers, where overflow wraps modulo 2^64. The same
    // sums in signed integers would be undefined behaviour.
    const auto want = reference_product<int64_term64, std::uint64_t>(
        a, b, [](std::uint64_t& c, std::int64_t x, std::int64_t y, bool) { c += static_cast<std::uint64_t>(x) * static_cast<std::uint64_t>(y); });
    std::vector<int64_term64> expected;
    for (const auto& e : want)
      if (e.second) expected.push_back(int64_term64{static_cast<std::int64_t>(e.second), e.first});
    // A fatal assertion, because the loop below indexes both lists up to out.size().
    ASSERT_EQ(out.size(), expected.size()) << span;
    for (std::size_t k = 0; k < out.size(); ++k) {
      EXPECT_EQ(out[k].word, expected[k].word);
      EXPECT_EQ(out[k].coeff, expected[k].coeff);
    }
  }
}

// The remainder of C++ takes the sign of the dividend, so the representative depends on the order
// of the steps. Modulo 7, adding 5, 4, -5 goes 5, 2, -3, while -5, 5, 4 goes -5, 0, 4: the same
// class, different values. Comparing exact values therefore also checks that pairs are taken with
// a outside and b inside, reduced after each step. A modulus of 0 means plain 32-bit wrapping.
TEST(PackedKernels, Int32ModularStepsInOrder) {
  std::mt19937 rng(2);
  for (int p : {0, 7, 46339, 2147483647}) {
    const auto a = random_terms<int_term32>(rng, 60, 2000, 1073741823);
    const auto b = random_terms<int_term32>(rng, 9, 2000, 1073741823);
    std::vector<int_term32> out;
    int_mul32(a, b, out, p);
    const auto want = reference_product<int_term32, std::int64_t>(a, b, [p](std::int64_t& c, std::int32_t x, std::int32_t y, bool) {
      if (p)
        c = (c + static_cast<std::int64_t>(x) * y) % p;
      else
        c = static_cast<std::int32_t>(static_cast<std::uint32_t>(c) + static_cast<std::uint32_t>(x) * static_cast<std::uint32_t>(y));
    });
    // Index k moves only over reference words with a nonzero sum, and the comparison with
    // out.size() after the loop catches surplus terms in the output.
    std::size_t k = 0;
    for (const auto& e : want) {
      if (!e.second) continue;
      ASSERT_LT(k, out.size());
      EXPECT_EQ(out[k].word, e.first);
      EXPECT_EQ(out[k].coeff, e.second) << p;
      // Residues lie strictly between -p and p, of either sign. Without a modulus there is no such
      // bound.
      if (p) {
        EXPECT_LT(std::abs(static_cast<std::int64_t>(out[k].coeff)), p);
      }
      ++k;
    }
    EXPECT_EQ(k, out.size());
  }
}

// Floating-point addition is not associative, so equality bit for bit holds only if the kernel
// adds the products of each word in the reference's order, a outside and b inside. No zero filter
// is applied to the reference: the sizes agree as long as no sum is exactly 0.
TEST(PackedKernels, DoublesSumInTheOrderOfA) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> d(-1.0, 1.0);
  std::vector<double_term32> a, b;
  // The step is at least 1, so words are distinct and ascending, the reverse of the output order.
  for (std::uint32_t w = 0; w < 300; w += 1 + rng() % 3) a.push_back(double_term32{d(rng) * 1e3, w});
  for (std::uint32_t w = 0; w < 200; w += 1 + rng() % 4) b.push_back(double_term32{d(rng) * 1e-3, w});
  std::vector<double_term32> out;
  double_mul32(a, b, out, 0);
  const auto want =
      reference_product<double_term32, double>(a, b, [](double& c, double x, double y, bool first) { c = first ? x * y : c + x * y; });
  ASSERT_EQ(out.size(), want.size());
  for (std::size_t k = 0; k < out.size(); ++k) {
    EXPECT_EQ(out[k].word, want[k].first);
    EXPECT_EQ(out[k].coeff, want[k].second);  // bit for bit
  }
  // The exact zero test keeps 1e-300; the gen kernel's epsilon test drops it.
  std::vector<double_term32> tiny{{1e-150, 1}}, tiny_out;
  // The product 1e-300 is still above the smallest normal double, about 2.2e-308, so it does not
  // underflow to 0 by itself.
  double_mul32(tiny, tiny, tiny_out, 0);
  ASSERT_EQ(tiny_out.size(), 1u);
  EXPECT_EQ(tiny_out[0].coeff, 1e-300);
  std::vector<packed_term32> gtiny{packed_term32(gen(1e-150), 1)}, gtiny_out;
  packed_mul32(gtiny, gtiny, gtiny_out, 0);
  EXPECT_TRUE(gtiny_out.empty());
}

TEST(PackedKernels, CancellationAndEmptyOperands) {
  // (x + y)(x - y) in two variables with radices 3, 3: no x*y term.
  std::vector<packed_term32> a{packed_term32(gen(1), 3), packed_term32(gen(1), 1)};
  std::vector<packed_term32> b{packed_term32(gen(1), 3), packed_term32(gen(-1), 1)};
  std::vector<packed_term32> out;
  // A word is 3 times the exponent of x plus that of y. The pairs land on 6 (x*x), 4 (x*y, where
  // -1 and +1 cancel) and 2 (y*y).
  packed_mul32(a, b, out, 0);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].word, 6u);
  EXPECT_EQ(out[1].word, 2u);
  EXPECT_EQ(out[1].coeff.val, -1);
  std::vector<int64_term32> ia{{1, 3}, {1, 1}}, ib{{1, 3}, {-1, 1}}, iout;
  int64_mul32(ia, ib, iout, 0);
  EXPECT_EQ(iout.size(), 2u);
  // Here out still holds the two terms of the previous product, so this also checks that an empty
  // operand clears the output.
  packed_mul32({}, a, out, 0);
  EXPECT_TRUE(out.empty());
  int64_mul32(ia, {}, iout, 0);
  EXPECT_TRUE(iout.empty());
}

// gen lists through each accumulator (one, two and three machine words,
// GMP, generic gen) against the reference sums of gens.
TEST(PackedKernels, GenAccumulatorsAgreeWithGenSums) {
  std::mt19937 rng(4);
  // Products of two such values are near 2^124, and nine of one sign already pass 2^127, the
  // signed 128-bit limit.
  const gen two62 = gen_sub(gen_pow_int(gen(2), 62), gen(static_cast<int>(rng() % 1000)));
  // Each function maps a term index to a coefficient. The first replaces the 0 at k % 5 == 2 by 3.
  // The last makes fractions only where k is a multiple of 3, so k + 1 is not divisible by 3 and
  // the ratio never collapses to an integer.
  const std::function<gen(int)> kinds[] = {
      [](int k) { return gen(k % 5 - 2 ? k % 5 - 2 : 3); },                      // one word
      [](int k) { return gen_from_int64((1LL << 40) + k * 977 - 50000); },      // two words
      [&](int k) { return k % 2 ? two62 : gen_neg(gen_sub(two62, gen(k))); },   // three words
      [](int k) { return gen_mul(big("123456789012345678901234567"), gen(k - 7)); },  // GMP
      [](int k) { return k % 3 ? gen(k) : ratio(k + 1, 3); },                   // generic
  };
  for (const auto& kind : kinds) {
    for (std::uint64_t span : {std::uint64_t(500), std::uint64_t(1) << 36}) {
      std::vector<packed_term64> a, b, out;
      for (int k = 0; k < 40; ++k) a.emplace_back(kind(k), (rng() * 7919ull) % span);
      for (int k = 0; k < 30; ++k) b.emplace_back(kind(k + 3), (rng() * 104729ull) % span);
      // Sorting comes first because std::unique removes only adjacent repeats. Which repeat
      // survives does not matter, since kernel and reference read the same cleaned lists. Zeros,
      // such as k - 7 at k = 7, become 1.
      auto dedupe = [](std::vector<packed_term64>& v) {
        std::sort(v.begin(), v.end(), [](const packed_term64& x, const packed_term64& y) { return x.word > y.word; });
        v.erase(std::unique(v.begin(), v.end(), [](const packed_term64& x, const packed_term64& y) { return x.word == y.word; }), v.end());
        for (auto& t : v)
          if (gen_is_zero(t.coeff)) t.coeff = gen(1);
      };
      dedupe(a);
      dedupe(b);
      packed_mul64(a, b, out, 0);
      std::map<std::uint64_t, gen> want;
      for (const auto& t : a)
        for (const auto& u : b) want[t.word + u.word] = gen_add(want[t.word + u.word], gen_mul(t.coeff, u.coeff));
      // Cancelled words are dropped and the rest reversed into descending order, to match the
      // kernel's output term by term.
      std::vector<std::pair<std::uint64_t, gen>> expected;
      for (auto it = want.rbegin(); it != want.rend(); ++it)
        if (!gen_is_zero(it->second)) expected.push_back(*it);
      ASSERT_EQ(out.size(), expected.size());
      for (std::size_t k = 0; k < out.size(); ++k) {
        EXPECT_EQ(out[k].word, expected[k].first);
        EXPECT_TRUE(same(out[k].coeff, expected[k].second)) << text(out[k].coeff) << " " << text(expected[k].second);
      }
    }
  }
}

// Both inputs are in descending word order. Word 5 appears in each with 2 and -2, so it must
// vanish from the merged list, and two lists that cancel completely must give an empty one.
TEST(PackedKernels, SumsOfSortedLists) {
  std::vector<packed_term64> a{packed_term64(gen(1), 9), packed_term64(gen(2), 5), packed_term64(gen(3), 1)};
  std::vector<packed_term64> b{packed_term64(gen(4), 7), packed_term64(gen(-2), 5), packed_term64(gen(5), 0)};
  std::vector<packed_term64> out;
  packed_add64(a, b, out);
  std::vector<std::uint64_t> words;
  for (const auto& t : out) words.push_back(t.word);
  EXPECT_EQ(words, (std::vector<std::uint64_t>{9, 7, 1, 0}));
  std::vector<packed_term32> c{packed_term32(gen(1), 4)}, d{packed_term32(gen(-1), 4)}, e;
  packed_add32(c, d, e);
  EXPECT_TRUE(e.empty());
  packed_add32(c, {}, e);
  EXPECT_EQ(e.size(), 1u);
}

}  // namespace
}  // namespace zarn
