// Densities, distribution functions and quantiles of the normal, binomial,
// Poisson, Student, chi-square and F laws.
//
// A parameter that is a number outside the range of its law (a
// probability outside [0, 1], a negative or non-integer count of trials, a
// negative mean, a standard deviation or degree <= 0) is the bad argument
// value.
//
// Densities and the binomial and Poisson distribution functions are built
// with the exact value arithmetic: exact arguments give exact or symbolic
// results, doubles give numbers. The continuous distribution functions are
// differences of the upper tails of stats/upper_tails.h, so symbolic
// arguments leave their UTPC, UTPT or UTPF nodes. The quantiles are
// numeric: Newton's method on the distribution function from an
// approximate start for the continuous laws, a search along the running
// sum of the density for the discrete ones; arguments that are not numeric
// enough give the command's unevaluated node.
#pragma once

#include "values/gen.h"

namespace zarn {

struct eval_context;

// Command handlers. Argument forms (any other is "Bad Argument Value"):
//   normald: x, or (mu, sigma, x)
//   normal_cdf: x, (x1, x2), (mu, sigma, x), (mu, sigma, x1, x2)
//   normal_icdf: y, or (mu, sigma, y)
//   binomial: (n, k) the binomial coefficient, (n, k, p) the density
//   binomial_cdf, binomial_icdf: (n, p, x), (n, p, x1, x2)
//   poisson: (lambda, k); poisson_cdf, poisson_icdf: (lambda, x), (lambda, x1, x2)
//   student, chisquare: (n, x); their _cdf and _icdf: (n, x), (n, x1, x2)
//   fisher: (m, n, x); fisher_cdf: (m, n, x); fisher_icdf: (m, n, y), (m, n, y1, y2)
// The two-bound forms are differences of two one-bound values.
gen cmd_normald(const gen& args, const eval_context* ctx);
gen cmd_normal_cdf(const gen& args, const eval_context* ctx);
gen cmd_normal_icdf(const gen& args, const eval_context* ctx);
gen cmd_binomial(const gen& args, const eval_context* ctx);
gen cmd_binomial_cdf(const gen& args, const eval_context* ctx);
gen cmd_binomial_icdf(const gen& args, const eval_context* ctx);
gen cmd_poisson(const gen& args, const eval_context* ctx);
gen cmd_poisson_cdf(const gen& args, const eval_context* ctx);
gen cmd_poisson_icdf(const gen& args, const eval_context* ctx);
gen cmd_student(const gen& args, const eval_context* ctx);
gen cmd_student_cdf(const gen& args, const eval_context* ctx);
gen cmd_student_icdf(const gen& args, const eval_context* ctx);
gen cmd_chisquare(const gen& args, const eval_context* ctx);
gen cmd_chisquare_cdf(const gen& args, const eval_context* ctx);
gen cmd_chisquare_icdf(const gen& args, const eval_context* ctx);
gen cmd_fisher(const gen& args, const eval_context* ctx);
gen cmd_fisher_cdf(const gen& args, const eval_context* ctx);
gen cmd_fisher_icdf(const gen& args, const eval_context* ctx);

// Densities, each one expression of the value arithmetic:
//   normal: exp(-(x - mu)^2 / (2 sigma^2)) / sqrt(2 pi sigma^2)
//   binomial: comb(n, k) p^k (1 - p)^(n - k)
//   Poisson: exp(-lambda) lambda^k / k!
//   Student: Gamma((n + 1)/2) / Gamma(n/2) / sqrt(n pi) (1 + x^2/n)^(-(n + 1)/2)
//   chi-square: 0 where x < 0 is decided, else x^(n/2 - 1) exp(-x/2) / (Gamma(n/2) 2^(n/2))
//   F: 0 where x <= 0 is decided, else
//      (m/n)^(m/2) / Beta(m/2, n/2) x^(m/2 - 1) (1 + (m/n) x)^(-(m + n)/2)
gen normal_density(const gen& mu, const gen& sigma, const gen& x, const eval_context* ctx);
gen binomial_density(const gen& n, const gen& k, const gen& p, const eval_context* ctx);
gen poisson_density(const gen& lambda, const gen& k, const eval_context* ctx);
gen student_density(const gen& n, const gen& x, const eval_context* ctx);
gen chisquare_density(const gen& n, const gen& x, const eval_context* ctx);
gen fisher_density(const gen& m, const gen& n, const gen& x, const eval_context* ctx);

// Distribution functions: (erf(x sqrt(2)/2) + 1)/2 (erfc(-x sqrt(2)/2)/2
// for a number x < 0); the definite sums of
// the binomial and Poisson densities over 0 .. floor(x); for Student and
// chi-square the difference of the upper tails at x1 and x2; for F,
// 1 - UTPF(m, n, x).
gen normal_cdf_standard(const gen& x, const eval_context* ctx);
gen binomial_cdf_sum(const gen& n, const gen& p, const gen& x, const eval_context* ctx);
gen poisson_cdf_sum(const gen& lambda, const gen& x, const eval_context* ctx);
gen student_cdf_value(const gen& n, const gen& x1, const gen& x2, const eval_context* ctx);
gen chisquare_cdf_value(const gen& n, const gen& x1, const gen& x2, const eval_context* ctx);
gen fisher_cdf_value(const gen& m, const gen& n, const gen& x, const eval_context* ctx);
// P(x1 < X <= x2) of the standard normal law at z-scores z1, z2, and of the
// binomial and Poisson laws; numeric values are computed from the tails on
// the side of the law where both bounds lie, so that a probability far out
// keeps its digits.
gen normal_cdf_between(const gen& z1, const gen& z2, const eval_context* ctx);
gen binomial_cdf_between(const gen& n, const gen& p, const gen& x1, const gen& x2, const eval_context* ctx);
gen poisson_cdf_between(const gen& lambda, const gen& x1, const gen& x2, const eval_context* ctx);

// Quantiles of the probability y (approximated first).
// Standard normal: -infinity at 0, +infinity at 1; "Bad Argument Value"
// unless y is a double in [0, 1].
gen normal_icdf_standard(const gen& y, const eval_context* ctx);
// The least k with P(X <= k) >= y: 0 at y = 0, n at y = 1. Needs a
// machine integer n >= 0, a double p in [0, 1] and a double y in [0, 1],
// otherwise the node binomial_icdf(n, p, y). Up to 1000 trials the density
// is summed with the value arithmetic; beyond, a bisection over 0 .. n on
// the distribution function in doubles.
gen binomial_icdf_search(const gen& n, const gen& p, const gen& y, const eval_context* ctx);
// The least k with P(X <= k) >= y: 0 at y = 0, +infinity at y = 1. For a
// double y in [0, 1] and a numeric lambda >= 0, a bisection on the
// distribution function in doubles (the incomplete Gamma function), its
// cost independent of lambda; past 2^53 the count is as exact as the
// doubles allow. A y that is not a double in [0, 1] gives the node
// poisson_icdf(lambda, y); a symbolic lambda is summed with the value
// arithmetic ("Unable to check sign: ").
gen poisson_icdf_search(const gen& lambda, const gen& y, const eval_context* ctx);
// Newton's method on the distribution function minus y from the starting
// values of stats/upper_tails.h, its root then made exact to the
// resolution of the doubles by bisection on the distribution function in
// doubles (which also finds the quantile where the solver stops short);
// 0 (-infinity for Student) at y = 0, +infinity at y = 1. Degrees must be
// machine integers (else the node chisquare_icdf(n, y), student_icdf(n, y),
// snedecor_icdf(m, n, y) with y approximated), at least 1 ("Bad Argument
// Value"; for F at most 300, "Invalid dimension").
gen student_icdf_value(const gen& n, const gen& y, const eval_context* ctx);
gen chisquare_icdf_value(const gen& n, const gen& y, const eval_context* ctx);
gen fisher_icdf_value(const gen& m, const gen& n, const gen& y, const eval_context* ctx);

}  // namespace zarn
