#include "platform/heap.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "session/sanitizer.h"
#include "values/small_blocks.h"

namespace zarn {

#if defined(__linux__) && defined(__GLIBC__) && defined(MADV_HUGEPAGE)

namespace {

// Address space the heap takes in one step: reserved, not touched, so it
// costs no memory until used. glibc also keeps this much at the top of the
// heap when it gives freed memory back (by default it keeps up to 64 MiB).
constexpr std::size_t heap_step = std::size_t(128) << 20;
// Blocks below this size come from the heap (and its huge pages) rather
// than from a mapping of their own, which would take small pages and be
// given back to the system, then faulted in again, at every free.
constexpr int heap_block_limit = 64 << 20;
constexpr std::uintptr_t huge_page = std::uintptr_t(2) << 20;

}  // namespace

void heap_prefer_huge_pages() noexcept {
  if (address_sanitizer_build) return;
  small_blocks_prefer_huge_pages();
  mallopt(M_MMAP_THRESHOLD, heap_block_limit);
  mallopt(M_TOP_PAD, static_cast<int>(heap_step));
  // A block that does not fit in what the heap holds makes it grow by the
  // step, and the advice covers that part. A later growth beyond it is a
  // mapping of its own with small pages: the advice is given once.
  const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
  void* probe = std::malloc(std::size_t(1) << 20);
  // The compiler may not drop the unused block: the growth is its purpose.
  __asm__ volatile("" : : "r"(probe) : "memory");
  const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
  std::free(probe);
  if (before == static_cast<std::uintptr_t>(-1) || after <= before) return;  // the heap is not grown by brk
  const std::uintptr_t from = (before + huge_page - 1) & ~(huge_page - 1);
  const std::uintptr_t to = after & ~(huge_page - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

void heap_give_back_free_pages() noexcept {
  if (address_sanitizer_build) return;
  small_blocks_free_idle_pages();
  malloc_trim(0);
}

#else

void heap_prefer_huge_pages() noexcept {}
void heap_give_back_free_pages() noexcept { small_blocks_free_idle_pages(); }

#endif

}  // namespace zarn
