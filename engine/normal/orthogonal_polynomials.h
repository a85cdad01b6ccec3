// The classical orthogonal polynomials as expressions: Laguerre (with its
// parameter), Hermite, Legendre and Chebyshev of the first and second
// kind. The coefficient builders give dense lists, highest degree first,
// of exact integers or rationals.
//
// The commands read n, [n, var] or [n, var, a] (a used by laguerre only;
// var defaults to x and a to the identifier a). A degree that is not an
// immediate integer, or a negative one, is a bad argument value.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// H_n: leading coefficient 2^n, H_(k+1) = 2x H_k - 2k H_(k-1).
vecteur hermite_coeffs(int n);
// T_n: T_0 = 1, leading coefficient 2^(n-1), T_(k+1) = 2x T_k - T_(k-1).
vecteur tchebyshev1_coeffs(int n);
// U_n: leading coefficient 2^n, U_(k+1) = 2x U_k - U_(k-1).
vecteur tchebyshev2_coeffs(int n);
// n! P_n, from Q_i = (2i-1) x Q_(i-1) - (i-1)^2 Q_(i-2): integers.
vecteur legendre_scaled_coeffs(int n);

gen cmd_laguerre(const gen& args, const eval_context* ctx);
gen cmd_hermite(const gen& args, const eval_context* ctx);
gen cmd_legendre(const gen& args, const eval_context* ctx);
gen cmd_tchebyshev1(const gen& args, const eval_context* ctx);
gen cmd_tchebyshev2(const gen& args, const eval_context* ctx);

}  // namespace zarn
