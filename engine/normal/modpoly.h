// Dense univariate polynomials: coefficient lists, highest degree first.
#pragma once

#include "values/vecteur.h"

namespace zarn {

using modpoly = vecteur;
struct modular_environment;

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
// The quotient of the division of a by b, with a fresh default environment
// (no modulus): the coefficients are divided exactly by the value
// arithmetic, so integer lists give rational quotients when b is not monic.
// An empty b raises "modpoly/DivRem Error: Bad Argument Value".
modpoly modpoly_operator_div(const modpoly& a, const modpoly& b);
// The value at x of the polynomial whose coefficients p lists from the
// highest power down (Horner's rule); 0 for an empty list.
gen modpoly_horner(const modpoly& p, const gen& x);
// The k-th element of v (k from 0) divided by k + s, each in rational
// normal form: the coefficients of the antiderivative of sum v_k h^(k+s-1)
// taken term by term.
vecteur coeffs_divide_by_index_offset(const vecteur& v, const gen& s);
// v(x^k): k - 1 zeros between consecutive coefficients. k = 1 or an empty v
// give a copy; k <= 0 raises "modpoly/x_to_xp Error: Bad Argument Value".
modpoly x_to_xp(const modpoly& v, int k);

}  // namespace zarn
