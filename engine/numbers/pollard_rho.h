// Brent's variant of Pollard's rho method on the map y -> y*y + c mod n.
#pragma once

#include <cstdint>
#include <vector>

#include "values/gen.h"

namespace zarn {

// How the rho search computes modulo n. automatic runs on machine words
// (Montgomery products of 64-bit residues through 128-bit products) when n
// is odd and below 2^63, on pairs of words (Montgomery products of 128-bit
// residues) when n is odd and below 2^125, and on GMP integers otherwise; gmp_only always on
// GMP integers. Both follow the same sequence of steps and gcds, so the
// factor found never depends on the choice: only its speed does.
enum class rho_arithmetic { automatic, gmp_only };

// One rho search for a factor of the integer n > 1 with the constant c,
// starting from x = y = 2: the products of 32 differences share one gcd,
// and a block whose gcd is not 1 is walked again one gcd per step. The
// result is the gcd found, a divisor of n other than 1: n itself when the
// search failed. With c = 1 a failure tries c = -1, which on failure tries
// c = 3; any other c fails with n at once.
gen pollard_rho(const gen& n, int c, rho_arithmetic arithmetic = rho_arithmetic::automatic);

// pollard_rho with a budget of steps of the map, shared by the constants
// tried and taken from budget as they are spent: true with the divisor in
// d when the search ended within it (the divisor pollard_rho finds), false
// when the budget ran out first (d untouched).
bool pollard_rho_within(const gen& n, int c, std::int64_t& budget, gen& d,
                        rho_arithmetic arithmetic = rho_arithmetic::automatic);

// The search of pollard_rho_within (of pollard_rho when budget is null)
// on the product n of the distinct odd primes of primes (each below 2^63,
// at most 16 of them), told without n's arithmetic: the residues of the
// map are followed modulo each prime, and a gcd with n is the product of
// the primes that divide it, so the search takes the same steps, gcds,
// constants and budget as on n itself. True when it ended within the
// budget, with the primes of the divisor found as the bits of found (bit
// i for primes[i]; every bit when the divisor is n).
constexpr std::size_t rho_known_primes_most = 16;
bool pollard_rho_of_known_primes(const std::vector<std::uint64_t>& primes, int c, std::int64_t* budget,
                                 unsigned& found);

}  // namespace zarn
