// The discrete Fourier transform of any length by recursive splitting, the
// product of large integer polynomials through transforms modulo 2^K + 1,
// and the coefficient-wise Chinese remaindering of two dense polynomials.
#include "normal/modpoly.h"

#include <algorithm>

#include "arith/add.h"
#include "arith/iquo.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "arith/pow.h"
#include "values/numbers.h"

namespace zarn {

namespace {

gen fft_reduce(gen g, const modular_environment* env) {
  if (env && env->modular) return gen_smod(g, env->modulus);
  return g;
}

// Direct transform, n^2 products.
void fft_direct(const vecteur& a, const vecteur& w, std::size_t step, vecteur& out, const modular_environment* env) {
  const std::size_t n = a.size(), m = w.size();
  vecteur result;
  result.reserve(n);
  for (std::size_t k = 0; k < n; ++k) {
    gen r(0);
    std::size_t t = 0;
    // Output k needs the powers w[j k step]. Adding this advance modulo m at each j walks through
    // them without forming the large product.
    const std::size_t advance = (k * step) % m;
    for (std::size_t j = 0; j < n; ++j) {
      r = fft_reduce(gen_add(r, gen_mul(a[j], w[t])), env);
      t = (t + advance) % m;
    }
    result.push_back(std::move(r));
  }
  out = std::move(result);
}

}  // namespace

// w holds the m successive powers of an m-th root of unity, and n must divide m. The same table
// serves at all depths: step = m/n picks the n-th roots out of it. Results are built in locals, so
// out may be a itself.
void fft_recursive(const vecteur& a, const vecteur& w, vecteur& out, const modular_environment* env) {
  const std::size_t n = a.size(), m = w.size();
  if (n <= 1) {
    out = a;
    return;
  }
  const std::size_t step = m / n;
  std::size_t p = 0;
  if (n % 2 == 1) {
    // The first divisor found is the smallest, hence prime. If there is none up to the square
    // root, n is prime and is transformed directly.
    for (std::size_t d = 3; d * d <= n; ++d)
      if (n % d == 0) {
        p = d;
        break;
      }
    if (p == 0) {
      fft_direct(a, w, step, out, env);
      return;
    }
  } else {
    if (n == 2) {
      fft_direct(a, w, step, out, env);
      return;
    }
    p = 2;
  }
  if (p == 2) {
    const std::size_t h = n / 2;
    vecteur even, odd;
    even.reserve(h);
    odd.reserve(h);
    // Since w[m/2] is -1, the two halves combine as a sum for the even outputs and as a difference
    // times w^(j step) for the odd ones. Each is then a transform of length h, and the results are
    // interleaved.
    for (std::size_t j = 0; j < h; ++j) {
      even.push_back(fft_reduce(gen_add(a[j], a[j + h]), env));
      odd.push_back(fft_reduce(gen_mul(gen_sub(a[j], a[j + h]), w[(j * step) % m]), env));
    }
    vecteur E, O;
    fft_recursive(even, w, E, env);
    fft_recursive(odd, w, O, env);
    vecteur result;
    result.reserve(n);
    for (std::size_t j = 0; j < h; ++j) {
      result.push_back(std::move(E[j]));
      result.push_back(std::move(O[j]));
    }
    out = std::move(result);
    return;
  }
  // Split by the smallest odd factor p: n = p g.
  const std::size_t g = n / p;
  // With input index j1 + j2 g and output index k1 p + r, each r leaves one transform of length g.
  // For n = 15, p = 3 and r = 1, it fills outputs 1, 4, 7, 10 and 13.
  vecteur result(n);
  vecteur part, transformed;
  for (std::size_t r = 0; r < p; ++r) {
    part.clear();
    part.reserve(g);
    for (std::size_t j1 = 0; j1 < g; ++j1) {
      gen s(0);
      for (std::size_t j2 = 0; j2 < p; ++j2)
        s = gen_add(s, gen_mul(a[j1 + j2 * g], w[(j2 * r % m) * step % m * g % m]));
      part.push_back(fft_reduce(gen_mul(s, w[(j1 * r % m) * step % m]), env));
    }
    fft_recursive(part, w, transformed, env);
    for (std::size_t k1 = 0; k1 < g; ++k1) result[k1 * p + r] = std::move(transformed[k1]);
  }
  out = std::move(result);
}

// a and b must have n entries, constant term first, and omega must have order n. The product is
// cyclic: degrees of n or more wrap round.
void modpoly_fft_product(const vecteur& a, const vecteur& b, int n, const gen& omega, vecteur& out,
                         const modular_environment* env) {
  vecteur powers;
  powers.reserve(static_cast<std::size_t>(n));
  gen power(1);
  for (int i = 0; i < n; ++i) {
    powers.push_back(power);
    power = fft_reduce(gen_mul(power, omega), env);
  }
  vecteur A, B;
  fft_recursive(a, powers, A, env);
  fft_recursive(b, powers, B, env);
  vecteur C;
  C.reserve(A.size());
  for (std::size_t j = 0; j < A.size(); ++j) C.push_back(fft_reduce(gen_mul(A[j], B[j]), env));
  vecteur inverse_powers;
  inverse_powers.reserve(powers.size());
  // The inverse transform needs the powers of 1/omega. As omega^-i = omega^(n-i), that is the same
  // table with entry 0 kept in place and the rest reversed.
  if (!powers.empty()) inverse_powers.push_back(powers.front());
  for (std::size_t i = powers.size(); i-- > 1;) inverse_powers.push_back(powers[i]);
  vecteur transformed;
  fft_recursive(C, inverse_powers, transformed, env);
  out = modpoly_operator_div_scalar(transformed, gen(n));
}

void modpoly_fft_mul_padded(const modpoly& a, const modpoly& b, int log2n, const gen& omega, modpoly& out,
                            const modular_environment* env) {
  const std::size_t n = std::size_t(1) << log2n;
  // Reversing puts the constant term first, so the zeros added by resize are high-degree
  // coefficients. 2^log2n must be at least the length of the product, or its top would wrap onto
  // the low terms.
  vecteur ra(a.rbegin(), a.rend()), rb(b.rbegin(), b.rend());
  ra.resize(n, gen(0));
  rb.resize(n, gen(0));
  vecteur product;
  modpoly_fft_product(ra, rb, static_cast<int>(n), omega, product, env);
  std::reverse(product.begin(), product.end());
  out = modpoly_trim_mod(product, env);
}

// The modulus 2^K + 1 must hold n times every coefficient of the product
// within half its size, or the final division by n is not exact: K is the
// smallest multiple of 2^L above bindigits(B) + 1 + (L + 1), where B bounds
// the coefficients and 2^(L+1) = n is the transform length.
void modpoly_fft_mul_into(const modpoly& a, const modpoly& b, modpoly& out) {
  const int na = static_cast<int>(a.size()), nb = static_cast<int>(b.size());
  if (na == 0 || nb == 0) {
    out.clear();
    return;
  }
  // Two lists of length 3 give a product of length 5, which has 3 binary digits: L = 2 and a
  // transform length of 8.
  const int L = gen_bindigits(gen(na + nb - 1)) - 1;
  gen norm_a, norm_b;
  vecteur_maxnorm(norm_a, a, nullptr);
  vecteur_maxnorm(norm_b, b, nullptr);
  const gen bound = gen_add(gen_mul(gen_mul(gen(na < nb ? na : nb), norm_a), norm_b), gen(1));
  // Continuing with coefficients up to 10, the bound is 301, of 9 digits. Then (9+1+3) >> 2 = 3, c
  // = 4, K = 16 and the modulus is 65537.
  const int c = ((gen_bindigits(bound) + 1 + (L + 1)) >> L) + 1;
  const int K = c << L;
  modular_environment env;
  env.modulus = gen_add(gen_pow_int(gen(2), K), gen(1));
  env.field_size = env.modulus;
  env.modular = true;
  // omega^(2^L) = 2^K = -1 modulo 2^K + 1, so omega has order 2^(L+1), exactly the transform
  // length.
  const gen omega = gen_pow_int(gen(2), c);
  modpoly product;
  modpoly_fft_mul_padded(a, b, L + 1, omega, product, &env);
  out = std::move(product);
}

modpoly modpoly_fft_mul(const modpoly& a, const modpoly& b) {
  modpoly out;
  modpoly_fft_mul_into(a, b, out);
  return out;
}

modpoly modpoly_ichinrem(const modpoly& a, const modpoly& b, const gen& pa, const gen& pb) {
  const gen pab = gen_mul(pa, pb);
  gen u, v, d;
  // Gives u pa + v pb = d. Then x + pa u (y-x)/d is x modulo pa, and y modulo pb when the moduli
  // are coprime. For 2 modulo 3 and 3 modulo 5, u = 2 and the result is 2 + 3*2 = 8.
  gen_iegcd(pa, pb, u, v, d);
  const std::size_t na = a.size(), nb = b.size(), n = na > nb ? na : nb;
  modpoly out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    // Aligned at the constant terms: i counts from the top of the longer.
    const gen x = i + na >= n ? a[i + na - n] : gen(0);
    const gen y = i + nb >= n ? b[i + nb - n] : gen(0);
    out.push_back(gen_smod(gen_add(x, gen_mul(pa, gen_iquo(gen_mul(u, gen_sub(y, x)), d))), pab));
  }
  return out;
}

}  // namespace zarn
