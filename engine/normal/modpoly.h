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
// The quotient of the division of a by b, with a fresh default environment.
modpoly modpoly_operator_div(const modpoly& a, const modpoly& b);

}  // namespace zarn
