// Integer factorisation: trial division over the primes below 10000, then
// Brent's rho method (numbers/pollard_rho.h) with a probabilistic primality
// test for what is left, within a budget of steps on numbers above machine
// words; what the budget leaves goes to the elliptic-curve method and the
// quadratic sieve (numbers/integer_factors_sieve.h). And the divisors, the
// totient and the factor lists built on it.
//
// A flat factor list is the vecteur [p1, e1, p2, e2, ...] of factors and
// their multiplicities (immediate integers). In the list of
// integer_factors_list the primes found by trial division come first in
// increasing order, then the larger prime factors in the order in which
// the rho method found them (not sorted), then, when its budget ran out,
// the prime factors of what it left, in increasing order.
#pragma once

#include <array>

#include "numbers/pollard_rho.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// The 1229 primes below 10000, from 2 to 9973, in increasing order.
extern const std::array<int, 1229> small_primes_table;

// Trial division of the integer n (immediate or big) by small_primes_table
// in increasing order, stopping as soon as n reaches 1 (there is no early
// stop at the square root). n is divided in place. The result is the flat
// list [p1, e1, p2, e2, ...] of the primes that divide n, each followed by
// its multiplicity (an immediate integer). With keep_rest, when every prime
// was tried and n is not 1, what is left (prime or not) is appended with
// multiplicity 1 and n becomes 1. A negative n keeps its sign in what is
// left. n = 0, which every prime divides without end, raises
// "Bad Argument Value"; a value that is not an integer raises
// "Bad Argument Type".
vecteur small_prime_factors(gen& n, bool keep_rest);

// One prime factor of the integer n > 1 that has no prime factor below
// 10000, with its multiplicity, as the pair list [p, e]; n is divided by
// p^e in place. A probable prime n gives [n, 1] at once. Otherwise the rho
// method splits n, and again the composite factors it returns, until a
// factor passes the primality test. A composite that the rho constants 1,
// -1 and 3 cannot split is split by its root when it is a perfect power
// and otherwise by the rho method with further constants (2, 4, 5, ...),
// so that p is always a probable prime and e >= 1. n = 1 gives [].
vecteur extract_large_factor(gen& n, rho_arithmetic arithmetic = rho_arithmetic::automatic);

// The flat factor list of |n| for a non-zero integer n: the small primes
// of small_prime_factors first, then extract_large_factor until nothing is
// left, or until the rho searches for one factor of a number above 2^63
// have spent their budget (about a quarter of what the quadratic sieve
// would take on that number); then the factors of the rest from
// factors_by_curves_and_sieve. 1 and -1 give []. 0 raises "Bad Argument
// Value".
//
// The list is the same by either route: rho_first runs the searches on
// the number itself; sieve_first (the default) gives a number of 64 to
// 90 bits that a short search does not split to the sieve first, and
// tells the order in which the searches within their budgets would have
// found its prime factors by following them modulo each prime (where the
// sieve's primes are distinct and below 2^63, else as rho_first), which
// costs a fraction of the searches on the number.
enum class factor_route { sieve_first, rho_first };
vecteur integer_factors_list(const gen& n, rho_arithmetic arithmetic = rho_arithmetic::automatic,
                             factor_route route = factor_route::sieve_first);

// The divisors from a flat factor list: D = [1], and for each pair (p, e)
// in order, with D0 the divisors so far, D0 times p, then D0 times p^2,
// ..., D0 times p^e appended (each block in the order of D0): 12 gives
// [1, 2, 4, 3, 6, 12], not sorted. The products are those of the value
// arithmetic, so factors may be expressions. A non-positive multiplicity
// adds nothing; one that is not an immediate integer raises
// "Integer too large Error: Bad Argument Value".
vecteur divisors_from_factors(const vecteur& factors);

// The n-th prime for an immediate 1 <= n <= 1229, 1 for n = 0; the
// unevaluated ithprime(n) for a larger or non-immediate n. n < 0 raises
// "Invalid dimension".
gen nth_prime(const gen& n);
// Euler's totient of |n| for an integer n; 0 for n = 0.
gen euler_phi(const gen& n);
// The factor list of an integer n with its sign: flat, [-1, 1] in front
// of integer_factors_list(|n|) when n < 0 ([0] for n = 0); in the nested
// form [sign, [[p1, e1], [p2, e2], ...]] ([0, []] for n = 0). A value
// that is not an integer raises "Bad Argument Type".
gen ifactors_list(const gen& n, bool maple_form);
// The unevaluated product node of the prime powers of n >= 1 (p alone for
// a multiplicity 1, the power node p^e otherwise), even for one term.
gen ifactor_product(const gen& n);
// The positive divisors of the non-zero integer n, in the order of
// divisors_from_factors, as a list.
gen integer_divisors(const gen& n);

}  // namespace zarn
