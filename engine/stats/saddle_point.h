// Densities and tails of the binomial and Poisson laws in doubles, accurate
// in relative value for any size of the parameters.
//
// The densities follow Loader's saddle-point form ("Fast and accurate
// computation of binomial probabilities", 2000): the logarithm of the
// density is split into the error of Stirling's formula and a deviance
// term, each small and computed without cancellation, so that a density
// of a law with a mean of 10^9 keeps the digits that lgamma differences
// (terms of size 10^10) would lose.
#pragma once

namespace zarn {

// ln Gamma(n + 1) - (n + 1/2) ln n + n - ln sqrt(2 pi), n > 0.
double stirling_error(double n);

// x ln(x / m) + m - x, x >= 0, m > 0, without the cancellation of its
// terms when x is near m.
double deviance_term(double x, double m);

// exp(-m) m^k / Gamma(k + 1) for a real k >= 0 and m > 0: the Poisson
// density at an integer k, and the prefactor of the incomplete Gamma
// function otherwise.
double poisson_density_saddle(double k, double m);

// The binomial density comb(n, k) p^k (1 - p)^(n - k), 0 <= k <= n,
// 0 < p < 1 (q = 1 - p passed apart, so that a p near 1 keeps its digits).
double binomial_density_saddle(double n, double k, double p, double q);

// P(X <= k) and P(X > k) for the binomial law of n trials and probability
// p, 0 < p < 1, 0 <= k < n. The tail on the side away from the mean is
// summed from its first density down (terms shrinking at least
// geometrically there), the other one is its complement: about
// 10 sqrt(n p q) terms at most.
void binomial_tails(double n, double p, double k, double& lower, double& upper);

}  // namespace zarn
