#include "values/small_blocks.h"
#include "platform/startup_code.h"

#include <pthread.h>
#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <type_traits>

#include "session/sanitizer.h"
#include "values/memory_bound.h"

namespace zarn {

namespace {

constexpr int chunk_shift = 21;  // 2 MiB
constexpr std::uintptr_t chunk_bytes = std::uintptr_t{1} << chunk_shift;
constexpr int page_shift = 16;  // 64 KiB
constexpr std::uintptr_t page_bytes = std::uintptr_t{1} << page_shift;
constexpr std::size_t pages_per_chunk = chunk_bytes / page_bytes;
// The chunk's record, at its start (page 0 serves blocks after it): the
// class of each page (one byte, read by every release), the chunk's number
// and the next chunk mapped before it.
constexpr std::uintptr_t chunk_record_bytes = 64;
// The class byte of a page wholly free, which any class may carve again.
constexpr unsigned char free_page = 0xFF;
struct chunk_head {
  unsigned char page_class[pages_per_chunk];
  std::uint32_t number;  // 0 for the first chunk mapped
  chunk_head* next;
};
static_assert(sizeof(chunk_head) <= chunk_record_bytes, "the record fits before page 0's blocks");

// Classes: every multiple of 8 bytes up to 64, then of 16 up to
// small_block_max. Blocks are carved from the start of 64 KiB pages: a
// block of a multiple of 16 bytes is aligned on 16 bytes, as the general
// heap's are, the others (24, 40, 56) on 8, which is all that an object of
// that size can need (a type aligned on 16 has a size that is a multiple of
// 16). The values' records of 24 bytes (a big integer) would otherwise
// take 32.
constexpr std::size_t fine_class_max = 64;
constexpr int class_count = static_cast<int>(fine_class_max / 8 + (small_block_max - fine_class_max) / 16);
struct class_tables {
  unsigned char of_eighths[small_block_max / 8 + 1];  // the class of the sizes 8k - 7 to 8k
  std::uint16_t bytes[class_count];
  constexpr class_tables() : of_eighths(), bytes() {
    for (std::size_t size = 8; size <= small_block_max; size += 8) {
      const std::size_t c = size <= fine_class_max ? size / 8 - 1
                                                   : fine_class_max / 8 - 1 + (size - fine_class_max + 15) / 16;
      of_eighths[size / 8] = static_cast<unsigned char>(c);
      bytes[c] = static_cast<std::uint16_t>(size <= fine_class_max ? size : (size + 15) / 16 * 16);
    }
    of_eighths[0] = 0;
  }
};
constexpr class_tables classes;
static_assert(classes.bytes[class_count - 1] == small_block_max, "the last class is the largest block");
inline int class_of(std::size_t size) { return classes.of_eighths[(size + 7) >> 3]; }
inline std::size_t class_bytes(int c) { return classes.bytes[c]; }

// The user address space of x86-64 and AArch64 Linux: 47 bits (a mapping
// above, which the system gives only when asked, is never a chunk).
constexpr int address_bits = 47;
constexpr std::size_t chunk_slots = std::size_t{1} << (address_bits - chunk_shift);
// One bit per chunk slot of the address space: 8 MiB of zero pages that
// the system maps only where chunks are.
std::atomic<std::uint64_t> chunk_map[chunk_slots / 64];

inline bool in_chunk(std::uintptr_t address) {
  if ((address >> address_bits) != 0) return false;
  const std::uintptr_t slot = address >> chunk_shift;
  return (chunk_map[slot >> 6].load(std::memory_order_relaxed) >> (slot & 63)) & 1;
}

inline unsigned char* chunk_record(std::uintptr_t address) {
  return reinterpret_cast<unsigned char*>(address & ~(chunk_bytes - 1));
}

inline chunk_head* chunk_of(std::uintptr_t address) { return reinterpret_cast<chunk_head*>(address & ~(chunk_bytes - 1)); }
inline std::size_t page_in_chunk(std::uintptr_t address) { return (address & (chunk_bytes - 1)) >> page_shift; }

inline int class_of_block(const void* block) {
  const auto address = reinterpret_cast<std::uintptr_t>(block);
  return chunk_record(address)[(address & (chunk_bytes - 1)) >> page_shift];
}

struct free_block {
  free_block* next;
};

// A class's list: first block, last block (valid while first is not null).
struct block_list {
  free_block* first;
  free_block* last;
};

inline void push(block_list& list, free_block* b) {
  b->next = list.first;
  if (list.first == nullptr) list.last = b;
  list.first = b;
}

// Joins all of from in front of to; from is left empty.
inline void splice(block_list& from, block_list& to) {
  if (from.first == nullptr) return;
  from.last->next = to.first;
  if (to.first == nullptr) to.last = from.last;
  to.first = from.first;
  from.first = nullptr;
  from.last = nullptr;
}

// The most blocks of a class a thread keeps released, then hands to the
// shared list at once (about 256 KiB of each class): a thread that
// releases what another made (a consumer) gives the memory back to the
// maker instead of keeping it for ever. The shared list is taken back in
// batches of half that, so a thread that alternates takes the lock once
// for many blocks.
struct kept_table {
  std::size_t most[class_count];
  constexpr kept_table() : most() {
    for (int c = 0; c < class_count; ++c) most[c] = (std::size_t{1} << 18) / classes.bytes[c];
  }
};
constexpr kept_table kept;
inline std::size_t kept_most(int c) { return kept.most[c]; }

// Plain memory with a constant initialiser: usable at any time of the
// thread's life, its end included.
struct thread_heap {
  block_list released[class_count];
  std::size_t released_count[class_count];
  char* next[class_count];  // the rest of the class's current page
  char* end[class_count];
  bool armed;   // the thread's closer is registered (arm)
  bool closed;  // the closer ran: blocks go to the shared lists
};
__thread thread_heap heap_of_thread;

struct shared_heap {
  std::mutex lock;
  block_list released[class_count];
  std::size_t released_count[class_count];
  char* next_page;  // the pages left in the last chunk mapped
  char* chunk_end;
  chunk_head* chunks;        // the last chunk mapped, then the others through next
  std::uint32_t chunk_count;
  std::size_t free_pages;    // pages marked free_page in the chunks
  bool huge_pages;
  // The system refused a chunk: it is asked again only at every
  // refusal_retry-th page request, and the general heap serves meanwhile.
  unsigned refusals;
  std::size_t mapped;  // bytes of the chunks mapped
};
constexpr unsigned refusal_retry = 256;
shared_heap shared;
static_assert(std::is_trivially_destructible<shared_heap>::value, "the shared heap outlives every static destructor");

// A chunk aligned on its size, or null.
char* map_chunk() {
  const std::size_t span = 2 * chunk_bytes;
  void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t chunk = (start + chunk_bytes - 1) & ~(chunk_bytes - 1);
  if (chunk > start) munmap(mapped, chunk - start);
  const std::uintptr_t tail = start + span - (chunk + chunk_bytes);
  if (tail > 0) munmap(reinterpret_cast<void*>(chunk + chunk_bytes), tail);
  if ((chunk >> address_bits) != 0) {
    munmap(reinterpret_cast<void*>(chunk), chunk_bytes);
    return nullptr;
  }
#ifdef MADV_HUGEPAGE
  if (shared.huge_pages) madvise(reinterpret_cast<void*>(chunk), chunk_bytes, MADV_HUGEPAGE);
#endif
  const std::uintptr_t slot = chunk >> chunk_shift;
  chunk_map[slot >> 6].fetch_or(std::uint64_t{1} << (slot & 63), std::memory_order_relaxed);
  return reinterpret_cast<char*>(chunk);
}

// A process forked while another thread holds the lock would find it
// held for ever: the fork waits for it, and both sides release it.
void lock_before_fork() { shared.lock.lock(); }
void unlock_after_fork() { shared.lock.unlock(); }
// Registered by the first page request, outside the lock (fork holds the
// registry's own lock while it runs the handlers).
pthread_once_t fork_handlers_once = PTHREAD_ONCE_INIT;
ZARN_STARTUP_CODE void register_fork_handlers() { pthread_atfork(lock_before_fork, unlock_after_fork, unlock_after_fork); }

// A page marked free by small_blocks_free_idle_pages, or null; the lock is
// held.
char* take_free_page() {
  if (shared.free_pages == 0) return nullptr;
  for (chunk_head* chunk = shared.chunks; chunk != nullptr; chunk = chunk->next)
    for (std::size_t k = 0; k < pages_per_chunk; ++k)
      if (chunk->page_class[k] == free_page) {
        --shared.free_pages;
        return reinterpret_cast<char*>(chunk) + k * page_bytes;
      }
  shared.free_pages = 0;
  return nullptr;
}

// A page for class c, its first free byte in from; the lock is held. Pages freed whole serve before the rest of the chunk.
char* take_page(int c, char*& from) {
  char* page = take_free_page();
  if (page == nullptr && shared.next_page == shared.chunk_end) {
    // Released blocks serve their class only (but for the pages freed
    // whole by small_blocks_free_idle_pages): the chunks stay within half
    // the memory bound, so that what the process holds stays within one
    // and a half bounds whatever the sizes it went through.
    const std::size_t limit = memory_bound();
    if (limit != 0 && shared.mapped + chunk_bytes > limit / 2) return nullptr;
    if (shared.refusals != 0 && shared.refusals++ % refusal_retry != 0) return nullptr;
    char* chunk = map_chunk();
    if (chunk == nullptr) {
      if (shared.refusals == 0) shared.refusals = 1;
      return nullptr;
    }
    shared.refusals = 0;
    shared.mapped += chunk_bytes;
    shared.next_page = chunk;
    shared.chunk_end = chunk + chunk_bytes;
    auto* head = reinterpret_cast<chunk_head*>(chunk);
    head->number = shared.chunk_count++;
    head->next = shared.chunks;
    shared.chunks = head;
  }
  if (page == nullptr) {
    page = shared.next_page;
    shared.next_page += page_bytes;
  }
  const auto address = reinterpret_cast<std::uintptr_t>(page);
  chunk_head* head = chunk_of(address);
  const std::size_t k = page_in_chunk(address);
  head->page_class[k] = static_cast<unsigned char>(c);
  from = k == 0 ? page + chunk_record_bytes : page;
  return page;
}

// Destroyed when its thread ends (arm registers it):
// the thread's lists and the rest of its pages go to the shared lists.
struct thread_heap_closer {
  bool registered = false;
  ~thread_heap_closer() {
    thread_heap& h = heap_of_thread;
    const std::lock_guard<std::mutex> hold(shared.lock);
    for (int c = 0; c < class_count; ++c) {
      splice(h.released[c], shared.released[c]);
      shared.released_count[c] += h.released_count[c];
      h.released_count[c] = 0;
      const std::size_t bytes = class_bytes(c);
      for (char* b = h.next[c]; b != nullptr && h.end[c] - b >= static_cast<std::ptrdiff_t>(bytes); b += bytes) {
        push(shared.released[c], reinterpret_cast<free_block*>(b));
        ++shared.released_count[c];
      }
      h.next[c] = h.end[c] = nullptr;
    }
    h.closed = true;
  }
};
thread_local thread_heap_closer heap_closer;

// The first page request or release of a thread registers its closer (a
// thread that only releases what others made must leave its list too).
__attribute__((noinline)) void arm(thread_heap& h) noexcept {
  h.armed = true;
  heap_closer.registered = true;
  pthread_once(&fork_handlers_once, register_fork_handlers);
}

// The slow path of small_block_allocate: the shared list of the class, a
// new page, or, on a closed thread, one shared block.
__attribute__((noinline)) void* refill(int c, std::size_t bytes) noexcept {
  thread_heap& h = heap_of_thread;
  if (!h.armed && !h.closed) arm(h);
  const std::lock_guard<std::mutex> hold(shared.lock);
  block_list& common = shared.released[c];
  if (h.closed) {
    char* from = nullptr;
    if (common.first == nullptr) {
      // A page of its own for what a closed thread still takes.
      char* page = take_page(c, from);
      if (page == nullptr) return nullptr;
      for (char* b = from; reinterpret_cast<std::uintptr_t>(b + bytes - 1) >> page_shift ==
                           reinterpret_cast<std::uintptr_t>(from) >> page_shift;
           b += bytes) {
        push(common, reinterpret_cast<free_block*>(b));
        ++shared.released_count[c];
      }
    }
    free_block* b = common.first;
    common.first = b->next;
    --shared.released_count[c];
    return b;
  }
  if (common.first != nullptr) {
    // A batch from the front of the shared list; the thread's own list is
    // empty here.
    const std::size_t most = kept_most(c) / 2;
    free_block* first = common.first;
    free_block* last = first;
    std::size_t taken = 1;
    for (; taken < most && last->next != nullptr; ++taken) last = last->next;
    common.first = last->next;
    shared.released_count[c] -= taken;
    last->next = nullptr;
    // The first block serves now, the rest are the thread's.
    h.released[c].first = first->next;
    h.released[c].last = last;
    h.released_count[c] = taken - 1;
    return first;
  }
  char* from = nullptr;
  char* page = take_page(c, from);
  if (page == nullptr) return nullptr;
  h.next[c] = from + bytes;
  h.end[c] = page + page_bytes;
  return from;
}

// The thread's released blocks of class c go to the shared list.
__attribute__((noinline)) void hand_over(int c) noexcept {
  thread_heap& h = heap_of_thread;
  const std::lock_guard<std::mutex> hold(shared.lock);
  splice(h.released[c], shared.released[c]);
  shared.released_count[c] += h.released_count[c];
  h.released_count[c] = 0;
}

}  // namespace

bool small_blocks_enabled() noexcept { return !address_sanitizer_build; }

void* small_block_allocate(std::size_t size, std::size_t& granted) noexcept {
  const int c = class_of(size);
  const std::size_t bytes = class_bytes(c);
  granted = bytes;
  thread_heap& h = heap_of_thread;
  if (free_block* b = h.released[c].first) {
    h.released[c].first = b->next;
    --h.released_count[c];
    return b;
  }
  if (h.end[c] - h.next[c] >= static_cast<std::ptrdiff_t>(bytes)) {
    char* b = h.next[c];
    h.next[c] = b + bytes;
    return b;
  }
  return refill(c, bytes);
}

bool small_block_owns(const void* block) noexcept {
  return block != nullptr && in_chunk(reinterpret_cast<std::uintptr_t>(block));
}

std::size_t small_block_size(const void* block) noexcept { return class_bytes(class_of_block(block)); }

std::size_t small_block_release(void* block) noexcept {
  const int c = class_of_block(block);
  thread_heap& h = heap_of_thread;
  auto* b = static_cast<free_block*>(block);
  if (!h.closed) {
    if (!h.armed) arm(h);
    push(h.released[c], b);
    if (++h.released_count[c] >= kept_most(c)) hand_over(c);
  } else {
    const std::lock_guard<std::mutex> hold(shared.lock);
    push(shared.released[c], b);
    ++shared.released_count[c];
  }
  return class_bytes(c);
}

namespace {

// Drops from list the blocks of the pages whose mark is set; counts what
// stays in count.
void drop_blocks_of_marked_pages(block_list& list, std::size_t& count, const std::uint32_t* marks) {
  free_block* first = nullptr;
  free_block* last = nullptr;
  std::size_t kept_count = 0;
  for (free_block* b = list.first; b != nullptr;) {
    free_block* next = b->next;
    const auto address = reinterpret_cast<std::uintptr_t>(b);
    const std::size_t slot = chunk_of(address)->number * pages_per_chunk + page_in_chunk(address);
    if (((marks[slot / 32] >> (slot % 32)) & 1) == 0) {
      if (last == nullptr)
        first = b;
      else
        last->next = b;
      last = b;
      ++kept_count;
    }
    b = next;
  }
  if (last != nullptr) last->next = nullptr;
  list.first = first;
  list.last = last;
  count = kept_count;
}

}  // namespace

std::size_t small_blocks_free_idle_pages() noexcept {
  if (!small_blocks_enabled()) return 0;
  thread_heap& h = heap_of_thread;
  const std::lock_guard<std::mutex> hold(shared.lock);
  const std::size_t slots = std::size_t{shared.chunk_count} * pages_per_chunk;
  if (slots == 0) return 0;
  // The released blocks of each page, on this thread's lists and the
  // shared ones (the blocks on other threads' lists count as in use), then
  // one mark per page freed. The general heap holds them: a block of this
  // heap would need the lock held here.
  auto* released = static_cast<std::uint32_t*>(std::calloc(slots + (slots + 31) / 32, sizeof(std::uint32_t)));
  if (released == nullptr) return 0;
  std::uint32_t* marks = released + slots;
  auto tally = [&](const block_list& list) {
    for (const free_block* b = list.first; b != nullptr; b = b->next) {
      const auto address = reinterpret_cast<std::uintptr_t>(b);
      ++released[chunk_of(address)->number * pages_per_chunk + page_in_chunk(address)];
    }
  };
  for (int c = 0; c < class_count; ++c) {
    if (!h.closed) tally(h.released[c]);
    tally(shared.released[c]);
  }
  std::size_t freed = 0;
  std::uint32_t freed_classes = 0;  // bit c: a page of class c was freed
  static_assert(class_count <= 32, "one bit per class");
  for (chunk_head* chunk = shared.chunks; chunk != nullptr; chunk = chunk->next) {
    char* const start = reinterpret_cast<char*>(chunk);
    // Only the last chunk mapped has pages not handed out yet.
    const std::size_t handed_out = chunk == shared.chunks
                                       ? static_cast<std::size_t>(shared.next_page - start) / page_bytes
                                       : pages_per_chunk;
    for (std::size_t k = 0; k < handed_out; ++k) {
      const unsigned char c = chunk->page_class[k];
      if (c == free_page) continue;
      char* const page = start + k * page_bytes;
      char* const first = k == 0 ? page + chunk_record_bytes : page;
      const std::size_t bytes = class_bytes(c);
      // The blocks carved from the page: all it holds, but for this
      // thread's current page of the class. Another thread's current page
      // has blocks not carved yet, which are on no list: it is never
      // counted whole until that thread has carved it to its end.
      const bool own = !h.closed && h.end[c] == page + page_bytes;
      const char* const carved_end = own ? h.next[c] : page + page_bytes;
      const std::size_t carved = static_cast<std::size_t>(carved_end - first) / bytes;
      const std::size_t slot = chunk->number * pages_per_chunk + k;
      if (released[slot] != carved) continue;
      marks[slot / 32] |= std::uint32_t{1} << (slot % 32);
      chunk->page_class[k] = free_page;
      if (own) h.next[c] = h.end[c] = nullptr;
      freed_classes |= std::uint32_t{1} << c;
      ++freed;
    }
  }
  if (freed != 0) {
    for (int c = 0; c < class_count; ++c) {
      if (((freed_classes >> c) & 1) == 0) continue;
      if (!h.closed) drop_blocks_of_marked_pages(h.released[c], h.released_count[c], marks);
      drop_blocks_of_marked_pages(shared.released[c], shared.released_count[c], marks);
    }
    shared.free_pages += freed;
  }
  std::free(released);
  return freed;
}

std::size_t small_blocks_free_page_count() noexcept {
  const std::lock_guard<std::mutex> hold(shared.lock);
  return shared.free_pages;
}

void small_blocks_prefer_huge_pages() noexcept {
  const std::lock_guard<std::mutex> hold(shared.lock);
  shared.huge_pages = true;
#ifdef MADV_HUGEPAGE
  // The chunk that serves now, mapped before the advice.
  if (shared.chunk_end != nullptr)
    madvise(shared.chunk_end - chunk_bytes, chunk_bytes, MADV_HUGEPAGE);
#endif
}

}  // namespace zarn
