// The self-initialising quadratic sieve (SIQS) with Knuth and Schroeppel's
// multiplier, the small prime variation and one large prime.
#include "numbers/quadratic_sieve.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "session/interrupt.h"

namespace zarn {

// A named namespace rather than an anonymous one: the engine compiles in
// unity batches, where the helpers' short names would meet other files'.
namespace quadratic_sieve_detail {

using u32 = std::uint32_t;
using u64 = std::uint64_t;

// A GMP integer that a vector can hold.
struct big {
  mpz_t z;
  big() { mpz_init(z); }
  big(const big& o) { mpz_init_set(z, o.z); }
  big(big&& o) noexcept {
    mpz_init(z);
    mpz_swap(z, o.z);
  }
  big& operator=(const big& o) {
    mpz_set(z, o.z);
    return *this;
  }
  big& operator=(big&& o) noexcept {
    mpz_swap(z, o.z);
    return *this;
  }
  ~big() { mpz_clear(z); }
};

// Every modulus here is a base prime below 2^32, every operand reduced:
// the product fits one word.
u64 mul_mod(u64 a, u64 b, u64 m) { return a * b % m; }

u64 pow_mod(u64 a, u64 e, u64 m) {
  u64 r = 1 % m;
  a %= m;
  while (e != 0) {
    if (e & 1) r = mul_mod(r, a, m);
    a = mul_mod(a, a, m);
    e >>= 1;
  }
  return r;
}

// a^-1 mod m for gcd(a, m) = 1, m > 1.
u64 inverse_mod(u64 a, u64 m) {
  std::int64_t t = 0, new_t = 1;
  std::int64_t r = static_cast<std::int64_t>(m), new_r = static_cast<std::int64_t>(a % m);
  while (new_r != 0) {
    const std::int64_t q = r / new_r;
    std::int64_t tmp = t - q * new_t;
    t = new_t;
    new_t = tmp;
    tmp = r - q * new_r;
    r = new_r;
    new_r = tmp;
  }
  if (t < 0) t += static_cast<std::int64_t>(m);
  return static_cast<u64>(t);
}

// A square root of the quadratic residue a modulo the odd prime p
// (Tonelli and Shanks).
u64 sqrt_mod(u64 a, u64 p) {
  a %= p;
  if (a == 0) return 0;
  if (p % 4 == 3) return pow_mod(a, (p + 1) / 4, p);
  u64 q = p - 1;
  int s = 0;
  while ((q & 1) == 0) {
    q >>= 1;
    ++s;
  }
  u64 z = 2;
  while (pow_mod(z, (p - 1) / 2, p) != p - 1) ++z;
  u64 c = pow_mod(z, q, p), r = pow_mod(a, (q + 1) / 2, p), t = pow_mod(a, q, p);
  int m = s;
  while (t != 1) {
    int i = 0;
    u64 tt = t;
    while (tt != 1) {
      tt = mul_mod(tt, tt, p);
      ++i;
    }
    u64 b = c;
    for (int j = 0; j < m - i - 1; ++j) b = mul_mod(b, b, p);
    r = mul_mod(r, b, p);
    c = mul_mod(b, b, p);
    t = mul_mod(t, c, p);
    m = i;
  }
  return r;
}

std::vector<u32> primes_below(u32 bound) {
  std::vector<bool> composite(bound, false);
  std::vector<u32> primes;
  for (u32 n = 2; n < bound; ++n) {
    if (composite[n]) continue;
    primes.push_back(n);
    for (u64 m = static_cast<u64>(n) * n; m < bound; m += n) composite[m] = true;
  }
  return primes;
}

// The multiplier k (squarefree, below 50) that makes the most small primes
// quadratic residues of k n, by Knuth and Schroeppel's weight.
u32 choose_multiplier(mpz_srcptr n, const std::vector<u32>& primes) {
  static const u32 candidates[] = {1, 2, 3, 5, 6, 7, 10, 11, 13, 14, 15, 17, 19, 21, 22, 23, 26, 29, 30, 31, 33, 34, 35, 37, 38, 39, 41, 42, 43, 46, 47};
  u32 best = 1;
  double best_score = -1e300;
  const u32 n8 = static_cast<u32>(mpz_fdiv_ui(n, 8));
  for (u32 k : candidates) {
    double score = -0.5 * std::log(static_cast<double>(k));
    const u32 kn8 = (k * n8) % 8;
    if (k % 2 == 0) {
      score += 0.5 * std::log(2.0);
    } else if (kn8 == 1) {
      score += 2 * std::log(2.0);
    } else if (kn8 == 5) {
      score += std::log(2.0);
    } else {
      score += 0.5 * std::log(2.0);
    }
    for (std::size_t i = 1; i < primes.size() && primes[i] < 300; ++i) {
      const u32 p = primes[i];
      const u64 knp = (static_cast<u64>(k % p) * mpz_fdiv_ui(n, p)) % p;
      if (knp == 0) {
        score += std::log(static_cast<double>(p)) / p;
      } else if (pow_mod(knp, (p - 1) / 2, p) == 1) {
        score += 2 * std::log(static_cast<double>(p)) / (p - 1);
      }
    }
    if (score > best_score) {
      best_score = score;
      best = k;
    }
  }
  return best;
}

struct parameters {
  u32 factor_base;  // primes in the base
  u32 half_width;   // the sieve runs over x in [-M, M)
  u32 large_mult;   // large primes below large_mult times the largest base prime
};

parameters parameters_for(unsigned long bits) {
  struct row {
    unsigned long bits;
    u32 factor_base, half_width, large_mult;
  };
  static const row table[] = {{50, 50, 4096, 20},     {64, 70, 8192, 30},   {80, 130, 16384, 40},
                              {96, 250, 32768, 40},   {112, 340, 32768, 50},  {128, 450, 32768, 60},
                              {144, 800, 32768, 70},  {160, 1300, 32768, 80}, {176, 2000, 32768, 90},
                              {192, 2800, 65536, 100}, {208, 3600, 65536, 110}};
  const std::size_t count = sizeof(table) / sizeof(table[0]);
  if (bits <= table[0].bits) return {table[0].factor_base, table[0].half_width, table[0].large_mult};
  for (std::size_t i = 1; i < count; ++i) {
    if (bits > table[i].bits) continue;
    const double f = static_cast<double>(bits - table[i - 1].bits) / static_cast<double>(table[i].bits - table[i - 1].bits);
    const auto mix = [f](u32 a, u32 b) { return static_cast<u32>(a + f * (static_cast<double>(b) - a)); };
    return {mix(table[i - 1].factor_base, table[i].factor_base), table[i].half_width,
            mix(table[i - 1].large_mult, table[i].large_mult)};
  }
  return {table[count - 1].factor_base, table[count - 1].half_width, table[count - 1].large_mult};
}

// One relation v^2 = (the product of its factors) (mod k n): factors holds
// base indices with repetition (index 0 is the sign -1), large the large
// prime that occurs squared (1 for none).
struct relation {
  big v;
  std::vector<u32> factors;
  u64 large = 1;
};

class sieve {
 public:
  sieve(mpz_srcptr n, mpz_ptr d) : n_(n), d_(d) {}

