// Fourier coefficients of a function of period T, by symbolic definite
// integration over one period [a, a + T].
#pragma once

#include "values/gen.h"

namespace zarn {

// Handlers of fourier_an, fourier_bn and fourier_cn: (f, x, T, n) or
// (f, x, T, n, a), a defaulting to 0; any other shape is "Bad Argument
// Value".
gen cmd_fourier_an(const gen& args, const eval_context* ctx);
gen cmd_fourier_bn(const gen& args, const eval_context* ctx);
gen cmd_fourier_cn(const gen& args, const eval_context* ctx);

// With w = 2 pi / T: a_n = (2/T) int f cos(w n x) (1/T for the literal
// n = 0), b_n = (2/T) int f sin(w n x), c_n = (1/T) int f exp(-i w n x),
// each integral over [a, a + T] and the result in normal form. An integral
// that cannot be computed stays unevaluated inside the result.
gen fourier_an_coefficient(const gen& f, const gen& x, const gen& T, const gen& n, const gen& a,
                           const eval_context* ctx);
gen fourier_bn_coefficient(const gen& f, const gen& x, const gen& T, const gen& n, const gen& a,
                           const eval_context* ctx);
gen fourier_cn_coefficient(const gen& f, const gen& x, const gen& T, const gen& n, const gen& a,
                           const eval_context* ctx);

}  // namespace zarn
