// Brent's variant of Pollard's rho method, one search written once over
// two kinds of residue arithmetic: Montgomery products on machine words and
// GMP integers.
#include "numbers/pollard_rho.h"

#include <gmp.h>

#include <cstdint>
#include <vector>

#include "arith/equal.h"
#include "session/interrupt.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/errors.h"

namespace zarn {

namespace {

// The differences of one block of steps are multiplied together and share
// one gcd with n.
constexpr int rho_block_steps = 32;
// The steps that accumulate nothing poll the interruption flag this often.
constexpr std::int64_t rho_advance_poll_mask = 1023;

using u128 = unsigned __int128;

// Residues modulo an odd n < 2^63 in Montgomery form a * 2^64 mod n, kept
// in [0, n). Below 2^63, t + m * n in the reduction stays below 2^128. The
// form changes nothing the search sees: a residue and its Montgomery form
// differ by the unit 2^64, so their gcds with n are equal.
class rho_word_ring {
 public:
  using value = std::uint64_t;
  using divisor = std::uint64_t;

  rho_word_ring(std::uint64_t n, int c) : n_(n) {
    // n^-1 modulo 2^64 by Newton's iteration: each round doubles the bits.
    std::uint64_t inverse = n;
    for (int i = 0; i < 5; ++i) inverse *= 2 - n * inverse;
    minus_inverse_ = 0 - inverse;
    one_ = to_montgomery(1);
    c_ = to_montgomery(c);
  }

  value from_int(int a) const { return to_montgomery(a); }
  value one() const { return one_; }
  // y = y * y + c.
  void step(value& y) const {
    const value s = mul(y, y) + c_;
    y = s >= n_ ? s - n_ : s;
  }
  // q = q * (x - y).
  void accumulate(value& q, const value& x, const value& y) const { q = mul(q, difference(x, y)); }
  // g = gcd(q, n); whether it is 1.
  bool gcd_is_one(const value& q, divisor& g) const {
    g = word_gcd(q, n_);
    return g == 1;
  }
  bool gcd_of_difference_is_one(const value& x, const value& y, divisor& g) const {
    return gcd_is_one(difference(x, y), g);
  }
  bool is_modulus(const divisor& g) const { return g == n_; }
  gen to_gen(const divisor& g) const { return gen_from_int64(static_cast<std::int64_t>(g)); }

 private:
  std::uint64_t n_, minus_inverse_, one_, c_;

  value to_montgomery(int a) const {
    const std::uint64_t magnitude = static_cast<std::uint64_t>(a < 0 ? -static_cast<std::int64_t>(a) : a) % n_;
    const std::uint64_t residue = a < 0 && magnitude != 0 ? n_ - magnitude : magnitude;
    return static_cast<std::uint64_t>((static_cast<u128>(residue) << 64) % n_);
  }
  value mul(value a, value b) const {
    const u128 t = static_cast<u128>(a) * b;
    const std::uint64_t m = static_cast<std::uint64_t>(t) * minus_inverse_;
    const std::uint64_t u = static_cast<std::uint64_t>((t + static_cast<u128>(m) * n_) >> 64);
    return u >= n_ ? u - n_ : u;
  }
  value difference(value x, value y) const { return x >= y ? x - y : x + (n_ - y); }

  // Binary gcd; gcd(0, n) = n.
  static std::uint64_t word_gcd(std::uint64_t a, std::uint64_t b) {
    if (a == 0) return b;
    if (b == 0) return a;
    const int shift = __builtin_ctzll(a | b);
    a >>= __builtin_ctzll(a);
    while (b != 0) {
      b >>= __builtin_ctzll(b);
      if (a > b) {
        const std::uint64_t t = a;
        a = b;
        b = t;
      }
      b -= a;
    }
    return a << shift;
  }
};

// Residues modulo an odd n < 2^126 in Montgomery form a * 2^128 mod n, on
// two machine words, for the numbers just above one word, where GMP's
// general arithmetic costs several times as much. The form changes nothing
// the search sees, as on one word: 2^128 is a unit modulo n.
class rho_double_word_ring {
 public:
  using value = u128;
  using divisor = u128;

  rho_double_word_ring(u128 n, int c) : n_(n) {
    u128 inverse = n;
    for (int i = 0; i < 7; ++i) inverse *= 2 - n * inverse;
    minus_inverse_ = 0 - inverse;
    // 2^128 mod n by doublings of 2^125 mod n (n > 2^125 or not alike).
    u128 r = (static_cast<u128>(1) << 125) % n;
    for (int i = 0; i < 3; ++i) r = add(r, r);
    r128_ = r;
    // 2^256 mod n = (2^128 mod n) * 2^128 mod n, by 128 doublings.
    u128 r2 = r;
    for (int i = 0; i < 128; ++i) r2 = add(r2, r2);
    r256_ = r2;
    one_ = r128_;
    c_ = from_int(c);
  }

