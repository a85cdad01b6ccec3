// Stand-ins until this part of the value arithmetic is built.
#include "arith/assume.h"

#include "values/errors.h"

namespace zarn {

bool identifier_assumed_value_resolve(const gen&, const gen&, bool, const eval_context*) {
  not_yet_available("assumptions");
}

}  // namespace zarn
