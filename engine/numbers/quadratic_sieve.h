// The self-initialising quadratic sieve for integers of up to 53 digits,
// where it splits a product of two primes of the same size in milliseconds
// to seconds: the sizes between what the rho method reaches and where the
// library sieve of integer_factors_sieve.h becomes the faster one.
#pragma once

#include <gmp.h>

namespace zarn {

// The largest number of bits of n that quadratic_sieve_divisor takes:
// beyond, FLINT's sieve is faster (measured at 56 digits).
constexpr unsigned long quadratic_sieve_max_bits = 176;

// A divisor d of n with 1 < d < n, for an odd composite n of at most
// quadratic_sieve_max_bits bits that is no perfect power: true with d set,
// false when the sieve gave up (n out of range, or no dependency split n).
// Relations (A x + B)^2 = A g(x) (mod k n) over a factor base of primes
// below about 60000 with one large prime each, combined into squares by
// elimination over GF(2); every divisor returned is checked to divide n.
// The interruption flag is polled between polynomials.
bool quadratic_sieve_divisor(mpz_srcptr n, mpz_ptr d);

}  // namespace zarn