  value from_int(int a) const {
    const u128 magnitude = static_cast<u128>(a < 0 ? -static_cast<std::int64_t>(a) : a) % n_;
    const u128 residue = a < 0 && magnitude != 0 ? n_ - magnitude : magnitude;
    return mul(residue, r256_);
  }
  value one() const { return one_; }
  void step(value& y) const { y = add(mul(y, y), c_); }
  void accumulate(value& q, const value& x, const value& y) const { q = mul(q, difference(x, y)); }
  bool gcd_is_one(const value& q, divisor& g) const {
    g = double_word_gcd(q, n_);
    return g == 1;
  }
  bool gcd_of_difference_is_one(const value& x, const value& y, divisor& g) const {
    return gcd_is_one(difference(x, y), g);
  }
  bool is_modulus(const divisor& g) const { return g == n_; }
  gen to_gen(const divisor& g) const {
    mpz_holder z;
    mpz_set_ui(z.z, static_cast<unsigned long>(g >> 64));
    mpz_mul_2exp(z.z, z.z, 64);
    mpz_add_ui(z.z, z.z, static_cast<unsigned long>(g));
    return gen_from_mpz_narrowed(z.z);
  }

 private:
  u128 n_, minus_inverse_, r128_, r256_, one_, c_;

  // a + b mod n for a, b < n < 2^126: no overflow.
  u128 add(u128 a, u128 b) const {
    const u128 s = a + b;
    return s >= n_ ? s - n_ : s;
  }
  u128 difference(u128 x, u128 y) const { return x >= y ? x - y : x + (n_ - y); }
  // The 256-bit product of a and b as high and low halves.
  static void wide_mul(u128 a, u128 b, u128& high, u128& low) {
    const std::uint64_t a0 = static_cast<std::uint64_t>(a), a1 = static_cast<std::uint64_t>(a >> 64);
    const std::uint64_t b0 = static_cast<std::uint64_t>(b), b1 = static_cast<std::uint64_t>(b >> 64);
    const u128 p00 = static_cast<u128>(a0) * b0, p01 = static_cast<u128>(a0) * b1;
    const u128 p10 = static_cast<u128>(a1) * b0, p11 = static_cast<u128>(a1) * b1;
    const u128 middle = (p00 >> 64) + static_cast<std::uint64_t>(p01) + static_cast<std::uint64_t>(p10);
    low = (middle << 64) | static_cast<std::uint64_t>(p00);
    high = p11 + (p01 >> 64) + (p10 >> 64) + (middle >> 64);
  }
  // a * b * 2^-128 mod n for a, b < n: t + m n < 2^256 + 2^254, the sum's
  // high half below 2n, one subtraction.
  u128 mul(u128 a, u128 b) const {
    u128 th, tl, mh, ml;
    wide_mul(a, b, th, tl);
    const u128 m = tl * minus_inverse_;
    wide_mul(m, n_, mh, ml);
    const u128 low = tl + ml;
    const u128 u = th + mh + (low < tl ? 1 : 0);
    return u >= n_ ? u - n_ : u;
  }
  static int trailing_zeros(u128 a) {
    const std::uint64_t low = static_cast<std::uint64_t>(a);
    return low != 0 ? __builtin_ctzll(low) : 64 + __builtin_ctzll(static_cast<std::uint64_t>(a >> 64));
  }
  // Binary gcd; gcd(0, n) = n.
  static u128 double_word_gcd(u128 a, u128 b) {
    if (a == 0) return b;
    if (b == 0) return a;
    const int shift = trailing_zeros(a | b);
    a >>= trailing_zeros(a);
    while (b != 0) {
      b >>= trailing_zeros(b);
      if (a > b) {
        const u128 t = a;
        a = b;
        b = t;
      }
      b -= a;
    }
    return a << shift;
  }
};

// A GMP integer with value semantics, for the state of the search.
class rho_mpz {
 public:
  mpz_t z;
  rho_mpz() { mpz_init(z); }
  rho_mpz(const rho_mpz& other) { mpz_init_set(z, other.z); }
  rho_mpz& operator=(const rho_mpz& other) {
    mpz_set(z, other.z);
    return *this;
  }
  ~rho_mpz() { mpz_clear(z); }
};

// Exact integers with the remainder of truncating division (the sign of
// the dividend), any n > 1.
class rho_gmp_ring {
 public:
  using value = rho_mpz;
  using divisor = rho_mpz;

