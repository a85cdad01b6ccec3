// Karatsuba products of dense polynomials, over the big-integer kernel
// (splitting while both lengths exceed karatsuba_threshold) and over the
// machine-integer kernel (karatsuba_small_threshold). Three half-size
// products replace four; an operand much longer than the other is cut into
// chunks of the shorter one's length.
#include "normal/modpoly.h"

namespace zarn {

namespace {

using product_kernel = void (*)(modpoly_citer, modpoly_citer, modpoly_citer, modpoly_citer, const modular_environment*,
                                modpoly&);

void karatsuba_recursion(modpoly_citer a_begin, modpoly_citer a_end, modpoly_citer b_begin, modpoly_citer b_end,
                         const modular_environment* env, modpoly& out, std::ptrdiff_t threshold, product_kernel base) {
  const std::ptrdiff_t na = a_end - a_begin, nb = b_end - b_begin;
  if (na == 0 || nb == 0) {
    out.clear();
    return;
  }
  if (na <= threshold || nb <= threshold) {
    base(a_begin, a_end, b_begin, b_end, env, out);
    return;
  }
  if (na < nb) {
    karatsuba_recursion(b_begin, b_end, a_begin, a_end, env, out, threshold, base);
    return;
  }
  const std::ptrdiff_t h = (na + 1) / 2;
  const modpoly_citer a_split = a_begin + (na - h);
  if (h < nb) {
    const modpoly_citer b_split = b_begin + (nb - h);
    modpoly low, sa, sb, mid;
    karatsuba_recursion(a_split, a_end, b_split, b_end, env, low, threshold, base);
    karatsuba_recursion(a_begin, a_split, b_begin, b_split, env, out, threshold, base);
    modpoly_add_range(a_begin, a_split, a_split, a_end, env, sa);
    modpoly_add_range(b_begin, b_split, b_split, b_end, env, sb);
    karatsuba_recursion(sa.begin(), sa.end(), sb.begin(), sb.end(), env, mid, threshold, base);
    modpoly_sub_into(mid, out, env, mid);
    modpoly_shift_add_low(out, low, static_cast<int>(2 * h));
    modpoly_sub_into(mid, low, env, mid);
    modpoly_mul_xn_in_place(mid, static_cast<int>(h));
    modpoly_add_into(out, mid, env, out);
    return;
  }
  // a at least twice as long as b: chunks of nb coefficients from the top.
  const std::ptrdiff_t chunks = na / nb, rest = na % nb;
  modpoly part;
  karatsuba_recursion(b_begin, b_end, a_begin, a_begin + nb, env, out, threshold, base);
  for (std::ptrdiff_t k = 1; k < chunks; ++k) {
    modpoly_mul_xn_in_place(out, static_cast<int>(nb));
    karatsuba_recursion(b_begin, b_end, a_begin + k * nb, a_begin + (k + 1) * nb, env, part, threshold, base);
    modpoly_add_into(out, part, env, out);
  }
  if (rest > 0) {
    modpoly_mul_xn_in_place(out, static_cast<int>(rest));
    karatsuba_recursion(b_begin, b_end, a_end - rest, a_end, env, part, threshold, base);
    modpoly_add_into(out, part, env, out);
  }
}

}  // namespace

void modpoly_karatsuba(modpoly_citer a_begin, modpoly_citer a_end, modpoly_citer b_begin, modpoly_citer b_end,
                       const modular_environment* env, modpoly& out) {
  karatsuba_recursion(a_begin, a_end, b_begin, b_end, env, out, karatsuba_threshold, modpoly_mul_schoolbook);
}

void modpoly_karatsuba_small(modpoly_citer a_begin, modpoly_citer a_end, modpoly_citer b_begin, modpoly_citer b_end,
                             const modular_environment* env, modpoly& out) {
  karatsuba_recursion(a_begin, a_end, b_begin, b_end, env, out, karatsuba_small_threshold, modpoly_mul_int_kernel);
}

}  // namespace zarn
