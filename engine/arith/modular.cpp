// Modular values, symmetric remainders, modular inverses and powers,
// rational reconstruction and the neighbouring-prime searches.
#include "arith/modular.h"

#include <gmp.h>

#include <cstdlib>
#include <stdexcept>

#include "arith/add.h"
#include "arith/compare.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/fraction.h"
#include "arith/fraction_pair.h"
#include "arith/iquo.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "normal/modpoly.h"
#include "normal/normal.h"
#include "poly/poly_modular.h"
#include "poly/polynome.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "session/stack_guard.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/elementwise.h"
#include "values/errors.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

namespace {

// The symmetric remainder of two integers, narrowed.
gen integer_smod(const gen& a, const gen& m) {
  // Two immediates stay in machine arithmetic. Any other pair needs a GMP buffer, which this
  // function must free itself if gen_smod_big raises; on success gen_from_mpz_ptr takes it over.
  if (a.type == _SMALLINT_ && m.type == _SMALLINT_) return gen(int_smod(a.val, m.val));
  mpz_t* r = mpz_new();
  try {
    gen_smod_big(a, m, r);
  } catch (...) {
    mpz_clear(*r);
    std::free(r);
    throw;
  }
  return gen_from_mpz_ptr(r);
}

// A dense polynomial without its leading zero coefficients.
vecteur dense_trim(vecteur v) {
  // Coefficients run from the highest degree down, so only a leading run of zeros may go; a list
  // of zeros alone becomes the empty list.
  std::size_t lead = 0;
  while (lead < v.size() && gen_is_exactly_zero(v[lead])) ++lead;
  v.erase(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(lead));
  return v;
}

}  // namespace

// ---------------------------------------------------------------------------
// Symmetric remainders

vecteur vecteur_smod(const vecteur& v, const gen& m) {
  vecteur result;
  result.reserve(v.size());
  for (const gen& e : v) result.push_back(gen_smod(e, m));
  return result;
}

gen symbolic_smod(const gen& e, const gen& m) {
  // Both conversions must use this same variable list, since the recursive form refers to
  // variables by their position in it.
  const vecteur variables = lvar_list(e);
  gen num, den;
  gen_split_num_den(sym2r_gen(e, variables, default_context), num, den);
  // The two halves are reduced separately and then divided as ordinary values, with no modular
  // inverse: 5x+1 over 3 modulo 5 becomes 1 over -2.
  const gen reduced = gen_div(gen_smod(num, m), gen_smod(den, m));
  return r2e_gen(reduced, variables, default_context);
}

gen gen_smod(const gen& a, const gen& m) {
  check_stack_depth();
  // Tested before any dispatch, so no integer remainder below is asked to divide by zero.
  if (gen_equal(m, gen_zero)) return a;
  if (gen_is_plain_integer(m)) {
    switch (a.type) {
      case _SMALLINT_:
      case _BIGINT: return integer_smod(a, m);
      case _COMPLEX: return gen_from_complex_parts(gen_smod(a.pair()[0], m), gen_smod(a.pair()[1], m));
      case _POLYNOME: return gen_from_polynome(polynome_smod(a.poly(), m));
      case _VECT: {
        vecteur reduced = vecteur_smod(a.vect(), m);
        // Reduction can cancel the highest coefficients: [4, 1, 3] modulo 2 becomes [0, 1, 1],
        // then [1, 1]. Other lists keep their zeros, and so their length.
        if (a.subtype == VECT_POLY1) reduced = dense_trim(std::move(reduced));
        return gen_from_vecteur(std::move(reduced), a.subtype);
      }
      default: break;
    }
  }
  // Comes before the integer check, so that check reaches an expression only through the gen_smod
  // calls on its numerator and denominator.
  if (a.type == _SYMB) return symbolic_smod(a, m);
  // The symmetric remainder is only defined modulo an integer.
  if (!gen_is_plain_integer(m)) throw std::runtime_error("smod 2nd argument must be an integer");
  return a;
}

// ---------------------------------------------------------------------------
// Modular values

gen gen_makemod(const gen& a, const gen& m) {
  check_stack_depth();
  if (a.type == _VECT) return apply_elementwise_first(a, m, gen_makemod);
  if (a.type == _POLYNOME) {
    const polynome& p = a.poly();
    polynome result(p.dim);
    // Both orders are copied because sums and products merge terms by them; the terms are visited
    // in sequence, so dropping some leaves the rest sorted.
    result.exponent_order = p.exponent_order;
    result.monomial_order = p.monomial_order;
    for (const monomial& term : p.coord) {
      gen c = gen_makemod(term.coeff, m);
      if (!gen_is_zero(c)) result.coord.emplace_back(c, term.index);
    }
    return gen_from_polynome(result);
  }
  if (a.type == _MODULAR) {
    if (gen_is_zero(m)) return a.pair()[0];
    // With a different modulus control falls through: gen_smod leaves a modular value as it is, so
    // the result is a pair holding a pair.
    if (gen_equal(a.pair()[1], m)) return a;
  }
  if (gen_is_zero(m)) return a;
  if (gen_is_plain_integer(m)) return gen_from_modular_pair(gen_smod(a, m), m);
  if (m.type == _VECT) return gen_from_modular_pair(a, m);
  raise_bad_argument_value_msg("Bad mod:" + gen_print(m, default_context));
}

