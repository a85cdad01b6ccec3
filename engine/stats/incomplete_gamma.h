// The regularized incomplete Gamma function in doubles: the lower and upper
// tails of the Gamma law, behind the chi-square and Poisson distribution
// functions of large parameters.
#pragma once

namespace zarn {

// P(a, x) = gamma(a, x) / Gamma(a) and Q(a, x) = 1 - P(a, x), a > 0,
// x >= 0. The smaller of the two is computed directly (accurate in
// relative value), the other as its complement. Up to a = 1e5 the power
// series of P (x < a + 1) or the continued fraction of Q (Lentz), both
// times the saddle-point prefactor x^a e^-x / Gamma(a + 1); their terms
// number a few sqrt(a) at most. From 1e5 on Temme's uniform asymptotic
// expansion with two correction terms, whose error is below 1e-15 in
// relative value there: the cost does not grow with a.
void gamma_tails(double a, double x, double& lower, double& upper);

}  // namespace zarn
