// Lattice reduction of integer row bases on machine words: the
// Lenstra-Lenstra-Lovasz algorithm with the Gram matrix kept exact (128-bit
// integers) and the Gram-Schmidt coefficients in long double computed from
// it (the lazy size reduction recomputes them from the exact Gram row until
// they are reduced). Every row operation is exact and checked for overflow:
// whatever happens, the rows stay a basis of the same lattice, and a
// failure (overflow, dependent rows, precision running out) is reported
// instead of a basis that is not reduced.
//
// The exact Gram determinants (fraction-free Gram-Schmidt on GMP) serve the
// callers that must prove a bound on the Gram-Schmidt norms.
#pragma once

#include <cstdint>
#include <vector>

#include "values/bigint.h"

namespace zarn {

using int64_row = std::vector<std::int64_t>;
using int64_basis = std::vector<int64_row>;

struct lll_parameters {
  long double delta = 0.99L;  // Lovasz constant, in (1/4, 1)
  long double eta = 0.51L;    // size reduction |mu| <= eta, in [1/2, sqrt(delta))
  // Swaps allowed per row before giving up (a safety net against loops
  // that a lost precision could cause).
  long swaps_per_row = 200000;
};

// Reduces the rows of basis (linearly independent, all of one length) in
// place. On success: |mu_ij| <= eta for j < i, and the Lovasz condition
// delta*|b*_(i-1)|^2 <= |b*_i|^2 + mu_(i,i-1)^2 |b*_(i-1)|^2 holds, up to
// the rounding of long double; gs_norms (when not null) receives the
// squared Gram-Schmidt norms |b*_i|^2 in long double. On failure (false)
// the rows are still a basis of the same lattice, not necessarily reduced.
bool lll_reduce_int64(int64_basis& basis, const lll_parameters& parameters = lll_parameters(),
                      std::vector<long double>* gs_norms = nullptr);

// d[i] = the Gram determinant of the first i + 1 rows (d[i]/d[i-1] is the
// squared Gram-Schmidt norm of row i), exactly, by the fraction-free
// Gram-Schmidt recurrence. d must hold as many entries as basis has rows.
void lattice_gram_determinants(const int64_basis& basis, std::vector<mpz_holder>& d);

// The smallest k such that every row i >= k has |b*_i|^2 > bound2, proven
// with the exact Gram determinants: every lattice vector of squared norm
// at most bound2 then lies in the span of the first k rows (its last
// non-zero coordinate c_i in the basis gives |v| >= |c_i| |b*_i|).
std::size_t lattice_rows_within_bound(const int64_basis& basis, std::int64_t bound2);

}  // namespace zarn