  bool run() {
    const std::vector<u32> small = primes_below(1000);
    multiplier_ = choose_multiplier(n_, small);
    mpz_mul_ui(kn_.z, n_, multiplier_);
    const unsigned long bits = mpz_sizeinbase(kn_.z, 2);
    params_ = parameters_for(bits);
    if (!build_factor_base()) return true;  // a base prime divides n: d is set
    const u32 largest = base_.back();
    large_bound_ = static_cast<u64>(largest) * params_.large_mult;
    // log2 of the largest |g(x)|, M sqrt(k n / 2), less what a large prime
    // and the small primes left out of the sieve leave unaccounted.
    const double top = std::log2(static_cast<double>(params_.half_width)) + 0.5 * static_cast<double>(bits) - 0.5;
    const double slack = std::log2(static_cast<double>(large_bound_)) + 1.5;
    const int cutoff = std::max(8, static_cast<int>(top - slack));
    init_ = static_cast<unsigned char>(128 - std::min(cutoff, 120));
    needed_ = static_cast<u32>(base_.size()) + 1 + 24;
    sieve_.assign(2 * static_cast<std::size_t>(params_.half_width) + 8, 0);
    root1_.assign(base_.size(), 0);
    root2_.assign(base_.size(), 0);
    ainv_.assign(base_.size(), 0);
    std::mt19937_64 random(0x5157u + bits);
    u32 polynomials = 0;
    while (relations_.size() < needed_) {
      check_user_interruption();
      if (++polynomials > 200000) return false;
      if (!choose_a(random)) return false;
      sieve_over_a();
    }
    return combine();
  }

