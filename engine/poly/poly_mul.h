// Products of two sparse polynomials: the dispatcher smallmult, which
// chooses a method by the sizes, degrees and coefficient kinds of the
// factors and an optional modulus, and the schoolbook product. The
// term-wise operations (negation, products by a coefficient) are in
// poly/poly_arith.h.
#pragma once

#include <cstdint>
#include <vector>

#include "arith/fraction_pair.h"
#include "poly/poly_arith.h"
#include "poly/poly_packed.h"
#include "poly/polynome.h"
#include "values/gen.h"

namespace zarn {

// Thresholds of smallmult.
// Factors with at most this many terms on one side stay schoolbook ...
constexpr std::size_t smallmult_small_side = 7;
// ... unless the other side has more than this many.
constexpr std::size_t smallmult_large_side = 50;
// Dense sizes (product of the radices) below this use 32-bit words and the
// modular, machine-integer, double and multi-prime paths.
constexpr std::uint64_t smallmult_dense32_limit = 32768;
// Dense sizes up to this use 64-bit words (hexadecimal 3FFF0000).
constexpr std::uint64_t smallmult_dense64_limit = 1073676288;
// The radix loop stops once the product exceeds this (hexadecimal 3FFF7FFF).
constexpr std::uint64_t smallmult_radix_stop = 1073709055;
// The product is taken modulo m when the modulus is an immediate
// 0 < m <= this (so that every step fits 32-bit arithmetic).
constexpr int smallmult_max_modulus = 46339;

// The path smallmult takes, for tests and traces.
enum class smallmult_path {
  trivial,
  schoolbook,
  modular32,
  int64_32,
  int64_32_multiprime,
  double32,
  general32,
  int64_64,
  general64
};

// out := a * b (a and b of one dim). The modulus counts only as an
// immediate 1 <= m <= 46339, and then the product may be reduced modulo m;
// any other modulus gives the exact product. Products of polynomes kept in
// tdeg or revlex order come out sorted by out's order.
void smallmult(const polynome& a, const polynome& b, polynome& out, const gen& modulus);
// The same, telling which path was taken.
smallmult_path smallmult_traced(const polynome& a, const polynome& b, polynome& out, const gen& modulus);
// a * b like a: the product used across the system.
polynome polynome_mul(const polynome& a, const polynome& b);
// The schoolbook product through an ordered map of exponent vectors (a's
// order); only out's terms are replaced.
void polynome_mul_schoolbook(const polynome& a, const polynome& b, polynome& out);

// The multi-prime completion of the machine-integer path: from the product
// image modulo 2^64 (I), the packed factors (g, h) and the factors
// themselves, adds images modulo primes until 2^64 times their product
// exceeds twice the coefficient bound, and combines them coefficient by
// coefficient. x = ma * mb * m / 2^63 and n = ceil(ln x / ln(2^31 - 1)).
void smallmult_multiprime(const std::vector<int64_term32>& image, const std::vector<int64_term32>& g,
                          const std::vector<int64_term32>& h, const polynome& a, const polynome& b,
                          const radix_vector& radices, std::size_t m, double x, double n, polynome& out);

}  // namespace zarn
