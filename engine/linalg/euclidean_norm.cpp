/*
 * Reduces a value to a list of entries or to a single quantity, takes the Euclidean length of
 * that, and normalizes by dividing the value as it was given.
 */
#include "linalg/euclidean_norm.h"

#include "arith/add.h"
#include "arith/compare.h"
#include "arith/divide.h"
#include "arith/parts.h"
#include "arith/vector_ops.h"
#include "linalg/vector_matrix_commands.h"
#include "plot/graphic.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

gen cmd_l2norm(const gen& v, const eval_context* ctx) {
  gen g = pnt_geometry(v);
  // With A = 1 and B = 4+4*i, g becomes 3+4*i, no longer a list, so its modulus 5 is returned.
  if (g.type == _VECT && g.subtype == VECT_VECTOR && g.vect().size() == 2)
    g = gen_sub(g.vect()[1], g.vect()[0]);
  if (g.type != _VECT) return gen_abs(g, ctx);
  if (gen_is_matrix(g)) {
    vecteur entries;
    matrix_flatten(g.vect(), entries);
    return vecteur_l2_norm(entries, ctx);
  }
  return vecteur_l2_norm(g.vect(), ctx);
}

gen cmd_normalize(const gen& v, const eval_context* ctx) {
  const gen norm = cmd_l2norm(v, ctx);
  // The zero vector has no direction: an error, not a vector of undef.
  if (gen_is_zero(norm)) raise_division_by_zero(v, nullptr);
  return gen_div(v, norm);
}

}  // namespace zarn
