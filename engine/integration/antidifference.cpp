// Polynomial antidifference: P = c_1 x + ... + c_n x^n with
// sum c_j ((x+1)^j - x^j) = p, a triangular system in the binomial
// coefficients solved by the exact row reduction.
#include "integration/antidifference.h"

#include "arith/arith.h"
#include "arith/vector_ops.h"
#include "linalg/determinant.h"
#include "values/construct.h"
#include "values/errors.h"

namespace zarn {

vecteur polynomial_antidifference(const vecteur& p) {
  const std::size_t n = p.size();
  if (n == 0) raise_invalid_dimension(nullptr);
  // Column j (1-based) holds (x+1)^j - x^j, lowest degree first, padded to
  // n entries: the binomial row of j without its last entry 1.
  vecteur rows;
  rows.reserve(n + 1);
  vecteur B{gen(1)};
  for (std::size_t j = 1; j <= n; ++j) {
    B = vecteur_adjacent_sums(B);
    vecteur column = B;
    if (j == n) {
      column.pop_back();
    } else {
      column.back() = gen(0);
      column.insert(column.end(), n - 1 - j, gen(0));
    }
    rows.push_back(gen_from_vecteur(std::move(column)));
  }
  rows.push_back(gen_from_vecteur(vecteur(p.rbegin(), p.rend())));
  const vecteur M = matrix_rref(matrix_transpose(rows), nullptr);
  vecteur out(n + 1, gen(0));
  for (std::size_t j = 1; j <= n; ++j) {
    const vecteur& row = M[j - 1].vect();
    out[n - j] = gen_div(row[n], row[j - 1]);
  }
  return out;
}

}  // namespace zarn