 private:
  mpz_srcptr n_;
  mpz_ptr d_;
  u32 multiplier_ = 1;
  big kn_;
  parameters params_{};
  std::vector<u32> base_;    // base primes; base_[0] = 1 stands for the sign
  std::vector<u32> sqrt_;    // square roots of k n modulo each prime
  std::vector<unsigned char> logp_;
  std::vector<char> sieved_;  // the prime is sieved (not small, not in k)
  u64 large_bound_ = 0;
  unsigned char init_ = 0;
  u32 needed_ = 0;
  std::vector<unsigned char> sieve_;
  std::vector<u32> root1_, root2_, ainv_;
  std::vector<std::vector<u32>> delta_;  // 2 B_l A^-1 mod p, per l
  std::vector<u32> a_factors_;            // base indices of the q's of A
  std::unordered_set<std::string> used_a_;
  big a_, b_, c_;
  std::vector<big> b_terms_;
  std::vector<relation> relations_;
  std::unordered_map<u64, relation> partials_;

  bool build_factor_base() {
    // About half of the primes are residues: the base's last prime is near
    // the 2F-th prime, below 2F (ln 2F + 2); the bound doubles if not.
    const double f = 2.0 * params_.factor_base + 20;
    u32 bound = static_cast<u32>(f * (std::log(f) + 2));
    for (;;) {
      base_.clear();
      sqrt_.clear();
      logp_.clear();
      sieved_.clear();
      if (!fill_factor_base(primes_below(bound))) return false;
      if (base_.size() > params_.factor_base || bound >= (1u << 24)) return true;
      bound *= 2;
    }
  }

  bool fill_factor_base(const std::vector<u32>& primes) {
    base_.push_back(1);
    sqrt_.push_back(0);
    logp_.push_back(0);
    sieved_.push_back(0);
    for (u32 p : primes) {
      if (base_.size() > params_.factor_base) break;
      const u64 np = mpz_fdiv_ui(n_, p);
      if (np == 0) {
        if (mpz_cmp_ui(n_, p) == 0) continue;
        mpz_set_ui(d_, p);
        return false;
      }
      const u64 knp = mpz_fdiv_ui(kn_.z, p);
      u64 root = 0;
      if (p == 2 || knp == 0) {
        root = knp % p;
      } else if (pow_mod(knp, (p - 1) / 2, p) == 1) {
        root = sqrt_mod(knp, p);
      } else {
        continue;
      }
      base_.push_back(p);
      sqrt_.push_back(static_cast<u32>(root));
      logp_.push_back(static_cast<unsigned char>(std::lround(std::log2(static_cast<double>(p)))));
      sieved_.push_back(p >= 30 && knp != 0);
    }
    return true;
  }

