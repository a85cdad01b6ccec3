/*
 * Selects, deletes and appends rows of a matrix, and does the same to columns by transposing
 * first, so that one row routine serves both. Selection turns the user's index into a 0-based one
 * and leaves the lookup to the general indexing code. Deletion checks its range itself and copies
 * the rows outside it. The only setting consulted is the syntax mode of the context, which decides
 * whether numbers are shifted by 1. Results are built from copies, so the matrix passed in is
 * unchanged.
 */
#include "linalg/matrix_rows.h"

#include <cstddef>
#include <cstdint>

#include "aliases/library_commands.h"
#include "arith/add.h"
#include "arith/index.h"
#include "arith/vector_ops.h"
#include "linalg/commands.h"
#include "prog/commands.h"
#include "session/context.h"
#include "values/errors.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// 1 outside the own syntax mode, where the user counts rows from 1.
int row_number_shift(const eval_context* ctx) { return eval_context_syntax_mode(ctx) != 0 ? 1 : 0; }

// The index k as a 0-based one: a number less the shift, a range with both
// ends shifted, a list of indices each shifted.
gen row_index_from_zero(const gen& k, int shift) {
  if (shift == 0) return k;
  // Widened first, so that subtracting the shift from the smallest int cannot overflow.
  if (k.type == _SMALLINT_) return gen(static_cast<long long>(k.val) - shift);
  // Both ends go through this function again: with shift 1 the range 2..4 becomes 1..3.
  if (gen_is_symbolic_of(k, fn_interval) && is_pair(k.symb().argument)) {
    const vecteur& ends = k.symb().argument.vect();
    return gen_symbolic2(fn_interval, row_index_from_zero(ends[0], shift), row_index_from_zero(ends[1], shift));
  }
  if (k.type == _VECT) {
    vecteur out;
    out.reserve(k.vect().size());
    for (const gen& x : k.vect()) out.push_back(row_index_from_zero(x, shift));
    return gen_from_vecteur(std::move(out), k.subtype);
  }
  // Any other index, such as a name, becomes the difference k - shift.
  return gen_sub(k, gen(shift));
}

// M indexed by k; several rows come as the sequence of those rows.
gen picked_matrix_rows(const gen& m, const gen& k, const eval_context* ctx) {
  const gen selected = gen_index_gen_ctx(m, row_index_from_zero(k, row_number_shift(ctx)), ctx);
  // A single row is a plain list and no matrix, so it is returned as it is.
  if (gen_is_matrix(selected)) return gen_from_vecteur(selected.vect(), VECT_SEQUENCE);
  return selected;
}

}  // namespace

// A matrix not known yet (a name, an expression) leaves the call as it is:
// indexing would take the expression's operands for rows.
gen cmd_row(const gen& args, const eval_context* ctx) {
  if (!is_pair(args)) raise_bad_argument_value(ctx);
  if (args.vect()[0].type != _VECT) return gen_symbolic(fn_row, args);
  return picked_matrix_rows(args.vect()[0], args.vect()[1], ctx);
}

gen cmd_col(const gen& args, const eval_context* ctx) {
  if (!is_pair(args)) raise_bad_argument_value(ctx);
  if (args.vect()[0].type != _VECT) return gen_symbolic(fn_col, args);
  // The columns of M are the rows of its transpose, so k selects among them unchanged.
  return picked_matrix_rows(cmd_tran(args.vect()[0]), args.vect()[1], ctx);
}

gen matrix_delete_range(const gen& args, bool columns, const eval_context* ctx) {
  if (!is_pair(args)) raise_bad_argument_type(ctx);
  const gen& m = args.vect()[0];
  const gen& range = args.vect()[1];
  if (!gen_is_matrix(m) || !gen_is_symbolic_of(range, fn_interval) || !is_pair(range.symb().argument))
    raise_bad_argument_type(ctx);
  const gen& a = range.symb().argument.vect()[0];
  const gen& b = range.symb().argument.vect()[1];
  if (a.type != _SMALLINT_ || b.type != _SMALLINT_) raise_bad_argument_type(ctx);
  const int shift = row_number_shift(ctx);
  const std::int64_t first = static_cast<std::int64_t>(a.val) - shift;
  const std::int64_t last = static_cast<std::int64_t>(b.val) - shift;
  const vecteur rows = columns ? matrix_transpose(m.vect()) : m.vect();
  const auto n = static_cast<std::int64_t>(rows.size());
  // The test last < first also keeps the unsigned count in reserve below from wrapping. With 4
  // rows and shift 1, the range 2..3 gives first = 1 and last = 2, and rows 0 and 3 are kept.
  if (first < 0 || last < 0 || first >= n || last >= n || last < first) raise_invalid_dimension(ctx);
  vecteur kept;
  kept.reserve(rows.size() - static_cast<std::size_t>(last - first + 1));
  for (std::int64_t i = 0; i < n; ++i)
    if (i < first || i > last) kept.push_back(rows[static_cast<std::size_t>(i)]);
  // Deleting every column leaves nothing to transpose back, and the result is then the empty list.
  if (columns && !kept.empty()) kept = matrix_transpose(kept);
  return gen_from_vecteur(std::move(kept));
}

gen cmd_delrows(const gen& args, const eval_context* ctx) { return matrix_delete_range(args, false, ctx); }

gen cmd_delcols(const gen& args, const eval_context* ctx) { return matrix_delete_range(args, true, ctx); }

gen cmd_border(const gen& args) {
  if (!is_pair(args) || !gen_is_matrix(args.vect()[0]) || args.vect()[1].type != _VECT)
    raise_bad_argument_value(nullptr);
  const vecteur& m = args.vect()[0].vect();
  const vecteur& v = args.vect()[1].vect();
  if (v.size() != m.size()) raise_invalid_dimension(nullptr);
  // Appending v as a row of the transpose makes it the last column after transposing back:
  // [[1,2],[3,4]] with [5,6] gives [[1,2,5],[3,4,6]].
  vecteur columns = matrix_transpose(m);
  columns.push_back(gen_from_vecteur(v));
  return gen_from_vecteur(matrix_transpose(columns));
}

}  // namespace zarn
