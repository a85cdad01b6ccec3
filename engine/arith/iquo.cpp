// Stand-in until the integer quotients are built.
#include "arith/iquo.h"

#include "values/errors.h"

namespace zarn {

gen gen_iquo_nearest(const gen&, const gen&) { not_yet_available("integer quotients"); }

}  // namespace zarn