  // A = a product of s base primes near sqrt(2 k n) / M, not used before,
  // its B terms, the roots of the first polynomial and the root steps.
  bool choose_a(std::mt19937_64& random) {
    big target;
    mpz_mul_2exp(target.z, kn_.z, 1);
    mpz_sqrt(target.z, target.z);
    mpz_fdiv_q_ui(target.z, target.z, params_.half_width);
    const double target_bits = static_cast<double>(mpz_sizeinbase(target.z, 2));
    // The q's come from the upper part of the base, above the sieved
    // small primes, as many as their size needs.
    const std::size_t count = base_.size();
    std::size_t low = 1;
    while (low < count && base_[low] < 30) ++low;
    const std::size_t high = count - 1;
    if (high <= low + 4) return false;
    int s = 2;
    while (s < 12 && target_bits / s > std::log2(static_cast<double>(base_[(low + high) / 2])) + 0.5) ++s;
    const double q_bits = target_bits / s;
    // The window of base primes around 2^q_bits.
    std::size_t centre = low;
    while (centre < high && std::log2(static_cast<double>(base_[centre])) < q_bits) ++centre;
    std::size_t from = centre > low + 8 ? centre - 8 : low, to = std::min(high, centre + 8);
    while (to - from < static_cast<std::size_t>(3 * s) && (from > low || to < high)) {
      if (from > low) --from;
      if (to < high) ++to;
    }
    if (to - from + 1 < static_cast<std::size_t>(2 * s)) return false;
    for (int attempt = 0; attempt < 200; ++attempt) {
      std::vector<u32> chosen;
      mpz_set_ui(a_.z, 1);
      std::uniform_int_distribution<std::size_t> pick(from, to);
      while (static_cast<int>(chosen.size()) < s - 1) {
        const u32 j = static_cast<u32>(pick(random));
        if (std::find(chosen.begin(), chosen.end(), j) != chosen.end()) continue;
        chosen.push_back(j);
        mpz_mul_ui(a_.z, a_.z, base_[j]);
      }
      // The last q brings A closest to the target.
      big want;
      mpz_fdiv_q(want.z, target.z, a_.z);
      const u64 w = mpz_fits_ulong_p(want.z) ? mpz_get_ui(want.z) : ~u64{0};
      u32 last = 0;
      u64 best = ~u64{0};
      for (std::size_t j = low; j <= high; ++j) {
        if (std::find(chosen.begin(), chosen.end(), j) != chosen.end()) continue;
        const u64 gap = base_[j] > w ? base_[j] - w : w - base_[j];
        if (gap < best) {
          best = gap;
          last = static_cast<u32>(j);
        }
      }
      if (last == 0) continue;
      chosen.push_back(last);
      mpz_mul_ui(a_.z, a_.z, base_[last]);
      std::sort(chosen.begin(), chosen.end());
      std::string key;
      for (u32 j : chosen) key += std::to_string(j) + ",";
      if (!used_a_.insert(key).second) continue;
      a_factors_ = chosen;
      set_up_polynomials();
      return true;
    }
    return false;
  }

  void set_up_polynomials() {
    const std::size_t s = a_factors_.size();
    b_terms_.assign(s, big());
    mpz_set_ui(b_.z, 0);
    big a_over_q;
    for (std::size_t l = 0; l < s; ++l) {
      const u32 q = base_[a_factors_[l]];
      mpz_divexact_ui(a_over_q.z, a_.z, q);
      const u64 inverse = inverse_mod(mpz_fdiv_ui(a_over_q.z, q), q);
      u64 gamma = mul_mod(sqrt_[a_factors_[l]], inverse, q);
      if (gamma > q / 2) gamma = q - gamma;
      mpz_mul_ui(b_terms_[l].z, a_over_q.z, gamma);
      mpz_add(b_.z, b_.z, b_terms_[l].z);
    }
    delta_.assign(s, std::vector<u32>(base_.size(), 0));
    const u64 m = params_.half_width;
    for (std::size_t j = 1; j < base_.size(); ++j) {
      if (!sieved_[j]) continue;
      const u32 p = base_[j];
      const u64 a_mod = mpz_fdiv_ui(a_.z, p);
      if (a_mod == 0) {
        ainv_[j] = 0;
        continue;
      }
      const u64 inverse = inverse_mod(a_mod, p);
      ainv_[j] = static_cast<u32>(inverse);
      const u64 b_mod = mpz_fdiv_ui(b_.z, p);
      const u64 t = sqrt_[j];
      root1_[j] = static_cast<u32>((mul_mod(inverse, (t + p - b_mod) % p, p) + m) % p);
      root2_[j] = static_cast<u32>((mul_mod(inverse, (2 * p - t - b_mod) % p, p) + m) % p);
      for (std::size_t l = 0; l < s; ++l)
        delta_[l][j] = static_cast<u32>(mul_mod(2 * mpz_fdiv_ui(b_terms_[l].z, p) % p, inverse, p));
    }
  }

