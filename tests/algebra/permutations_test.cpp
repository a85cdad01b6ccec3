// Permutations and cycles: results checked two ways (matrices against
// compositions, signatures against determinants, cycle decompositions
// against their products), lexicographic stepping against the count n!,
// generated groups against their known orders, and random permutations
// from seeded draws, the draw 32767 included.
#include "algebra/permutations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <set>
#include <string>

#include "arith/arith.h"
#include "arith/vector_ops.h"
#include "linalg/determinant.h"
#include "platform/crt_rand.h"
#include "session/context.h"
#include "test_util.h"
#include "values/identifier.h"

namespace zarn {
namespace {

// Values go in as they stand, counted from 0, which is what the commands expect when called with a
// null context.
gen int_list(const int_sequence& p) {
  vecteur v;
  for (int i : p) v.push_back(gen(i));
  return gen_from_vecteur(v);
}

// A sequence of two lists is how a command receives two arguments when it is called directly,
// without the parser.
gen pair_of(const int_sequence& a, const int_sequence& b) {
  return gen_from_vecteur({int_list(a), int_list(b)}, VECT_SEQUENCE);
}

// The type is tested first, so vect() is reached only for a list. A failed expectation does not
// stop the test; the caller then goes on with whatever p holds.
int_sequence read_permutation(const gen& g) {
  int_sequence p;
  EXPECT_TRUE(g.type == _VECT && is_permutation_list(g.vect(), p, nullptr)) << text(g);
  return p;
}

// A seeded random permutation of size n from the standard shuffle (not the
// code under test).
int_sequence shuffled(std::mt19937& rng, int n) {
  int_sequence p(static_cast<std::size_t>(n));
  std::iota(p.begin(), p.end(), 0);
  // The standard leaves the exact result of std::shuffle to the library, so the tests using it
  // check properties and not fixed lists.
  std::shuffle(p.begin(), p.end(), rng);
  return p;
}

// Indices count from 0 here. Composition applies the right operand first: in
// p1op2([1,2,0],[0,2,1]) index 1 goes to 2 and then to 0, so the result holds 0 at position 1.
TEST(Permutations, EndToEndCasesInTheEngineSyntax) {
  struct row {
    const char *input, *expected;
  };
  // A cycle alone fixes the size by its largest index: cycle2perm([3,0]) has four entries, with 1
  // and 2 as fixed points.
  const row rows[] = {
      {"perminv([2,0,1])", "[1,2,0]"},
      {"permu2cycles([1,0,2])", "[[2],[0,1]]"},
      {"p1op2([1,2,0],[0,2,1])", "[1,0,2]"},
      {"permuorder([1,2,0,4,3])", "6"},
      {"permuorder([0,1,2])", "1"},
      {"nextperm([2,1,0])", "undef"},
      {"prevperm([0,1,2])", "undef"},
      {"prevperm([1,0,2])", "[0,2,1]"},
      {"cycle2perm([3,0])", "[3,1,2,0]"},
      {"cycleinv([0,3,1])", "[1,3,0]"},
      {"p1oc2([1,0],[0,3])", "[3,0,2,1]"},
      {"c1op2([0,1],[0,2,1])", "[1,2,0]"},
      {"c1oc2([0,1],[1,2])", "[1,2,0]"},
      {"groupermu([0,1,2],[0,1,2])", "[[0,1,2],[0,1,2]]"},
      {"is_cycle([0,0])", "0"},
      {"is_cycle([])", "1"},
      {"is_permu([])", "1"},
      {"is_permu([0.0])", "0"},
      {"permu2cycles([])", "[]"},
      {"cycles2permu([])", "[]"},
      {"signature([])", "1"},
      {"randperm(0)", "[]"},
  };
  for (const row& r : rows) EXPECT_EQ(eval_text(r.input), r.expected) << r.input;
}

TEST(Permutations, OneBasedValuesOutsideTheEngineSyntax) {
  eval_context ctx;
  // Mode 1 makes the commands read and print indices from 1. It is set in a context local to this
  // test, which therefore has to be passed to each call.
  eval_context_set_syntax_mode(1, &ctx);
  EXPECT_EQ(eval_text("perminv([3,1,2])", &ctx), "[2,3,1]");
  EXPECT_EQ(eval_text("permu2cycles([1,2,3])", &ctx), "[[3]]");
  EXPECT_EQ(eval_text("cycles2permu([[3],[1,2]])", &ctx), "[2,1,3]");
  EXPECT_EQ(eval_text("permuorder([2,3,1,5,4])", &ctx), "6");
  EXPECT_EQ(eval_text("permu2mat([2,1])", &ctx), "[[0,1],[1,0]]");
  // 0 is no index there.
  EXPECT_EQ(eval_text("is_cycle([0,1])", &ctx), "0");
}

TEST(Permutations, ErrorsFollowTheArgumentChecks) {
  struct row {
    const char *input, *expected;
  };
  // The kind of error depends on the command as well as the input: [0,0] is a bad value for
  // signature but a bad type for permu2mat. p1op2([0,1]) fails on type because it gets one list of
  // integers instead of two lists.
  const row rows[] = {
      {"perminv([0,0])", "perminv Bad Argument Value"},
      {"perminv(3)", "perminv Bad Argument Value"},
      {"permu2mat([0,0])", "permu2mat Bad Argument Type"},
      {"permu2mat(3)", "permu2mat Bad Argument Type"},
      {"signature([0.0])", "signature Bad Argument Type"},
      {"signature([0,0])", "signature Bad Argument Value"},
      {"nextperm(3)", "nextperm Bad Argument Type"},
      {"nextperm([1,1])", "nextperm Bad Argument Value"},
      {"cycles2permu(3)", "cycles2permu Bad Argument Type"},
      {"cycles2permu([[0,0]])", "cycles2permu Bad Argument Value"},
      {"cycles2permu([0])", "cycles2permu Bad Argument Value"},
      {"p1op2([0,1])", "p1op2 Bad Argument Type"},
      {"p1op2(1,[0])", "p1op2 Bad Argument Type"},
      {"p1op2([0,0],[0])", "p1op2 Bad Argument Value"},
      {"c1oc2([0,0],[0])", "c1oc2 Bad Argument Value"},
      {"cycleinv([1,-1])", "cycleinv Bad Argument Value"},
      {"is_permu(2)", "is_permu Bad Argument Value"},
      {"randperm(-1)", "randperm Bad Argument Value"},
      {"randperm(x)", "randperm Bad Argument Value"},
      {"randperm(2.0)", "randperm Bad Argument Value"},
  };
  for (const row& r : rows) EXPECT_EQ(error_text([&] { eval_parsed(r.input); }), r.expected) << r.input;
}

TEST(Permutations, MatrixOfACompositionIsTheProductOfTheMatrices) {
  std::mt19937 rng(53);
  for (int trial = 0; trial < 40; ++trial) {
    // Trials 0 to 35 run through all 36 pairs of sizes from 1 to 6, and the last four repeat sizes
    // with new permutations. Trial 8, for example, has na = 3 and nb = 2.
    const int na = 1 + trial % 6, nb = 1 + (trial / 6) % 6;
    const int_sequence a = shuffled(rng, na), b = shuffled(rng, nb);
    const gen composed = cmd_p1op2(pair_of(a, b), nullptr);
    const std::size_t n = static_cast<std::size_t>(std::max(na, nb));
    // Both matrices at the common size: the shorter is extended by fixed
    // points, as the composition extends it.
    int_sequence ae = a, be = b;
    for (std::size_t i = a.size(); i < n; ++i) ae.push_back(static_cast<int>(i));
    for (std::size_t i = b.size(); i < n; ++i) be.push_back(static_cast<int>(i));
    const vecteur Ma = cmd_permu2mat(int_list(ae), nullptr).vect();
    const vecteur Mb = cmd_permu2mat(int_list(be), nullptr).vect();
    // Row i of M(p) holds 1 in column p(i), so M(a o b) = M(b) M(a).
    EXPECT_EQ(text(cmd_permu2mat(composed, nullptr)), text(matrix_mul(Mb, Ma))) << text(composed);
  }
}

TEST(Permutations, SignatureIsTheDeterminantOfTheMatrix) {
  std::mt19937 rng(7);
  for (int trial = 0; trial < 40; ++trial) {
    const int_sequence p = shuffled(rng, 1 + trial % 7);
    const gen det = cmd_det(cmd_permu2mat(int_list(p), nullptr), nullptr);
    EXPECT_EQ(text(cmd_signature(int_list(p), nullptr)), text(det)) << text(int_list(p));
  }
  // A fixed value besides the comparison: one exchange is odd, so the sign must be -1.
  EXPECT_EQ(text(cmd_signature(int_list({1, 0, 2}), nullptr)), "-1");
}

TEST(Permutations, CyclesGiveThePermutationBack) {
  std::mt19937 rng(11);
  for (int trial = 0; trial < 60; ++trial) {
    const int_sequence p = shuffled(rng, 1 + trial % 9);
    const gen cycles = cmd_permu2cycles(int_list(p), nullptr);
    // The round trip must also restore the length. [1,0,2] gives [[2],[0,1]]; without the cycle
    // [2] the largest index would be 1 and the result [1,0].
    EXPECT_EQ(read_permutation(cmd_cycles2permu(cycles, nullptr)), p) << text(cycles);
    // Disjoint cycles starting with their least element, in increasing
    // order of it, after the size-keeping fixed point n-1 when there is one.
    const auto decomposition = permutation_to_cycles(p);
    std::size_t first = 0;
    // Sizes start at 1, so back() has an element to read. For an identity such as [0,1,2] the
    // decomposition is just [[2]], and the loop below has nothing to check.
    if (p.back() == static_cast<int>(p.size()) - 1) {
      ASSERT_FALSE(decomposition.empty());
      EXPECT_EQ(decomposition[0], int_sequence{static_cast<int>(p.size()) - 1});
      first = 1;
    }
    for (std::size_t k = first; k < decomposition.size(); ++k) {
      // Other fixed points are left out of the decomposition, so a cycle of length 1 may stand
      // only in front.
      EXPECT_GE(decomposition[k].size(), 2u);
      EXPECT_EQ(decomposition[k][0], *std::min_element(decomposition[k].begin(), decomposition[k].end()));
      if (k > first) { EXPECT_LT(decomposition[k - 1][0], decomposition[k][0]); }
    }
    // The order is the least n >= 1 with p^n the identity.
    int_sequence power = p, identity(p.size());
    std::iota(identity.begin(), identity.end(), 0);
    int order = 1;
    // power starts at p^1 and order at 1, so an identity skips the loop. The loop ends because
    // some power of a permutation is the identity: [1,2,0,4,3], with cycles of length 3 and 2,
    // gets there at 6.
    while (power != identity) {
      power = compose_permutations(p, power);
      ++order;
    }
    EXPECT_EQ(text(cmd_permuorder(int_list(p), nullptr)), std::to_string(order));
  }
}

TEST(Permutations, NextpermVisitsAllPermutationsInOrder) {
  // Size 0 counts too: the empty list has no successor, so count stays 1, which is 0!.
  for (int n = 0; n <= 6; ++n) {
    int_sequence p(static_cast<std::size_t>(n));
    std::iota(p.begin(), p.end(), 0);
    std::set<int_sequence> seen{p};
    gen g = int_list(p);
    int count = 1;
    for (;;) {
      const gen next = cmd_nextperm(g, nullptr);
      if (gen_is_undef(next)) break;
      const int_sequence before = read_permutation(g), q = read_permutation(next);
      // Each step must go strictly up in lexicographic order. Together with the count n! below,
      // this shows that no permutation is skipped or repeated.
      EXPECT_LT(before, q);
      // prevperm steps back.
      EXPECT_EQ(text(cmd_prevperm(next, nullptr)), text(g));
      seen.insert(q);
      g = next;
      ++count;
    }
    int factorial = 1;
    for (int k = 2; k <= n; ++k) factorial *= k;
    EXPECT_EQ(count, factorial) << n;
    EXPECT_EQ(static_cast<int>(seen.size()), factorial) << n;
  }
}

TEST(Permutations, GroupsOfTwoGeneratorsHaveTheirOrder) {
  struct row {
    int_sequence a, b;
    std::size_t order;
  };
  const row rows[] = {
      {{1, 0, 2, 3}, {1, 2, 3, 0}, 24},         // a transposition and a 4-cycle: S_4
      {{1, 2, 0, 3}, {0, 2, 3, 1}, 12},         // two 3-cycles: A_4
      {{1, 2, 3, 0}, {3, 2, 1, 0}, 8},          // a rotation and a reflection: the square's group
      {{1, 0, 2, 3, 4}, {1, 2, 3, 4, 0}, 120},  // S_5
      {{1, 0}, {0, 1, 2}, 2},                   // sizes extended to 3
  };
  for (const row& r : rows) {
    const auto group = permutation_group(r.a, r.b);
    EXPECT_EQ(group.size(), r.order);
    // The first two entries may be equal, as groupermu([0,1,2],[0,1,2]) above shows, so only those
    // after them must be distinct: 22 for order 24, none for order 2. The offset needs a group of
    // at least two entries.
    const std::set<int_sequence> distinct(group.begin() + 2, group.end());
    EXPECT_EQ(distinct.size(), r.order - 2);
    // Closed under the generators.
    for (const int_sequence& e : group) {
      // Composing each element with both generators is enough: in a finite group every element is
      // a product of generators, inverses included.
      EXPECT_TRUE(std::find(group.begin(), group.end(), compose_permutations(r.a, e)) != group.end());
      EXPECT_TRUE(std::find(group.begin(), group.end(), compose_permutations(r.b, e)) != group.end());
    }
  }
  const gen s4 = cmd_groupermu(pair_of({1, 0, 2, 3}, {1, 2, 3, 0}), nullptr);
  ASSERT_EQ(s4.type, _VECT);
  EXPECT_EQ(s4.vect().size(), 24u);
}

TEST(Permutations, RandomPermutationsAreValidForSeededDraws) {
  eval_context ctx;
  for (int seed = 1; seed <= 30; ++seed) {
    eval_context_random_seed(&ctx) = seed * 7919;
    // Sizes run from 0 to 11; seeds 12 and 24 give the empty permutation.
    const int n = seed % 12;
    const int_sequence p = read_permutation(cmd_randperm(gen(n), &ctx));
    EXPECT_EQ(static_cast<int>(p.size()), n);
  }
  // The same seed gives the same permutation.
  eval_context_random_seed(&ctx) = 4242;
  const std::string first = text(cmd_randperm(gen(9), &ctx));
  // The seed is set again because the first call has drawn from the generator.
  eval_context_random_seed(&ctx) = 4242;
  EXPECT_EQ(text(cmd_randperm(gen(9), &ctx)), first);
}

TEST(Permutations, TheLargestDrawTakesTheLastOfThePool) {
  // A seed whose next draw is 32767: k = m would be one past the pool.
  int seed = 0;
  // Takes the first seed from 0 upward whose first draw is the maximum. The loop has no other end,
  // so it relies on the generator reaching that value on a first draw.
  for (;; ++seed) {
    unsigned long state = static_cast<unsigned>(seed);
    if (crt_rand_next(state) == crt_rand_max) break;
  }
  eval_context ctx;
  for (int n : {1, 2, 5}) {
    // Set anew for each size, so that the largest draw is the first one cmd_randperm sees.
    eval_context_random_seed(&ctx) = seed;
    const int_sequence p = read_permutation(cmd_randperm(gen(n), &ctx));
    ASSERT_EQ(static_cast<int>(p.size()), n);
    // The pool starts as 0 to n-1 in order, so its last entry is n-1: for n = 5 the first value
    // must be 4.
    EXPECT_EQ(p[0], n - 1);
  }
}

}  // namespace
}  // namespace zarn
