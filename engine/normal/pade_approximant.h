// Pade approximants: pade(f, x, N, p) is a rational function R/V in x whose
// expansion at 0 agrees with f modulo x^(N+1) (or modulo a given polynomial
// N in x), with deg R < p. Numerator and denominator come from the extended
// Euclidean algorithm on the modulus and the truncated series of f.
#pragma once

#include "values/gen.h"

namespace zarn {

struct eval_context;

// Handler of pade; args is the list (f, x, N, p): x an identifier, N an
// integer order or a polynomial modulus in x, p an integer bound on the
// numerator degree.
//  - wrong argument count or types, a constant truncated series, a series
//    or modulus that is not a polynomial in x (sqrt(x), x^x):
//    "Bad Argument Value";
//  - a modulus of degree below 1, p not in 1 .. deg(modulus), or a
//    truncated series of degree not below that of the modulus: "Invalid
//    dimension".
// When no quotient with a numerator of degree below p agrees with f to the
// required order (the Euclidean cofactor V is not invertible modulo the
// modulus), a line is written to the log and the result is the unevaluated
// pade(args).
gen cmd_pade(const gen& args, const eval_context* ctx);

}  // namespace zarn
