// Cyclotomic polynomials and the trial division of integers by the primes
// up to 541.
#pragma once

#include <vector>

#include "values/gen.h"
#include "values/small_records.h"
#include "values/vecteur.h"

namespace zarn {

// The factors of the integer n (immediate or big) among the 100 primes from
// 2 to 541, in increasing order, each with its multiplicity. n is divided
// in place. The division by a prime p comes before the test p*p > n that
// ends the search early, so a prime is tried even when it divides n to its
// last factor. Afterwards, when n is not 1, what is left is appended with
// multiplicity 1 (prime when the search ended early; when all 100 primes
// were tried and n > 541^2 it may be composite), and n keeps that value. A
// negative n keeps its sign, which ends up in the last factor. n = 0,
// which every prime divides without end, raises "Bad Argument Value"; a
// value that is not an integer raises "Bad Argument Type".
std::vector<gen_with_multiplicity> integer_trial_division_factors(gen& n);

// The dense coefficients of the n-th cyclotomic polynomial, immediate
// integers, highest degree first, for n >= 1: Phi_1 = x - 1, then
// Phi_{m p}(x) = Phi_m(x^p) / Phi_m(x) for each prime p of n not dividing m
// gives Phi_r for the radical r of n, and Phi_n(x) = Phi_r(x^(n/r)). The
// order is factored completely: a cofactor left by the trial division is
// split further when it is not prime. n = 0 raises "Bad Argument Value"; a
// negative n raises "modpoly/x_to_xp Error: Bad Argument Value".
vecteur cyclotomic(int n);

}  // namespace zarn