  // The 2^(s-1) polynomials of A in Gray code order: B moves by 2 B_l.
  void sieve_over_a() {
    const std::size_t s = a_factors_.size();
    const u64 polys = u64{1} << (s - 1);
    for (u64 i = 0; i < polys; ++i) {
      if (i > 0) {
        const int v = __builtin_ctzll(i);
        const bool up = ((i >> (v + 1)) & 1) == 0;
        // B_new = B - 2 B_v when up (the sign in front of B_v flips from + to
        // -), else + 2 B_v; each root moves by the opposite of A^-1 times it.
        if (up)
          mpz_submul_ui(b_.z, b_terms_[v].z, 2);
        else
          mpz_addmul_ui(b_.z, b_terms_[v].z, 2);
        for (std::size_t j = 1; j < base_.size(); ++j) {
          if (!sieved_[j] || ainv_[j] == 0) continue;
          const u32 p = base_[j];
          const u32 step = delta_[v][j];
          if (up) {
            root1_[j] = root1_[j] + step >= p ? root1_[j] + step - p : root1_[j] + step;
            root2_[j] = root2_[j] + step >= p ? root2_[j] + step - p : root2_[j] + step;
          } else {
            root1_[j] = root1_[j] >= step ? root1_[j] - step : root1_[j] + p - step;
            root2_[j] = root2_[j] >= step ? root2_[j] - step : root2_[j] + p - step;
          }
        }
      }
      // C = (B^2 - k n) / A.
      mpz_mul(c_.z, b_.z, b_.z);
      mpz_sub(c_.z, c_.z, kn_.z);
      mpz_divexact(c_.z, c_.z, a_.z);
      sieve_one();
      if (relations_.size() >= needed_) return;
    }
  }

  void sieve_one() {
    const std::size_t width = 2 * static_cast<std::size_t>(params_.half_width);
    unsigned char* s = sieve_.data();
    std::memset(s, init_, width);
    for (std::size_t j = 1; j < base_.size(); ++j) {
      if (!sieved_[j] || ainv_[j] == 0) continue;
      const u32 p = base_[j];
      const unsigned char l = logp_[j];
      std::size_t r1 = root1_[j], r2 = root2_[j];
      if (r1 > r2) std::swap(r1, r2);
      const std::size_t gap = r2 - r1;
      std::size_t i = r1;
      if (gap != 0) {
        for (; i + gap < width; i += p) {
          s[i] += l;
          s[i + gap] += l;
        }
        if (i < width) s[i] += l;
      } else {
        for (; i < width; i += p) s[i] += l;
      }
    }
    for (std::size_t i = 0; i < width; i += 8) {
      u64 word;
      std::memcpy(&word, s + i, 8);
      if ((word & 0x8080808080808080ull) == 0) continue;
      for (std::size_t k = i; k < i + 8 && k < width; ++k)
        if (s[k] & 0x80) check_candidate(k);
    }
  }

  // v = A x + B and g = (v^2 - k n) / A = A x^2 + 2 B x + C at x = i - M,
  // divided by the base: a full relation, a partial one, or nothing.
  void check_candidate(std::size_t i) {
    const long x = static_cast<long>(i) - static_cast<long>(params_.half_width);
    relation r;
    big g;
    mpz_mul_si(r.v.z, a_.z, x);
    mpz_add(r.v.z, r.v.z, b_.z);
    mpz_mul(g.z, r.v.z, r.v.z);
    mpz_sub(g.z, g.z, kn_.z);
    mpz_divexact(g.z, g.z, a_.z);
    if (mpz_sgn(g.z) == 0) return;
    if (mpz_sgn(g.z) < 0) {
      r.factors.push_back(0);
      mpz_neg(g.z, g.z);
    }
    for (u32 j : a_factors_) r.factors.push_back(j);
    for (std::size_t j = 1; j < base_.size(); ++j) {
      const u32 p = base_[j];
      if (sieved_[j] && ainv_[j] != 0) {
        const u32 m = static_cast<u32>(i % p);
        if (m != root1_[j] && m != root2_[j]) continue;
      }
      while (mpz_divisible_ui_p(g.z, p)) {
        mpz_divexact_ui(g.z, g.z, p);
        r.factors.push_back(static_cast<u32>(j));
      }
    }
    if (mpz_cmp_ui(g.z, 1) == 0) {
      relations_.push_back(std::move(r));
      return;
    }
    if (!mpz_fits_ulong_p(g.z)) return;
    const u64 large = mpz_get_ui(g.z);
    if (large >= large_bound_) return;
    const auto found = partials_.find(large);
    if (found == partials_.end()) {
      partials_.emplace(large, std::move(r));
      return;
    }
    // Two relations with one large prime L: their product has L^2.
    relation both;
    mpz_mul(both.v.z, r.v.z, found->second.v.z);
    mpz_mod(both.v.z, both.v.z, n_);
    both.factors = found->second.factors;
    both.factors.insert(both.factors.end(), r.factors.begin(), r.factors.end());
    both.large = large;
    relations_.push_back(std::move(both));
  }

