// Stand-ins until the normal forms are built.
#include "normal/normal.h"

#include "values/errors.h"

namespace zarn {

gen cmd_non_recursive_normal(const gen&, const eval_context*) { not_yet_available("normal form"); }

gen simplify_num_den_by_gcd(gen&, gen&) { not_yet_available("gcd of numerator and denominator"); }

}  // namespace zarn
