// Upper-tail probabilities P(X > x) of the normal, chi-square, Student and
// F laws (the commands UTPN, UTPC, UTPT and UTPF), their double kernels,
// and the starting values that the quantile commands hand to Newton's
// method.
//
// The chi-square, Student and F tails of integer degrees are finite sums
// whose form depends on the parity of the degrees (Abramowitz and Stegun
// 26.4.4-5, 26.7.3-4, 26.6.4-8); Student's tail from 1000 degrees on is
// Hill's normal approximation (ACM algorithm 395) where it keeps its
// digits, the chi-square tail beyond 10000 degrees the incomplete Gamma
// function, the F tail is taken for degrees 1 to 300.
#pragma once

#include "values/gen.h"

namespace zarn {

struct eval_context;

// Double kernels. Each needs the preconditions stated; the gen-level
// operations below check them.
// The standard normal tail erfc(z / sqrt(2)) / 2 (GSL's erfc).
double normal_upper_tail(double z);
// k >= 1, 0 <= d: the chi-square tail with k degrees; 0.0 beyond 10000
// for at most 5000 degrees (the tail is below the doubles). Exact sums while
// exp(-d/2) is a normal double; beyond, the same sums with the exponential
// factor kept apart as a logarithm, so that large degrees with large d
// (the bulk of their law) do not collapse to 0.
double chisquare_upper_tail(int k, double d);
// k >= 1, 0 <= d: the lower chi-square tail P(X <= d), the incomplete
// Gamma function P(k/2, d/2), accurate in relative value where the
// probability is small.
double chisquare_lower_tail(int k, double d);
// k >= 1: Student's tail with k degrees; exact sums below 1000 degrees
// (and below 10000 beyond |t| = 10), Hill's approximation otherwise.
double student_upper_tail(int k, double t);
// 1 <= m, n <= 300, d > 0: the F tail with m and n degrees.
double fisher_upper_tail(int m, int n, double d);

// UTPN(x) = erfc(x / sqrt(2)) / 2; UTPN(mu, v, x) with the variance v
// (not 0) is erfc((x - mu) / sqrt(2 v)) / 2. Symbolic x gives the form
// with erf.
gen cmd_UTPN(const gen& args, const eval_context* ctx);
// UTPC(n, x), UTPT(n, x), UTPF(m, n, x): the values below over a two- or
// three-element list; any other argument is "Bad Argument Value".
gen cmd_UTPC(const gen& args, const eval_context* ctx);
gen cmd_UTPT(const gen& args, const eval_context* ctx);
gen cmd_UTPF(const gen& args, const eval_context* ctx);

// The chi-square tail with floor(n) degrees: 1 at x = 0, below 0 and at
// -infinity, 0 at +infinity, 0.0 beyond 10000 for at most 5000 degrees;
// "Bad Argument Value" for a degree floor(n) <= 0 at a numeric x in
// 0 .. 10000; a double for a double x; otherwise the node
// UTPC(floor(n), x).
gen utpc_value(const gen& n, const gen& x, const eval_context* ctx);
// Student's tail with floor(n) degrees: 0 at +infinity, 1 at -infinity,
// "Bad Argument Value" for floor(n) <= 0 at a numeric t, a double for a
// double t, otherwise the node UTPT(floor(n), t).
gen utpt_value(const gen& n, const gen& t, const eval_context* ctx);
// The F tail with floor(m) and floor(n) degrees: the integer 1 for x <= 0
// (and at -infinity), 0 at +infinity; degrees outside 1 .. 300 at a
// positive x are "Invalid dimension"; a double for a double x, otherwise
// the node UTPF(m, n, x) with its arguments unchanged.
gen utpf_value(const gen& m, const gen& n, const gen& x, const eval_context* ctx);

// The x with UTPN(x) = q, 0 < q < 1, by Newton's method on
// erf(x / sqrt(2)) + 2 q - 1 from normal_quantile_start(q): a double, or
// undef when the solver fails.
gen normal_upper_quantile(double q, const eval_context* ctx);

// Starting values for the quantile of the upper-tail probability q,
// 0 < q < 1, with machine-integer degrees >= 1. Where the normal quantile
// inside them cannot be solved for, its approximation
// normal_quantile_start stands in for it.
//
// Abramowitz and Stegun 26.2.22 (for q <= 1/2; -start(1 - q) above).
double normal_quantile_start(double q);
// -2 ln q for 2 degrees, the square of the normal quantile of q/2 for 1,
// Wilson-Hilferty otherwise.
double chisquare_quantile_start(int n, double q, const eval_context* ctx);
// The normal quantile corrected by the first two terms of its expansion
// in 1/n (Abramowitz and Stegun 26.7.5).
double student_quantile_start(int n, double q, const eval_context* ctx);
// The square of Student's start for m = 1, q - 1/2 for n = 1, otherwise
// the approximate inverse of the incomplete Beta function (Abramowitz and
// Stegun 26.5.22) written for F.
double fisher_quantile_start(int m, int n, double q, const eval_context* ctx);

}  // namespace zarn
