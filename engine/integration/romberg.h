// Numeric integration by Romberg extrapolation.
#pragma once

#include "values/gen.h"

namespace zarn {

// The handler cmd_romberg is declared in integration/commands.h: romberg
// takes (f, x = a..b) or (f, x, a, b [, eps [, n]]); an infinite bound goes
// through x = tan(t). The result is a number in the arithmetic of the
// bounds (double or long float), or the unevaluated integral when the
// arguments are not numeric, a sample is not a number, or the
// extrapolation does not converge in n passes.
// The extrapolation table between the approximate bounds a and b: true
// with the value in out, false when it did not converge (logged).
bool romberg_core(const gen& f, const gen& x, const gen& a, const gen& b, const gen& eps, int n, gen& out,
                  const eval_context* ctx);
// The integral between the approximate bounds a and b of an integrand
// without a finite limit at a bound, by adaptive Gauss-Kronrod quadrature
// with extrapolation (QUADPACK's QAGS, through GSL), in doubles: false
// when a sample is not a real double or the quadrature does not converge
// (a divergent integral).
bool integral_singular_bounds_double(const gen& f, const gen& x, const gen& a, const gen& b, double tolerance,
                                     double& out, const eval_context* ctx);

gen symb_romberg(const gen& args);

}  // namespace zarn
