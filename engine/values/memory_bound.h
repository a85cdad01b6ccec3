// The bound on the memory the engine's values may take.
//
// Every block of the C++ heap (operator new and delete, replaced here for
// the whole program) and of GMP and MPFR (values/gmp_memory.h) is counted
// by its usable size. Once a bound is set, an allocation that would take
// the count past it throws std::bad_alloc instead of growing the process
// until the system kills it: the protected evaluation turns that into the
// error "Out of memory" of the input being evaluated, and the unwinding
// gives the memory back, so the session and its records go on.
//
// While an exception is already on its way up, allocations are not
// refused: the clean-up of a failed input must not fail in turn.
//
// The engine's start-up sets the bound from the environment
// (memory_bound_start_from_environment), for the programs and every other
// user of the engine; without a bound nothing is refused. Builders whose size the input names (a matrix of n rows, a list
// of n elements) ask memory_bound_require first, so that a size that
// cannot fit is refused before anything is built.
#pragma once

#include <cstddef>
#include <string_view>

namespace zarn {

// The environment variable that sets the front ends' bound: a size in
// bytes, or followed by K, M or G (binary multiples); 0 or "none" for no
// bound.
extern const char* const memory_limit_variable;  // "ZARN_MEMORY_LIMIT"

// The bound in force, in bytes; 0 when there is none.
std::size_t memory_bound();
// Sets the bound (0: none). The count goes on either way.
void memory_bound_set(std::size_t bytes);
// The bytes counted as in use now.
std::size_t memory_bound_in_use();

// The bound taken when the environment sets none: half of
// the machine's physical memory (0 when the system does not tell it).
std::size_t memory_bound_default();
// Reads the value of memory_limit_variable: true with the bytes when it is
// a valid size (0 for "0" or "none"), false otherwise.
bool memory_bound_parse(std::string_view text, std::size_t& bytes);
// Sets the bound from the environment variable, else the default (also
// when the variable holds no valid size). Called once, by engine_startup.
void memory_bound_start_from_environment();

// Throws std::bad_alloc when count blocks of size bytes each would take the
// count past the bound (or overflow the size type); nothing otherwise.
void memory_bound_require(std::size_t count, std::size_t size);

// Counting of blocks obtained from malloc outside operator new (GMP's):
// the check before, the count of the block once obtained, the release.
// memory_bound_admits is false when bytes more would pass the bound.
bool memory_bound_admits(std::size_t bytes) noexcept;
void memory_bound_count_block(void* block) noexcept;
void memory_bound_release_block(void* block) noexcept;
void memory_bound_release_bytes(std::size_t bytes) noexcept;
// Counts bytes of a block whose size is known (a small block, values/small_blocks.h).
void memory_bound_count_bytes(std::size_t bytes) noexcept;

}  // namespace zarn
