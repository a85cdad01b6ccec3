// How the programs' heap asks the system for memory.
#pragma once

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

}  // namespace zarn
