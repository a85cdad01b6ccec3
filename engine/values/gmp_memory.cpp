#include "values/gmp_memory.h"
#include "platform/startup_code.h"

#include <gmp.h>
#include <mpfr.h>

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "values/memory_bound.h"
#include "values/small_blocks.h"

namespace zarn {

namespace {

// The exponent range in force at start-up.
mpfr_exp_t startup_emin = 0;
mpfr_exp_t startup_emax = 0;

// The largest block handed out, 0 for no bound.
std::size_t block_limit = 0;

// GMP's shared limb of integers that own no limbs yet (GMP 6.2 on); null
// when integers start with a limb of their own.
const void* empty_integer_limb = nullptr;

// The address of the block released last, while no allocation has
// followed, and of the block that a failed operation may still point to
// (see below). Only addresses are kept, as numbers: the blocks themselves
// are freed and never used again.
std::uintptr_t last_released = 0;
std::uintptr_t stale_block = 0;

// Some GMP operations update an integer's fields before its new limbs are
// allocated: the product releases the destination's old limbs (or keeps
// the shared empty limb) and notes the new size, then allocates. When that
// allocation throws, the destination points to the released block (or to
// the shared limb) and will be cleared as the error unwinds. That one
// release is not passed on: the block was already freed, the shared limb
// never was allocated.
[[noreturn]] void allocation_failed() {
  stale_block = last_released;
  last_released = 0;
  throw std::bad_alloc();
}

}  // namespace

// Every block is counted against the memory bound (values/memory_bound.h)
// by the size it was given. Blocks of up to small_block_max bytes (integers
// of up to 32 limbs) come from the small blocks (values/small_blocks.h), as
// the records that hold them do: a large expansion holds 10^5 coefficients
// of one or two limbs, which the general heap would give 32 bytes each and
// scatter among the pages that the computation frees, keeping them
// resident.
void* gmp_allocate(std::size_t size) {
  if (block_limit != 0 && size > block_limit) allocation_failed();
  if (!memory_bound_admits(size)) allocation_failed();
  if (size != 0 && size <= small_block_max && small_blocks_enabled()) {
    std::size_t granted = 0;
    if (void* small = small_block_allocate(size, granted)) {
      memory_bound_count_bytes(granted);
      last_released = 0;
      return small;
    }
  }
  void* block = std::malloc(size);
  if (block == nullptr && size != 0) allocation_failed();
  memory_bound_count_block(block);
  last_released = 0;
  return block;
}

void* gmp_reallocate(void* block, std::size_t old_size, std::size_t new_size) {
  if (block_limit != 0 && new_size > block_limit) allocation_failed();
  if (new_size > old_size && !memory_bound_admits(new_size - old_size)) allocation_failed();
  // A small block stays while the new size still takes more than half of
  // it; otherwise the limbs move to a block of the new size (a small one
  // or the general heap's) and the old block is released.
  if (small_block_owns(block)) {
    const std::size_t held = small_block_size(block);
    if (new_size <= held && new_size * 2 > held) return block;
    void* moved = gmp_allocate(new_size);
    std::memcpy(moved, block, std::min(held, new_size));
    memory_bound_release_bytes(small_block_release(block));
    last_released = 0;
    return moved;
  }
  // On failure realloc leaves the block as it was: the GMP variable that
  // owns it keeps its old value and size (and its count).
  const std::size_t before = block ? malloc_usable_size(block) : 0;
  void* moved = std::realloc(block, new_size);
  if (moved == nullptr && new_size != 0) allocation_failed();
  memory_bound_release_bytes(before);
  memory_bound_count_block(moved);
  last_released = 0;
  return moved;
}

void gmp_release(void* block, std::size_t /*size*/) noexcept {
  if (block == nullptr || block == empty_integer_limb) return;
  const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(block);
  if (address == stale_block) {
    stale_block = 0;
    return;
  }
  last_released = address;
  if (small_block_owns(block)) {
    memory_bound_release_bytes(small_block_release(block));
    return;
  }
  memory_bound_release_block(block);
  std::free(block);
}

void gmp_memory_set_block_limit(std::size_t bytes) { block_limit = bytes; }

ZARN_STARTUP_CODE void gmp_memory_startup() {
  mpz_t probe;
  mpz_init(probe);
  if (probe->_mp_alloc == 0) empty_integer_limb = probe->_mp_d;
  mpz_clear(probe);
  mp_set_memory_functions(gmp_allocate, gmp_reallocate, gmp_release);
  startup_emin = mpfr_get_emin();
  startup_emax = mpfr_get_emax();
}

void gmp_memory_recover() noexcept {
  // The integers of the failed evaluation are gone with it.
  stale_block = 0;
  last_released = 0;
  if (startup_emin == 0 && startup_emax == 0) return;  // never started
  mpfr_set_emin(startup_emin);
  mpfr_set_emax(startup_emax);
  mpfr_clear_flags();
  mpfr_free_cache();
}

}  // namespace zarn
