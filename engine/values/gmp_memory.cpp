#include "values/gmp_memory.h"

#include <gmp.h>
#include <mpfr.h>

#include <malloc.h>

#include <cstdlib>
#include <new>

#include "values/memory_bound.h"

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
// by the size malloc gave it.
void* gmp_allocate(std::size_t size) {
  if (block_limit != 0 && size > block_limit) allocation_failed();
  if (!memory_bound_admits(size)) allocation_failed();
  void* block = std::malloc(size);
  if (block == nullptr && size != 0) allocation_failed();
  memory_bound_count_block(block);
  last_released = 0;
  return block;
}

void* gmp_reallocate(void* block, std::size_t old_size, std::size_t new_size) {
  if (block_limit != 0 && new_size > block_limit) allocation_failed();
  if (new_size > old_size && !memory_bound_admits(new_size - old_size)) allocation_failed();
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
  memory_bound_release_block(block);
  last_released = address;
  std::free(block);
}

void gmp_memory_set_block_limit(std::size_t bytes) { block_limit = bytes; }

void gmp_memory_startup() {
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
