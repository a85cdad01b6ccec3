// Stand-in until the evaluation of polynomes is built.
#include "poly/poly_eval.h"

#include "values/errors.h"

namespace zarn {

gen polynome_peval(const polynome&, const vecteur&, const gen&) { not_yet_available("evaluation of polynomes"); }

}  // namespace zarn
