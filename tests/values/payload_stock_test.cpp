// The per-thread stocks of released payloads: bounded, holding only small
// payloads, holding nothing of what their payloads held, per thread (a
// payload released on another thread joins that thread's stock), emptied
// when turned off and when their thread ends, and off by default under
// AddressSanitizer.
#include "values/payload_stock.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "arith/equal.h"
#include "elementary/commands.h"
#include "session/sanitizer.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/payload_stock_scope.h"
#include "values/vecteur.h"

namespace zarn {
namespace {

// A value whose release is counted: a _RAWPTR_ of subtype 1 whose pointer
// is the counter, and a deleter hook that increments it.
void count_stocked_release(void* p) { ++*static_cast<int*>(p); }

gen release_probe(int* releases) { return gen(_RAWPTR_, RAWPTR_WITH_DELETER, new ref_rawptr(releases)); }

class PayloadStock : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_deleter_ = raw_pointer_deleter;
    raw_pointer_deleter = count_stocked_release;
    payload_stocks_drain();
  }
  void TearDown() override { raw_pointer_deleter = saved_deleter_; }

 private:
  void (*saved_deleter_)(void*) = nullptr;
  payload_stocks_on stocks_;
};

// A short list, a node and a big integer, each holding a probe (the
// integer cannot: it holds a value that is not immediate).
gen short_list_with(const gen& x) { return gen_from_vecteur(vecteur{x, gen(1)}); }
gen node_with(const gen& x) { return gen_symbolic(fn_plus, x); }
gen big_integer() { return gen_from_int64(-9000000000000000000LL); }

TEST(PayloadStockDefault, OffUnderAddressSanitizerOnOtherwise) {
  EXPECT_EQ(payload_stocks_enabled(), !engine_address_sanitizer_build());
  if (engine_address_sanitizer_build()) {
    // Nothing is kept: every release is a real free the sanitizer sees.
    { const gen l = short_list_with(gen(3)), n = node_with(gen(4)), z = big_integer(); }
    const payload_stock_counts c = payload_stocks_counts();
    EXPECT_EQ(c.lists + c.nodes + c.integers, 0u);
  }
}

// Many payloads released at once fill each stock up to its bound and no
// further; large payloads are freed rather than kept.
TEST_F(PayloadStock, StocksAreBoundedAndKeepOnlySmallPayloads) {
  int releases = 0;
  const std::size_t many = 3 * payload_stock_size_max;
  {
    std::vector<gen> values;
    for (std::size_t k = 0; k < many; ++k) {
      values.push_back(short_list_with(release_probe(&releases)));
      values.push_back(node_with(release_probe(&releases)));
      values.push_back(big_integer());
    }
  }
  EXPECT_EQ(releases, static_cast<int>(2 * many));
  payload_stock_counts c = payload_stocks_counts();
  EXPECT_EQ(c.lists, payload_stock_size_max);
  EXPECT_EQ(c.nodes, payload_stock_size_max);
  EXPECT_EQ(c.integers, payload_stock_size_max);

  payload_stocks_drain();
  {
    // A list with room for 100 elements and an integer of 1000 limbs.
    gen long_list = gen_new_vecteur(100);
    for (int k = 0; k < 100; ++k) long_list.vect().push_back(release_probe(&releases));
    ref_mpz* wide = ref_mpz_new();
    mpz_ui_pow_ui(wide->z, 3, 40000);
    const gen wide_integer = gen_from_ref_mpz(wide);
    ASSERT_EQ(wide_integer.type, _BIGINT);
  }
  EXPECT_EQ(releases, static_cast<int>(2 * many + 100));
  c = payload_stocks_counts();
  EXPECT_EQ(c.lists, 0u);
  EXPECT_EQ(c.integers, 0u);
}

