// fft and ifft build the table of the n powers of the root of unity and
// hand it to fft_recursive, which computes out_k = sum_j a_j roots[j k mod n]
// in O(n log n) for smooth n (O(n p) for a prime factor p).
#include "calculus/fourier_transform.h"

#include <cmath>
#include <cstddef>

#include "arith/add.h"
#include "arith/compare.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/evalf.h"
#include "arith/gcd.h"
#include "arith/modular.h"
#include "values/numbers.h"
#include "arith/mul.h"
#include "normal/modpoly.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

constexpr double fft_two_pi = 6.283185307179586;

// cos and sin of 2 pi k / n (0 <= k < n), exact at the multiples of a
// quarter turn and symmetric (the angle of n - k gives the negated sine of
// that of k), so that the values that vanish in the common cases
// (fft([1, 1, 1, 1])) come out as zeros rather than as rounding noise.
void unit_circle_point(std::size_t k, std::size_t n, double& c, double& s) {
  if (2 * k > n) {
    unit_circle_point(n - k, n, c, s);
    s = -s;
    return;
  }
  if (k == 0) {
    c = 1;
    s = 0;
  } else if (4 * k == n) {
    c = 0;
    s = 1;
  } else if (2 * k == n) {
    c = -1;
    s = 0;
  } else {
    const double theta = (static_cast<double>(k) * fft_two_pi) / static_cast<double>(n);
    c = std::cos(theta);
    s = std::sin(theta);
  }
}

gen fft_approximate(const gen& args, bool inverse, const eval_context* ctx) {
  const gen data = gen_evalf_double_inline(args, 1, ctx);
  if (data.type != _VECT) raise_bad_argument_value(ctx);
  const std::size_t n = data.vect().size();
  if (n < 2) raise_invalid_dimension(ctx);
  // The data are scalars: a list among them (fft([1, 2, 3, 4], 13) with
  // the modulus left out) has no transform.
  for (const gen& e : data.vect())
    if (e.type == _VECT) raise_bad_argument_value(ctx);
  vecteur roots;
  roots.reserve(n);
  for (std::size_t k = 0; k < n; ++k) {
    double c, s;
    unit_circle_point(k, n, c, s);
    roots.push_back(gen_from_complex_double(c, inverse ? s : -s));
  }
  vecteur out;
  fft_recursive(data.vect(), roots, out, nullptr);
  if (inverse) {
    const gen scale(static_cast<double>(n));
    for (gen& e : out) e = gen_div(e, scale);
  }
  return gen_from_vecteur(std::move(out));
}

// w is a principal n-th root of unity modulo p: w^n = 1 and w^(n/q) - 1 is
// a unit for every prime q dividing n. Then sum_k w^(j k) vanishes for
// j != 0 mod n and the inverse transform undoes the transform (for a prime
// p this says that w has order exactly n).
bool is_principal_root_of_unity(const gen& w, std::size_t n, const gen& p) {
  if (!gen_is_exactly_zero(gen_smod(gen_sub(gen_powmod(w, gen(static_cast<int>(n)), p), gen(1)), p))) return false;
  std::size_t rest = n;
  for (std::size_t q = 2; q <= rest; ++q) {
    if (rest % q != 0) continue;
    while (rest % q == 0) rest /= q;
    const gen t = gen_smod(gen_sub(gen_powmod(w, gen(static_cast<int>(n / q)), p), gen(1)), p);
    if (!gen_is_one(gen_gcd(t, p))) return false;
  }
  return true;
}

gen fft_modular(const vecteur& v, const gen& w, const gen& p, bool inverse, const eval_context* ctx) {
  const std::size_t n = v.size();
  if (n < 2) raise_invalid_dimension(ctx);
  if (!gen_is_plain_integer(w) || !gen_is_plain_integer(p) || !gen_is_greater(p, gen(1), ctx))
    raise_bad_argument_value(ctx);
  vecteur data;
  data.reserve(n);
  for (const gen& e : v) {
    if (!gen_is_plain_integer(e)) raise_bad_argument_value(ctx);
    data.push_back(gen_smod(e, p));
  }
  if (!is_principal_root_of_unity(w, n, p)) raise_bad_argument_value(ctx);
  // The transform sums with w^(-jk), its inverse with w^(jk).
  const gen root = inverse ? gen_smod(w, p) : gen_invmod(w, p);
  vecteur roots;
  roots.reserve(n);
  roots.push_back(gen(1));
  for (std::size_t k = 0; k + 1 < n; ++k) roots.push_back(gen_smod(gen_mul(root, roots.back()), p));
  modular_environment env;
  env.modulus = p;
  env.modular = true;
  vecteur out;
  fft_recursive(data, roots, out, &env);
  if (inverse) out = vecteur_smod(modpoly_operator_mul_scalar(gen_invmod(gen(static_cast<int>(n)), p), out), p);
  return gen_from_vecteur(std::move(out));
}

}  // namespace

gen fft_common(const gen& args, bool inverse, const eval_context* ctx) {
  if (args.type == _VECT && args.subtype == VECT_SEQUENCE && args.vect().size() == 3 &&
      args.vect().front().type == _VECT) {
    const vecteur& a = args.vect();
    return fft_modular(a[0].vect(), a[1], a[2], inverse, ctx);
  }
  return fft_approximate(args, inverse, ctx);
}

gen cmd_fft(const gen& args, const eval_context* ctx) { return fft_common(args, false, ctx); }

gen cmd_ifft(const gen& args, const eval_context* ctx) { return fft_common(args, true, ctx); }

}  // namespace zarn
