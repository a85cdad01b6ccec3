// Numeric roots of univariate polynomials (coefficient lists, highest
// degree first): GSL's companion-matrix solver for real polynomials at
// ordinary precision, otherwise damped Newton iterations in doubles refined
// in long floats, confirmed on the full polynomial and divided out.
#pragma once

#include <complex>

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// Iteration budget factor of the numeric root finders (also read by the
// numeric equation solver).
extern int numeric_iteration_limit;

// All roots to `bits` relative bits (doubles up to 52 bits, long floats
// above). A root the confirmation on the full polynomial rejects, or a root
// the Newton search cannot find, raises "Proot error".
vecteur proot_core(const vecteur& coefficients, double eps, int bits);
vecteur poly_roots_numeric_eps(const vecteur& coefficients, double eps);
vecteur poly_roots_numeric(const vecteur& coefficients);
// The real ones among poly_roots_numeric_eps, in order.
vecteur poly_real_roots_numeric(const vecteur& coefficients, double eps, const eval_context* ctx);
// One root by damped Newton from z0 with random restarts (drawn from the
// seedable 15-bit generator); undef when every attempt fails.
gen complex_newton_root(const vecteur& coefficients, std::complex<double> z0, double eps);
// complex_newton_root from the point start (a number), coefficients p
// highest first.
gen polynomial_numeric_root(const vecteur& p, const gen& start, double eps);
// All roots by GSL into out; false when GSL fails.
bool poly_roots_gsl(const vecteur& coefficients, vecteur& out);
// Refines root with long floats of nbits bits; 1 when it converged.
int newton_polish_root(const vecteur& coefficients, gen& root, int nbits, int bits);
std::complex<double> complex_horner(const std::vector<std::complex<double>>& coefficients, std::complex<double> x);

gen cmd_proot(const gen& arg, const eval_context* ctx);

}  // namespace zarn
