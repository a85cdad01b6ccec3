// Stand-ins until the printing of polynomials is built.
#include "poly/poly_print.h"

#include "values/errors.h"

namespace zarn {

std::string polynome_to_string(const polynome&) { not_yet_available("printing of polynomials"); }

void polynome_dbgprint(const polynome&) { not_yet_available("printing of polynomials"); }

}  // namespace zarn
