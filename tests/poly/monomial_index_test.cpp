// Exponent vectors: entrywise operations with their size checks, the
// monomial orders, printing, permutations and the shared storage.
#include <gtest/gtest.h>

#include "poly/monomial_index.h"
#include "test_util.h"

namespace zarn {
namespace {

// Sorting needs a strict order, so comparing a vector with itself must give false in every order,
// both for plain vectors and for index_m.
TEST(IndexOrders, EqualVectorsAreNeverGreater) {
  const index_t v{1, 2, 3};
  for (exponent_order_fn f : {index_lex_greater, index_tdeg_greater, index_revlex_greater}) EXPECT_FALSE(f(v, v));
  const index_m a(v), b(v);
  EXPECT_FALSE(i_lex_is_greater(a, b));
  EXPECT_FALSE(index_m_tdeg_lex_greater(a, b));
  EXPECT_FALSE(index_m_tdeg_revlex_greater(a, b));
  EXPECT_TRUE(index_m_equal(a, b));  // separate storage, equal entries
}

// Each row goes through the index_t functions and their index_m counterparts, which must agree.
// For {2,0} against {1,1} the degrees tie at 2: tdeg falls back to plex, where 2 > 1 wins, while
// revlex prefers the smaller first entry and says no. For {3,0,0} against {0,2,2} plex sees 3 > 0,
// but degree 3 loses to 4 in the other two orders.
TEST(IndexOrders, PlexTdegRevlexTable) {
  struct Case {
    index_t a, b;
    bool plex, tdeg, revlex;  // a greater than b
  } cases[] = {
      {{1, 2}, {1, 3}, false, false, false},
      {{1, 3}, {1, 2}, true, true, true},
      {{2, 0}, {1, 1}, true, true, false},
      {{1, 1}, {2, 0}, false, false, true},
      {{0, 3}, {2, 0}, false, true, true},  // total degree first for tdeg and revlex
      {{3, 0, 0}, {0, 2, 2}, true, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(index_lex_greater(c.a, c.b), c.plex) << index_t_to_string(c.a) << index_t_to_string(c.b);
    EXPECT_EQ(index_tdeg_greater(c.a, c.b), c.tdeg) << index_t_to_string(c.a) << index_t_to_string(c.b);
    EXPECT_EQ(index_revlex_greater(c.a, c.b), c.revlex) << index_t_to_string(c.a) << index_t_to_string(c.b);
    const index_m ma(c.a), mb(c.b);
    EXPECT_EQ(i_lex_is_greater(ma, mb), c.plex);
    EXPECT_EQ(index_m_tdeg_lex_greater(ma, mb), c.tdeg);
    EXPECT_EQ(index_m_tdeg_revlex_greater(ma, mb), c.revlex);
  }
}

// Vectors of different lengths have no order; the comparison must report an error rather than read
// past the shorter one.
TEST(IndexOrders, LengthChecks) {
  const index_t a{1, 2}, b{1, 2, 3};
  EXPECT_NE(error_text([&] { index_lex_greater(a, b); }).find("v1.size()==v2.size()"), std::string::npos);
  // The expected text includes a line number, so an edit that shifts the reported line makes this
  // fail.
  EXPECT_NE(error_text([&] { index_tdeg_greater(index_t{1, 1}, index_t{2}); }).find("line 123"), std::string::npos);
  EXPECT_EQ(error_text([&] { i_lex_is_greater(index_m(a), index_m(b)); }),
            "index index_m i_lex_is_greater Error: Bad Argument Value");
}

// The operands have lengths 2 and 3 throughout. Messages are compared whole, so their exact
// wording, prefixes included, is part of the tested behaviour.
TEST(IndexArithmetic, SizeCheckedMessages) {
  const index_t a{1, 2}, b{1, 2, 3};
  const index_m ma(a), mb(b);
  // The calls are wrapped in lambdas so that each error is raised inside error_text and not while
  // the table is built.
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"index operator + Error: Bad Argument Value", [&] { index_t_add(a, b); }},
      {"index operator - Error: Bad Argument Value", [&] { index_t_sub(a, b); }},
      {"index operator | Error: Bad Argument Value", [&] { index_t_or(a, b); }},
      {"index index_lcm Error: Bad Argument Value", [&] { index_lcm(a, b); }},
      {"Error index index_gcd Error: Bad Argument Value", [&] { index_gcd(a, b); }},
      {"index operator <= Error: Bad Argument Value", [&] { index_t_le(a, b); }},
      {"index operator >= Error: Bad Argument Value", [&] { index_t_ge(a, b); }},
      {"index operator / Error: Bad Argument Value", [&] { index_t_quotient(a, b); }},
      {"index index_m operator + Error: Bad Argument Value", [&] { index_m_add(ma, mb); }},
      {"index index_m operator - Error: Bad Argument Value", [&] { index_m_sub(ma, mb); }},
      {"index index_m operator >= Error: Bad Argument Value", [&] { index_m_ge(ma, mb); }},
      {"index index_m operator >= Error: Bad Argument Value", [&] { index_m_le(ma, mb); }},
  };
  for (const auto& c : cases) EXPECT_EQ(error_text(c.second), c.first);
}

TEST(IndexArithmetic, Results) {
  EXPECT_EQ(index_t_add({1, 2}, {3, 4}), (index_t{4, 6}));
  // Differences are not clamped at zero, so negative entries can come out.
  EXPECT_EQ(index_t_sub({1, 2}, {3, 4}), (index_t{-2, -2}));
  // This is a bitwise or on each entry, not a maximum: 1 | 2 is 3, where index_lcm would give 2.
  EXPECT_EQ(index_t_or({1, 2}, {2, 2}), (index_t{3, 2}));
  // The lcm takes the larger entry at each position, the gcd the smaller one.
  EXPECT_EQ(index_lcm({1, 5}, {3, 2}), (index_t{3, 5}));
  EXPECT_EQ(index_gcd({1, 5}, {3, 2}), (index_t{1, 2}));
  EXPECT_TRUE(index_t_le({1, 2}, {1, 3}));
  // The relation must hold at every position: 2 <= 3 holds in the second, but 2 <= 1 fails in the
  // first. It is therefore only a partial order, unlike the monomial orders above.
  EXPECT_FALSE(index_t_le({2, 2}, {1, 3}));
  EXPECT_TRUE(index_t_ge({2, 3}, {1, 3}));
  // A position with divisor 0 is passed over, so the result is 4 / 2; when the divisor is zero
  // throughout, the result is 0.
  EXPECT_EQ(index_t_quotient({6, 4}, {0, 2}), 2);
  EXPECT_EQ(index_t_quotient({6, 4}, {0, 0}), 0);
  // Division truncates toward zero; rounding down would give -4. The same holds for -7 / 2 in
  // index_t_div_int below.
  EXPECT_EQ(index_t_quotient({-7}, {2}), -3);
  EXPECT_EQ(index_m_add(index_m({1, 2}), index_m({0, 5})).exponents(), (index_t{1, 7}));
  EXPECT_TRUE(index_m_ge(index_m({2, 3}), index_m({2, 1})));
  EXPECT_FALSE(index_m_le(index_m({2, 3}), index_m({2, 1})));
  EXPECT_EQ(index_t_total_degree({2, 5, 1}), 8);
  EXPECT_EQ(index_m_total_degree(index_m({2, 5})), 7);
  // A vector without entries counts as zero.
  EXPECT_TRUE(index_t_is_zero({}));
  EXPECT_TRUE(index_t_is_zero({0, 0}));
  EXPECT_FALSE(index_t_is_zero({0, 1}));
  EXPECT_TRUE(index_t_contains({0, 4, 2}, 4));
  EXPECT_FALSE(index_t_contains({0, 4, 2}, 3));
  EXPECT_EQ(index_t_mul_int({1, -2}, 3), (index_t{3, -6}));
  // Multiplying by 0 keeps the length; the result is two zeros, not an empty vector.
  EXPECT_EQ(index_m_mul_int(index_m({1, 2}), 0).exponents(), (index_t{0, 0}));
  EXPECT_EQ(index_t_div_int({7, -7}, 2), (index_t{3, -3}));
  EXPECT_EQ(index_m_div_int(index_m({6, 4}), 2).exponents(), (index_t{3, 2}));
  EXPECT_EQ(index_t_neg({1, -2}), (index_t{-1, 2}));
  EXPECT_EQ(index_t_concat({1}, {2, 3}), (index_t{1, 2, 3}));
  EXPECT_TRUE(index_m_not_equal(index_m({1}), index_m({2})));
  // Equality accepts different lengths and answers false, where the order functions raise an
  // error.
  EXPECT_FALSE(index_m_equal(index_m({1}), index_m({1, 0})));
}

TEST(IndexPrinting, Texts) {
  // The empty vector prints as nothing at all, without brackets.
  EXPECT_EQ(index_t_to_string({}), "");
  EXPECT_EQ(index_t_to_string({3}), "[3]");
  EXPECT_EQ(index_t_to_string({2, 0, 1}), "[2,0,1]");
  std::ostringstream out;
  index_t_print_stream(out, {2, 0});
  EXPECT_EQ(out.str(), ":index_t: [2,0] ");
  EXPECT_EQ(monomial_order_name(order_tdeg), "tdeg");
  EXPECT_EQ(monomial_order_name(order_plex), "plex");
  EXPECT_EQ(monomial_order_name(order_revlex), "revlex");
  EXPECT_EQ(monomial_order_name(order_with_cocoa), "with_cocoa");
  EXPECT_EQ(monomial_order_name(order_with_f5), "with_f5");
}

TEST(IndexPermutations, TranspositionAndInverse) {
  // Starts from 0, 1, 2, 3, 4 and swaps entries 1 and 3. The two positions may come in either
  // order, as the next case has the smaller one first.
  EXPECT_EQ(transposition_permutation(3, 1, 5), (index_t{0, 3, 2, 1, 4}));
  EXPECT_EQ(transposition_permutation(0, 2, 3), (index_t{2, 1, 0}));
  // The inverse q satisfies q[p[i]] = i: p[0] = 2 gives q[2] = 0, p[1] = 0 gives q[0] = 1 and p[2]
  // = 1 gives q[1] = 2.
  EXPECT_EQ(inverse_permutation({2, 0, 1}), (index_t{1, 2, 0}));
  // This permutation differs from its inverse {1,3,4,0,2}, so a function that merely returned its
  // argument would fail the case above, not this one.
  const index_t p{3, 0, 4, 1, 2};
  EXPECT_EQ(inverse_permutation(inverse_permutation(p)), p);
}

TEST(IndexShared, CopiesShareAndTheLastReleaseFreesOnce) {
  index_m a({1, 2, 3});
  EXPECT_EQ(a.ref_count(), 1);
  {
    index_m b(a);
    index_m c = b;
    // One share each for a, b and c.
    EXPECT_EQ(a.ref_count(), 3);
    EXPECT_TRUE(b.shares_storage_with(a));
    EXPECT_TRUE(index_m_equal(b, c));
  }
  EXPECT_EQ(a.ref_count(), 1);  // the two copies released their share only
  EXPECT_EQ(a.exponents(), (index_t{1, 2, 3}));
}

TEST(IndexShared, SelfAssignmentAndReassignment) {
  index_m a({4, 5});
  index_m& alias = a;
  // Source and target are the same object here. Releasing the old storage before taking the new
  // share would free the very exponents being assigned.
  a = alias;
  EXPECT_EQ(a.ref_count(), 1);
  EXPECT_EQ(a.exponents(), (index_t{4, 5}));
  index_m b({7});
  b = a;  // b's old storage is released, b shares a's
  EXPECT_EQ(a.ref_count(), 2);
  EXPECT_TRUE(b.shares_storage_with(a));
  // The move hands b's share to c, so the count stays at 2; a copy would have made it 3.
  index_m c(std::move(b));
  EXPECT_EQ(a.ref_count(), 2);
}

TEST(IndexShared, AppendWritesOnlyUnsharedStorage) {
  index_m a({1, 2});
  a.append_exponent(3);  // unshared: in place
  EXPECT_EQ(a.exponents(), (index_t{1, 2, 3}));
  index_m b(a);
  b.append_exponent(9);  // shared: b gets its own copy
  EXPECT_EQ(a.exponents(), (index_t{1, 2, 3}));
  EXPECT_EQ(b.exponents(), (index_t{1, 2, 3, 9}));
  // By detaching, b gave up its share, which leaves a as sole owner again.
  EXPECT_EQ(a.ref_count(), 1);
  EXPECT_EQ(index_m_zeros(3).exponents(), (index_t{0, 0, 0}));
  EXPECT_EQ(index_m_empty().size(), 0u);
  const int raw[] = {5, 6, 7};
  // The range is half open: raw + 3 is one past the last entry taken.
  EXPECT_EQ(index_m_from_range(raw + 1, raw + 3).exponents(), (index_t{6, 7}));
  EXPECT_EQ(index_m_from_index_t({8}).exponents(), (index_t{8}));
}

}  // namespace
}  // namespace zarn

