// The payloads of _VECT and _SYMB values: short lists and nodes come from
// per-thread stocks of released payloads, start with count 1 (lists empty),
// and release what they hold when they are released themselves, stocked or
// not.
#include "values/vecteur.h"

#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <thread>

#include "elementary/commands.h"
#include "values/construct.h"
#include "values/function.h"
#include "values/memory_bound.h"
#include "values/payload_stock_scope.h"
#include "test_util.h"

namespace zarn {
namespace {

// A value whose release is counted: a _RAWPTR_ of subtype 1 whose pointer
// is the counter, and a deleter hook that increments it.
void count_stock_free(void* p) { ++*static_cast<int*>(p); }

gen stock_witness(int* frees) { return gen(_RAWPTR_, RAWPTR_WITH_DELETER, new ref_rawptr(frees)); }

class VecteurStock : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_deleter_ = raw_pointer_deleter;
    raw_pointer_deleter = count_stock_free;
  }
  void TearDown() override { raw_pointer_deleter = saved_deleter_; }

 private:
  void (*saved_deleter_)(void*) = nullptr;
  payload_stocks_on stocks_;
};

TEST_F(VecteurStock, ReleasedShortListsAreReusedEmptyWithCountOne) {
  int frees = 0;
  const ref_counted* first = nullptr;
  {
    const gen list = gen_from_vecteur(vecteur{stock_witness(&frees), gen(2)});
    first = list.ref;
  }
  // The payload went back to the stock; its elements were released.
  EXPECT_EQ(frees, 1);
  const gen again = gen_new_vecteur(3, VECT_SEQUENCE);
  EXPECT_EQ(again.ref, first);
  EXPECT_EQ(again.ref_count(), 1);
  EXPECT_EQ(again.subtype, VECT_SEQUENCE);
  EXPECT_TRUE(again.vect().empty());
  EXPECT_GE(again.vect().capacity(), 3u);
}

TEST_F(VecteurStock, ElementsAreReleasedWhateverTheLength) {
  int frees = 0;
  for (std::size_t n : {0, 1, 2, 8, 9, 100}) {
    vecteur v;
    for (std::size_t k = 0; k < n; ++k) v.push_back(stock_witness(&frees));
    {
      const gen copied = gen_from_vecteur(v);
      const gen moved = gen_from_vecteur(std::move(v), VECT_SET);
      EXPECT_EQ(moved.vect().size(), n);
      EXPECT_EQ(moved.subtype, VECT_SET);
      for (std::size_t k = 0; k < n; ++k) EXPECT_EQ(copied.vect()[k].ref, moved.vect()[k].ref);
    }
    EXPECT_EQ(frees, static_cast<int>(n)) << n;
    frees = 0;
  }
}

TEST_F(VecteurStock, NestedListsAreReleasedInside) {
  int frees = 0;
  {
    gen inner = gen_from_vecteur(vecteur{stock_witness(&frees)});
    gen middle = gen_from_vecteur(vecteur{inner, stock_witness(&frees)});
    const gen outer = gen_from_vecteur(vecteur{middle, middle, inner});
    inner = gen(0);
    middle = gen(0);
    EXPECT_EQ(frees, 0);
  }
  EXPECT_EQ(frees, 2);
  // The stock hands out clean payloads after a nested release.
  for (int k = 0; k < 10; ++k) {
    const gen g = gen_new_vecteur(2);
    EXPECT_TRUE(g.vect().empty());
    EXPECT_EQ(g.ref_count(), 1);
  }
}

TEST_F(VecteurStock, ListsFilledInPlaceShareTheirElements) {
  const gen shared = gen_from_string("shared text", false);
  gen list = gen_new_vecteur(2);
  list.vect().push_back(shared);
  list.vect().push_back(gen(5));
  EXPECT_EQ(shared.ref_count(), 2);
  const gen copy = list;
  list = gen(0);
  EXPECT_EQ(shared.ref_count(), 2);  // still held by the copy
  EXPECT_EQ(copy.vect()[0].ref, shared.ref);
}

TEST_F(VecteurStock, ReleasedNodesReleaseTheirPartsAndAreReused) {
  int frees = 0;
  const unary_function_eval object(nullptr, "stock_probe");
  const function_ref cloned = function_ref_from_clone(object);
  ASSERT_NE(cloned.counter, nullptr);
  const ref_counted* first = nullptr;
  {
    const gen node = gen_symbolic(cloned, stock_witness(&frees));
    first = node.ref;
    EXPECT_EQ(*cloned.counter, 2);
  }
  EXPECT_EQ(frees, 1);
  EXPECT_EQ(*cloned.counter, 1);
  const gen again = gen_symbolic2(fn_plus, gen(1), gen(2));
  EXPECT_EQ(again.ref, first);
  EXPECT_EQ(again.ref_count(), 1);
  EXPECT_EQ(again.symb().operation, fn_plus);
  ASSERT_EQ(again.symb().argument.type, _VECT);
  EXPECT_EQ(again.symb().argument.vect().size(), 2u);
  EXPECT_EQ(again.symb().argument.ref_count(), 1);
}

// A thread keeps its own stock and frees it when it ends (the sanitized
// build's leak check sees what would remain: the thread turns its stocks
// on, which that build leaves off by default).
TEST_F(VecteurStock, EachThreadHasItsOwnStock) {
  int frees = 0;
  std::thread worker([&frees] {
    payload_stocks_set_enabled(true);
    for (int round = 0; round < 1000; ++round) {
      const gen a = gen_from_vecteur(vecteur{stock_witness(&frees), gen(round)});
      const gen b = gen_new_vecteur(4);
      b.vect().push_back(a);
      const gen node = gen_symbolic(fn_plus, b);
    }
  });
  worker.join();
  EXPECT_EQ(frees, 1000);
}

// A list holds at most 2^31-1 elements (its indices are immediate
// integers): a count past that, infinite included, is the invalid-dimension
// error; an unknown (NaN) count passes.
TEST(ListSize, CountsPastTheIndexableSizeAreRefused) {
  // The dimension rule alone, without a memory bound: 2^31 - 1 values
  // would not fit in the bound the start-up sets on this machine.
  const std::size_t bound = memory_bound();
  memory_bound_set(0);
  EXPECT_EQ(error_text([] { check_list_size(2147483647.0, nullptr); }), "<no error>");
  EXPECT_EQ(error_text([] { check_list_size(0.0, nullptr); }), "<no error>");
  EXPECT_EQ(error_text([] { check_list_size(std::nan(""), nullptr); }), "<no error>");
  EXPECT_EQ(error_text([] { check_list_size(2147483648.0, nullptr); }), "Invalid dimension");
  EXPECT_EQ(error_text([] { check_list_size(1.2e21, nullptr); }), "Invalid dimension");
  EXPECT_EQ(error_text([] { check_list_size(HUGE_VAL, nullptr); }), "Invalid dimension");
  // Under a bound, a count that fits the indices but not the memory.
  memory_bound_set(memory_bound_in_use() + (std::size_t{1} << 20));
  EXPECT_THROW(check_list_size(2147483647.0, nullptr), std::bad_alloc);
  EXPECT_EQ(error_text([] { check_list_size(2147483648.0, nullptr); }), "Invalid dimension");
  memory_bound_set(bound);
}

}  // namespace
}  // namespace zarn
