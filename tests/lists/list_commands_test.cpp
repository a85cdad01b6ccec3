// sort on lists of random values with orders that are and are not strict:
// the result is always a permutation of the input, in order whenever the
// order is a strict one. The join of concat with and without the matrix
// rule.
#include "lists/list_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "arith/eval.h"
#include "elementary/commands.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/construct.h"

namespace zarn {
namespace {

// The printed elements of v, sorted as texts: equal for two permutations
// of the same values.
std::vector<std::string> sorted_texts(const vecteur& v) {
  std::vector<std::string> out;
  for (const gen& x : v) out.push_back(text(x));
  std::sort(out.begin(), out.end());
  return out;
}

vecteur random_integers(std::mt19937& rng, std::size_t n) {
  std::uniform_int_distribution<int> value(-20, 20);
  vecteur v;
  for (std::size_t i = 0; i < n; ++i) v.push_back(gen(value(rng)));
  return v;
}

TEST(Sort, StrictOrdersGiveASortedPermutation) {
  std::mt19937 rng(1301);
  const gen less = gen_from_function_ref(fn_less, 2);
  const gen greater = gen_from_function_ref(fn_greater, 2);
  for (std::size_t n : {0u, 1u, 2u, 3u, 7u, 16u, 33u}) {
    for (int round = 0; round < 5; ++round) {
      const vecteur input = random_integers(rng, n);
      for (const bool ascending : {true, false}) {
        const gen& order = ascending ? less : greater;
        const gen sorted = cmd_sort(seq({list(input), order}), nullptr);
        ASSERT_EQ(sorted.type, _VECT);
        const vecteur& out = sorted.vect();
        ASSERT_EQ(out.size(), input.size());
        EXPECT_EQ(sorted_texts(out), sorted_texts(input));
        for (std::size_t i = 1; i < out.size(); ++i) {
          const int a = out[i - 1].val, b = out[i].val;
          EXPECT_TRUE(ascending ? a <= b : a >= b) << text(sorted);
        }
      }
    }
  }
}

// Orders that are not strict (<=, a constant answer, an answer that
// depends on nothing but the call count) may give any order but must give
// back exactly the elements, without reading outside the list.
TEST(Sort, AnyOrderGivesAPermutation) {
  std::mt19937 rng(77);
  const eval_context* ctx = nullptr;
  const gen programs[] = {gen_eval(parse("(a, b) -> a <= b"), 1, ctx), gen_eval(parse("(a, b) -> 1"), 1, ctx),
                          gen_eval(parse("(a, b) -> 0"), 1, ctx), gen_eval(parse("(a, b) -> a >= b"), 1, ctx)};
  for (const gen& order : programs) {
    for (std::size_t n : {2u, 5u, 17u, 40u}) {
      const vecteur input = random_integers(rng, n);
      const gen sorted = cmd_sort(seq({list(input), order}), ctx);
      ASSERT_EQ(sorted.type, _VECT);
      EXPECT_EQ(sorted_texts(sorted.vect()), sorted_texts(input)) << text(order);
    }
  }
  // Non-strict orders that still decide consistently sort correctly.
  const gen sorted = cmd_sort(seq({ints({3, 1, 2, 2, 0}), programs[0]}), ctx);
  EXPECT_EQ(text(sorted), "[0,1,2,2,3]");
}

TEST(Sort, KeepsTheSubtypeAndRefusesUndecidedOrders) {
  EXPECT_EQ(text(cmd_sort(list({gen(2), gen(1)}, VECT_SET), nullptr)), "set[1,2]");
  EXPECT_EQ(text(cmd_sort(seq({list({gen(2), gen(1)}, VECT_SET), gen_from_function_ref(fn_greater, 2)}), nullptr)),
            "set[2,1]");
  EXPECT_EQ(error_text([] { cmd_sort(list({x(), gen(1)}), nullptr); }),
            "Unable to sort x>1 Error: Bad Argument Value");
  // A single element is never compared.
  EXPECT_EQ(text(cmd_sort(list({x()}), nullptr)), "[x]");
}

TEST(Concat, MatricesJoinSideBySideUnlessAskedNotTo) {
  const gen a = parse("[[1,2],[3,4]]");
  const gen b = parse("[[5],[6]]");
  EXPECT_EQ(text(concat_core(seq({a, b}), false, nullptr)), "[[1,2,5],[3,4,6]]");
  EXPECT_EQ(text(concat_core(seq({a, b}), true, nullptr)), "[[1,2],[3,4],[5],[6]]");
  // A sequence as second operand is appended, never joined side by side.
  EXPECT_EQ(text(concat_core(seq({a, gen_from_vecteur(b.vect(), VECT_SEQUENCE)}), false, nullptr)),
            "[[1,2],[3,4],[5],[6]]");
  EXPECT_EQ(text(concat_core(gen(3), false, nullptr)), "concat(3)");
}

TEST(Part, OperandsAndOperatorNames) {
  const gen e = power(x(), y());
  EXPECT_EQ(text(cmd_part(seq({e, gen(2)}), nullptr)), "y");
  EXPECT_EQ(text(cmd_part(seq({e, gen(-1)}), nullptr)), "\"^\"");
  EXPECT_EQ(text(cmd_part(seq({gen(5), gen(0)}), nullptr)), "\"5\"");
  EXPECT_EQ(text(cmd_part(e, nullptr)), "2");
  EXPECT_EQ(error_text([&] { cmd_part(seq({e, gen(3)}), nullptr); }), "Bad Argument Value");
}

}  // namespace
}  // namespace zarn
