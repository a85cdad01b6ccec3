// Division of packed term lists: the machine-integer kernel of the packed
// routes of hashdivrem and hashdivrem1 (poly/poly_div.h).
#pragma once

#include <cstdint>
#include <vector>

#include "poly/poly_packed.h"

namespace zarn {

// Place values of packed words: entry i is the product of the radices of
// the variables after i (the last entry is 1). All radices are powers of
// two, so every entry is one and digits are read by shifts and masks.
using place_values32 = std::vector<std::uint32_t>;
using place_values64 = std::vector<std::uint64_t>;

// Q, R = A divided by B recursively in the first packed variable. The
// lists are sorted by strictly decreasing word; R must be empty on entry.
// m != 0: coefficients are residues modulo m (m <= 46339), the inverse of
// the leading coefficient is taken modulo m ("Not invertible" when it has
// none); m = 0: exact integers, and without allow_inexact a coefficient
// quotient with a remainder fails. A quotient coefficient of magnitude
// above a non-zero bound gives -1. Returns 1 on success, 0 when the
// division cannot be carried out (Q and R are then unspecified).
// Divisibility of a term by a one-term divisor is decided digit by digit.
// Results hold no zero coefficient on the exact instances; the remainder
// of a modular one keeps residues in (-m, m).
int packed_divrem(const std::vector<int_term32>& A, const std::vector<int_term32>& B, std::vector<int_term32>& Q,
                  std::vector<int_term32>& R, const place_values32& place, int m, double bound, bool allow_inexact);
int packed_divrem(const std::vector<int_term64>& A, const std::vector<int_term64>& B, std::vector<int_term64>& Q,
                  std::vector<int_term64>& R, const place_values64& place, int m, double bound, bool allow_inexact);
int packed_divrem(const std::vector<int64_term32>& A, const std::vector<int64_term32>& B,
                  std::vector<int64_term32>& Q, std::vector<int64_term32>& R, const place_values32& place, int m,
                  double bound, bool allow_inexact);
int packed_divrem(const std::vector<int64_term64>& A, const std::vector<int64_term64>& B,
                  std::vector<int64_term64>& Q, std::vector<int64_term64>& R, const place_values64& place, int m,
                  double bound, bool allow_inexact);

}  // namespace zarn
