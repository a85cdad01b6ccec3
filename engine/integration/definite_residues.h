// Definite integrals that are finite sums of residues: the whole real line,
// half-lines brought back to it, intervals over which the integrand is odd
// about the midpoint, and whole periods of a periodic integrand.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// The integral of e in the identifier x from a to b (values, or -infinity
// and +infinity). True with result set (possibly undef for a divergent
// integral, or the unsigned infinity for a pole on the path of a periodic
// integrand); false when no residue method applies, or when the position
// of a pole relative to the contour cannot be decided: the caller then
// tries its other methods. Errors of the residue computation pass through.
bool definite_integral_by_residues(const gen& e, const gen& x, const gen& a, const gen& b, gen& result,
                                   const eval_context* ctx);

// For e rational in x: proper := e without its polynomial part in x; when e
// is a polynomial, proper := 0 and antiderivative := its antiderivative.
// False when e is not rational in x.
bool rational_proper_part(const gen& e, const gen& x, gen& proper, gen& antiderivative, const eval_context* ctx);

// The number of elements of v in which x occurs.
int count_containing(const vecteur& v, const gen& x);

// The integral over the whole real line of g(x) = H(x) F(exp(i (A x + B))),
// H rational tending to 0 at +infinity, F rational, A and B real. False
// only when g does not separate into a factor in x times a factor in the
// exponential (or a pole's side of the axis cannot be decided); true with
// result = undef when the integral does not exist or F's denominator does
// not split into linear factors over the rationals (logged).
// a and b are not used: the whole line is meant.
bool fourier_integral_real_line(const gen& g, const gen& x, const gen& a, const gen& b, const gen& A, const gen& B,
                                gen& result,
                                const eval_context* ctx);

}  // namespace zarn
