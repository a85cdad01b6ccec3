// The heap of small blocks behind operator new: sizes, alignment, reuse,
// the count of the memory bound, and blocks that cross threads.
#include "values/small_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "values/memory_bound.h"

namespace zarn {
namespace {

std::uintptr_t address_of(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

// Every size up to the largest: a block at least that large, aligned on 16
// bytes when its size is a multiple of 16 (on 8 otherwise), writable in whole, distinct from every other
// block alive, and counted by its usable size while it lives.
TEST(SmallBlocks, EverySizeGetsItsOwnWritableAlignedBlock) {
  if (!small_blocks_enabled()) GTEST_SKIP() << "the general heap serves every block here";
  std::vector<std::pair<void*, std::size_t>> blocks;
  for (std::size_t size = 1; size <= small_block_max; ++size) {
    std::size_t granted = 0;
    void* b = small_block_allocate(size, granted);
    ASSERT_NE(b, nullptr) << size;
    EXPECT_GE(granted, size);
    EXPECT_LT(granted, size + (size <= 64 ? 8 : 16));
    EXPECT_EQ(small_block_size(b), granted);
    EXPECT_TRUE(small_block_owns(b));
    EXPECT_EQ(address_of(b) % (granted % 16 == 0 ? 16 : 8), 0u) << size;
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

// The usable size of a request: multiples of 8 up to 64 bytes, then of 16.
TEST(SmallBlocks, RequestsAreRoundedToTheirClass) {
  if (!small_blocks_enabled()) GTEST_SKIP() << "the general heap serves every block here";
  const std::pair<std::size_t, std::size_t> cases[] = {{1, 8},   {8, 8},   {9, 16},  {16, 16},   {17, 24},  {24, 24},
                                                       {25, 32}, {33, 40}, {41, 48}, {49, 56},   {57, 64},  {64, 64},
                                                       {65, 80}, {81, 96}, {200, 208}, {241, 256}, {256, 256}};
  for (const auto& c : cases) {
    std::size_t granted = 0;
    void* b = small_block_allocate(c.first, granted);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(granted, c.second) << c.first;
    EXPECT_EQ(small_block_release(b), c.second) << c.first;
  }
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

// A thread that only releases blocks made elsewhere leaves them to the
// shared lists when it ends: the next thread's first block of the class
// is one of them.
TEST(SmallBlocks, AThreadThatOnlyReleasesLeavesItsBlocksBehind) {
  if (!small_blocks_enabled()) GTEST_SKIP() << "the general heap serves every block here";
  constexpr std::size_t size = 232;
  std::vector<void*> made;
  for (int i = 0; i < 50; ++i) {
    std::size_t granted = 0;
    made.push_back(small_block_allocate(size, granted));
    ASSERT_NE(made.back(), nullptr);
  }
  const std::set<void*> released(made.begin(), made.end());
  std::thread freer([&made] {
    for (void* b : made) small_block_release(b);
  });
  freer.join();
  void* first = nullptr;
  std::thread taker([&first] {
    std::size_t granted = 0;
    first = small_block_allocate(size, granted);
    small_block_release(first);
  });
  taker.join();
  EXPECT_EQ(released.count(first), 1u);
}

// Released blocks serve their own class only, so the heap takes chunks
// for at most half the memory bound: under a bound of one byte no chunk is
// taken, and a class runs dry once its pages and lists are used up.
TEST(SmallBlocks, ChunksStayWithinHalfTheMemoryBound) {
  if (!small_blocks_enabled()) GTEST_SKIP() << "the general heap serves every block here";
  constexpr std::size_t most = 400000;  // 100 MiB of blocks of 256 bytes
  std::vector<void*> taken;
  taken.reserve(most);
  const std::size_t saved = memory_bound();
  memory_bound_set(1);
  bool ran_dry = false;
  for (std::size_t i = 0; i < most && !ran_dry; ++i) {
    std::size_t granted = 0;
    void* b = small_block_allocate(small_block_max, granted);
    if (b == nullptr)
      ran_dry = true;
    else
      taken.push_back(b);
  }
  memory_bound_set(saved);
  for (void* b : taken) small_block_release(b);
  EXPECT_TRUE(ran_dry) << taken.size();
}

// Many threads allocate blocks of every size through operator new, keep
// some, free some themselves and send the rest to the next thread, which
// frees them: every block keeps what its maker wrote until it is freed,
// and the memory bound's count comes back to where it was.
TEST(SmallBlocks, ThreadsAllocatingAndFreeingCrosswiseKeepEveryBlockIntact) {
  constexpr int thread_count = 8;
  constexpr int rounds = 20000;
  struct mailbox {
    std::mutex lock;
    std::vector<unsigned char*> blocks;
  };
  std::vector<mailbox> boxes(thread_count);
  std::atomic<int> broken{0};
  std::vector<std::thread> threads;
  threads.reserve(thread_count);
  const std::size_t before = memory_bound_in_use();
  // A block of size n made by thread t holds n, t and a running byte.
  auto check_and_free = [&broken](unsigned char* b) {
    const std::size_t n = b[0];
    for (std::size_t k = 2; k < n; ++k)
      if (b[k] != static_cast<unsigned char>(b[1] + k)) {
        ++broken;
        break;
      }
    delete[] b;
  };
  auto work = [&](int t) {
    std::uint64_t state = 0x9E3779B97F4A7C15ULL * static_cast<std::uint64_t>(t + 1);
    auto next = [&state](std::uint64_t n) {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      return (state >> 33) % n;
    };
    std::vector<unsigned char*> kept;
    for (int r = 0; r < rounds; ++r) {
      const std::size_t n = 3 + next(small_block_max - 3);
      auto* b = new unsigned char[n];
      b[0] = static_cast<unsigned char>(n);
      b[1] = static_cast<unsigned char>(t * 31 + r);
      for (std::size_t k = 2; k < n; ++k) b[k] = static_cast<unsigned char>(b[1] + k);
      switch (next(3)) {
        case 0: kept.push_back(b); break;
        case 1: check_and_free(b); break;
        default: {
          mailbox& box = boxes[static_cast<std::size_t>((t + 1) % thread_count)];
          const std::lock_guard<std::mutex> hold(box.lock);
          box.blocks.push_back(b);
        }
      }
      if (kept.size() > 500) {
        for (unsigned char* k : kept) check_and_free(k);
        kept.clear();
      }
      if (r % 64 == 0) {
        std::vector<unsigned char*> mail;
        {
          const std::lock_guard<std::mutex> hold(boxes[static_cast<std::size_t>(t)].lock);
          mail.swap(boxes[static_cast<std::size_t>(t)].blocks);
        }
        for (unsigned char* m : mail) check_and_free(m);
      }
    }
    for (unsigned char* k : kept) check_and_free(k);
  };
  for (int t = 0; t < thread_count; ++t) threads.emplace_back(work, t);
  for (std::thread& th : threads) th.join();
  for (mailbox& box : boxes) {
    for (unsigned char* m : box.blocks) check_and_free(m);
    std::vector<unsigned char*>().swap(box.blocks);
  }
  EXPECT_EQ(broken.load(), 0);
  EXPECT_EQ(memory_bound_in_use(), before);
}

// One thread makes blocks and another frees them, round after round: the
// freed memory comes back to the maker, so the pages in use stay few
// instead of growing with every round.
TEST(SmallBlocks, MemoryFreedByAnotherThreadServesTheMakerAgain) {
  if (!small_blocks_enabled()) GTEST_SKIP() << "the general heap serves every block here";
  constexpr std::size_t size = 64;
  constexpr int rounds = 400, per_round = 2000;  // 51 MiB if nothing came back
  std::mutex lock;
  std::condition_variable changed;
  std::deque<std::vector<void*>> queue;
  bool done = false;
  std::set<std::uintptr_t> pages;
  std::thread maker([&] {
    for (int r = 0; r < rounds; ++r) {
      std::vector<void*> batch;
      for (int i = 0; i < per_round; ++i) {
        std::size_t granted = 0;
        void* b = small_block_allocate(size, granted);
        ASSERT_NE(b, nullptr);
        std::memset(b, 0x3C, size);
        pages.insert(address_of(b) >> 16);
        batch.push_back(b);
      }
      std::unique_lock<std::mutex> hold(lock);
      // At most two rounds in flight: the freer keeps up.
      changed.wait(hold, [&] { return queue.size() < 2; });
      queue.push_back(std::move(batch));
      changed.notify_all();
    }
    const std::lock_guard<std::mutex> hold(lock);
    done = true;
    changed.notify_all();
  });
  std::thread freer([&] {
    for (;;) {
      std::vector<void*> batch;
      {
        std::unique_lock<std::mutex> hold(lock);
        changed.wait(hold, [&] { return !queue.empty() || done; });
        if (queue.empty()) return;
        batch = std::move(queue.front());
        queue.pop_front();
        changed.notify_all();
      }
      for (void* b : batch) small_block_release(b);
    }
  });
  maker.join();
  freer.join();
  // Three rounds in flight at most, 2 MiB each, and what a thread keeps
  // back: far below the 782 pages of 64 KiB that no reuse would take.
  EXPECT_LT(pages.size(), 200u);
}

// Pages whose blocks are all released serve any class once freed whole.
constexpr std::size_t page_size = std::size_t{1} << 16;
std::uintptr_t page_of(const void* p) { return address_of(p) >> 16; }

// Blocks of size bytes filling at least pages whole pages of their class.
std::vector<void*> fill_pages(std::size_t size, std::size_t pages) {
  std::vector<void*> made;
  const std::size_t count = (pages + 1) * (page_size / size);
  made.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t granted = 0;
    void* b = small_block_allocate(size, granted);
    if (b == nullptr) ADD_FAILURE() << "no block of " << size << " bytes";
    else made.push_back(b);
  }
  return made;
}

// Takes blocks of size bytes until every page freed whole is used again
// (the lists of the class are used up first): the pages freed are all
// among theirs.
std::vector<void*> use_every_free_page(std::size_t size) {
  std::vector<void*> made;
  for (std::size_t i = 0; i < (std::size_t{1} << 22); ++i) {
    if (i % 256 == 0 && small_blocks_free_page_count() == 0) break;
    std::size_t granted = 0;
    void* b = small_block_allocate(size, granted);
    if (b == nullptr) {
      ADD_FAILURE() << "no block of " << size << " bytes";
      break;
    }
    made.push_back(b);
  }
  EXPECT_EQ(small_blocks_free_page_count(), 0u);
  return made;
}

// Each block of blocks (of size bytes) holds its own pattern; checks it.
void write_patterns(const std::vector<void*>& blocks, std::size_t size, unsigned char seed) {
  for (std::size_t i = 0; i < blocks.size(); ++i) std::memset(blocks[i], static_cast<unsigned char>(seed + i), size);
}
bool patterns_hold(const std::vector<void*>& blocks, std::size_t size, unsigned char seed) {
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const auto* bytes = static_cast<const unsigned char*>(blocks[i]);
    for (std::size_t k = 0; k < size; ++k)
      if (bytes[k] != static_cast<unsigned char>(seed + i)) return false;
  }
  return true;
}

void release_all(std::vector<void*>& blocks) {
  for (void* b : blocks) small_block_release(b);
  blocks.clear();
}

TEST(SmallBlocks, APageFreedWholeServesAnotherClass) {
  if (!small_blocks_enabled()) GTEST_SKIP() << "the general heap serves every block here";
  std::vector<void*> small = fill_pages(16, 12);
  // The pages whose every block is one of these (some blocks may come
  // from pages of blocks released before).
  std::map<std::uintptr_t, std::size_t> per_page;
  for (void* b : small) ++per_page[page_of(b)];
  std::set<std::uintptr_t> small_pages;
  // (The first page of each 2 MiB chunk, which starts with the chunk's
  // record, is left out.)
  for (const auto& p : per_page)
    if (p.first % 32 != 0 && p.second == page_size / 16) small_pages.insert(p.first);
  ASSERT_GE(small_pages.size(), 4u);
  release_all(small);
  EXPECT_GE(small_blocks_free_idle_pages(), small_pages.size());
  EXPECT_EQ(small_blocks_free_idle_pages(), 0u) << "nothing more to free";
  std::vector<void*> large = use_every_free_page(80);
  std::size_t in_old_pages = 0;
  for (void* b : large) {
    EXPECT_EQ(small_block_size(b), 80u);
    in_old_pages += small_pages.count(page_of(b));
  }
  EXPECT_GE(in_old_pages, small_pages.size() * (page_size / 80 - 1));
  write_patterns(large, 80, 7);
  // The 16-byte blocks released are not handed out again: new ones do not
  // overlap the 80-byte blocks living in their old pages.
  std::vector<void*> again = fill_pages(16, 2);
  write_patterns(again, 16, 91);
  EXPECT_TRUE(patterns_hold(large, 80, 7));
  EXPECT_TRUE(patterns_hold(again, 16, 91));
  std::vector<std::pair<std::uintptr_t, std::uintptr_t>> spans;
  for (void* b : large) spans.emplace_back(address_of(b), address_of(b) + 80);
  for (void* b : again) spans.emplace_back(address_of(b), address_of(b) + 16);
  std::sort(spans.begin(), spans.end());
  for (std::size_t i = 1; i < spans.size(); ++i) ASSERT_LE(spans[i - 1].second, spans[i].first);
  release_all(large);
  release_all(again);
}

// A page with one block in use stays its class's: the block keeps what
// was written into it while other classes take every page freed.
TEST(SmallBlocks, APageWithABlockInUseIsNotFreed) {
  if (!small_blocks_enabled()) GTEST_SKIP() << "the general heap serves every block here";
  std::vector<void*> made = fill_pages(48, 4);
  std::vector<void*> kept;
  std::set<std::uintptr_t> kept_pages;
  for (std::size_t i = 0; i < made.size(); ++i) {
    // One block of each page stays (the last of the page).
    if (i + 1 == made.size() || page_of(made[i + 1]) != page_of(made[i])) {
      kept.push_back(made[i]);
      kept_pages.insert(page_of(made[i]));
    } else {
      small_block_release(made[i]);
    }
  }
  write_patterns(kept, 48, 33);
  small_blocks_free_idle_pages();
  std::vector<void*> others = use_every_free_page(112);
  write_patterns(others, 112, 5);
  for (void* b : others) EXPECT_EQ(kept_pages.count(page_of(b)), 0u);
  EXPECT_TRUE(patterns_hold(kept, 48, 33));
  release_all(others);
  release_all(kept);
}

// Blocks made on a thread that has ended (its pages went to the shared
// lists) and released here free their pages; a thread that still carves a
// page, and a thread that holds released blocks on its own list, keep
// theirs even though every block of those pages is released.
TEST(SmallBlocks, PagesOfOtherThreadsAreFreedOnlyWhenNoThreadHoldsThem) {
  if (!small_blocks_enabled()) GTEST_SKIP() << "the general heap serves every block here";
  // Made by a thread that ends.
  std::vector<void*> gone;
  std::thread([&gone] { gone = fill_pages(64, 3); }).join();
  std::set<std::uintptr_t> gone_pages;
  for (void* b : gone) gone_pages.insert(page_of(b));
  release_all(gone);

  std::mutex lock;
  std::condition_variable changed;
  int step = 0;
  auto wait_for = [&](int s) {
    std::unique_lock<std::mutex> hold(lock);
    changed.wait(hold, [&] { return step >= s; });
  };
  auto advance = [&](int s) {
    const std::lock_guard<std::mutex> hold(lock);
    step = s;
    changed.notify_all();
  };
  // The carver takes a few blocks of its class (its page stays its current
  // one), which this thread releases; the holder releases blocks made here
  // and keeps them on its own list.
  std::vector<void*> carved, held = fill_pages(176, 1);
  std::set<std::uintptr_t> held_pages;
  for (void* b : held) held_pages.insert(page_of(b));
  std::vector<void*> carved_later;
  bool later_intact = false;
  std::thread carver([&] {
    for (int i = 0; i < 20; ++i) {
      std::size_t granted = 0;
      carved.push_back(small_block_allocate(144, granted));
    }
    advance(1);
    wait_for(3);
    // Goes on carving its page: the blocks are its own.
    for (int i = 0; i < 200; ++i) {
      std::size_t granted = 0;
      carved_later.push_back(small_block_allocate(144, granted));
    }
    write_patterns(carved_later, 144, 17);
    advance(4);
    wait_for(5);
    later_intact = patterns_hold(carved_later, 144, 17);
    release_all(carved_later);
  });
  std::thread holder([&] {
    wait_for(1);
    for (void* b : held) small_block_release(b);
    advance(2);
    wait_for(5);
  });
  wait_for(2);
  std::set<std::uintptr_t> carved_pages;
  for (void* b : carved) carved_pages.insert(page_of(b));
  release_all(carved);
  small_blocks_free_idle_pages();
  std::vector<void*> others = use_every_free_page(32);
  write_patterns(others, 32, 61);
  std::size_t in_gone_pages = 0;
  for (void* b : others) {
    in_gone_pages += gone_pages.count(page_of(b));
    EXPECT_EQ(carved_pages.count(page_of(b)), 0u);
    EXPECT_EQ(held_pages.count(page_of(b)), 0u);
  }
  EXPECT_GT(in_gone_pages, 0u);
  advance(3);
  wait_for(4);
  EXPECT_TRUE(patterns_hold(others, 32, 61));
  advance(5);
  carver.join();
  holder.join();
  EXPECT_TRUE(later_intact);
  release_all(others);
}

// Threads allocating and freeing crosswise, each freeing the idle pages
// now and then while the others work: every block keeps what its maker
// wrote.
TEST(SmallBlocks, FreeingIdlePagesWhileThreadsWorkKeepsEveryBlockIntact) {
  if (!small_blocks_enabled()) GTEST_SKIP() << "the general heap serves every block here";
  constexpr int thread_count = 4;
  std::atomic<int> broken{0};
  std::mutex lock;
  std::vector<std::vector<unsigned char>*> passed;
  std::vector<std::thread> threads;
  threads.reserve(thread_count);
  const std::size_t before = memory_bound_in_use();
  for (int t = 0; t < thread_count; ++t)
    threads.emplace_back([&, t] {
      std::uint64_t state = 0x2545F4914F6CDD1DULL * static_cast<std::uint64_t>(t + 1);
      auto next = [&state](std::uint64_t n) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return (state >> 33) % n;
      };
      std::vector<std::vector<unsigned char>*> kept;
      for (int r = 0; r < 30000; ++r) {
        if (r % 500 == 499) small_blocks_free_idle_pages();
        const std::size_t n = 1 + next(200);
        auto* v = new std::vector<unsigned char>(n, static_cast<unsigned char>(n + static_cast<std::size_t>(t)));
        if (next(2) == 0) {
          kept.push_back(v);
        } else {
          const std::lock_guard<std::mutex> hold(lock);
          passed.push_back(v);
        }
        if (kept.size() > 3000 || r % 97 == 0) {
          std::vector<std::vector<unsigned char>*> mine;
          if (r % 97 == 0) {
            const std::lock_guard<std::mutex> hold(lock);
            mine.swap(passed);
          } else {
            mine.swap(kept);
          }
          for (auto* m : mine) {
            const unsigned char first = (*m)[0];
            for (unsigned char x : *m)
              if (x != first) {
                ++broken;
                break;
              }
            delete m;
          }
        }
      }
      for (auto* k : kept) delete k;
    });
  for (std::thread& th : threads) th.join();
  for (auto* m : passed) delete m;
  std::vector<std::vector<unsigned char>*>().swap(passed);
  EXPECT_EQ(broken.load(), 0);
  EXPECT_EQ(memory_bound_in_use(), before);
}

// A child forked while other threads allocate and free can allocate
// blocks of every class (each takes the heap's lock for its first page),
// and the parent goes on. A fork that fell while another thread held the
// lock would leave the child waiting for ever: the lock is taken around
// the fork, though no test can make the fork fall inside that window.
TEST(SmallBlocks, AForkedChildAllocatesWhileOtherThreadsDo) {
  // The sanitizer's own heap is not made for a fork among threads.
  if (!small_blocks_enabled()) GTEST_SKIP() << "the general heap serves every block here";
  std::atomic<bool> stop{false};
  std::vector<std::thread> busy;
  for (int t = 0; t < 3; ++t)
    busy.emplace_back([&stop, t] {
      std::vector<std::unique_ptr<char[]>> held;
      for (std::size_t i = 0; !stop.load(std::memory_order_relaxed); ++i) {
        held.emplace_back(new char[1 + (i * 37 + static_cast<std::size_t>(t)) % small_block_max]);
        if (held.size() > 20000) held.clear();
      }
    });
  for (int f = 0; f < 20; ++f) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::vector<std::unique_ptr<char[]>> made;
      for (std::size_t size = 1; size <= small_block_max; ++size)
        for (int k = 0; k < 300; ++k) made.emplace_back(new char[size]);
      _exit(made.size() == small_block_max * 300 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  stop = true;
  for (std::thread& th : busy) th.join();
}

}  // namespace
}  // namespace zarn
