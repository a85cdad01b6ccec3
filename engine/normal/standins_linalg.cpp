// Stand-ins until the linear-algebra services are built.
#include "normal/standin_services.h"

#include "values/errors.h"

namespace zarn {

gen polynomial_numeric_root(const vecteur&, const gen&, double) { not_yet_available("numeric roots of polynomials"); }
vecteur poly_roots_numeric(const vecteur&) { not_yet_available("numeric roots of polynomials"); }

}  // namespace zarn