// What a stocked payload held is released when it is stocked, and a reused
// payload carries only what its new owner put in it.
TEST_F(PayloadStock, ReusedPayloadsCarryNothingOfTheirPast) {
  int releases = 0;
  const gen shared_integer = big_integer();
  const gen shared_list = gen_from_vecteur(vecteur{gen(7), gen(8), gen(9)});
  const ref_counted *list_payload = nullptr, *node_payload = nullptr, *argument_payload = nullptr;
  {
    const gen list = gen_from_vecteur(vecteur{release_probe(&releases), shared_integer, shared_list});
    const gen node = gen_symbolic(fn_times, gen_from_vecteur(vecteur{shared_integer, release_probe(&releases)}));
    list_payload = list.ref;
    node_payload = node.ref;
    argument_payload = node.symb().argument.ref;
    EXPECT_EQ(shared_integer.ref_count(), 3);
    EXPECT_EQ(shared_list.ref_count(), 2);
  }
  EXPECT_EQ(releases, 2);
  EXPECT_EQ(shared_integer.ref_count(), 1);
  EXPECT_EQ(shared_list.ref_count(), 1);

  // Last released, first handed out: the node went first (its argument
  // list into the stock before it), then the list.
  const gen pair = gen_symbolic2(fn_plus, gen(1), gen(2));
  EXPECT_EQ(pair.ref, node_payload);
  EXPECT_EQ(pair.symb().argument.ref, list_payload);
  EXPECT_EQ(pair.ref_count(), 1);
  EXPECT_EQ(pair.symb().operation, fn_plus);
  ASSERT_TRUE(is_pair(pair.symb().argument));
  EXPECT_EQ(pair.symb().argument.ref_count(), 1);
  EXPECT_EQ(pair.symb().argument.vect()[0].val, 1);
  EXPECT_EQ(pair.symb().argument.vect()[1].val, 2);
  const gen single = gen_from_vecteur(vecteur{gen(5)});
  EXPECT_EQ(single.ref, argument_payload);
  EXPECT_EQ(single.ref_count(), 1);
  ASSERT_EQ(single.vect().size(), 1u);
  EXPECT_EQ(single.vect()[0].val, 5);
  EXPECT_EQ(shared_integer.ref_count(), 1);
  EXPECT_EQ(shared_list.ref_count(), 1);

  // A reused integer payload starts at 0 whatever it held.
  const ref_counted* integer_payload = nullptr;
  {
    const gen negative = gen_from_int64(-123456789012345LL);
    integer_payload = negative.ref;
  }
  ref_mpz* fresh = ref_mpz_new();
  EXPECT_EQ(fresh, integer_payload);
  EXPECT_EQ(fresh->ref_count, 1);
  EXPECT_EQ(mpz_sgn(fresh->z), 0);
  mpz_set_ui(fresh->z, 5);
  mpz_mul_2exp(fresh->z, fresh->z, 40);
  const gen value = gen_from_ref_mpz(fresh);
  EXPECT_TRUE(gen_equal(value, gen_from_int64(5LL << 40)));
}

// A list nested deeper than the recursive release goes (the rest waits in
// the pending list) fills the stock within its bound and releases every
// element.
TEST_F(PayloadStock, DeepReleaseKeepsTheBound) {
  int releases = 0;
  {
    gen nested = short_list_with(release_probe(&releases));
    for (int depth = 0; depth < 5000; ++depth) nested = gen_from_vecteur(vecteur{nested, release_probe(&releases)});
  }
  EXPECT_EQ(releases, 5001);
  EXPECT_EQ(payload_stocks_counts().lists, payload_stock_size_max);
}

