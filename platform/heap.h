// How the programs' heap asks the system for memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zarn {

// Lets the main heap grow in large steps backed by transparent huge pages
// where the system offers them (Linux with glibc; elsewhere, and under the
// sanitizers, nothing is done). Called once at the start of a program,
// before the engine allocates much.
//
// A large computation (an expansion of 10^5 terms builds some 60 MB of
// values) otherwise takes one page fault per fresh 4 KiB page, and on a
// virtual machine those faults cost as much as the computation itself;
// with huge pages there is one fault per 2 MiB. Results do not change:
// only where the memory comes from.
void heap_prefer_huge_pages() noexcept;

// Gives the free pages of the main heap back to the system (glibc's
// malloc_trim; elsewhere, and under the sanitizers, nothing is done). The
// heap keeps what it has freed, and the small blocks of the engine's
// values come from pages of their own (values/small_blocks.h): after a
// large computation has freed its work space and before its result is
// built as an expression, the pages would stay resident unused. Costs a
// walk over the free blocks, and a fault per page the heap uses again.
void heap_give_back_free_pages() noexcept;

// A large array of words (zeroes at first) that a computation reads in
// order at the end of its use, while it builds its result beside: on
// Linux a mapping of its own, whose pages before a place go back to the
// system once the reading has passed them (discard_before), so that the
// result takes their room instead of growing the process by the whole
// array; elsewhere a block of the general heap, held to the end. Counted
// by the memory bound (values/memory_bound.h) like a block of operator
// new; throws std::bad_alloc when it does not fit.
class scratch_words {
 public:
  explicit scratch_words(std::size_t count);
  ~scratch_words();
  scratch_words(const scratch_words&) = delete;
  scratch_words& operator=(const scratch_words&) = delete;

  std::uint64_t* begin() { return words_; }
  std::uint64_t* end() { return words_ + count_; }
  std::uint64_t& operator[](std::size_t i) { return words_[i]; }
  std::size_t size() const { return count_; }
  // The words before first are not read or written again.
  void discard_before(std::size_t first) noexcept;

 private:
  std::uint64_t* words_ = nullptr;
  std::size_t count_ = 0;
  std::size_t bytes_ = 0;      // what was asked from the system and counted
  std::size_t discarded_ = 0;  // the bytes at the start given back
  bool mapped_ = false;
};

}  // namespace zarn