gen gen_invmod(const gen& a, const gen& m) {
  if (a.type == _COMPLEX) {
    // 1/(r + i s) = (r - i s) / (r^2 + s^2).
    const gen& r = a.pair()[0];
    const gen& s = a.pair()[1];
    // The squared norm must itself be invertible modulo m. For 1+2i modulo 7 the norm is 5 with
    // inverse 3, the parts become 3 and 6 = -1, and the result is 3+i.
    const gen t = gen_invmod(gen_add(gen_mul(r, r), gen_mul(s, s)), m);
    return gen_sub(gen_smod(gen_mul(r, t), m), gen_mul(imaginary_unit, gen_smod(gen_mul(s, t), m)));
  }
  if (a.type == _SMALLINT_ && m.type == _SMALLINT_) return gen(int_invmod(a.val, m.val));
  if (gen_is_plain_integer(a) && gen_is_plain_integer(m)) {
    mpz_t* r = nullptr;
    bigint_invmod(a, m, r);
    return gen_from_mpz_ptr(r);
  }
  raise_bad_argument_type_msg("invmod");
}

gen gen_powmod(const gen& a, const gen& n, const gen& m) {
  if (a.type == _VECT) {
    vecteur result;
    result.reserve(a.vect().size());
    for (const gen& e : a.vect()) result.push_back(gen_powmod(e, n, m));
    return gen_from_vecteur(std::move(result), a.subtype);
  }
  if (!gen_is_plain_integer(n)) raise_bad_argument_value(nullptr);
  // Negative exponents are turned into positive ones here, so the cast to unsigned further down
  // loses nothing. For example 2^-3 modulo 7 becomes 4^3 = 64 = 1.
  if (!gen_is_positive(n, default_context)) return gen_powmod(gen_invmod(a, m), gen_neg(n), m);
  if (!gen_is_plain_integer(a) || !gen_is_plain_integer(m)) raise_bad_argument_type_msg("powmod");
  // A remainder by zero is never taken, by either route.
  if (gen_is_exactly_zero(m)) raise_bad_argument_value_msg("Division by 0");
  if (m.type == _SMALLINT_) {
    // The remainder is smaller than |m| in size, so even a big base fits the machine route; only a
    // big exponent still needs GMP. It keeps the sign of a, hence the signed result.
    const gen b = gen_irem(a, m);
    if (n.type == _SMALLINT_ && b.type == _SMALLINT_)
      return gen(int_powmod(b.val, static_cast<unsigned>(n.val), m.val));
  }
  mpz_t* r = mpz_new();
  try {
    gen_powmod_big(a, n, m, r);
  } catch (...) {
    mpz_clear(*r);
    std::free(r);
    throw;
  }
  return gen_from_mpz_ptr(r);
}

gen gen_fracmod(const gen& a, const gen& m) {
  if (!gen_is_plain_integer(a) || !gen_is_plain_integer(m)) raise_bad_argument_value(nullptr);
  mpz_holder modulus(m), bound;
  // The bound comes from |m|: GMP has no square root of a negative number.
  mpz_abs(bound.z, modulus.z);
  // The bound is floor(sqrt(floor(|m|/2))): for m = 101 it is floor(sqrt(50)) = 7.
  mpz_tdiv_q_2exp(bound.z, bound.z, 1);
  mpz_sqrt(bound.z, bound.z);
  // Half of the extended Euclid algorithm, keeping r0 = s0 a and r1 = s1 a modulo m. For a = 68, m
  // = 101 the pairs (r1, s1) run (68, 1), (33, -1), (2, 3); 2 is within the bound 7, so the answer
  // is 2/3.
  mpz_holder r0(m), r1(a), s0, s1, q, rem, t;
  mpz_set_ui(s0.z, 0);
  mpz_set_ui(s1.z, 1);
  // The bound is at least 0, so r1 is non-zero whenever the body divides by it. The comparison
  // ignores signs because a may be negative, and |r1| shrinks at each step, which ends the loop.
  while (mpz_cmpabs(r1.z, bound.z) > 0) {
    mpz_fdiv_qr(q.z, rem.z, r0.z, r1.z);
    mpz_mul(t.z, q.z, s1.z);
    mpz_sub(t.z, s0.z, t.z);
    // Swaps shift the pairs along without copying digits: the old r1 and s1 move to r0 and s0, and
    // the new remainder and cofactor take their place.
    mpz_swap(s0.z, s1.z);
    mpz_swap(s1.z, t.z);
    mpz_swap(r0.z, r1.z);
    mpz_swap(r1.z, rem.z);
  }
  // The fraction stands for a only if its denominator is invertible. With a = 6, m = 12 the loop
  // stops at r1 = 0, s1 = -2, which shares the factor 2 with 12, so it raises.
  mpz_gcd(t.z, modulus.z, s1.z);
  if (mpz_cmp_ui(t.z, 1) != 0) raise_bad_argument_value_msg("Reconstructed denominator is not prime with modulo");
  // The sign is carried by the numerator, so the denominator handed on is positive.
  if (mpz_sgn(s1.z) < 0) {
    mpz_neg(r1.z, r1.z);
    mpz_neg(s1.z, s1.z);
  }
  return gen_from_fraction_reduced(fraction(gen_from_mpz_narrowed(r1.z), gen_from_mpz_narrowed(s1.z)));
}

