// Products and sums of packed term lists. The kernels know nothing of
// variables or orders: the caller packs with radices wide enough for every
// product exponent and unpacks the result. Every output list is sorted by
// strictly decreasing word and holds no zero coefficient.
#pragma once

#include <vector>

#include "poly/poly_packed.h"

namespace zarn {

// out = a * b. p is a modulus, 0 for none; with p != 0 every accumulation
// step is reduced as stated for each kind:
// - gen coefficients (packed_mul32/64): gen products and in-place sums,
//   gen_smod after each step; zero by gen_is_zero;
// - double: plain double arithmetic, p unused, exact zero test;
// - int_mul32: wrapping 32-bit steps, or with p each step formed on 64 bits
//   and reduced by the truncating remainder (values in (-p, p));
// - int64_mul32/64: wrapping 64-bit steps (exact modulo 2^64), or reduced
//   by the truncating remainder after each step.
// Per product word the contributions are summed in the order of a's terms,
// so order-sensitive kinds (doubles, truncating remainders) give the same
// result as a plain double loop over a then b.
void packed_mul32(const std::vector<packed_term32>& a, const std::vector<packed_term32>& b,
                  std::vector<packed_term32>& out, int p);
void packed_mul64(const std::vector<packed_term64>& a, const std::vector<packed_term64>& b,
                  std::vector<packed_term64>& out, int p);
void double_mul32(const std::vector<double_term32>& a, const std::vector<double_term32>& b,
                  std::vector<double_term32>& out, int p);
void int_mul32(const std::vector<int_term32>& a, const std::vector<int_term32>& b, std::vector<int_term32>& out,
               int p);
void int64_mul32(const std::vector<int64_term32>& a, const std::vector<int64_term32>& b,
                 std::vector<int64_term32>& out, int p);
void int64_mul64(const std::vector<int64_term64>& a, const std::vector<int64_term64>& b,
                 std::vector<int64_term64>& out, int p);

// The same products unpacked as their terms come: out's dim becomes the
// number of radices and its terms are replaced by those of the product, in
// decreasing order of the words, exponents by the radices (no packed list
// of the product is made). int64_mul64_unpacked: no modulus, and the
// caller's bound must prove that no coefficient sum leaves the signed
// 64-bit range; packed_mul64_unpacked: no modulus.
void int64_mul64_unpacked(const std::vector<int64_term64>& a, const std::vector<int64_term64>& b,
                          const radix_vector& radices, polynome& out);
void packed_mul64_unpacked(const std::vector<packed_term64>& a, const std::vector<packed_term64>& b,
                           const radix_vector& radices, polynome& out);

// out = a + b for two lists sorted by strictly decreasing word.
void packed_add32(const std::vector<packed_term32>& a, const std::vector<packed_term32>& b,
                  std::vector<packed_term32>& out);
void packed_add64(const std::vector<packed_term64>& a, const std::vector<packed_term64>& b,
                  std::vector<packed_term64>& out);

}  // namespace zarn
