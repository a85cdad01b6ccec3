// Products of dense polynomials: the dispatcher mulmodpoly, which chooses
// among the schoolbook, Karatsuba, machine-integer Karatsuba and transform
// products; the general entry point for any coefficients; and the products
// of lists of polynomials by halving.
//
// Thresholds (karatsuba_threshold 17, karatsuba_small_threshold 300,
// fft_mul_threshold 1500, declared in modpoly.h) are the crossover points
// of the original design: Karatsuba pays from about 17 big-integer
// coefficients, from about 300 machine-integer ones, and the transform
// product, whose modulus has at least 2^L bits, only for degrees in the
// thousands.
#include "normal/modpoly.h"

#include <iostream>

#include "arith/add.h"
#include "arith/mul.h"
#include "session/interrupt.h"
#include "values/errors.h"
#include "values/numbers.h"
#include "session/context.h"

namespace zarn {

namespace {

bool all_integers(const modpoly& v) {
  for (const gen& c : v)
    if (!gen_is_integer(c)) return false;
  return true;
}

// The convolution with the value arithmetic, positions from the top.
void modpoly_mul_plain(const modpoly& a, const modpoly& b, modpoly& out) {
  out.clear();
  if (a.empty() || b.empty()) return;
  const std::size_t na = a.size(), nb = b.size(), n = na + nb - 1;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j_first = i + 1 > nb ? i + 1 - nb : 0;
    const std::size_t j_last = i < na - 1 ? i : na - 1;
    gen sum(0);
    for (std::size_t j = j_first; j <= j_last; ++j) gen_add_inplace_default_ctx(sum, gen_mul(a[j], b[i - j]));
    out.push_back(std::move(sum));
  }
}

}  // namespace

void mulmodpoly(const modpoly& a, const modpoly& b, const modular_environment* env, modpoly& out) {
  if (a.empty() || b.empty()) {
    out.clear();
    return;
  }
  if (a.size() == 1) {
    modpoly_mul_scalar_mod_into(b, gen(a.front()), env, out);
    return;
  }
  if (b.size() == 1) {
    modpoly_mul_scalar_mod_into(a, gen(b.front()), env, out);
    return;
  }
  if (&out == &a) raise_bad_argument_value_msg("modpoly/mulmodpoly");
  if (&out == &b) {
    // The kernels clear out before reading b: work on a copy of b.
    const modpoly copy = b;
    mulmodpoly(a, copy, env, out);
    return;
  }
  const std::size_t da = a.size() - 1, db = b.size() - 1;
  if (!(env && env->modular)) {
    if (da > static_cast<std::size_t>(fft_mul_threshold) && db > static_cast<std::size_t>(fft_mul_threshold) &&
        all_integers(a) && all_integers(b)) {
      if (debug_infolevel != 0) std::cerr << "// fftmult" << std::endl;
      modpoly_fft_mul_into(a, b, out);
      return;
    }
  } else if (!env->complex && env->modulus.type == _SMALLINT_ && env->modulus.val > 0 &&
             env->modulus.val <= small_product_modulus && da + db < 65536) {
    modpoly_karatsuba_small(a.begin(), a.end(), b.begin(), b.end(), env, out);
    return;
  }
  if (da > static_cast<std::size_t>(karatsuba_threshold) || db > static_cast<std::size_t>(karatsuba_threshold))
    modpoly_karatsuba(a.begin(), a.end(), b.begin(), b.end(), env, out);
  else
    modpoly_mul_schoolbook(a.begin(), a.end(), b.begin(), b.end(), env, out);
}

void modpoly_mul_into(const modpoly& a, const modpoly& b, const modular_environment* env, modpoly& out) {
  check_user_interruption();
  if ((env && env->modular) || (all_integers(a) && all_integers(b))) {
    mulmodpoly(a, b, env, out);
    return;
  }
  if (&out == &a || &out == &b) {
    modpoly product;
    modpoly_mul_plain(a, b, product);
    out = std::move(product);
    return;
  }
  modpoly_mul_plain(a, b, out);
}

modpoly modpoly_mul(const modpoly& a, const modpoly& b, const modular_environment* env) {
  modpoly out;
  if (a.empty() || b.empty()) return out;
  modpoly_mul_into(a, b, env, out);
  return out;
}

modpoly modpoly_operator_mul(const modpoly& a, const modpoly& b) {
  const modular_environment env;
  return modpoly_mul(a, b, &env);
}

void modpoly_product_of_array(modpoly* const* v, int first, int last, const modular_environment* env, modpoly& out) {
  const int d = last - first;
  if (d >= 3) {
    const int middle = (first + last) / 2;
    modpoly left, right;
    modpoly_product_of_array(v, first, middle, env, left);
    modpoly_product_of_array(v, middle + 1, last, env, right);
    mulmodpoly(left, right, env, out);
  } else if (d == 2) {
    modpoly pair;
    modpoly_mul_into(*v[first], *v[first + 1], env, pair);
    out = modpoly_mul(pair, *v[first + 2], env);
  } else if (d == 1) {
    modpoly_mul_into(*v[first], *v[first + 1], env, out);
  } else if (d == 0) {
    out = *v[first];
  }
}

void modpoly_product_of_range(const modpoly* first, const modpoly* last, const modular_environment* env, modpoly& out) {
  const std::ptrdiff_t n = last - first;
  if (n >= 4) {
    modpoly left, right;
    modpoly_product_of_range(first, first + n / 2, env, left);
    modpoly_product_of_range(first + n / 2, last, env, right);
    mulmodpoly(left, right, env, out);
  } else if (n == 3) {
    modpoly pair;
    modpoly_mul_into(first[0], first[1], env, pair);
    out = modpoly_mul(pair, first[2], env);
  } else if (n == 2) {
    modpoly_mul_into(first[0], first[1], env, out);
  } else if (n == 1) {
    out = first[0];
  }
}

}  // namespace zarn
