// Cyclotomic polynomials: a stand-in until the polynomial factor tools are
// built.
#include "poly/cyclotomic.h"

#include "values/errors.h"

namespace zarn {

vecteur cyclotomic(int) { not_yet_available("cyclotomic polynomials"); }

}  // namespace zarn
