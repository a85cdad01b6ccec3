// Stand-in until the gcd of values is built.
#include "arith/gcd.h"

#include "values/errors.h"

namespace zarn {

gen gen_gcd(const gen&, const gen&) { not_yet_available("gcd of values"); }

}  // namespace zarn
