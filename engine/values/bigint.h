// Payload of _BIGINT values: a GMP integer with the shared count.
#pragma once

#include <gmp.h>

#include "values/gen.h"

namespace zarn {

struct ref_mpz : ref_counted {
  mpz_t z;
  ref_mpz() { mpz_init(z); }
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
// A payload with count 1 holding the integer 0, as `new ref_mpz()` gives.
ref_mpz* ref_mpz_new();
// Frees a payload whose count reached zero; small ones go back to the stock.
void ref_mpz_free(ref_mpz* r) noexcept;
// The integer of r as a value: an immediate when it has fewer than 32 binary
// digits (r is then released), else r itself. r has count 1 and no other
// holder.
gen gen_from_ref_mpz(ref_mpz* r);
inline mpz_ptr gen_mpz(const gen& g) { return g.big_rec().z; }

// -1, 0 or 1 for an immediate or big integer.
inline int integer_sign(const gen& g) { return g.type == _SMALLINT_ ? (g.val > 0) - (g.val < 0) : mpz_sgn(gen_mpz(g)); }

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
