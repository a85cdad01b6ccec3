// The discrete Fourier transform commands fft and ifft, exact modulo a
// prime with a given root of unity, or in complex floating point:
//   fft(v)        X_k = sum_j v_j e^(-2 pi i j k / n)
//   ifft(X)       v_j = (1/n) sum_k X_k e^(2 pi i j k / n)
//   fft(v, w, p)  X_k = sum_j v_j w^(-j k) mod p, w of order n = len(v)
//   ifft(X, w, p) v_j = n^(-1) sum_k X_k w^(j k) mod p
// Any length n >= 2 is accepted (fft_recursive splits by the smallest
// factor). Modular results are reduced to the symmetric range of p.
#pragma once

#include "values/gen.h"

namespace zarn {

struct eval_context;

// The shared body of fft (inverse false) and ifft (inverse true).
//  - fewer than two data values: "Invalid dimension";
//  - approximate form whose argument is not a list of scalars: "Bad
//    Argument Value";
//  - modular form with data or root that are not integers, a modulus below
//    2, or a root that is not of order exactly n modulo p: "Bad Argument
//    Value"; n not invertible modulo p: the error of invmod.
gen fft_common(const gen& args, bool inverse, const eval_context* ctx);

gen cmd_fft(const gen& args, const eval_context* ctx);
gen cmd_ifft(const gen& args, const eval_context* ctx);

}  // namespace zarn
