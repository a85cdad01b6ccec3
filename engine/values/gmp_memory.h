// The allocation functions of GMP (and of MPFR, which takes GMP's).
//
// GMP's own functions print "GNU MP: Cannot allocate memory" and abort the
// process when malloc fails, which loses the session and every result not
// yet written. The engine's functions throw std::bad_alloc instead; the
// protected evaluation turns it into the memory-exhausted error of that
// input ("Out of memory") and the session goes on.
//
// Throwing through GMP's C frames needs their unwind tables: every GMP
// function that can call an allocation function is C with an .eh_frame
// entry (Debian's libgmp has them; only the assembly leaf loops lack them,
// and those never allocate). What the unwinding leaves behind:
// - the operands are intact: GMP writes only into the destination;
// - the destination may be left pointing to limbs it released just before
//   the failing allocation, or to GMP's shared empty limb, with a size
//   field that no longer matches. Such an integer is only ever cleared as
//   the error unwinds (destinations are fresh payloads, holders and
//   unshared accumulators of the evaluation), and gmp_release lets that one
//   release of a stale block through without freeing it again;
// - scratch blocks of the operation allocated before the failing one leak.
// The large results are refused by size before the operation where they
// can be foreseen (powers, products, factorials: values/bigint.h), so that
// these failures only happen under a memory limit or a full machine.
#pragma once

#include <cstddef>

namespace zarn {

// Installs the functions; runs at start-up before the first GMP allocation
// that outlives it (they share malloc with GMP's defaults, so blocks
// allocated earlier are still freed correctly).
void gmp_memory_startup();

// After an allocation failure, once the failed evaluation is unwound:
// forgets the stale block, puts back the exponent range noted at start-up
// (MPFR widens it inside an operation and restores it at the end, which
// the unwinding skipped), clears the exception flags and drops the
// constant caches that may have been half computed.
void gmp_memory_recover() noexcept;

// Refuses single blocks larger than bytes (0, the default: no bound) as if
// malloc had failed: for tests of the failure paths, which cannot limit
// the address space under the sanitizers.
void gmp_memory_set_block_limit(std::size_t bytes);

// The functions themselves: malloc, realloc and free, throwing
// std::bad_alloc where malloc or realloc fail.
void* gmp_allocate(std::size_t size);
void* gmp_reallocate(void* block, std::size_t old_size, std::size_t new_size);
void gmp_release(void* block, std::size_t size) noexcept;

}  // namespace zarn
