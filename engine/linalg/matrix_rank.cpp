#include "linalg/matrix_rank.h"

#include "arith/vector_ops.h"
#include "linalg/determinant.h"
#include "values/errors.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

function_ref fn_rank;

gen cmd_rank(const gen& g, const eval_context* ctx) {
  if (g.type != _VECT) return gen_symbolic(fn_rank, g);
  if (!gen_is_matrix(g)) raise_bad_argument_value(ctx);
  const vecteur reduced = matrix_rref(g.vect(), ctx);
  // The rows below the last non-zero row of the echelon form are zero.
  std::size_t rank = reduced.size();
  while (rank > 0 && vecteur_is_zero(reduced[rank - 1].vect())) --rank;
  return gen(static_cast<int>(rank));
}

}  // namespace zarn
