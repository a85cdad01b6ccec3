#include "platform/heap.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif
#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#endif

#include "session/sanitizer.h"
#include "values/memory_bound.h"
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

namespace {

// The step in which discard_before gives pages back: one call to the
// system per 64 KiB read.
constexpr std::size_t scratch_discard_step = std::size_t(64) << 10;

}  // namespace

scratch_words::scratch_words(std::size_t count) : count_(count) {
  if (count > (~std::size_t(0) >> 1) / sizeof(std::uint64_t)) throw std::bad_alloc();
  bytes_ = count * sizeof(std::uint64_t);
  if (bytes_ == 0) return;
  if (!memory_bound_admits(bytes_)) throw std::bad_alloc();
#if defined(__linux__)
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t mapped_bytes = (bytes_ + page - 1) / page * page;
  // Populated at once: one call instead of a fault per page.
  void* m = mmap(nullptr, mapped_bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  if (m != MAP_FAILED) {
    words_ = static_cast<std::uint64_t*>(m);
    bytes_ = mapped_bytes;
    mapped_ = true;
  }
#endif
  if (words_ == nullptr) {
    words_ = static_cast<std::uint64_t*>(std::calloc(count, sizeof(std::uint64_t)));
    if (words_ == nullptr) throw std::bad_alloc();
  }
  memory_bound_count_bytes(bytes_);
}

scratch_words::~scratch_words() {
  if (bytes_ == 0) return;
#if defined(__linux__)
  if (mapped_) {
    munmap(reinterpret_cast<char*>(words_) + discarded_, bytes_ - discarded_);
    memory_bound_release_bytes(bytes_ - discarded_);
    return;
  }
#endif
  std::free(words_);
  memory_bound_release_bytes(bytes_);
}

void scratch_words::discard_before(std::size_t first) noexcept {
#if defined(__linux__)
  if (!mapped_) return;
  const std::size_t passed = first * sizeof(std::uint64_t) / scratch_discard_step * scratch_discard_step;
  if (passed <= discarded_) return;
  if (munmap(reinterpret_cast<char*>(words_) + discarded_, passed - discarded_) != 0) return;
  memory_bound_release_bytes(passed - discarded_);
  discarded_ = passed;
#else
  (void)first;
#endif
}

}  // namespace zarn
