#include "elementary/inverse_command.h"

#include "arith/divide.h"
#include "arith/mul.h"
#include "arith/vector_ops.h"
#include "values/errors.h"
#include "values/vecteur.h"

namespace zarn {

gen cmd_inv(const gen& x, const eval_context* ctx) {
  if (x.type != _VECT || vecteur_is_square_matrix(x.vect())) return gen_inv(x, ctx);
  // A list of several arguments is the product of its elements; a matrix
  // given as one list that is not square has no inverse (the product of its
  // rows would be their scalar product, a number that is no inverse of it).
  if (x.subtype != VECT_SEQUENCE && x.vect().size() >= 2 && vecteur_is_matrix(x.vect()))
    raise_invalid_dimension(ctx);
  gen product(1);
  for (const gen& e : x.vect()) product = gen_mul_ctx(product, e, ctx);
  return gen_inv(product, ctx);
}

}  // namespace zarn
