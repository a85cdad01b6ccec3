// Stand-in until the sparse resultant is built.
#include "normal/standin_services.h"

#include "poly/polynome.h"
#include "values/errors.h"

namespace zarn {

polynome polynome_resultant(const polynome&, const polynome&) { not_yet_available("resultant of polynomials"); }

}  // namespace zarn
