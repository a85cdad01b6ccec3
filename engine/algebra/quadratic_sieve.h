// The self-initialising quadratic sieve for integers of up to about 45
// digits, where it splits a product of two primes of the same size in
// milliseconds: the size between what the rho method reaches and where
// the library sieve of integer_factors_sieve.h pays for its set-up.
#pragma once

#include <gmp.h>

namespace zarn {

// The largest number of bits of n that quadratic_sieve_divisor takes.
constexpr unsigned long quadratic_sieve_max_bits = 200;

// A divisor d of n with 1 < d < n, for an odd composite n of at most
// quadratic_sieve_max_bits bits that is no perfect power: true with d set,
// false when the sieve gave up (n out of range, or no dependency split n).
// Relations (A x + B)^2 = A g(x) (mod k n) over a factor base of primes
// below about 60000 with one large prime each, combined into squares by
// elimination over GF(2); every divisor returned is checked to divide n.
// The interruption flag is polled between polynomials.
bool quadratic_sieve_divisor(mpz_srcptr n, mpz_ptr d);

}  // namespace zarn
