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
inline mpz_ptr gen_mpz(const gen& g) { return g.big_rec().z; }

}  // namespace zarn
