// Payload of _BIGINT values: a GMP integer with the shared count.
#pragma once

#include <gmp.h>

#include <cstdint>

#include "values/gen.h"

namespace zarn {

struct ref_mpz : ref_counted {
  mpz_t z;
  ref_mpz() { mpz_init(z); }
  // With room for bits binary digits from the start.
  explicit ref_mpz(mp_bitcnt_t bits) { mpz_init2(z, bits); }
  ~ref_mpz() { mpz_clear(z); }
  ref_mpz(const ref_mpz&) = delete;
  ref_mpz& operator=(const ref_mpz&) = delete;
};

inline ref_mpz& gen::big_rec() const { return *static_cast<ref_mpz*>(ref); }

// Big integers come and go in loops (a sum growing past 2^31, squares of a
// loop index): released payloads with a small integer are kept, limbs and
// all, in a per-thread stock (values/payload_stock.h) and handed out
// again, so that such an integer needs no allocation once the stock is
// warm.
//
// A payload with count 1 holding the integer 0, as `new ref_mpz()` gives,
// with room for one limb at least: an integer made from an immediate or a
// 64-bit value is set without a reallocation.
ref_mpz* ref_mpz_new();
// Frees a payload whose count reached zero; small ones go back to the stock.
void ref_mpz_free(ref_mpz* r) noexcept;
// The integer of r as a value: an immediate when it has fewer than 32 binary
// digits (r is then released), else r itself. r has count 1 and no other
// holder.
gen gen_from_ref_mpz(ref_mpz* r);
inline mpz_ptr gen_mpz(const gen& g) { return g.big_rec().z; }

// The integer that compute (a callable taking an mpz_ptr) writes into a new
// payload, narrowed. The payload is owned by a value from the start: an
// allocation failure inside GMP releases it as the error passes.
template <class Compute>
gen gen_from_mpz_computed(Compute compute) {
  ref_mpz* r = ref_mpz_new();
  gen result(_BIGINT, 0, r);
  compute(r->z);
  if (mpz_sizeinbase(r->z, 2) < 32) return gen(static_cast<int>(mpz_get_si(r->z)));
  return result;
}

// The largest integer the arithmetic builds, in binary digits (half a
// gigabyte). Products, powers and factorials that could pass it are refused
// before they are computed: GMP aborts the whole process when an integer
// outgrows its size field, and long before that such a result could neither
// be kept nor printed (the printer gives up beyond a million digits).
constexpr std::uint64_t max_integer_bits = std::uint64_t(1) << 32;
// The binary digits of an immediate or big integer (0 for 0).
std::uint64_t integer_bit_length(const gen& g);
// Raises operation + " Error: Bad Argument Value" when a result of `bits`
// binary digits would pass max_integer_bits.
void check_integer_result_bits(std::uint64_t bits, const char* operation);

// -1, 0 or 1 for an immediate or big integer.
inline int integer_sign(const gen& g) { return g.type == _SMALLINT_ ? (g.val > 0) - (g.val < 0) : mpz_sgn(gen_mpz(g)); }

// z = g for an integer value (immediate or big).
inline void mpz_set_integer(mpz_ptr z, const gen& g) {
  if (g.type == _BIGINT)
    mpz_set(z, gen_mpz(g));
  else
    mpz_set_si(z, g.val);
}

// A GMP integer released on every exit, exceptions included; made from an
// integer value (immediate or big) or empty (zero).
struct mpz_holder {
  mpz_t z;
  mpz_holder() { mpz_init(z); }
  explicit mpz_holder(const gen& g) {
    if (g.type == _BIGINT)
      mpz_init_set(z, gen_mpz(g));
    else
      mpz_init_set_si(z, g.val);
  }
  ~mpz_holder() { mpz_clear(z); }
  mpz_holder(const mpz_holder&) = delete;
  mpz_holder& operator=(const mpz_holder&) = delete;
};

}  // namespace zarn
