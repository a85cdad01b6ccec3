// The programs' heap policy: after heap_prefer_huge_pages, blocks of a
// large computation come from heap memory advised for transparent huge
// pages. Checked in a child process, whose heap alone takes the policy.
// And the scratch arrays whose read part goes back to the system.
#include "platform/heap.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "session/sanitizer.h"
#include "values/memory_bound.h"

namespace zarn {
namespace {

// Whether the mapping holding address has the huge-page advice (the "hg"
// flag of /proc/self/smaps); false when no mapping holds it.
bool mapping_advised_for_huge_pages(std::uintptr_t address) {
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    unsigned long start = 0, end = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx ", &start, &end) == 2 && line.find('-') < line.find(' ')) {
      inside = address >= start && address < end;
      continue;
    }
    if (inside && line.rfind("VmFlags:", 0) == 0) return (line + " ").find(" hg ") != std::string::npos;
  }
  return false;
}

// Exit codes of the child.
constexpr int advised = 0, not_advised = 1, bad_contents = 2, no_advice_shown = 3, no_brk_heap = 4;

// What the policy needs of the system: memory advised for huge pages shows
// the advice in smaps, and the heap grows by moving the break.
int system_offers_advised_heap() {
  const std::size_t size = std::size_t(4) << 20;
  void* mapping = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) return no_advice_shown;
  const bool shown = madvise(mapping, size, MADV_HUGEPAGE) == 0 &&
                     mapping_advised_for_huge_pages(reinterpret_cast<std::uintptr_t>(mapping));
  munmap(mapping, size);
  if (!shown) return no_advice_shown;
  const std::intptr_t step = std::intptr_t(256) << 20;
  if (sbrk(step) == reinterpret_cast<void*>(-1)) return no_brk_heap;
  sbrk(-step);
  return advised;
}

int child_run() {
  if (const int offered = system_offers_advised_heap(); offered != advised) return offered;
  heap_prefer_huge_pages();
  // A block of a few MiB, like the terms of a large expansion, and a small
  // one: both usable, the large one in advised memory.
  const std::size_t size = std::size_t(4) << 20;
  auto* block = static_cast<unsigned char*>(std::malloc(size));
  auto* small = static_cast<unsigned char*>(std::malloc(48));
  if (!block || !small) return bad_contents;
  std::memset(block, 0x5a, size);
  std::memset(small, 0x33, 48);
  if (block[size - 1] != 0x5a || small[47] != 0x33) return bad_contents;
  // The block's first huge page may begin below the advised part, which
  // starts at a huge-page boundary: its end is checked.
  const bool on_huge = mapping_advised_for_huge_pages(reinterpret_cast<std::uintptr_t>(block + size - 1));
  std::free(small);
  std::free(block);
  return on_huge ? advised : not_advised;
}

TEST(Heap, LargeBlocksComeFromMemoryAdvisedForHugePages) {
  if (engine_address_sanitizer_build()) GTEST_SKIP() << "the sanitizers keep their own allocator";
  if (!std::filesystem::exists("/sys/kernel/mm/transparent_hugepage"))
    GTEST_SKIP() << "no transparent huge pages on this system";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(child_run());
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == no_advice_shown) GTEST_SKIP() << "this system shows no huge-page advice in smaps";
  if (WEXITSTATUS(status) == no_brk_heap) GTEST_SKIP() << "the heap of this system does not grow by brk";
  EXPECT_EQ(WEXITSTATUS(status), advised) << "1: the block is in memory without the advice; 2: the blocks are unusable";
}

// Words start at zero and keep what is written; giving back the part
// before a place keeps every word from that place on (a word given back
// too early would fault when read).
TEST(ScratchWords, DiscardingThePartReadKeepsTheRest) {
  for (const std::size_t count : {std::size_t(1), std::size_t(4095), std::size_t(3 * 8192 + 5), std::size_t(100000)}) {
    scratch_words words(count);
    ASSERT_EQ(words.size(), count);
    for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(words[i], 0u) << count;
    for (std::size_t i = 0; i < count; ++i) words[i] = i * 0x9E3779B97F4A7C15ULL;
    for (const std::size_t first : {std::size_t(0), std::size_t(1), std::size_t(8191), std::size_t(8192),
                                    std::size_t(8193), std::size_t(20000), std::size_t(65536), count - 1, count}) {
      if (first > count) continue;
      words.discard_before(first);
      for (std::size_t i = first; i < count; ++i) ASSERT_EQ(words[i], i * 0x9E3779B97F4A7C15ULL) << count << " " << first;
    }
  }
}

// The memory bound counts the array while it lives, less what it has given
// back, and refuses one that does not fit.
TEST(ScratchWords, TheMemoryBoundCountsWhatIsHeld) {
  const std::size_t before = memory_bound_in_use();
  {
    const std::size_t count = 200000;
    scratch_words words(count);
    const std::size_t held = memory_bound_in_use() - before;
    EXPECT_GE(held, count * sizeof(std::uint64_t));
    EXPECT_LT(held, count * sizeof(std::uint64_t) + 65536);
    words.discard_before(count / 2);
    const std::size_t after_half = memory_bound_in_use() - before;
    EXPECT_LE(after_half, held);
#if defined(__linux__)
    EXPECT_LT(after_half, held / 2 + 65536);
#endif
  }
  EXPECT_EQ(memory_bound_in_use(), before);
  const std::size_t saved = memory_bound();
  memory_bound_set(before + (std::size_t(1) << 20));
  EXPECT_THROW(scratch_words(std::size_t(1) << 20), std::bad_alloc);
  memory_bound_set(saved);
  EXPECT_EQ(memory_bound_in_use(), before);
}

}  // namespace
}  // namespace zarn
