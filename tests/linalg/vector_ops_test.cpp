#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "linalg/vector_ops.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/print.h"

namespace zarn {
namespace {

vecteur ints(std::initializer_list<int> values) {
  vecteur v;
  for (int n : values) v.push_back(gen(n));
  return v;
}

std::string text(const vecteur& v) { return gen_print(gen_from_vecteur(v), nullptr); }

TEST(VectorOpsTest, ElementwiseSumKeepsTheLongerTail) {
  struct Case {
    vecteur a, b;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {ints({1, 2, 3}), ints({10, 20, 30}), "[11,22,33]"},
      {ints({1, 2, 3}), ints({10}), "[11,2,3]"},
      {ints({1}), ints({10, 20, 30}), "[11,20,30]"},
      {ints({}), ints({4, 5}), "[4,5]"},
      {ints({}), ints({}), "[]"},
  };
  for (const Case& c : cases) EXPECT_EQ(text(vecteur_add(c.a, c.b)), c.expected);
}

TEST(VectorOpsTest, ElementwiseDifferenceNegatesOnlyTheRightTail) {
  struct Case {
    vecteur a, b;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {ints({5, 7}), ints({1, 2}), "[4,5]"},
      {ints({5, 7, 9}), ints({1}), "[4,7,9]"},
      {ints({5}), ints({1, 2, 3}), "[4,-2,-3]"},
      {ints({}), ints({1, -2}), "[-1,2]"},
  };
  for (const Case& c : cases) EXPECT_EQ(text(vecteur_sub(c.a, c.b)), c.expected);
}

TEST(VectorOpsTest, NegateEveryElement) {
  EXPECT_EQ(text(vecteur_negate(ints({1, -2, 0}))), "[-1,2,0]");
  EXPECT_EQ(text(vecteur_negate(ints({}))), "[]");
  // The negation of an identifier is a node, negated again it is the
  // identifier.
  const vecteur once = vecteur_negate(vecteur_of1(letter_gen('x')));
  EXPECT_EQ(text(once), "[-x]");
  EXPECT_EQ(text(vecteur_negate(once)), "[x]");
}

}  // namespace
}  // namespace zarn
