/*
 * Applies small recording functions to lists through the element-by-element helpers and checks the
 * results, the subtype of the new list and how often the function ran. The helpers walk one level
 * only and pass nested lists whole. The recording functions write to shared counters at namespace
 * level, so a test that reads these calls reset first. Most functions encode their arguments in
 * the result, so a swapped or skipped argument shows as a different number.
 */
#include "values/elementwise.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "session/context.h"
#include "values/function.h"
#include "values/vecteur.h"
#include "value_builders.h"

namespace zarn {
namespace {

int calls = 0;
std::vector<short> seen_types;
std::vector<const eval_context*> seen_contexts;

// Needed before each group of calls whose counts are checked, since the recorders only ever add to
// these variables.
void reset() {
  calls = 0;
  seen_types.clear();
  seen_contexts.clear();
}

// Integers are shifted by 100; a list argument gives its size; 13 fails.
gen shift(const gen& g) {
  // Counted before the throw below, so the failing element is part of the count.
  ++calls;
  seen_types.push_back(g.type);
  if (g.type == _VECT) return gen(static_cast<int>(g.vect().size()));
  if (g.val == 13) throw std::runtime_error("unlucky");
  return gen(g.val + 100);
}

gen shift_ctx(const gen& g, const eval_context* ctx) {
  // Records the context and leaves the counting to shift, so one call is counted once.
  seen_contexts.push_back(ctx);
  return shift(g);
}

// 10 a + b shows which argument went where.
gen combine(const gen& a, const gen& b) {
  ++calls;
  return gen(10 * a.val + b.val);
}

gen combine_ctx(const gen& a, const gen& b, const eval_context* ctx) {
  seen_contexts.push_back(ctx);
  return combine(a, b);
}

// The immediate integers of a list, in order.
std::vector<int> element_ints(const gen& g) {
  std::vector<int> r;
  for (const gen& e : g.vect()) r.push_back(e.val);
  return r;
}

TEST(Elementwise, EmptyListKeepsSubtypeWithoutCallingF) {
  reset();
  const short subtypes[] = {VECT_LIST, VECT_SEQUENCE, VECT_SET, VECT_MATRIX, VECT_POLY1};
  for (short s : subtypes) {
    const gen empty = list({}, s);
    // Covers one-argument and two-argument walks with the same empty list; the other operand 1
    // must not lead to a call either.
    for (const gen& r : {apply_elementwise(empty, shift), apply_elementwise_ctx(empty, shift_ctx, nullptr),
                         apply_elementwise_first(empty, gen(1), combine),
                         apply_elementwise_second(gen(1), empty, combine),
                         apply_elementwise_pair(empty, empty, combine)}) {
      ASSERT_EQ(r.type, _VECT);
      EXPECT_EQ(r.subtype, s);
      EXPECT_TRUE(r.vect().empty());
      // Even an empty result has a payload of its own, so it never shares the source's vector.
      EXPECT_NE(r.ref, empty.ref);
    }
  }
  EXPECT_EQ(calls, 0);
}

TEST(Elementwise, OneLevelWithTheWalkedSubtype) {
  reset();
  const gen seq = list({gen(1), gen(2)}, VECT_SEQUENCE);
  const gen r = apply_elementwise(seq, shift);
  EXPECT_EQ(r.subtype, VECT_SEQUENCE);
  EXPECT_EQ(element_ints(r), (std::vector<int>{101, 102}));
  EXPECT_EQ(element_ints(seq), (std::vector<int>{1, 2}));  // the source is untouched

  // A matrix passes its rows whole.
  reset();
  const gen m = list({list({gen(1), gen(2), gen(3)}), list({gen(4), gen(5), gen(6)})}, VECT_MATRIX);
  const gen rows = apply_elementwise(m, shift);
  EXPECT_EQ(rows.subtype, VECT_MATRIX);
  // Each row reaches shift as a list and gives its size 3; a deeper walk would have made six calls
  // on integers.
  EXPECT_EQ(element_ints(rows), (std::vector<int>{3, 3}));
  EXPECT_EQ(seen_types, (std::vector<short>{_VECT, _VECT}));

  // A non-list is one call.
  reset();
  EXPECT_EQ(apply_elementwise(gen(5), shift).val, 105);
  EXPECT_EQ(calls, 1);
}

TEST(Elementwise, ContextIsPassedThrough) {
  eval_context ctx;
  reset();
  const gen v = list({gen(1), gen(2)});
  EXPECT_EQ(element_ints(apply_elementwise_ctx(v, shift_ctx, &ctx)), (std::vector<int>{101, 102}));
  EXPECT_EQ(element_ints(apply_elementwise_ctx_ref(v, &ctx, shift_ctx)), (std::vector<int>{101, 102}));
  EXPECT_EQ(apply_elementwise_first_ctx(gen(3), gen(4), &ctx, combine_ctx).val, 34);
  EXPECT_EQ(element_ints(apply_elementwise_second_ctx(gen(3), v, &ctx, combine_ctx)), (std::vector<int>{31, 32}));
  EXPECT_EQ(element_ints(apply_elementwise_pair_ctx(v, gen(5), &ctx, combine_ctx)), (std::vector<int>{15, 25}));
  // Two calls for each of the four walks over v and one for the pair of plain integers: 2 + 2 + 1
  // + 2 + 2 = 9.
  EXPECT_EQ(seen_contexts.size(), 9u);
  for (const eval_context* c : seen_contexts) EXPECT_EQ(c, &ctx);
}

TEST(Elementwise, FunctionRefIsCalledWithoutContext) {
  // Static because the function reference is built from its address. The wrapped function does
  // take a context, so the null it receives can be recorded.
  static const unary_function_eval object(shift_ctx, "shift");
  const function_ref f = function_ref_from_static(&object);
  reset();
  const gen r = apply_elementwise_function_ref(list({gen(1), gen(2)}, VECT_SET), f);
  EXPECT_EQ(r.subtype, VECT_SET);
  EXPECT_EQ(element_ints(r), (std::vector<int>{101, 102}));
  EXPECT_EQ(apply_elementwise_function_ref(gen(7), f).val, 107);
  ASSERT_EQ(seen_contexts.size(), 3u);
  for (const eval_context* c : seen_contexts) EXPECT_EQ(c, nullptr);
}

TEST(Elementwise, ArgumentOrderOfTheTwoArgumentMembers) {
  const gen v = list({gen(1), gen(2)}, VECT_SEQUENCE);
  // first: walks x, f(element, y); second: walks x, f(a, element).
  EXPECT_EQ(element_ints(apply_elementwise_first(v, gen(7), combine)), (std::vector<int>{17, 27}));
  EXPECT_EQ(element_ints(apply_elementwise_second(gen(7), v, combine)), (std::vector<int>{71, 72}));
  // first does not walk its second argument, nor second its first.
  reset();
  // The result is 7 only if the list arrives whole as the second argument; an element-wise walk
  // would not give an integer with that value. The lambda captures nothing and counts through the
  // global.
  EXPECT_EQ(apply_elementwise_first(gen(7), v, [](const gen& a, const gen& b) {
              ++calls;
              return gen(b.type == _VECT ? a.val : -1);
            }).val,
            7);
  EXPECT_EQ(apply_elementwise_second(v, gen(7), [](const gen& a, const gen& b) {
              ++calls;
              return gen(a.type == _VECT ? b.val : -1);
            }).val,
            7);
  EXPECT_EQ(calls, 2);
}

TEST(Elementwise, PairsOfValues) {
  const gen a = list({gen(1), gen(2)}, VECT_SET);
  const gen b = list({gen(3), gen(4)}, VECT_SEQUENCE);
  const gen both = apply_elementwise_pair(a, b, combine);
  EXPECT_EQ(both.subtype, VECT_SET);  // a's subtype
  // Elements are paired by position: 10*1+3 and 10*2+4.
  EXPECT_EQ(element_ints(both), (std::vector<int>{13, 24}));

  const gen left = apply_elementwise_pair(a, gen(5), combine);
  EXPECT_EQ(left.subtype, VECT_SET);
  EXPECT_EQ(element_ints(left), (std::vector<int>{15, 25}));

  // With a plain value on the left the list on the right is walked, so the subtype now comes from
  // b.
  const gen right = apply_elementwise_pair(gen(5), b, combine);
  EXPECT_EQ(right.subtype, VECT_SEQUENCE);
  EXPECT_EQ(element_ints(right), (std::vector<int>{53, 54}));

  EXPECT_EQ(apply_elementwise_pair(gen(5), gen(6), combine).val, 56);
}

TEST(Elementwise, SizeMismatchAndFailuresPropagate) {
  const gen two = list({gen(1), gen(2)});
  const gen three = list({gen(1), gen(2), gen(3)});
  reset();
  try {
    apply_elementwise_pair(two, three, combine);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "Invalid dimension");
  }
  EXPECT_THROW(apply_elementwise_pair_ctx(three, two, nullptr, combine_ctx), std::runtime_error);
  // No call was made for either mismatch, so the sizes are compared before the walk and f never
  // sees part of an invalid pair.
  EXPECT_EQ(calls, 0);

  // An error of f stops the walk at the failing element.
  reset();
  EXPECT_THROW(apply_elementwise(list({gen(1), gen(13), gen(3)}), shift), std::runtime_error);
  // The calls are for 1 and 13; the 3 behind them is never reached.
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace zarn
