/*
 * Implements commands that build matrices (companion, Jordan block, block assembly) or derive one
 * from another (pivoting, row and column space, inverse). Each command checks types and sizes
 * first and raises an error on bad input, then works on a list of rows and wraps it as a value.
 * The elimination, characteristic polynomial and inversion themselves come from other modules; the
 * code here prepares their input and brings the result to its final form. Both space commands
 * share one routine, and pivoting and inversion return their rows as plain lists.
 */
#include "linalg/matrix_builders.h"

#include <algorithm>

#include "arith/compare.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/neg.h"
#include "arith/vector_ops.h"
#include "elementary/sto.h"
#include "linalg/charpoly.h"
#include "linalg/determinant.h"
#include "linalg/rref.h"
#include "normal/commands.h"
#include "normal/normal.h"
#include "session/context.h"
#include "values/errors.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// 1 outside the engine's own syntax mode: the row and column numbers the
// user gives count from 1 there.
int position_base(const eval_context* ctx) { return eval_context_syntax_mode(ctx) != 0 ? 1 : 0; }

// Replaces the handle of a row rather than relabelling the row itself, so a row still shared with
// the user's matrix keeps its subtype.
gen plain_rows(vecteur rows) {
  for (gen& row : rows)
    if (row.type == _VECT && row.subtype != VECT_LIST) row = gen_from_vecteur(row.vect());
  return gen_from_vecteur(std::move(rows));
}

// A block of blockmatrix as a matrix: a vector becomes a column.
vecteur block_as_matrix(const gen& block) {
  // A matrix passes through unchanged; a vector is wrapped as a single row and transposed, so [5,
  // 6] becomes [[5], [6]]. Empty lists and non-lists end in the type error.
  if (gen_is_matrix(block)) return block.vect();
  if (block.type == _VECT && !block.vect().empty()) {
    const vecteur column = matrix_transpose(vecteur{gen_from_vecteur(block.vect())});
    if (vecteur_is_matrix(column)) return column;
  }
  raise_bad_argument_type(nullptr);
}

// The basis of rowspace (transpose_first false) or colspace (true).
gen space_basis(const gen& args, bool transpose_first, const eval_context* ctx) {
  // Two-argument form: the last argument names where the dimension is stored. A matrix of two rows
  // is not mistaken for it, because its last element is a _VECT.
  if (args.type == _VECT && args.vect().size() == 2 && args.vect().back().type != _VECT) {
    const gen basis = space_basis(args.vect().front(), transpose_first, ctx);
    const vecteur& b = basis.vect();
    int dimension = 0;
    // Basis vectors are rows for rowspace but columns for colspace, hence the length of the first
    // row in the second case. An empty basis has no first row and leaves 0.
    if (!b.empty()) dimension = transpose_first ? static_cast<int>(b.front().vect().size()) : static_cast<int>(b.size());
    sto_assign(gen(dimension), args.vect().back(), ctx);
    return basis;
  }
  if (!gen_is_matrix(args)) raise_bad_argument_value(ctx);
  const vecteur m = transpose_first ? matrix_transpose(args.vect()) : args.vect();
  vecteur reduced = matrix_rref(m, ctx);
  // Leading entries 1: the reduced echelon form, as rref gives it.
  matrix_normalize_pivots(reduced, true);
  // Normalizing comes before the zero test below, so that an entry which only simplifies to 0 does
  // not keep a dependent row in the basis.
  const gen normalized = cmd_ratnormal(gen_from_vecteur(std::move(reduced)));
  vecteur basis;
  for (const gen& row : normalized.vect())
    if (!vecteur_is_zero(row.vect())) basis.push_back(gen_from_vecteur(row.vect()));
  // Turns the basis vectors back into columns: for [[1,2],[3,6]] the transpose reduces to the
  // single row [1,3], returned as [[1],[3]].
  if (transpose_first && !basis.empty()) basis = matrix_transpose(basis);
  return gen_from_vecteur(std::move(basis));
}

}  // namespace

