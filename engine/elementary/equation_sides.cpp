// Stand-ins until the side-by-side rule of equations is built.
#include "elementary/equation_sides.h"

#include "values/errors.h"

namespace zarn {

gen equation_apply_to_sides(const gen&, gen_fn1_ctx, const eval_context*) {
  not_yet_available("both sides of an equation");
}

}  // namespace zarn
