// The heap of small blocks behind operator new.
//
// Values are made of many small records (a symbolic node, its argument
// list, the list's storage, a big integer's record): an expression of a
// hundred thousand terms holds about a million of them. The general heap
// takes some 150 instructions per block and rounds each up to a size class
// with a header of its own; here each size class (8 bytes, then multiples
// of 16 up to small_block_max) takes its blocks from pages of 64 KiB carved
// in order, and released blocks go to a list of their class, so that taking
// a block and giving one back cost a few instructions and no header.
//
// - Pages come from chunks of 2 MiB mapped from the system, aligned on
//   their size: a block's chunk is found by masking its address, and the
//   chunk's first bytes tell the class of each of its pages. A bitmap of
//   the address space marks the chunks, so that a release tells a small
//   block from a block of the general heap by one bit.
// - Each thread takes and gives back blocks through lists of its own,
//   without locking; a page is taken from the shared chunks under a lock.
//   A block released by another thread than its maker's joins the
//   releasing thread's list; a thread that holds more than about 256 KiB
//   of a class released hands them to a shared list, which any thread
//   takes in batches before it carves a new page (so memory that one
//   thread makes and another releases is used again). When a thread ends,
//   its lists and the rest of its pages go to the shared lists; a block
//   released after that (a static destructor at exit) goes there as well.
// - The lock is taken before a fork and released on both sides, so the
//   child of a process with other threads can allocate.
// - Memory of a class serves that class again; pages are not given back
//   to the system. small_blocks_free_idle_pages (after a large computation
//   has freed its work space) finds the pages whose blocks are all
//   released and lets any class carve them again; a page some thread is
//   carving, or with a block on another thread's list, stays its class's. The chunks take at most half the memory bound (when
//   there is one): past that, and when the system refuses a chunk, the
//   general heap serves the small requests too (a refused chunk is asked
//   for again now and then).
// - Under AddressSanitizer the heap is off (every block comes from malloc,
//   which the sanitizer watches).
#pragma once

#include <cstddef>

namespace zarn {

// The largest request the heap serves.
constexpr std::size_t small_block_max = 256;

// Whether operator new takes small requests from this heap (false under
// AddressSanitizer).
bool small_blocks_enabled() noexcept;
// A block of at least size bytes (1 <= size <= small_block_max), its usable
// size in granted; null when the system gives no more memory (nothing is
// counted then).
void* small_block_allocate(std::size_t size, std::size_t& granted) noexcept;
// Whether block came from small_block_allocate (false for null and for the
// blocks of the general heap).
bool small_block_owns(const void* block) noexcept;
// Gives back a block of small_block_allocate; its usable size.
std::size_t small_block_release(void* block) noexcept;
// The usable size of a block of small_block_allocate.
std::size_t small_block_size(const void* block) noexcept;
// Finds the pages all of whose blocks are released, on this thread's lists
// or the shared ones, takes their blocks off the lists and lets any class
// carve those pages again; the number of pages freed. Walks every released
// block of the thread and the shared lists under the heap's lock: for the
// end of a large computation, not for every release.
std::size_t small_blocks_free_idle_pages() noexcept;
// The pages freed whole that no class has taken again yet.
std::size_t small_blocks_free_page_count() noexcept;
// The chunks mapped from now on are advised for transparent huge pages
// (platform/heap.h).
void small_blocks_prefer_huge_pages() noexcept;

}  // namespace zarn
