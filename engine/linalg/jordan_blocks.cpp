// Rational Jordan blocks and their transition matrices.
#include "linalg/jordan_blocks.h"

#include "arith/arith.h"
#include "arith/vector_ops.h"
#include "normal/commands.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// Moves each row out, so the caller must not read its rows again; both callers pass a local they
// are done with.
vecteur jordan_rows_to_matrix(std::vector<vecteur>& rows) {
  vecteur out;
  out.reserve(rows.size());
  for (vecteur& r : rows) out.push_back(gen_from_vecteur(std::move(r)));
  return out;
}

}  // namespace

// P[0] is never read, so P has to be monic on entry. For P = [1, 1, 2] and n = 2 both diagonal
// blocks are [[0, -2], [1, -1]]; the true coupling sets entries (0,2) and (1,3), the pseudo one
// only (0,3).
vecteur rational_jordan_block_matrix(const vecteur& P, int n, bool pseudo) {
  if (n <= 0) raise_invalid_dimension(nullptr);
  if (P.size() < 2) return vecteur();
  const std::size_t d = P.size() - 1;
  const std::size_t N = d * static_cast<std::size_t>(n);
  std::vector<vecteur> m(N, vecteur(N, gen(0)));
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
    const std::size_t o = i * d;
    for (std::size_t t = 0; t < d; ++t) {
      m[o + t][o + d - 1] = gen_neg(P[d - t]);
      if (t >= 1) m[o + t][o + t - 1] = gen(1);
    }
    // The last copy has no block to its right: coupling it would write past column N - 1.
    if (i + 1 < static_cast<std::size_t>(n)) {
      if (pseudo)
        m[o][o + 2 * d - 1] = gen(1);
      else
        for (std::size_t t = 0; t < d; ++t) m[o + t][o + d + t] = gen(1);
    }
  }
  return jordan_rows_to_matrix(m);
}

// Works level by level (d rows each), in rising order, because each row of level i is corrected
// with finished rows of earlier levels.
vecteur pseudo_to_rational_transition(const vecteur& P, int n) {
  if (n <= 0) raise_invalid_dimension(nullptr);
  const vecteur A = rational_jordan_block_matrix(P, n, true);
  if (P.size() < 2) return vecteur();
  const int d = static_cast<int>(P.size()) - 1;
  const int N = d * n;
  std::vector<vecteur> T;
  for (const gen& row : matrix_identity(N)) T.push_back(row.vect());
  auto c = [&](int j) { return P[static_cast<std::size_t>(d - j)]; };
  for (int i = 1; i < n; ++i) {
    vecteur s = vecteur_zeros(static_cast<std::size_t>(N));
    for (int j = 1; j <= d; ++j)
      for (int m = 1; m <= std::min(j, i); ++m)
        s = vecteur_add(s, vecteur_scalar_mul(gen_mul(c(j), gen_binomial(static_cast<unsigned>(j), static_cast<unsigned>(m))),
                                              T[static_cast<std::size_t>((i - m) * d + (j - m))]));
    // The first row of level i is s moved d columns to the right. The d entries cut off are zero,
    // since level l only fills columns below (l+1)*d. For P = [1, 1, 2], n = 2, s = T[0] + 2 T[1]
    // = [1, 2, 0, 0] and w = [0, 0, 1, 2].
    vecteur w = vecteur_zeros(static_cast<std::size_t>(d));
    for (int k = 0; k < (n - 1) * d; ++k) w.push_back(s[static_cast<std::size_t>(k)]);
    T[static_cast<std::size_t>(i * d)] = w;
    for (int t = 1; t < d; ++t) {
      w = matrix_vector_mul(A, w);
      vecteur row = w;
      for (int l = 1; l <= std::min(t, i); ++l)
        row = vecteur_sub(row, vecteur_scalar_mul(gen_binomial(static_cast<unsigned>(t), static_cast<unsigned>(l)),
                                                  T[static_cast<std::size_t>((i - l) * d + (t - l))]));
      T[static_cast<std::size_t>(i * d + t)] = row;
    }
  }
  return jordan_rows_to_matrix(T);
}

// The sign of the third argument picks the coupling: 3 gives three truly coupled copies, -3 three
// pseudo-coupled ones, and 0 ends in the "Invalid dimension" of the block builder.
gen cmd_rat_jordan_block(const gen& arg, const eval_context* ctx) {
  if (arg.type != _VECT || arg.vect().size() != 3) raise_bad_argument_value(ctx);
  const vecteur& v = arg.vect();
  const gen coefficients = cmd_e2r(gen_from_vecteur(vecteur{v[0], v[1]}), ctx);
  if (coefficients.type != _VECT || v[2].type != _SMALLINT_) raise_bad_argument_value(ctx);
  const int k = v[2].val;
  return gen_from_vecteur(rational_jordan_block_matrix(coefficients.vect(), k < 0 ? -k : k, k < 0));
}

}  // namespace zarn