// Takes a polynomial with its variable, as a sequence of two, or the coefficients themselves,
// highest first; a plain list of two elements is therefore read as coefficients. [2, 4, 6] gives
// [[0, -3], [1, -2]].
gen cmd_companion(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) raise_bad_argument_type(ctx);
  vecteur coefficients;
  if (args.subtype == VECT_SEQUENCE && args.vect().size() == 2) {
    const gen c = cmd_e2r(args, ctx);
    if (c.type != _VECT) raise_bad_argument_value(ctx);
    coefficients = c.vect();
  } else {
    coefficients = args.vect();
  }
  // A constant has degree 0 and no companion matrix.
  if (coefficients.size() < 2) raise_invalid_dimension(ctx);
  const gen lead = coefficients.front();
  if (gen_is_zero(lead)) raise_bad_argument_value(ctx);
  const std::size_t n = coefficients.size() - 1;
  // The last column holds -a_i/a_n: the matrix is the companion of the
  // monic P/a_n, so that its characteristic polynomial is P/a_n whatever
  // the leading coefficient.
  const bool divide = !gen_is_one(lead);
  vecteur rows;
  rows.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    vecteur row = vecteur_zeros(n);
    if (i > 0) row[i - 1] = gen(1);
    gen entry = gen_neg(coefficients[n - i]);
    // With a numeric leading coefficient plain division is enough; a symbolic one leaves a
    // fraction that cmd_ratnormal reduces.
    if (divide) entry = gen_is_number(lead) ? gen_div(entry, lead) : cmd_ratnormal(gen_div(entry, lead));
    row[n - 1] = entry;
    rows.push_back(gen_from_vecteur(std::move(row)));
  }
  return gen_from_vecteur(std::move(rows));
}

gen cmd_JordanBlock(const gen& args) {
  if (args.type != _VECT || args.vect().size() != 2) raise_bad_argument_type(nullptr);
  const gen& a = args.vect()[0];
  const gen& size = args.vect()[1];
  if (size.type == _BIGINT) raise_invalid_dimension(nullptr);  // far beyond any list
  if (size.type != _SMALLINT_) raise_bad_argument_type(nullptr);
  const int n = size.val;
  if (n <= 0) raise_invalid_dimension(nullptr);
  // The product is formed in double because n*n can exceed an int (n = 100000 gives 10^10), and it
  // is checked before any row is allocated.
  check_list_size(static_cast<double>(n) * n, nullptr);
  vecteur rows;
  rows.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    vecteur row = vecteur_zeros(static_cast<std::size_t>(n));
    row[static_cast<std::size_t>(i)] = a;
    if (i < n - 1) row[static_cast<std::size_t>(i) + 1] = gen(1);
    rows.push_back(gen_from_vecteur(std::move(row)));
  }
  return gen_from_vecteur(std::move(rows));
}

// The blocks are listed row by row: n = 1, m = 2 with the blocks [[1,2],[3,4]] and [5,6] gives
// [[1,2,5],[3,4,6]], the vector having become a column.
gen cmd_blockmatrix(const gen& args) {
  if (args.type != _VECT || args.vect().size() != 3) raise_bad_argument_type(nullptr);
  const vecteur& v = args.vect();
  if (v[0].type != _SMALLINT_ || v[1].type != _SMALLINT_ || v[2].type != _VECT) raise_bad_argument_value(nullptr);
  const long n = v[0].val, m = v[1].val;
  const vecteur& blocks = v[2].vect();
  if (n <= 0 || m <= 0 || static_cast<long>(blocks.size()) != n * m) raise_invalid_dimension(nullptr);
  std::vector<vecteur> matrices;
  matrices.reserve(blocks.size());
  for (const gen& b : blocks) matrices.push_back(block_as_matrix(b));
  vecteur rows;
  for (long j = 0; j < n; ++j) {
    const std::size_t first = static_cast<std::size_t>(j * m);
    // The first block of a block row fixes its height; the others must match it, or the indexing
    // by r below would run past a shorter block.
    const std::size_t height = matrices[first].size();
    for (long k = 1; k < m; ++k)
      if (matrices[first + static_cast<std::size_t>(k)].size() != height) raise_invalid_dimension(nullptr);
    for (std::size_t r = 0; r < height; ++r) {
      vecteur row;
      for (long k = 0; k < m; ++k) {
        const vecteur& part = matrices[first + static_cast<std::size_t>(k)][r].vect();
        row.insert(row.end(), part.begin(), part.end());
      }
      // Only the total width is compared, so block columns need not line up: widths 1 + 2 may
      // stand above 2 + 1.
      if (!rows.empty() && rows.front().vect().size() != row.size()) raise_invalid_dimension(nullptr);
      rows.push_back(gen_from_vecteur(std::move(row)));
    }
  }
  return gen_from_vecteur(std::move(rows));
}

