#include "elementary/inverse_command.h"

#include "arith/divide.h"
#include "arith/mul.h"
#include "linalg/vector_ops.h"
#include "values/vecteur.h"

namespace zarn {

gen cmd_inv(const gen& x, const eval_context* ctx) {
  if (x.type != _VECT || vecteur_is_square_matrix(x.vect())) return gen_inv(x, ctx);
  gen product(1);
  for (const gen& e : x.vect()) product = gen_mul_ctx(product, e, ctx);
  return gen_inv(product, ctx);
}

}  // namespace zarn
