// The integration methods that integrate_core tries after its simple
// cases. Each returns true with the antiderivative in result when it
// applies (updating remains by the remainder contract of integrate_core),
// false when the next method should run.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// Piecewise integrands, branch by branch (always applies when e holds a
// piecewise node in x).
bool integrate_piecewise(const gen& e, const gen& x, gen& remains, gen& result, const eval_context* ctx);
// e with every root (a*(1+cos(u)))^(k/2), (a*(1-cos(u)))^(k/2),
// (a*(1+sin(u)))^(k/2) and (a*(1-sin(u)))^(k/2) (a > 0, k odd, u linear
// in x) written (2*a)^(k/2)*abs(T)^k, T the half-angle function whose
// square the radicand is over 2*a: sqrt(1+sin(x)) is
// sqrt(2)*abs(sin(x/2+pi/4)). e itself when it holds none.
gen trig_roots_as_abs(const gen& e, const gen& x, const eval_context* ctx);
// abs and sign nodes replaced by constant signs, jumps at the zeros of
// linear arguments cancelled.
bool integrate_abs_sign(const gen& e, const gen& x, gen& remains, gen& result, const eval_context* ctx);
// Substitution by a kernel g (e = F(g) g') and by the antiderivative of a
// factor.
bool integrate_by_kernel_substitution(const gen& e, const gen& x, const vecteur& kernels, gen& remains,
                                      gen& result, const eval_context* ctx);
bool integrate_by_factor_substitution(const gen& e, const gen& x, gen& remains, gen& result,
                                      const eval_context* ctx);
// e rational in x and in one radical K^(p/q): roots of linear and
// homographic K, square roots of polynomials.
bool integrate_radical(const gen& e, const gen& x, const gen& radical, gen& remains, gen& result,
                       const eval_context* ctx);
// The square root of a polynomial K, radical = K^(p/2) the one kernel
// besides x.
bool integrate_sqrt_polynomial(const gen& e, const gen& x, const gen& radical, gen& remains, gen& result,
                               const eval_context* ctx);
// x = f^-1(t) for a kernel asin, acos or ln of a linear argument.
bool integrate_by_inverse_function(const gen& e, const gen& x, const vecteur& kernels, gen& remains, gen& result,
                                   const eval_context* ctx);

// An inverse function (asin, acos, atan, ln, asinh, acosh, atanh, erf,
// erfc, or a positive integer power of one), alone or times a rational
// cofactor, integrated by parts.
bool integrate_by_parts_inverse(const gen& e, const gen& x, gen& remains, gen& result, const eval_context* ctx);
// A polynomial in x (not a constant) times tan(u)^n or sec(u)^n, u linear
// in x, by the reduction formulas of integration by parts; the integrals
// of polynomials times tan(u) or sec(u) they end with go to remains.
bool integrate_polynomial_tan_sec(const gen& e, const gen& x, gen& remains, gen& result, const eval_context* ctx);
// The last stage: trigonometric and exponential fractions by the
// half-angle and exponential substitutions, exponential-polynomial terms
// in closed form, and the Risch algorithm for the rest. Always gives the
// result (what it cannot integrate is assigned to remains).
gen integrate_final_stage(const gen& e, const gen& x, gen& remains, const eval_context* ctx);

}  // namespace zarn
