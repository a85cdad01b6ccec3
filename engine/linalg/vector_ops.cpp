// Stand-ins until the linear algebra is built.
#include "linalg/vector_ops.h"

#include "values/errors.h"

namespace zarn {

void vecteur_scalar_mul_into(const gen&, const vecteur&, vecteur&) {
  not_yet_available("scalar times vector");
}

}  // namespace zarn
