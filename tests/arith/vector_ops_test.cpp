#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "arith/order.h"
#include "arith/vector_ops.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/print.h"
#include "test_util.h"

namespace zarn {
namespace {

vecteur int_vecteur(std::initializer_list<int> values) {
  vecteur v;
  for (int n : values) v.push_back(gen(n));
  return v;
}

TEST(VectorOpsTest, ElementwiseSumKeepsTheLongerTail) {
  struct Case {
    vecteur a, b;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {int_vecteur({1, 2, 3}), int_vecteur({10, 20, 30}), "[11,22,33]"},
      {int_vecteur({1, 2, 3}), int_vecteur({10}), "[11,2,3]"},
      {int_vecteur({1}), int_vecteur({10, 20, 30}), "[11,20,30]"},
      {int_vecteur({}), int_vecteur({4, 5}), "[4,5]"},
      {int_vecteur({}), int_vecteur({}), "[]"},
  };
  for (const Case& c : cases) EXPECT_EQ(text(vecteur_add(c.a, c.b)), c.expected);
}

TEST(VectorOpsTest, ElementwiseDifferenceNegatesOnlyTheRightTail) {
  struct Case {
    vecteur a, b;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {int_vecteur({5, 7}), int_vecteur({1, 2}), "[4,5]"},
      {int_vecteur({5, 7, 9}), int_vecteur({1}), "[4,7,9]"},
      {int_vecteur({5}), int_vecteur({1, 2, 3}), "[4,-2,-3]"},
      {int_vecteur({}), int_vecteur({1, -2}), "[-1,2]"},
  };
  for (const Case& c : cases) EXPECT_EQ(text(vecteur_sub(c.a, c.b)), c.expected);
}

TEST(VectorOpsTest, NegateEveryElement) {
  EXPECT_EQ(text(vecteur_negate(int_vecteur({1, -2, 0}))), "[-1,2,0]");
  EXPECT_EQ(text(vecteur_negate(int_vecteur({}))), "[]");
  // The negation of an identifier is a node, negated again it is the
  // identifier.
  const vecteur once = vecteur_negate(vecteur_of1(letter_gen('x')));
  EXPECT_EQ(text(once), "[-x]");
  EXPECT_EQ(text(vecteur_negate(once)), "[x]");
}

// Transposition with padding, the deep copy into plain lists, and the
// matrix test with and without the rule on nested rows.
TEST(VectorOpsTest, TransposeDeepCopyAndShapeTests) {
  const gen m = parse("[[1,2,3],[4,5,6]]");
  EXPECT_EQ(text(matrix_transpose(m.vect())), "[[1,4],[2,5],[3,6]]");
  vecteur padded;
  matrix_transpose_core(parse("[[1,2]]").vect(), padded, 3);
  EXPECT_EQ(text(padded), "[[1,0,0],[2,0,0]]");
  EXPECT_EQ(text(matrix_transpose(vecteur())), "[]");
  EXPECT_EQ(error_text([] { matrix_transpose(parse("[[1,2],[3]]").vect()); }), "Invalid dimension");

  const gen nested = gen_from_vecteur(vecteur{gen_from_vecteur(int_vecteur({1, 2}), VECT_SET),
                                              gen_from_vecteur(vecteur{gen_from_vecteur(int_vecteur({3}), VECT_MATRIX)},
                                                               VECT_SEQUENCE)});
  const vecteur copy = vecteur_deep_copy(nested.vect());
  EXPECT_EQ(text(copy), "[[1,2],[[3]]]");
  EXPECT_EQ(copy[0].subtype, VECT_LIST);
  EXPECT_EQ(copy[1].vect()[0].subtype, VECT_LIST);
  EXPECT_NE(copy[0].ref, nested.vect()[0].ref);  // a new payload, not a shared one

  const vecteur blocks = parse("[[[1,2],[3,4]],[[5,6],[7,8]]]").vect();
  EXPECT_FALSE(vecteur_is_matrix(blocks));
  EXPECT_TRUE(vecteur_is_matrix_flag(blocks, true));
  EXPECT_TRUE(vecteur_is_matrix(parse("[[]]").vect()));
  EXPECT_FALSE(vecteur_is_matrix_flag(parse("[[1,2],[3]]").vect(), true));
  EXPECT_FALSE(vecteur_is_matrix_flag(vecteur(), true));
}

// The merge of two lists without repetitions: a short second list is
// appended element by element, a long one merged in the total order.
TEST(VectorOpsTest, MergeUnique) {
  const gen a = letter_gen('a'), b = letter_gen('b'), c = letter_gen('c');
  EXPECT_EQ(text(vecteur_merge_unique(vecteur(), vecteur{b, a})), "[b,a]");
  const vecteur many{c, b, gen(1), gen(2), gen(3), gen(4), gen(5), gen(6), gen(7), gen(8)};
  // |b| = 2 is at most ln 10: appended, a kept out.
  EXPECT_EQ(text(vecteur_merge_unique(many, vecteur{a, b})), "[c,b,1,2,3,4,5,6,7,8,a]");
  // Otherwise both together, sorted, each value once.
  const vecteur merged = vecteur_merge_unique(vecteur{c, a}, vecteur{b, a});
  ASSERT_EQ(merged.size(), 3u);
  EXPECT_TRUE(std::is_sorted(merged.begin(), merged.end(), gen_order_less));
}

}  // namespace
}  // namespace zarn
