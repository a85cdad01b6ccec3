// The univariate gcd of integer (or Gaussian-integer) polynomials by
// reduction modulo a growing sequence of primes and Chinese remaindering,
// checked by exact division; the gcd modulo a small prime on machine
// integers; and the conversion of a dense list back to a polynome.
#include "normal/modpoly.h"

#include "arith/add.h"
#include "arith/compare.h"
#include "arith/equal.h"
#include "arith/gcd.h"
#include "arith/iquo.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "poly/poly_convert.h"
#include "poly/poly_first_var.h"
#include "poly/polynome.h"
#include "session/interrupt.h"
#include "values/numbers.h"

namespace zarn {

namespace {

bool polynome_has_complex_coefficient(const polynome& p) {
  for (const monomial& term : p.coord)
    if (term.coeff.type == _COMPLEX) return true;
  return false;
}

// The first prime of the sequence: above G and at least 30011, the largest
// start whose two first primes still fit the machine-integer Euclid.
constexpr int first_modular_gcd_prime = 30011;

}  // namespace

polynome modpoly_to_polynome1(const modpoly& v) { return polynome_from_dense_first_var(v, 1); }

bool polynome_gcd_modular_univariate(polynome& a, polynome& b, polynome& g) {
  modular_environment env;
  const modpoly r = modularize(a, gen(0), &env);
  const modpoly s = modularize(b, gen(0), &env);
  const gen G = gen_gcd(r.front(), s.front());
  int e = static_cast<int>((r.size() < s.size() ? r.size() : s.size())) - 1;
  env.modular = true;
  // G may be a Gaussian integer: its norm orders it against the start.
  const gen G_size = gen_is_plain_integer(G) ? G : gen_norm2(G, nullptr);
  gen start = gen_add(G_size, gen(1));
  if (gen_is_greater(gen(first_modular_gcd_prime), start, nullptr)) start = gen(first_modular_gcd_prime);
  gen p = gen_nextprime(start);
  env.modulus = p;
  env.field_size = p;
  env.complex = polynome_has_complex_coefficient(a) || polynome_has_complex_coefficient(b);
  modpoly V;
  gen D(1);
  for (;;) {
    check_user_interruption();
    if (env.complex) {
      // Only primes that stay prime over the Gaussian integers.
      while (gen_is_one(gen_smod(p, gen(4)))) p = gen_nextprime(gen_add(p, gen(2)));
      env.modulus = p;
    }
    modpoly E;
    modpoly_gcd_euclid_mod(r, s, &env, E);
    // Leading coefficient G modulo p (E is monic).
    modpoly_mul_scalar_mod_into(E, G, &env, E);
    if (E.size() == 1) {
      g = polynome_from_constant(gen(1), 1);
      return true;
    }
    const int k = static_cast<int>(E.size()) - 1;
    if (k < e) {
      V = std::move(E);
      D = p;
      e = k;
    } else if (k == e) {
      if (gen_is_one(D)) {
        V = std::move(E);
        D = p;
      } else {
        V = modpoly_ichinrem(E, V, p, D);
        D = gen_mul(D, p);
      }
    }
    modpoly K = modularize_modpoly(V, D, &env);
    modpoly_make_primitive(K);
    modpoly w, z, rem;
    if (!K.empty() && modpoly_divrem_exact(r, K, w, rem, true) && rem.empty() &&
        modpoly_divrem_exact(s, K, z, rem, true) && rem.empty()) {
      a = modpoly_to_polynome1(w);
      b = modpoly_to_polynome1(z);
      g = modpoly_to_polynome1(K);
      return true;
    }
    // The environment's modulus is now D: the next prime lies above it.
    do {
      p = gen_nextprime(gen_add(env.modulus, gen(2)));
      env.modulus = p;
    } while (gen_is_exactly_zero(gen_irem(G, p)));
  }
}

bool gcd_mod_p_univariate_small(const polynome& a, const polynome& b, int p, polynome& g, polynome& ca,
                                polynome& cb, bool cofactors) {
  if (a.dim != 1 || b.dim != 1) return false;
  // Scratch on the heap: its size follows the degrees.
  const std::size_t na = static_cast<std::size_t>(polynome_first_degree(a)) + 1;
  const std::size_t nb = static_cast<std::size_t>(polynome_first_degree(b)) + 1;
  std::vector<int32_t> A(na, 0), B(nb, 0);
  if (!polynome_to_intmod(a, p, A.data()) || !polynome_to_intmod(b, p, B.data())) return false;
  const std::vector<int32_t> A_copy = A, B_copy = B;
  int32_t* a_begin = A.data();
  int32_t* a_end = A.data() + na;
  int32_t* b_begin = B.data();
  int32_t* b_end = B.data() + nb;
  while (a_begin != a_end && *a_begin == 0) ++a_begin;
  while (b_begin != b_end && *b_begin == 0) ++b_begin;
  while (b_begin != b_end) {
    int32_t* no_quotient = nullptr;
    intmod_divrem(a_begin, a_end, b_begin, b_end, p, no_quotient, nullptr);
    std::swap(a_begin, b_begin);
    std::swap(a_end, b_end);
  }
  g = polynome(1);
  std::vector<int32_t> monic;
  if (a_begin != a_end) {
    const int64_t inv = *a_begin == 1 ? 1 : int_invmod(*a_begin, p);
    monic.reserve(static_cast<std::size_t>(a_end - a_begin));
    for (const int32_t* it = a_begin; it != a_end; ++it)
      monic.push_back(int_smod(static_cast<int>(static_cast<int64_t>(*it) * inv % p), p));
    modpoly dense;
    dense.reserve(monic.size());
    for (int32_t v : monic) dense.push_back(gen(v));
    g = modpoly_to_polynome1(dense);
  }
  if (!monic.empty() && cofactors) {
    auto cofactor = [&](const std::vector<int32_t>& source, polynome& out) {
      std::vector<int32_t> work = source;
      std::vector<int32_t> quotient(work.size() + 1, 0);
      int32_t* w_begin = work.data();
      int32_t* q_begin = nullptr;
      int32_t* q_end = quotient.data() + quotient.size();
      intmod_divrem(w_begin, work.data() + work.size(), monic.data(), monic.data() + monic.size(), p, q_begin, q_end);
      modpoly dense(q_begin, q_end);
      out = modpoly_to_polynome1(dense);
    };
    cofactor(A_copy, ca);
    cofactor(B_copy, cb);
  }
  return true;
}

}  // namespace zarn