  rho_gmp_ring(mpz_srcptr n, int c) : n_(n), c_(c) {}

  value from_int(int a) const {
    value v;
    mpz_set_si(v.z, a);
    return v;
  }
  value one() const { return from_int(1); }
  void step(value& y) const {
    mpz_mul(y.z, y.z, y.z);
    if (c_ >= 0)
      mpz_add_ui(y.z, y.z, static_cast<unsigned long>(c_));
    else
      mpz_sub_ui(y.z, y.z, static_cast<unsigned long>(-static_cast<long>(c_)));
    mpz_tdiv_r(y.z, y.z, n_);
  }
  void accumulate(value& q, const value& x, const value& y) const {
    mpz_sub(scratch_.z, x.z, y.z);
    mpz_mul(q.z, q.z, scratch_.z);
    mpz_tdiv_r(q.z, q.z, n_);
  }
  bool gcd_is_one(const value& q, divisor& g) const {
    mpz_gcd(g.z, q.z, n_);
    return mpz_cmp_ui(g.z, 1) == 0;
  }
  bool gcd_of_difference_is_one(const value& x, const value& y, divisor& g) const {
    mpz_sub(scratch_.z, x.z, y.z);
    mpz_tdiv_r(scratch_.z, scratch_.z, n_);
    return gcd_is_one(scratch_, g);
  }
  bool is_modulus(const divisor& g) const { return mpz_cmp(g.z, n_) == 0; }
  gen to_gen(const divisor& g) const { return gen_from_mpz_narrowed(g.z); }

 private:
  mpz_srcptr n_;
  int c_;
  mutable rho_mpz scratch_;
};

// y advanced from index k + 1 to h = 3 (r + 1) / 2 without accumulating;
// x takes y's place first.
template <class Ring>
void rho_skip_ahead(const Ring& ring, typename Ring::value& x, typename Ring::value& y, std::int64_t r,
                    std::int64_t& k) {
  x = y;
  const std::int64_t h = 3 * ((r + 1) / 2);
  for (std::int64_t t = k + 1; t <= h; ++t) {
    if ((t & rho_advance_poll_mask) == 0) check_user_interruption();
    ring.step(y);
  }
  k = h;
}

// The search itself; g receives the gcd found (not 1, maybe n). With a
// budget, the steps of the map before the gcd is found are taken from it,
// and the search gives up (false, g untouched) once it cannot pay for the
// next block or skip: the same steps and gcds as without a budget up to
// there, so a search that ends within its budget finds the same divisor.
template <class Ring>
bool brent_rho_search(const Ring& ring, typename Ring::divisor& g, std::int64_t* budget) {
  using value = typename Ring::value;
  value x = ring.from_int(2), y = x, q = ring.one();
  // The state at the start of the current block.
  value ys = y, xs = x;
  std::int64_t k = 2, r = 1, rs = r, ks = k;
  int count = 0;
  bool found = false;
  while (!found) {
    r = 2 * r + 1;
    while (r > k && !found) {
      if (count == 0 && budget != nullptr) {
        if (*budget < rho_block_steps) return false;
        *budget -= rho_block_steps;
      }
      ring.step(y);
      ++k;
      ring.accumulate(q, x, y);
      if (++count < rho_block_steps) continue;
      check_user_interruption();
      found = !ring.gcd_is_one(q, g);
      if (found) break;
      ys = y;
      xs = x;
      rs = r;
      ks = k;
      count = 0;
      q = ring.one();
    }
    if (!found) {
      if (budget != nullptr) {
        const std::int64_t skipped = 3 * ((r + 1) / 2) - k;
        if (*budget < skipped) return false;
        *budget -= skipped;
      }
      rho_skip_ahead(ring, x, y, r, k);
    }
  }
  // The block's product had a factor in common with n (maybe n itself):
  // walk from the block's start again, one gcd per step.
  y = ys;
  x = xs;
  k = ks;
  r = (rs - 1) / 2;
  found = false;
  while (!found) {
    r = 2 * r + 1;
    while (r > k && !found) {
      ring.step(y);
      ++k;
      found = !ring.gcd_of_difference_is_one(x, y, g);
    }
    if (!found) {
      check_user_interruption();
      rho_skip_ahead(ring, x, y, r, k);
    }
  }
  return true;
}

// The residues of the map modulo each of a few known primes at once, in
// the word ring of each: a difference is divisible by a prime exactly when
// its residues there are equal, so a "product" of differences is the set
// of primes that divide it and its gcd with their product is that set.
class rho_known_primes_ring {
 public:
  static constexpr std::size_t most = rho_known_primes_most;
  struct value {
    std::uint64_t r[most];
    unsigned hits;
  };
  using divisor = unsigned;