TEST_F(PayloadStock, TurnedOffTheStocksAreEmptiedAndKeepNothing) {
  { const gen l = short_list_with(gen(3)), n = node_with(gen(4)), z = big_integer(); }
  payload_stock_counts c = payload_stocks_counts();
  EXPECT_EQ(c.lists, 1u);
  EXPECT_EQ(c.nodes, 1u);
  EXPECT_EQ(c.integers, 1u);
  payload_stocks_set_enabled(false);
  EXPECT_FALSE(payload_stocks_enabled());
  c = payload_stocks_counts();
  EXPECT_EQ(c.lists + c.nodes + c.integers, 0u);
  { const gen l = short_list_with(gen(3)), n = node_with(gen(4)), z = big_integer(); }
  c = payload_stocks_counts();
  EXPECT_EQ(c.lists + c.nodes + c.integers, 0u);
  payload_stocks_set_enabled(true);
}

// Payloads made on one thread and released on another join the releasing
// thread's stock and serve it; the first thread's stocks do not change.
TEST_F(PayloadStock, PayloadsReleasedOnAnotherThreadJoinItsStock) {
  int releases = 0;
  std::vector<gen> made;
  for (int k = 0; k < 50; ++k) {
    made.push_back(short_list_with(release_probe(&releases)));
    made.push_back(node_with(release_probe(&releases)));
    made.push_back(big_integer());
  }
  const payload_stock_counts before = payload_stocks_counts();
  payload_stock_counts on_worker{}, after_reuse{};
  bool reused_clean = true;
  std::thread worker([&] {
    payload_stocks_set_enabled(true);
    made.clear();
    on_worker = payload_stocks_counts();
    for (int k = 0; k < 50; ++k) {
      const gen l = gen_new_vecteur(2);
      const gen n = gen_symbolic(fn_times, gen(k));
      ref_mpz* z = ref_mpz_new();
      reused_clean = reused_clean && l.vect().empty() && l.ref_count() == 1 && n.ref_count() == 1 &&
                     n.symb().argument.val == k && mpz_sgn(z->z) == 0 && z->ref_count == 1;
      delete z;
    }
    after_reuse = payload_stocks_counts();
  });
  worker.join();
  EXPECT_EQ(releases, 100);
  EXPECT_EQ(on_worker.lists, 50u);
  EXPECT_EQ(on_worker.nodes, 50u);
  EXPECT_EQ(on_worker.integers, 50u);
  EXPECT_TRUE(reused_clean);
  // Each round took a list and a node and gave them back; the integers
  // were taken and deleted.
  EXPECT_EQ(after_reuse.lists, 50u);
  EXPECT_EQ(after_reuse.nodes, 50u);
  EXPECT_EQ(after_reuse.integers, 0u);
  const payload_stock_counts now = payload_stocks_counts();
  EXPECT_EQ(now.lists, before.lists);
  EXPECT_EQ(now.nodes, before.nodes);
  EXPECT_EQ(now.integers, before.integers);
}

// A value released while its thread ends, after the stocks' closer ran, is
// freed at once. The holder below is constructed before the stocks are
// first used, so it is destroyed after their closer.
struct late_release {
  gen held;
  bool* stocks_on_at_release;
  std::size_t* stocked_at_release;
  ~late_release() {
    *stocks_on_at_release = payload_stocks_enabled();
    held = gen(0);
    *stocked_at_release = payload_stocks_counts().lists;
  }
};

TEST_F(PayloadStock, ReleasesAfterTheThreadsCloserAreFrees) {
  int releases = 0;
  bool stocks_on_at_release = true;
  std::size_t stocked_at_release = 1;
  std::thread worker([&] {
    thread_local late_release holder{gen(0), &stocks_on_at_release, &stocked_at_release};
    holder.held = short_list_with(release_probe(&releases));
    payload_stocks_set_enabled(true);
    { const gen l = short_list_with(gen(1)); }  // arms the closer
    EXPECT_EQ(payload_stocks_counts().lists, 1u);
  });
  worker.join();
  EXPECT_EQ(releases, 1);
  EXPECT_FALSE(stocks_on_at_release);
  EXPECT_EQ(stocked_at_release, 0u);
}

}  // namespace
}  // namespace zarn
