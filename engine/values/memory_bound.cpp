/*
 * Replaces the program's global operator new and delete so that heap blocks are counted and a
 * request that would pass a set bound fails with std::bad_alloc. The new forms go through allocate
 * or allocate_aligned, which test the bound, obtain a block and add its real size to in_use; the
 * delete forms go through release, which subtracts that size again. The memory_bound_ functions
 * read and set the bound, derive it from the environment, and let code that allocates by other
 * means share the counter. Counting starts with the first allocation, but nothing is refused until
 * a non-zero bound is stored.
 */
#include "values/memory_bound.h"

#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <exception>
#include <limits>
#include <new>
#include <string>

#include "platform/environment.h"
#include "values/small_blocks.h"

namespace zarn {

const char* const memory_limit_variable = "ZARN_MEMORY_LIMIT";

namespace {

// Relaxed: the count is a bound, not a synchronisation; the engine
// evaluates on one thread, the tests' threads only add imprecision.
std::atomic<std::size_t> in_use{0};
// Both counters are constant-initialised, so an operator new called by another file's static
// initialiser already finds them at 0, which means no bound.
std::atomic<std::size_t> bound{0};

inline std::size_t usable_size(void* block) noexcept { return block ? malloc_usable_size(block) : 0; }

// bytes more would pass the bound. An allocation made while an exception
// unwinds is let through.
inline bool over_bound(std::size_t bytes) noexcept {
  const std::size_t limit = bound.load(std::memory_order_relaxed);
  if (limit == 0) return false;
  const std::size_t used = in_use.load(std::memory_order_relaxed);
  // Testing bytes <= limit first keeps limit - bytes from wrapping. With a limit of 100 and 70 in
  // use, 30 more bytes pass and 31 are refused.
  if (bytes <= limit && used <= limit - bytes) return false;
  return std::uncaught_exceptions() == 0;
}

inline void count(void* block) noexcept { in_use.fetch_add(usable_size(block), std::memory_order_relaxed); }
inline void uncount(void* block) noexcept { in_use.fetch_sub(usable_size(block), std::memory_order_relaxed); }

void* allocate(std::size_t size) {
  if (over_bound(size)) throw std::bad_alloc();
  if (size <= small_block_max && small_blocks_enabled()) {
    std::size_t granted = 0;
    // A zero-size request becomes one byte because operator new must return a non-null pointer. A
    // null result here is no failure: the request falls through to malloc.
    if (void* block = small_block_allocate(size == 0 ? 1 : size, granted)) {
      in_use.fetch_add(granted, std::memory_order_relaxed);
      return block;
    }
  }
  for (;;) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block) {
      count(block);
      return block;
    }
    // The standard's new-handler protocol: the handler must free memory, install another handler
    // or not return, since a plain return leads to another malloc.
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

void* allocate_aligned(std::size_t size, std::size_t alignment) {
  if (over_bound(size)) throw std::bad_alloc();
  // posix_memalign accepts only powers of two that are multiples of sizeof(void*), so an alignment
  // of 4 is raised to 8 on a 64-bit system.
  if (alignment < sizeof(void*)) alignment = sizeof(void*);
  for (;;) {
    void* block = nullptr;
    if (posix_memalign(&block, alignment, size == 0 ? 1 : size) == 0 && block) {
      count(block);
      return block;
    }
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

void release(void* block) noexcept {
  if (!block) return;
  // Ownership is asked first because a small block did not come from malloc: malloc_usable_size
  // and std::free must not see it.
  if (small_block_owns(block)) {
    in_use.fetch_sub(small_block_release(block), std::memory_order_relaxed);
    return;
  }
  // The size has to be read while the block is still live, so this comes before std::free.
  uncount(block);
  std::free(block);
}

}  // namespace

std::size_t memory_bound() { return bound.load(std::memory_order_relaxed); }

void memory_bound_set(std::size_t bytes) { bound.store(bytes, std::memory_order_relaxed); }

std::size_t memory_bound_in_use() { return in_use.load(std::memory_order_relaxed); }

std::size_t memory_bound_default() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long page_size = ::sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || page_size <= 0) return 0;
  return static_cast<std::size_t>(pages) / 2 * static_cast<std::size_t>(page_size);
}

bool memory_bound_parse(std::string_view text, std::size_t& bytes) {
  if (text == "none") {
    bytes = 0;
    return true;
  }
  std::size_t value = 0;
  std::size_t at = 0;
  constexpr std::size_t most = std::numeric_limits<std::size_t>::max();
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    const std::size_t digit = static_cast<std::size_t>(text[at] - '0');
    // Equivalent to value * 10 + digit > most, rearranged so that the test itself cannot overflow.
    if (value > (most - digit) / 10) return false;
    value = value * 10 + digit;
  }
  if (at == 0) return false;
  int shift = 0;
  // Just one letter may follow the digits: 512M gives 512 << 20 = 536870912, while 512MB is
  // refused. On a refusal bytes keeps its old value.
  if (at + 1 == text.size()) {
    switch (text[at]) {
      case 'K': case 'k': shift = 10; break;
      case 'M': case 'm': shift = 20; break;
      case 'G': case 'g': shift = 30; break;
      default: return false;
    }
  } else if (at != text.size()) {
    return false;
  }
  if (shift != 0 && value > (most >> shift)) return false;
  bytes = value << shift;
  return true;
}

