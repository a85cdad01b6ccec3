// Dense polynomial arithmetic: the quotient without modulus and the
// substitution x -> x^k; the other operations are stand-ins until the
// dense polynomial arithmetic is built.
#include "normal/modpoly.h"

#include "arith/arith.h"
#include "normal/normal.h"
#include "session/interrupt.h"
#include "values/errors.h"
#include "values/numbers.h"

namespace zarn {

// Divides and evaluates dense polynomials, spreads their exponents by a factor k, and divides
// coefficient lists by shifted indices, with the coefficients' own arithmetic and no modular
// environment. Lists run from the highest degree down, so division and Horner evaluation both walk
// forward from the leading term. Each computation builds its result in a new value and leaves its
// operands untouched, and the functions share no state.
void modpoly_mul_into(const modpoly&, const modpoly&, modular_environment*, modpoly&) {
  not_yet_available("dense polynomial product");
}
void modpoly_add_into(const modpoly&, const modpoly&, modular_environment*, modpoly&) {
  not_yet_available("dense polynomial sum");
}
void modpoly_sub_into(const modpoly&, const modpoly&, modular_environment*, modpoly&) {
  not_yet_available("dense polynomial difference");
}
void modpoly_add_range(modpoly::const_iterator, modpoly::const_iterator, modpoly::const_iterator,
                       modpoly::const_iterator, modular_environment*, modpoly&) {
  not_yet_available("dense polynomial sum");
}
void modpoly_sub_range(modpoly::const_iterator, modpoly::const_iterator, modpoly::const_iterator,
                       modpoly::const_iterator, modular_environment*, modpoly&) {
  not_yet_available("dense polynomial difference");
}
modpoly modpoly_trim_mod(const modpoly&, modular_environment*) {
  not_yet_available("dense polynomial trimming");
}
modpoly modpoly_gcd(const modpoly&, const modpoly&, modular_environment*) {
  not_yet_available("dense polynomial gcd");
}
modpoly modpoly_operator_rem(const modpoly&, const modpoly&) {
  not_yet_available("dense polynomial remainder");
}
void modpoly_egcd(const modpoly&, const modpoly&, modular_environment*, modpoly&, modpoly&, modpoly&) {
  not_yet_available("dense polynomial extended gcd");
}
modpoly modpoly_operator_div_scalar(const modpoly&, const gen&) { not_yet_available("dense polynomial quotient"); }
// Returns the quotient only; the remainder stays in the local r. For [1, 0, -1] by [1, -1], the
// first step gives 1 and turns r[1] into 1, the second gives 1 again, so the quotient is [1, 1].
// The first entry of b must not be zero, as it divides each quotient coefficient.
modpoly modpoly_operator_div(const modpoly& a, const modpoly& b) {
  if (b.empty()) raise_bad_argument_value_msg("modpoly/DivRem");
  if (a.size() < b.size()) return modpoly();
  // Schoolbook division: the running remainder r loses its leading term at
  // each step, which gives the next quotient coefficient.
  const std::size_t quotient_size = a.size() - b.size() + 1;
  const gen& lead = b.front();
  const bool monic = gen_is_one(lead);
  modpoly r = a;
  modpoly q;
  q.reserve(quotient_size);
  for (std::size_t i = 0; i < quotient_size; ++i) {
    if (i % 256 == 255) check_user_interruption();
    // A leading coefficient of 1 spares a division per step.
    const gen c = monic ? r[i] : gen_div(r[i], lead);
    q.push_back(c);
    if (gen_is_exactly_zero(c)) continue;
    // Starts at j = 1 because r[i] is not read again, so its cancellation is never stored. The
    // highest index reached is a.size() - 1.
    for (std::size_t j = 1; j < b.size(); ++j) r[i + j] = gen_sub(r[i + j], gen_mul(c, b[j]));
  }
  // A dividend with leading zeros gives a quotient with leading zeros.
  std::size_t first = 0;
  while (first < q.size() && gen_is_exactly_zero(q[first])) ++first;
  // When no entry is non-zero this range is empty, which is the zero polynomial.
  return modpoly(q.begin() + static_cast<std::ptrdiff_t>(first), q.end());
}

// Horner's rule: [2, 3, 4] at 5 runs through 2, 13 and 69. An empty list gives 0.
gen modpoly_horner(const modpoly& p, const gen& x) {
  gen value(0);
  for (const gen& c : p) value = gen_add(gen_mul(value, x), c);
  return value;
}

vecteur coeffs_divide_by_index_offset(const vecteur& v, const gen& s) {
  vecteur out;
  out.reserve(v.size());
  // The index counts from the front of the list, whatever degree an entry stands for: [6, 6, 6]
  // with s = 1 becomes [6, 3, 2].
  for (std::size_t k = 0; k < v.size(); ++k)
    out.push_back(cmd_non_recursive_normal(gen_div(v[k], gen_add(gen(static_cast<int>(k)), s)), nullptr));
  return out;
}

modpoly x_to_xp(const modpoly& v, int k) {
  if (k <= 0) raise_bad_argument_value_msg("modpoly/x_to_xp");
  // The empty list must leave here, since v.size() - 1 below would wrap around.
  if (k == 1 || v.empty()) return v;
  modpoly out;
  out.reserve((v.size() - 1) * static_cast<std::size_t>(k) + 1);
  for (std::size_t i = 0; i < v.size(); ++i) {
    // Puts k - 1 zeros between neighbours and none after the constant term: [1, 2, 3] with k = 2
    // becomes [1, 0, 2, 0, 3].
    if (i > 0) out.insert(out.end(), static_cast<std::size_t>(k - 1), gen(0));
    out.push_back(v[i]);
  }
  return out;
}

}  // namespace zarn
