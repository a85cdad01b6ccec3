// Irreducibility and primitivity of polynomials over Z/pZ, and the choice
// of the polynomial that defines GF(p^m).
#include <climits>
#include <cmath>

#include "algebra/galois_field.h"
#include "algebra/integer_factors.h"
#include "arith/equal.h"
#include "arith/iquo.h"
#include "arith/modular.h"
#include "arith/neg.h"
#include "arith/pow.h"
#include "linalg/rref_modular.h"
#include "values/errors.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

namespace {

modular_environment primitive_search_environment(const gen& p) {
  modular_environment env;
  env.modulus = p;
  env.field_size = p;
  env.modular = true;
  return env;
}

// h has order n = p^m - 1 modulo P: h^(n/q) is not 1 for any prime q
// dividing n (exponents holds the n/q).
bool has_full_order(const modpoly& h, const vecteur& exponents, const modpoly& P, const modular_environment& env) {
  for (const gen& e : exponents)
    if (modpoly_is_one(modpoly_trim_mod(powmod(h, e, P, &env), &env))) return false;
  return true;
}

// The m base-p digits of i, lowest first, read as a coefficient list
// (the lowest digit is the coefficient of the highest power), without
// leading zeros.
modpoly digits_as_coefficients(long long i, int p, int m) {
  modpoly h;
  for (int k = 0; k < m; ++k) {
    h.push_back(gen(static_cast<int>(i % p)));
    i /= p;
  }
  return modpoly_trim_mod(h, nullptr);
}

// The minimal polynomial of h over Z/pZ, h of degree m over it: X^m minus
// h^m written in the basis 1, h, ..., h^(m-1), read off the reduced
// echelon form of the matrix whose columns are h^0, ..., h^m.
modpoly minimal_polynomial(const modpoly& h, const modpoly& P, int m, const modular_environment& env) {
  std::vector<modpoly> powers{modpoly{gen(1)}};
  for (int j = 1; j <= m; ++j) powers.push_back(modpoly_rem(modpoly_mul(powers.back(), h, &env), P, &env));
  vecteur rows;
  for (int r = 0; r < m; ++r) {
    vecteur row;
    for (const modpoly& w : powers) {
      // Entry r of w padded with leading zeros to m coefficients.
      const int offset = m - static_cast<int>(w.size());
      row.push_back(r < offset ? gen(0) : w[static_cast<std::size_t>(r - offset)]);
    }
    rows.push_back(gen_from_vecteur(std::move(row)));
  }
  vecteur reduced, pivots;
  gen det;
  modular_rref(rows, reduced, pivots, det, 0, m, 0, m + 1, 1, 0, env.modulus, 0);
  modpoly Q{gen(1)};
  for (int k = 1; k <= m; ++k)
    Q.push_back(gen_smod(gen_neg(reduced[static_cast<std::size_t>(m - k)].vect()[static_cast<std::size_t>(m)]),
                         env.modulus));
  return Q;
}

}  // namespace

