#include "compat/calculator_if.h"

#include "values/errors.h"

namespace zarn {

gen ti_if_structure(const vecteur&, const eval_context*) { not_yet_available("ti_if_structure"); }

}  // namespace zarn
