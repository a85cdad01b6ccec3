// The quadratic product kernels of dense polynomials: one big-integer
// accumulator per output coefficient (integers; any other coefficients are
// accumulated with the value arithmetic), and the machine-integer kernel
// for moduli up to 255.
#include "normal/modpoly.h"

#include <gmp.h>

#include "arith/add.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "values/construct.h"
#include "values/numbers.h"
#include "values/small_records.h"

namespace zarn {

namespace {

bool range_is_all_integers(modpoly_citer begin, modpoly_citer end) {
  for (; begin != end; ++begin)
    if (!gen_is_plain_integer(*begin)) return false;
  return true;
}

}  // namespace

// Output position i (from the top) is the sum of a_j * b_(i-j) over the
// valid j; positions are produced from the top.
void modpoly_mul_schoolbook(modpoly_citer a_begin, modpoly_citer a_end, modpoly_citer b_begin, modpoly_citer b_end,
                            const modular_environment* env, modpoly& out) {
  out.clear();
  const std::ptrdiff_t na = a_end - a_begin, nb = b_end - b_begin;
  if (na == 0 || nb == 0) return;
  const bool modular = env && env->modular;
  const std::ptrdiff_t n = na + nb - 1;
  out.reserve(static_cast<std::size_t>(n));
  if (range_is_all_integers(a_begin, a_end) && range_is_all_integers(b_begin, b_end)) {
    mpz_t acc, scratch;
    mpz_init(acc);
    mpz_init(scratch);
    try {
      for (std::ptrdiff_t i = 0; i < n; ++i) {
        mpz_set_ui(acc, 0);
        const std::ptrdiff_t j_first = i - nb + 1 > 0 ? i - nb + 1 : 0;
        const std::ptrdiff_t j_last = i < na - 1 ? i : na - 1;
        for (std::ptrdiff_t j = j_first; j <= j_last; ++j) mpz_add_product(acc, scratch, a_begin[j], b_begin[i - j]);
        gen c = gen_from_mpz_narrowed(acc);
        out.push_back(modular ? gen_smod(c, env->modulus) : std::move(c));
      }
    } catch (...) {
      mpz_clear(acc);
      mpz_clear(scratch);
      throw;
    }
    mpz_clear(acc);
    mpz_clear(scratch);
    return;
  }
  // Gaussian integers of a complex environment, or any other values.
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    const std::ptrdiff_t j_first = i - nb + 1 > 0 ? i - nb + 1 : 0;
    const std::ptrdiff_t j_last = i < na - 1 ? i : na - 1;
    gen sum(0);
    for (std::ptrdiff_t j = j_first; j <= j_last; ++j) gen_add_inplace_default_ctx(sum, gen_mul(a_begin[j], b_begin[i - j]));
    out.push_back(modular ? gen_smod(sum, env->modulus) : std::move(sum));
  }
}

// Residues of a modulus m <= 255 are at most 127 in absolute value: a
// 64-bit accumulator of their products cannot overflow for any length the
// callers allow (product degree below 65536).
void modpoly_mul_int_kernel(modpoly_citer a_begin, modpoly_citer a_end, modpoly_citer b_begin, modpoly_citer b_end,
                            const modular_environment* env, modpoly& out) {
  const bool small = env && env->modular && !env->complex && env->modulus.type == _SMALLINT_ &&
                     env->modulus.val > 0 && env->modulus.val <= small_product_modulus;
  if (!small) {
    modpoly_mul_schoolbook(a_begin, a_end, b_begin, b_end, env, out);
    return;
  }
  out.clear();
  const std::ptrdiff_t na = a_end - a_begin, nb = b_end - b_begin;
  if (na == 0 || nb == 0) return;
  const int m = env->modulus.val;
  const gen modulus(m);
  auto residue = [&](const gen& c) -> int32_t {
    if (c.type == _SMALLINT_) return c.val % m;
    return gen_smod(c, modulus).val;
  };
  std::vector<int32_t> A(static_cast<std::size_t>(na)), B(static_cast<std::size_t>(nb));
  for (std::ptrdiff_t j = 0; j < na; ++j) A[static_cast<std::size_t>(j)] = residue(a_begin[j]);
  for (std::ptrdiff_t j = 0; j < nb; ++j) B[static_cast<std::size_t>(j)] = residue(b_begin[j]);
  const std::ptrdiff_t n = na + nb - 1;
  out.reserve(static_cast<std::size_t>(n));
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    const std::ptrdiff_t j_first = i - nb + 1 > 0 ? i - nb + 1 : 0;
    const std::ptrdiff_t j_last = i < na - 1 ? i : na - 1;
    int64_t acc = 0;
    for (std::ptrdiff_t j = j_first; j <= j_last; ++j)
      acc += static_cast<int64_t>(A[static_cast<std::size_t>(j)]) * B[static_cast<std::size_t>(i - j)];
    out.push_back(gen(int_smod(static_cast<int>(acc % m), m)));
  }
}

}  // namespace zarn