int irreducible_primitive_test(const vecteur& P, const gen& p, vecteur& Q, vecteur* primitive_element) {
  Q = P;
  modpoly F = prime_field_residues(P, p);
  const int m = static_cast<int>(F.size()) - 1;
  if (m <= 1)
    raise_bad_argument_value_msg("irreducibility: degree too short" + gen_print_default(gen_from_vecteur(P)));
  const gen N = gen_pow(p, gen(m), nullptr);
  if (N.type != _SMALLINT_)
    raise_bad_argument_value_msg("Characteristic or degree too large p^m=" + gen_print_default(N));
  const modular_environment env = primitive_search_environment(p);
  if (!gen_is_one(F.front())) F = modpoly_mul_scalar_mod(gen_invmod(F.front(), p), F, &env);
  // X divides P.
  if (gen_is_exactly_zero(F.back())) return 0;

  // Rabin's test: no factor of degree c <= m/2, i.e. X^(p^c) - X prime to P.
  const modpoly X{gen(1), gen(0)};
  modpoly T = powmod(X, p, F, &env);
  for (int c = 1; c <= m / 2; ++c) {
    modpoly G;
    modpoly_gcd_euclid_mod(modpoly_trim_mod(modpoly_sub(T, X, &env), &env), F, &env, G);
    if (!modpoly_is_one(G)) return 0;
    if (c < m / 2) T = powmod(T, p, F, &env);
  }

  // The order of X divides N - 1; it is N - 1 when no (N - 1)/q is a
  // multiple of it, q running over the prime divisors of N - 1, found by a
  // complete factorisation.
  const gen order(N.val - 1);
  vecteur exponents;
  const vecteur factors = integer_factors_list(order);
  for (std::size_t k = 0; k < factors.size(); k += 2) exponents.push_back(gen_iquo(order, factors[k]));
  if (has_full_order(X, exponents, F, env)) {
    Q = F;
    return 1;
  }
  // The first primitive element in the order of the base-p digits of
  // p + 1, p + 2, ..., then of 1, ..., p; the multiplicative group of a
  // field is cyclic, so the search finds one.
  const int pv = p.val;
  const auto search = [&](long long first, long long last, modpoly& found) {
    for (long long i = first; i < last; ++i) {
      modpoly h = digits_as_coefficients(i, pv, m);
      if (has_full_order(h, exponents, F, env)) {
        found = std::move(h);
        return true;
      }
    }
    return false;
  };
  modpoly h;
  if (!search(static_cast<long long>(pv) + 1, N.val, h) && !search(1, static_cast<long long>(pv) + 1, h))
    raise_bad_argument_value_msg("No irreducible primitive polynomial found");
  Q = minimal_polynomial(h, F, m, env);
  if (primitive_element) *primitive_element = h;
  return 2;
}

vecteur coordinates_in_powers(const vecteur& a, const vecteur& h, const vecteur& P, const gen& p) {
  const modular_environment env = primitive_search_environment(p);
  const modpoly F = prime_field_residues(P, p);
  const int m = static_cast<int>(F.size()) - 1;
  std::vector<modpoly> columns{modpoly{gen(1)}};
  for (int j = 1; j < m; ++j) columns.push_back(modpoly_rem(modpoly_mul(columns.back(), h, &env), F, &env));
  columns.push_back(modpoly_rem(prime_field_residues(a, p), F, &env));
  // Rows are the coefficients (highest power first, padded to m), columns
  // h^0, ..., h^(m-1) and a; the reduced echelon form leaves the
  // coordinate of h^k in row k of the last column.
  vecteur rows;
  for (int r = 0; r < m; ++r) {
    vecteur row;
    for (const modpoly& w : columns) {
      const int offset = m - static_cast<int>(w.size());
      row.push_back(r < offset ? gen(0) : w[static_cast<std::size_t>(r - offset)]);
    }
    rows.push_back(gen_from_vecteur(std::move(row)));
  }
  vecteur reduced, pivots;
  gen det;
  modular_rref(rows, reduced, pivots, det, 0, m, 0, m + 1, 1, 0, env.modulus, 0);
  vecteur c;
  for (int k = m - 1; k >= 0; --k)
    c.push_back(gen_smod(reduced[static_cast<std::size_t>(k)].vect()[static_cast<std::size_t>(m)], env.modulus));
  return modpoly_trim_mod(c, nullptr);
}

modpoly find_primitive_polynomial(int p, int m) {
  // More candidates than an immediate integer counts cannot be tested:
  // the first test already raises the size error then.
  const double count = std::pow(static_cast<double>(p), static_cast<double>(m));
  const long long limit = count > static_cast<double>(INT_MAX) ? INT_MAX : static_cast<long long>(count);
  const gen characteristic(p);
  // The last digit of c is the constant coefficient: every candidate below
  // p^(m-1) is divisible by X, so the search starts at the first one that
  // is not (the same polynomial is found, without testing the others).
  long long first = 1;
  for (int k = 1; k < m && first < limit; ++k) first *= p;
  if (first >= limit) first = 0;
  for (long long c = first; c < limit; ++c) {
    modpoly candidate{gen(1)};
    long long n = c;
    for (int k = 0; k < m; ++k) {
      candidate.push_back(gen(static_cast<int>(n % p)));
      n /= p;
    }
    vecteur Q;
    if (irreducible_primitive_test(candidate, characteristic, Q) != 0) return Q;
  }
  raise_bad_argument_value_msg("No irreducible primitive polynomial found");
}

}  // namespace zarn