// ---------------------------------------------------------------------------
// Neighbouring primes

gen gen_nextprime(const gen& n) {
  if (!gen_is_plain_integer(n)) raise_bad_argument_type_msg("nextprime");
  mpz_holder z(n);
  // 2 is the smallest prime; the odd-only search below would step past it.
  if (mpz_cmp_ui(z.z, 2) <= 0) return gen(2);
  // From here candidates stay odd: a start of 24 tries 25, 27 and then 29.
  if (mpz_even_p(z.z)) mpz_add_ui(z.z, z.z, 1);
  // Each test of a number of thousands of digits takes a while and a gap
  // between primes holds thousands of candidates: the search polls the
  // interruption request between two tests.
  while (mpz_probab_prime_p(z.z, 25) == 0) {
    check_user_interruption();
    mpz_add_ui(z.z, z.z, 2);
  }
  return gen_from_mpz_narrowed(z.z);
}

gen gen_prevprime(const gen& n) {
  if (!gen_is_plain_integer(n)) raise_bad_argument_type_msg("prevprime");
  mpz_holder z(n);
  // The search stops at 2: the odd-only steps would miss it and go on into
  // negative numbers, which the test judges by their absolute value.
  if (mpz_cmp_ui(z.z, 2) < 0) raise_bad_argument_value_msg("prevprime");
  if (mpz_cmp_ui(z.z, 3) < 0) return gen(2);
  // An even start is at least 4 here, so the first candidate is odd and at least 3; as 3 is prime,
  // the steps of two cannot go below it.
  if (mpz_even_p(z.z)) mpz_sub_ui(z.z, z.z, 1);
  while (mpz_probab_prime_p(z.z, 25) == 0) {
    check_user_interruption();
    mpz_sub_ui(z.z, z.z, 2);
  }
  return gen_from_mpz_narrowed(z.z);
}

// ---------------------------------------------------------------------------
// Sums, inverses and coercion of modular values

gen modular_add(const gen* a, const gen* b) {
  if (gen_not_equal(a[1], b[1])) raise_bad_argument_value_msg("Mod are different");
  // The raw sum can leave the symmetric range, so it is reduced again: 3 + 3 modulo 7 is stored as
  // -1.
  return gen_makemod(gen_add(a[0], b[0]), a[1]);
}

gen modular_inverse(const gen& a) {
  const gen& value = a.pair()[0];
  const gen& modulus = a.pair()[1];
  // gen_makemod brings the inverse into the symmetric range: the inverse of 3 modulo 7 is stored
  // as -2, not 5.
  if (gen_is_plain_integer(modulus) && gen_is_gaussian_integer(value))
    return gen_makemod(gen_invmod(value, modulus), modulus);
  if (modulus.type == _VECT) {
    // A scalar value is treated as a constant polynomial, a list of one coefficient.
    const vecteur coefficients = value.type == _VECT ? value.vect() : vecteur_of1(value);
    modpoly u, w, d;
    modpoly_egcd(coefficients, modulus.vect(), nullptr, u, w, d);
    // An inverse exists only when the gcd is a non-zero constant, which as a dense polynomial has
    // exactly one coefficient.
    if (d.size() != 1) raise_bad_argument_value_msg("Non invertible");
    return gen_makemod(gen_from_vecteur(modpoly_operator_div_scalar(u, d.front())), modulus);
  }
  return gen_from_fraction(fraction(gen_makemod(gen_one, modulus), a));
}

gen modular_coerce(const gen& a, const gen& like) {
  if (like.type != _MODULAR) return a;
  if (a.type == _MODULAR && gen_equal(a.pair()[1], like.pair()[1])) return a;
  // The plain constructor skips reduction; modular_add and modular_mul reduce their result through
  // gen_makemod anyway. A modular value with another modulus is nested whole.
  return gen_from_modular_pair(a, like.pair()[1]);
}

}  // namespace zarn
