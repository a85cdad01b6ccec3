// Stand-ins until the linear-algebra services are built.
#include "normal/standin_services.h"

#include "values/errors.h"

namespace zarn {

gen cmd_sylvester(const gen&, const eval_context*) { not_yet_available("sylvester"); }
gen cmd_det(const gen&, const eval_context*) { not_yet_available("det"); }
gen polynomial_numeric_root(const vecteur&, const gen&, double) { not_yet_available("numeric roots of polynomials"); }

}  // namespace zarn