void memory_bound_start_from_environment() {
  std::string text;
  std::size_t bytes = 0;
  // An explicit 0 or none parses as valid, so it switches the bound off rather than selecting the
  // default.
  if (environment_variable(memory_limit_variable, text) && memory_bound_parse(text, bytes)) {
    memory_bound_set(bytes);
    return;
  }
  memory_bound_set(memory_bound_default());
}

void memory_bound_require(std::size_t count, std::size_t size) {
  if (size != 0 && count > std::numeric_limits<std::size_t>::max() / size) throw std::bad_alloc();
  const std::size_t limit = memory_bound();
  if (limit == 0) return;
  const std::size_t used = memory_bound_in_use();
  const std::size_t bytes = count * size;
  if (bytes > limit || used > limit - bytes) throw std::bad_alloc();
}

bool memory_bound_admits(std::size_t bytes) noexcept { return !over_bound(bytes); }

void memory_bound_count_block(void* block) noexcept { count(block); }

void memory_bound_release_block(void* block) noexcept { uncount(block); }

void memory_bound_release_bytes(std::size_t bytes) noexcept { in_use.fetch_sub(bytes, std::memory_order_relaxed); }

void memory_bound_count_bytes(std::size_t bytes) noexcept { in_use.fetch_add(bytes, std::memory_order_relaxed); }

}  // namespace zarn

// The replaced allocation functions of the whole program. Each block is
// counted by the size malloc really gave it, which the release reads
// again: a sized delete need not be trusted, and blocks taken by one form
// and given back by another balance.

void* operator new(std::size_t size) { return zarn::allocate(size); }
void* operator new[](std::size_t size) { return zarn::allocate(size); }
// The catch-all also stops whatever a new-handler throws; this form may report failure only by
// returning null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return zarn::allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return zarn::allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return zarn::allocate_aligned(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return zarn::allocate_aligned(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  try {
    return zarn::allocate_aligned(size, static_cast<std::size_t>(alignment));
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  try {
    return zarn::allocate_aligned(size, static_cast<std::size_t>(alignment));
  } catch (...) {
    return nullptr;
  }
}

void operator delete(void* block) noexcept { zarn::release(block); }
void operator delete[](void* block) noexcept { zarn::release(block); }
void operator delete(void* block, std::size_t) noexcept { zarn::release(block); }
void operator delete[](void* block, std::size_t) noexcept { zarn::release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { zarn::release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { zarn::release(block); }
// Memory from posix_memalign is given back with std::free as well, so the aligned forms need no
// path of their own.
void operator delete(void* block, std::align_val_t) noexcept { zarn::release(block); }
void operator delete[](void* block, std::align_val_t) noexcept { zarn::release(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { zarn::release(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { zarn::release(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { zarn::release(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { zarn::release(block); }
