// Dense univariate polynomials: coefficient lists, highest degree first.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct polynome;

using modpoly = vecteur;

// How dense operations treat coefficients, passed by pointer (null: plain
// arithmetic). With `modular` set every coefficient produced is brought to
// its symmetric representative modulo `modulus`; `complex` means Gaussian
// integers modulo the modulus; `field_size` is the number of elements of
// the coefficient field; `coeff_field` an element of a finite field that
// is not a prime field.
struct modular_environment {
  gen modulus = gen(13);
  bool modular = false;
  bool complex = false;
  gen field_size = gen(0);
  gen coeff_field = gen(0);
};

void modpoly_mul_into(const modpoly& a, const modpoly& b, modular_environment* env, modpoly& out);
void modpoly_add_into(const modpoly& a, const modpoly& b, modular_environment* env, modpoly& out);
void modpoly_sub_into(const modpoly& a, const modpoly& b, modular_environment* env, modpoly& out);
// out may be a's own list (in-place update); the ranges are aligned at the
// constant term.
void modpoly_add_range(modpoly::const_iterator a_begin, modpoly::const_iterator a_end,
                       modpoly::const_iterator b_begin, modpoly::const_iterator b_end,
                       modular_environment* env, modpoly& out);
void modpoly_sub_range(modpoly::const_iterator a_begin, modpoly::const_iterator a_end,
                       modpoly::const_iterator b_begin, modpoly::const_iterator b_end,
                       modular_environment* env, modpoly& out);
modpoly modpoly_trim_mod(const modpoly& a, modular_environment* env);
// The gcd of two dense polynomials; with no environment (null) over the
// rationals.
modpoly modpoly_gcd(const modpoly& a, const modpoly& b, modular_environment* env);
// The remainder of the division of a by b, with a fresh default environment.
modpoly modpoly_operator_rem(const modpoly& a, const modpoly& b);
// u a + v b = d for dense polynomials; with no environment over the
// rationals.
void modpoly_egcd(const modpoly& a, const modpoly& b, modular_environment* env, modpoly& u, modpoly& v, modpoly& d);
// Every coefficient of a divided by c.
modpoly modpoly_operator_div_scalar(const modpoly& a, const gen& c);
// The quotient of the division of a by b, with a fresh default environment.
modpoly modpoly_operator_div(const modpoly& a, const modpoly& b);

// a = q*b + r with deg r < deg b (modulo env's modulus when it is
// modular); false only when allow_fractions is false and a quotient
// coefficient is a fraction. An empty b raises "modpoly/DivRem".
bool DivRem(const modpoly& a, const modpoly& b, const modular_environment* env, modpoly& q, modpoly& r,
            bool allow_fractions);
// The coefficient list of a polynome of one variable with integer
// coefficients, reduced modulo m; a non-zero m (unless env's coefficient
// field is a user number type) becomes env's modulus and field size and
// sets its modular flag. "modpoly/modularize" for other polynomes.
modpoly modularize(const polynome& p, const gen& m, modular_environment* env);
// The monic gcd of two dense polynomials modulo env's modulus.
void modpoly_gcd_euclid_mod(const modpoly& a, const modpoly& b, const modular_environment* env, modpoly& out);
// The monic gcd modulo a machine prime p of two polynomes of one variable
// with integer coefficients, and with cofactors the quotients a/d and b/d;
// false when the input is not of that kind.
bool gcd_mod_p_univariate_small(const polynome& a, const polynome& b, int p, polynome& d, polynome& acof,
                                polynome& bcof, bool cofactors);
// The gcd over the integers of two non-zero polynomes of one variable by
// images modulo primes; always true; a and b become their cofactors (left
// as they are when the gcd is 1).
bool polynome_gcd_modular_univariate(polynome& a, polynome& b, polynome& d);

}  // namespace zarn
