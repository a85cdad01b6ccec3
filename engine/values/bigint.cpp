// Payloads of big integers, and the per-thread stock of released ones.
#include "values/bigint.h"

namespace zarn {

namespace {

// Released payloads whose integer holds at most this many limbs are kept,
// limbs allocated, for the next big integer; larger ones are freed (a
// stocked factorial would hold its memory for nothing).
constexpr int stocked_limbs_max = 4;
constexpr std::size_t stock_size_max = 256;

// Plain memory, usable by releases after the closer ran (static
// destructors at exit), which then delete at once.
__thread ref_mpz* stock[stock_size_max];
__thread std::size_t stock_count = 0;
__thread bool stock_closed = false;

struct stock_closer {
  bool armed = false;
  ~stock_closer() {
    stock_closed = true;
    while (stock_count > 0) delete stock[--stock_count];
  }
};
thread_local stock_closer closer;

}  // namespace

ref_mpz* ref_mpz_new() {
  if (stock_count == 0) return new ref_mpz();
  ref_mpz* r = stock[--stock_count];
  r->ref_count = 1;
  mpz_set_ui(r->z, 0);
  return r;
}

void ref_mpz_free(ref_mpz* r) noexcept {
  if (stock_count == stock_size_max || stock_closed || r->z->_mp_alloc > stocked_limbs_max) {
    delete r;
    return;
  }
  if (!closer.armed) closer.armed = true;  // the closer runs at the thread's end
  stock[stock_count++] = r;
}

gen gen_from_ref_mpz(ref_mpz* r) {
  gen result(_BIGINT, 0, r);  // releases r when an immediate is returned
  if (mpz_sizeinbase(r->z, 2) < 32) return gen(static_cast<int>(mpz_get_si(r->z)));
  return result;
}

}  // namespace zarn
