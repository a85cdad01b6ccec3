/*
 * Deletes a run of rows or columns, or appends a column, by editing the matrix as a list of rows.
 * Work on columns transposes first, edits the rows, then transposes back. The two delete commands
 * differ only in the flag they hand to the shared function.
 */
#include "compat/matrix_rows_columns.h"

#include "linalg/vector_ops.h"
#include "prog/command_table.h"
#include "session/context.h"
#include "values/errors.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

bool is_integer_range(const gen& g) {
  if (!gen_is_symbolic_of(g, fn_interval) || !is_pair(g.symb().argument)) return false;
  const vecteur& ends = g.symb().argument.vect();
  return ends[0].type == _SMALLINT_ && ends[1].type == _SMALLINT_;
}

}  // namespace

gen matrix_delete_range(const gen& args, bool columns, const eval_context* ctx) {
  if (!is_pair(args) || !gen_is_matrix(args.vect()[0]) || !is_integer_range(args.vect()[1]))
    raise_bad_argument_type(ctx);
  // In a mode other than 0, the range 2..3 on four rows gives a = 1 and b = 2, so 4 - (2 - 1 + 1)
  // = 2 rows are kept.
  const long shift = eval_context_syntax_mode(ctx) != 0 ? 1 : 0;
  const vecteur& ends = args.vect()[1].symb().argument.vect();
  const long a = ends[0].val - shift, b = ends[1].val - shift;
  const vecteur rows = columns ? matrix_transpose(args.vect()[0].vect()) : args.vect()[0].vect();
  const long n = static_cast<long>(rows.size());
  // Past this test 0 <= a <= b < n, so the count reserved below cannot be negative and wrap to a
  // huge size.
  if (a < 0 || b < 0 || a >= n || b >= n || b < a) raise_invalid_dimension(ctx);
  vecteur kept;
  kept.reserve(static_cast<std::size_t>(n - (b - a + 1)));
  for (long i = 0; i < n; ++i)
    if (i < a || i > b) kept.push_back(gen_from_vecteur(rows[static_cast<std::size_t>(i)].vect()));
  // Every column deleted leaves no row either.
  if (columns) kept = kept.empty() ? vecteur{} : matrix_transpose(kept);
  return gen_from_vecteur(std::move(kept));
}

gen cmd_delrows(const gen& args, const eval_context* ctx) { return matrix_delete_range(args, false, ctx); }

gen cmd_delcols(const gen& args, const eval_context* ctx) { return matrix_delete_range(args, true, ctx); }

gen cmd_border(const gen& args) {
  if (!is_pair(args) || !gen_is_matrix(args.vect()[0]) || args.vect()[1].type != _VECT)
    raise_bad_argument_value(nullptr);
  const vecteur& m = args.vect()[0].vect();
  const vecteur& v = args.vect()[1].vect();
  // v becomes one more row of the transpose, whose rows have as many entries as m has rows.
  if (v.size() != m.size()) raise_invalid_dimension(nullptr);
  vecteur t = matrix_transpose(m);
  t.push_back(gen_from_vecteur(v));
  return gen_from_vecteur(matrix_transpose(t));
}

}  // namespace zarn