  // Gaussian elimination over GF(2) on the exponent parities; each
  // dependency gives X^2 = Y^2 (mod n) and maybe a split gcd(X - Y, n).
  bool combine() {
    const std::size_t rows = relations_.size(), columns = base_.size();
    const std::size_t words = (columns + rows + 63) / 64;
    std::vector<u64> m(rows * words, 0);
    for (std::size_t r = 0; r < rows; ++r) {
      u64* row = &m[r * words];
      for (u32 j : relations_[r].factors) row[j / 64] ^= u64{1} << (j % 64);
      const std::size_t id = columns + r;
      row[id / 64] |= u64{1} << (id % 64);
    }
    std::size_t rank = 0;
    for (std::size_t c = 0; c < columns && rank < rows; ++c) {
      const std::size_t w = c / 64;
      const u64 bit = u64{1} << (c % 64);
      std::size_t pivot = rank;
      while (pivot < rows && (m[pivot * words + w] & bit) == 0) ++pivot;
      if (pivot == rows) continue;
      if (pivot != rank)
        for (std::size_t k = 0; k < words; ++k) std::swap(m[pivot * words + k], m[rank * words + k]);
      for (std::size_t r = rank + 1; r < rows; ++r) {
        if ((m[r * words + w] & bit) == 0) continue;
        for (std::size_t k = w; k < words; ++k) m[r * words + k] ^= m[rank * words + k];
      }
      ++rank;
    }
    big x, y, t;
    std::vector<u32> exponents(columns);
    for (std::size_t r = rank; r < rows; ++r) {
      const u64* row = &m[r * words];
      std::fill(exponents.begin(), exponents.end(), 0);
      mpz_set_ui(x.z, 1);
      mpz_set_ui(y.z, 1);
      for (std::size_t k = 0; k < rows; ++k) {
        const std::size_t id = columns + k;
        if ((row[id / 64] >> (id % 64) & 1) == 0) continue;
        const relation& rel = relations_[k];
        mpz_mul(x.z, x.z, rel.v.z);
        mpz_mod(x.z, x.z, n_);
        for (u32 j : rel.factors) ++exponents[j];
        if (rel.large != 1) {
          mpz_mul_ui(y.z, y.z, rel.large);
          mpz_mod(y.z, y.z, n_);
        }
      }
      bool even = true;
      for (std::size_t j = 0; j < columns; ++j) even = even && exponents[j] % 2 == 0;
      if (!even) continue;
      for (std::size_t j = 1; j < columns; ++j) {
        if (exponents[j] == 0) continue;
        mpz_set_ui(t.z, base_[j]);
        mpz_powm_ui(t.z, t.z, exponents[j] / 2, n_);
        mpz_mul(y.z, y.z, t.z);
        mpz_mod(y.z, y.z, n_);
      }
      mpz_sub(t.z, x.z, y.z);
      mpz_gcd(d_, t.z, n_);
      if (mpz_cmp_ui(d_, 1) > 0 && mpz_cmp(d_, n_) < 0) return true;
    }
    return false;
  }
};

}  // namespace quadratic_sieve_detail

bool quadratic_sieve_divisor(mpz_srcptr n, mpz_ptr d) {
  using quadratic_sieve_detail::sieve;
  if (mpz_sgn(n) <= 0 || mpz_even_p(n) || mpz_sizeinbase(n, 2) > quadratic_sieve_max_bits ||
      mpz_sizeinbase(n, 2) < 40 || mpz_perfect_power_p(n))
    return false;
  sieve s(n, d);
  if (!s.run()) return false;
  return mpz_cmp_ui(d, 1) > 0 && mpz_cmp(d, n) < 0 && mpz_divisible_p(n, d);
}

}  // namespace zarn
