// The heap of small blocks behind operator new: sizes, alignment, reuse,
// the count of the memory bound, and blocks that cross threads.
#include "values/small_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "values/memory_bound.h"

namespace zarn {
namespace {

std::uintptr_t address_of(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

// Every size up to the largest: a block at least that large, aligned on 16
// bytes from 16 bytes on, writable in whole, distinct from every other
// block alive, and counted by its usable size while it lives.
TEST(SmallBlocks, EverySizeGetsItsOwnWritableAlignedBlock) {
  if (!small_blocks_enabled()) GTEST_SKIP() << "the general heap serves every block here";
  std::vector<std::pair<void*, std::size_t>> blocks;
  for (std::size_t size = 1; size <= small_block_max; ++size) {
    std::size_t granted = 0;
    void* b = small_block_allocate(size, granted);
    ASSERT_NE(b, nullptr) << size;
    EXPECT_GE(granted, size);
    EXPECT_LT(granted, size + 16);
    EXPECT_EQ(small_block_size(b), granted);
    EXPECT_TRUE(small_block_owns(b));
    if (granted >= 16) { EXPECT_EQ(address_of(b) % 16, 0u) << size; }
    std::memset(b, static_cast<int>(size), granted);
    blocks.emplace_back(b, granted);
  }
  // No two blocks overlap, and each kept what was written into it.
  std::vector<std::pair<std::uintptr_t, std::uintptr_t>> spans;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const auto* bytes = static_cast<const unsigned char*>(blocks[i].first);
    for (std::size_t k = 0; k < blocks[i].second; ++k) ASSERT_EQ(bytes[k], static_cast<unsigned char>(i + 1));
    spans.emplace_back(address_of(blocks[i].first), address_of(blocks[i].first) + blocks[i].second);
  }
  std::sort(spans.begin(), spans.end());
  for (std::size_t i = 1; i < spans.size(); ++i) EXPECT_LE(spans[i - 1].second, spans[i].first);
  for (const auto& b : blocks) EXPECT_EQ(small_block_release(b.first), b.second);
}

TEST(SmallBlocks, AReleasedBlockServesItsClassAgain) {
  if (!small_blocks_enabled()) GTEST_SKIP() << "the general heap serves every block here";
  std::size_t granted = 0;
  void* a = small_block_allocate(40, granted);
  ASSERT_NE(a, nullptr);
  small_block_release(a);
  std::size_t again = 0;
  EXPECT_EQ(small_block_allocate(33, again), a);
  EXPECT_EQ(again, granted);
  small_block_release(a);
}

TEST(SmallBlocks, BlocksOfTheGeneralHeapAreNotTakenForSmallOnes) {
  void* big = std::malloc(64);
  ASSERT_NE(big, nullptr);
  std::memset(big, 0, 64);
  EXPECT_FALSE(small_block_owns(big));
  EXPECT_FALSE(small_block_owns(nullptr));
  int on_stack = 0;
  EXPECT_FALSE(small_block_owns(&on_stack));
  std::free(big);
}

// operator new counts a small block by its usable size and gives the count
// back with the block.
TEST(SmallBlocks, TheMemoryBoundCountsSmallBlocks) {
  std::vector<std::unique_ptr<char[]>> blocks;
  blocks.reserve(1000);
  const std::size_t before = memory_bound_in_use();
  for (int i = 0; i < 1000; ++i) blocks.emplace_back(new char[100]);
  const std::size_t during = memory_bound_in_use();
  EXPECT_GE(during, before + 100 * 1000);
  EXPECT_LE(during, before + 112 * 1000 + 4096);
  blocks.clear();
  EXPECT_LE(memory_bound_in_use(), before + 4096);
}

// A block made on one thread and released on another joins the other's
// lists; a thread that ends leaves its pages to the threads after it.
TEST(SmallBlocks, BlocksCrossThreadsAndOutliveTheirThread) {
  if (!small_blocks_enabled()) GTEST_SKIP() << "the general heap serves every block here";
  constexpr std::size_t size = 200;
  std::vector<void*> made;
  std::thread maker([&made] {
    for (int i = 0; i < 100; ++i) {
      std::size_t granted = 0;
      made.push_back(small_block_allocate(size, granted));
    }
  });
  maker.join();
  for (void* b : made) {
    ASSERT_NE(b, nullptr);
    std::memset(b, 0x5A, size);
  }
  for (void* b : made) small_block_release(b);
  // The maker's page was left to the shared lists when it ended: a new
  // thread's first block of the class comes from it.
  std::set<std::uintptr_t> pages;
  for (void* b : made) pages.insert(address_of(b) >> 16);
  void* first = nullptr;
  std::thread taker([&first] {
    std::size_t granted = 0;
    first = small_block_allocate(size, granted);
    small_block_release(first);
  });
  taker.join();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(pages.count(address_of(first) >> 16), 1u);
}

}  // namespace
}  // namespace zarn
