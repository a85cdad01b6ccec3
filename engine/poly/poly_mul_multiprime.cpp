// Multi-prime completion of the machine-integer product: the 64-bit image
// is combined with images modulo 31-bit primes by Chinese remaindering,
// coefficient by coefficient, until the moduli cover twice the bound.
// Small primes (below 3037000499 / sqrt(max(m, 4))) reuse the packed lists
// and multiply without reduction; big primes (from 2^31 - 1 down) repack
// the factors with reduced coefficients.
#include <cmath>
#include <ctime>
#include <iostream>

#include "arith/equal.h"
#include "arith/iquo.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "arith/pow.h"
#include "poly/poly_modular.h"
#include "poly/poly_mul.h"
#include "poly/poly_mul_packed.h"
#include "session/context.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// The combination of a residue r modulo Z and s modulo p: y = r + (r - s) K
// with K = 0 mod Z and -1 mod p, brought to (-N/2, N/2], N = p Z.
struct crt_combiner {
  mpz_holder N, K, y, t;

  gen finish() {
    mpz_fdiv_r(t.z, y.z, N.z);
    mpz_sub(y.z, N.z, t.z);
    if (mpz_cmp(y.z, t.z) < 0) mpz_sub(t.z, t.z, N.z);  // N - t < t
    return gen_from_mpz_narrowed(t.z);
  }
  // Two machine residues.
  gen crt_combine64(std::int64_t r, std::int64_t s) {
    if (r == s) return gen_from_int64(r);
    bigint_from_int64(r, y.z);
    bigint_from_int64(s, t.z);
    mpz_sub(t.z, y.z, t.z);       // r - s
    mpz_addmul(y.z, t.z, K.z);    // r + (r - s) K
    return finish();
  }
  // r a gen integer.
  gen crt_combine(const gen& r, std::int64_t s) {
    if (r.type == _SMALLINT_) return crt_combine64(r.val, s);
    mpz_set(y.z, gen_mpz(r));
    bigint_from_int64(s, t.z);
    mpz_sub(t.z, y.z, t.z);
    mpz_addmul(y.z, t.z, K.z);
    return finish();
  }
};

// Sets N = p Z and K = -(Z v) with u p + v Z = 1.
void crt_prepare(crt_combiner& c, int p, const gen& Z) {
  gen u, v, d;
  gen_iegcd(gen(p), Z, u, v, d);
  if (!gen_is_one(d)) raise_bad_argument_value(nullptr);
  const mpz_holder z(Z), vv(v);
  mpz_mul_si(c.N.z, z.z, p);
  mpz_mul(c.K.z, z.z, vv.z);
  mpz_neg(c.K.z, c.K.z);
}

// Folds an image F (decreasing words) into R. The first fold merges the
// 64-bit image I instead of R.
template <class Term>
void crt_merge_image(std::vector<packed_term32>& R, const std::vector<int64_term32>& I, const std::vector<Term>& F,
                     int p, gen& Z) {
  crt_combiner c;
  crt_prepare(c, p, Z);
  std::vector<packed_term32> merged;
  std::size_t i = 0, j = 0;
  if (R.empty()) {
    merged.reserve(I.size());
    while (i < I.size() || j < F.size()) {
      if (j == F.size() || (i < I.size() && I[i].word > F[j].word)) {
        merged.emplace_back(c.crt_combine64(I[i].coeff, 0), I[i].word);
        ++i;
      } else if (i == I.size() || F[j].word > I[i].word) {
        merged.emplace_back(c.crt_combine64(0, F[j].coeff), F[j].word);
        ++j;
      } else {
        merged.emplace_back(c.crt_combine64(I[i].coeff, F[j].coeff), I[i].word);
        ++i;
        ++j;
      }
    }
  } else {
    merged.reserve(R.size());
    while (i < R.size() || j < F.size()) {
      if (j == F.size() || (i < R.size() && R[i].word > F[j].word)) {
        merged.emplace_back(c.crt_combine(R[i].coeff, 0), R[i].word);
        ++i;
      } else if (i == R.size() || F[j].word > R[i].word) {
        merged.emplace_back(c.crt_combine64(0, F[j].coeff), F[j].word);
        ++j;
      } else {
        merged.emplace_back(c.crt_combine(R[i].coeff, F[j].coeff), R[i].word);
        ++i;
        ++j;
      }
    }
  }
  R.swap(merged);
  Z = gen_mul(gen(p), Z);
}

// The folds of an image modulo a big prime and modulo a small prime.
void crt_merge_int_image(std::vector<packed_term32>& R, const std::vector<int64_term32>& I,
                         const std::vector<int_term32>& F, int p, gen& Z) {
  crt_merge_image(R, I, F, p, Z);
}
void crt_merge_int64_image(std::vector<packed_term32>& R, const std::vector<int64_term32>& I,
                           const std::vector<int64_term32>& F, int p, gen& Z) {
  crt_merge_image(R, I, F, p, Z);
}

void trace_line(const char* text) {
  if (debug_infolevel > 5) std::cerr << std::clock() << text << std::endl;
}

}  // namespace

void smallmult_multiprime(const std::vector<int64_term32>& image, const std::vector<int64_term32>& g,
                          const std::vector<int64_term32>& h, const polynome& a, const polynome& b,
                          const radix_vector& radices, std::size_t m, double x, double n, polynome& out) {
  std::vector<packed_term32> R;
  gen Z = gen_pow_int(gen(2), 64);
  int pb = 2147483647;
  int ps = gen_to_int(gen_prevprime(gen(static_cast<int>(
      std::floor(3037000499.0 / std::sqrt(static_cast<double>(std::max<std::size_t>(m, 4))))))));
  if (debug_infolevel != 0) std::cerr << n << " primes required" << std::endl;
  while (x >= 1) {
    n = n - 1;
    const bool big = x > std::pow(static_cast<double>(pb) - 1000.0, n) * ps;
    const int p = big ? pb : ps;
    if (debug_infolevel > 5) std::cerr << std::clock() << " prime " << p << std::endl;
    if (big) {
      std::vector<int_term32> fa, fb, image_p;
      if (!to_int_terms32(a, radices, fa, p) || !to_int_terms32(b, radices, fb, p)) raise_bad_argument_value(nullptr);
      int_mul32(fa, fb, image_p, p);
      trace_line(" ichrem ");
      crt_merge_int_image(R, image, image_p, p, Z);
      pb = gen_to_int(gen_prevprime(gen(p - 2)));
    } else {
      std::vector<int64_term32> gr, hr, image_p;
      int64_terms_reduce_mod(g, gr, p);
      int64_terms_reduce_mod(h, hr, p);
      int64_mul32(gr, hr, image_p, 0);
      int64_terms_reduce_mod(image_p, image_p, p);
      trace_line(" ichrem ");
      crt_merge_int64_image(R, image, image_p, p, Z);
      ps = gen_to_int(gen_prevprime(gen(p - 2)));
    }
    x = x / p;
    trace_line(" ichrem end");
  }
  trace_line("");
  from_packed32_sorted(R, radices, out);
  trace_line("");
}

}  // namespace zarn
