// Integer factorisation by trial division over the primes below 10000.
#pragma once

#include <array>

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

}  // namespace zarn