// Clears column c in the other rows by cross-multiplication, without dividing: with pivot 2 in
// [[2,3],[4,5]] the second row becomes 2*[4,5] - 4*[2,3] = [0,-2]. The pivot row itself is left as
// it is.
gen cmd_pivot(const gen& args, const eval_context* ctx) {
  const vecteur v = args.type == _VECT ? args.vect() : vecteur{args};
  if (v.size() != 3 && v.size() != 4) raise_bad_argument_value(ctx);
  if (!gen_is_matrix(v[0]) || v[1].type != _SMALLINT_ || v[2].type != _SMALLINT_) raise_bad_argument_type(ctx);
  vecteur m = v[0].vect();
  const int base = position_base(ctx);
  const long rows = static_cast<long>(m.size());
  const long columns = static_cast<long>(m.front().vect().size());
  const long r = static_cast<long>(v[1].val) - base, c = static_cast<long>(v[2].val) - base;
  if (r < 0 || r >= rows || c < 0 || c >= columns) raise_bad_argument_value(ctx);
  long first = 0, last = rows - 1;
  if (v.size() == 4 && v[3].type == _SMALLINT_) {
    // An integer fourth argument restricts the work to one row. It is clamped into the matrix
    // instead of being refused, and naming the pivot row changes nothing, as the loop skips it.
    first = last = std::max(0L, std::min(static_cast<long>(v[3].val) - base, rows - 1));
  }
  const gen p = m[static_cast<std::size_t>(r)].vect()[static_cast<std::size_t>(c)];
  vecteur pivot_row = m[static_cast<std::size_t>(r)].vect();
  const double eps = eval_context_epsilon(ctx);
  for (long i = first; i <= last; ++i) {
    if (i == r) continue;
    vecteur row = m[static_cast<std::size_t>(i)].vect();
    const gen factor = gen_neg(row[static_cast<std::size_t>(c)]);
    vecteur_linear_combination(p, row, factor, pivot_row, gen(1), row, eps, 0);
    m[static_cast<std::size_t>(i)] = gen_from_vecteur(std::move(row));
  }
  return plain_rows(std::move(m));
}

gen cmd_rowspace(const gen& args, const eval_context* ctx) { return space_basis(args, false, ctx); }

gen cmd_colspace(const gen& args, const eval_context* ctx) { return space_basis(args, true, ctx); }

// Arguments that do not read as a matrix with options go to the general inverse gen_inv unchanged.
gen cmd_inverse(const gen& args, const eval_context* ctx) {
  vecteur m;
  bool convert_internal, minor_det, keep_pivot;
  int algorithm, last_column;
  if (!read_matrix_options(args, m, convert_internal, algorithm, minor_det, keep_pivot, last_column))
    return gen_inv(args, ctx);
  if (keep_pivot) raise_bad_argument_value_msg("Option keep_pivot not applicable");
  if (!vecteur_is_square_matrix(m)) raise_invalid_dimension(ctx);
  vecteur out;
  if (minor_det) {
    // adj(x I - M) at x = 0 is B_(n-1) = (-1)^(n-1) adj(M) and det(x I - M)
    // at 0 is c_n = (-1)^n det(M): the inverse is -B_(n-1)/c_n.
    vecteur adjoint;
    const vecteur p = charpoly_faddeev(m, adjoint, true, convert_internal, ctx);
    const gen& cn = p.back();
    // c_n is the determinant up to sign, so zero means a singular matrix and has to be caught
    // before the division.
    if (gen_is_zero(cn)) raise_division_by_zero(gen_from_vecteur(m), nullptr);
    // For [[1,2],[3,4]], c_2 = -2 and B_1 = [[-4,2],[3,-1]], so -B_1/c_2 = [[-2,1],[3/2,-1/2]].
    out = vecteur_scalar_div(vecteur_negate(adjoint.back().vect()), cn);
  } else {
    matrix_inverse_core(m, out, convert_internal, algorithm, ctx);
  }
  // Entries in lowest terms, as rref gives them: b/(a*b) is 1/a.
  if (convert_internal) return plain_rows(cmd_ratnormal(gen_from_vecteur(std::move(out))).vect());
  return plain_rows(std::move(out));
}

}  // namespace zarn
