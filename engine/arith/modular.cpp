// Stand-ins until the modular arithmetic is built.
#include "arith/modular.h"

#include "values/errors.h"

namespace zarn {

gen gen_makemod(const gen&, const gen&) { not_yet_available("modular values"); }

gen gen_powmod(const gen&, const gen&, const gen&) { not_yet_available("modular powers"); }

gen gen_smod(const gen&, const gen&) { not_yet_available("symmetric remainders"); }

gen modular_add(const gen*, const gen*) { not_yet_available("sum of modular values"); }

gen modular_inverse(const gen&) { not_yet_available("modular inverse"); }

}  // namespace zarn
