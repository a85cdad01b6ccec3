/*
 * Checks elementwise addition, subtraction and negation of value vectors by comparing the printed
 * result with literal text, so one string covers length, order and values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "linalg/vector_ops.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/print.h"
#include "test_util.h"

namespace zarn {
namespace {

// An empty list gives an empty vecteur, which the cases with an empty operand rely on.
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
  // Unequal lengths are no error: [1,2,3] plus [10] gives 1+10, then 2 and 3 unchanged.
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
  // A missing entry acts as 0 on either side: [5] minus [1,2,3] gives 5-1, 0-2, 0-3, while a left
  // tail is copied as it is.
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
  // A second minus left around the first would show in the text, so plain x proves they cancel.
  EXPECT_EQ(text(vecteur_negate(once)), "[x]");
}

}  // namespace
}  // namespace zarn
