// Payloads of big integers, and the per-thread stock of released ones.
#include "values/bigint.h"

#include "values/errors.h"
#include "values/payload_stock.h"

namespace zarn {

namespace {

// Released payloads whose integer holds at most this many limbs are kept,
// limbs allocated, for the next big integer; larger ones are freed (a
// stocked factorial would hold its memory for nothing).
constexpr int stocked_limbs_max = 4;

}  // namespace

ref_mpz* ref_mpz_new() {
  payload_stocks& s = thread_payload_stocks;
  if (s.integer_count == 0) return new ref_mpz(GMP_NUMB_BITS);
  ref_mpz* r = s.integers[--s.integer_count];
  r->ref_count = 1;
  return r;
}

void ref_mpz_free(ref_mpz* r) noexcept {
  payload_stocks& s = thread_payload_stocks;
  if (!s.open || s.integer_count == payload_stock_size_max || r->z->_mp_alloc > stocked_limbs_max) {
    delete r;
    return;
  }
  mpz_set_ui(r->z, 0);  // the limbs stay allocated
  payload_stocks_ensure_armed(s);
  s.integers[s.integer_count++] = r;
}

gen gen_from_ref_mpz(ref_mpz* r) {
  gen result(_BIGINT, 0, r);  // releases r when an immediate is returned
  if (mpz_sizeinbase(r->z, 2) < 32) return gen(static_cast<int>(mpz_get_si(r->z)));
  return result;
}

std::uint64_t integer_bit_length(const gen& g) {
  if (g.type == _BIGINT) return mpz_sizeinbase(gen_mpz(g), 2);
  if (g.type != _SMALLINT_ || g.val == 0) return 0;
  const std::uint64_t m = g.val < 0 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(g.val))
                                    : static_cast<std::uint64_t>(g.val);
  return 64 - static_cast<std::uint64_t>(__builtin_clzll(m));
}

void check_integer_result_bits(std::uint64_t bits, const char* operation) {
  if (bits > max_integer_bits) raise_bad_argument_value_msg(operation);
}

}  // namespace zarn