  rho_known_primes_ring(const std::vector<std::uint64_t>& primes, int c)
      : count_(primes.size()), all_((1u << primes.size()) - 1) {
    rings_.reserve(count_);
    for (std::uint64_t p : primes) rings_.emplace_back(p, c);
  }

  value from_int(int a) const {
    value v{};
    for (std::size_t i = 0; i < count_; ++i) v.r[i] = ring(i).from_int(a);
    return v;
  }
  value one() const { return value{}; }
  void step(value& y) const {
    for (std::size_t i = 0; i < count_; ++i) ring(i).step(y.r[i]);
  }
  void accumulate(value& q, const value& x, const value& y) const { q.hits |= equal_residues(x, y); }
  bool gcd_is_one(const value& q, divisor& g) const {
    g = q.hits;
    return g == 0;
  }
  bool gcd_of_difference_is_one(const value& x, const value& y, divisor& g) const {
    g = equal_residues(x, y);
    return g == 0;
  }
  bool is_modulus(const divisor& g) const { return g == all_; }

 private:
  std::size_t count_;
  unsigned all_;
  std::vector<rho_word_ring> rings_;

  const rho_word_ring& ring(std::size_t i) const { return rings_[i]; }
  unsigned equal_residues(const value& x, const value& y) const {
    unsigned bits = 0;
    for (std::size_t i = 0; i < count_; ++i) bits |= static_cast<unsigned>(x.r[i] == y.r[i]) << i;
    return bits;
  }
};

template <class Ring>
bool rho_factor(const Ring& ring, std::int64_t* budget, gen& d) {
  typename Ring::divisor g;
  if (!brent_rho_search(ring, g, budget)) return false;
  d = ring.to_gen(g);
  return true;
}

// One search with the constant c, no other constant tried.
bool pollard_rho_single(const gen& n, int c, rho_arithmetic arithmetic, std::int64_t* budget, gen& d) {
  mpz_holder m(n);
  if (arithmetic == rho_arithmetic::automatic && mpz_odd_p(m.z) && mpz_sizeinbase(m.z, 2) <= 63)
    return rho_factor(rho_word_ring(mpz_get_ui(m.z), c), budget, d);
  if (arithmetic == rho_arithmetic::automatic && mpz_odd_p(m.z) && mpz_sizeinbase(m.z, 2) <= 125) {
    mpz_holder high;
    mpz_tdiv_q_2exp(high.z, m.z, 64);
    const u128 n = (static_cast<u128>(mpz_get_ui(high.z)) << 64) | static_cast<std::uint64_t>(mpz_getlimbn(m.z, 0));
    return rho_factor(rho_double_word_ring(n, c), budget, d);
  }
  return rho_factor(rho_gmp_ring(m.z, c), budget, d);
}

bool pollard_rho_chain(const gen& n, int c, rho_arithmetic arithmetic, std::int64_t* budget, gen& d) {
  // n = 1 has no factor: every gcd would be 1 and the search endless.
  if (!gen_is_plain_integer(n) || integer_sign(n) <= 0 || (n.type == _SMALLINT_ && n.val == 1))
    raise_bad_argument_value(nullptr);
  gen g;
  if (!pollard_rho_single(n, c, arithmetic, budget, g)) return false;
  if (!gen_equal(g, n)) {
    d = g;
    return true;
  }
  if (c == 1) return pollard_rho_chain(n, -1, arithmetic, budget, d);
  if (c == -1) return pollard_rho_chain(n, 3, arithmetic, budget, d);
  d = n;
  return true;
}

}  // namespace

bool pollard_rho_of_known_primes(const std::vector<std::uint64_t>& primes, int c, std::int64_t* budget,
                                 unsigned& found) {
  if (primes.empty() || primes.size() > rho_known_primes_ring::most) raise_bad_argument_value(nullptr);
  // The constants of pollard_rho_chain: 1, then -1, then 3 while the
  // divisor found is n.
  for (;;) {
    const rho_known_primes_ring ring(primes, c);
    if (!brent_rho_search(ring, found, budget)) return false;
    if (!ring.is_modulus(found) || (c != 1 && c != -1)) return true;
    c = c == 1 ? -1 : 3;
  }
}

gen pollard_rho(const gen& n, int c, rho_arithmetic arithmetic) {
  gen d;
  pollard_rho_chain(n, c, arithmetic, nullptr, d);
  return d;
}

bool pollard_rho_within(const gen& n, int c, std::int64_t& budget, gen& d, rho_arithmetic arithmetic) {
  return pollard_rho_chain(n, c, arithmetic, &budget, d);
}

}  // namespace zarn