namespace zarn {
namespace {

// Values made in blocks behave as fresh storage of their own: copies share
// them, appending writes in place only when unshared, and every value keeps
// its exponents after the builder and the other values of its block are gone.
TEST(IndexBlocks, ValuesMadeInBlocksAreFreshSharedStorage) {
  // Declared outside the inner scope so that the values outlive the builder that made them.
  std::vector<index_m> kept;
  {
    index_m_block_builder builder(3);  // several blocks for 10 values
    for (int k = 0; k < 10; ++k) {
      index_m v = builder.make(index_t{k, 2 * k, 7});
      // The count belongs to the single value, not to its block: a new value starts at 1 however
      // many neighbours it has.
      EXPECT_EQ(v.ref_count(), 1);
      kept.push_back(v);
      // The copy in kept adds a share. It falls back to 1 when v goes out of scope, as the loop
      // after the builder's end confirms.
      EXPECT_EQ(kept.back().ref_count(), 2);
      EXPECT_TRUE(kept.back().shares_storage_with(v));
    }
    const int raw[] = {4, 5, 6};
    // One builder may make values of different lengths, here 2 entries after values of 3, and the
    // empty range below is valid too.
    const index_m r = builder.make(raw + 1, raw + 3);
    EXPECT_EQ(r.exponents(), (index_t{5, 6}));
    EXPECT_EQ(builder.make(raw, raw).size(), 0u);
  }
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(kept[static_cast<std::size_t>(k)].exponents(), (index_t{k, 2 * k, 7}));
    EXPECT_EQ(kept[static_cast<std::size_t>(k)].ref_count(), 1);
  }
  // Unshared: in place. Shared: the copy gets its own storage on the heap.
  kept[4].append_exponent(1);
  EXPECT_EQ(kept[4].exponents(), (index_t{4, 8, 7, 1}));
  index_m copy = kept[5];
  copy.append_exponent(9);
  EXPECT_EQ(kept[5].exponents(), (index_t{5, 10, 7}));
  EXPECT_EQ(copy.exponents(), (index_t{5, 10, 7, 9}));
  EXPECT_FALSE(copy.shares_storage_with(kept[5]));
  EXPECT_EQ(kept[5].ref_count(), 1);
  // Values released out of order, the first block's last value last.
  for (std::size_t k = kept.size(); k-- > 1;) kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(k));
  // The first value must still be readable after its neighbours have been released.
  EXPECT_EQ(kept[0].exponents(), (index_t{0, 0, 7}));
  // Assignment between block values and heap values shares and releases.
  index_m heap({1, 1, 1});
  // heap drops its own {1,1,1} and takes a share of a value that lives in a block.
  heap = kept[0];
  EXPECT_EQ(kept[0].ref_count(), 2);
  // This removes the vector's share, so heap alone must now keep the block value alive.
  kept.clear();
  EXPECT_EQ(heap.exponents(), (index_t{0, 0, 7}));
  EXPECT_EQ(heap.ref_count(), 1);
}

}  // namespace
}  // namespace zarn
