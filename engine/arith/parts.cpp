// Stand-ins until this part of the value arithmetic is built.
#include "arith/parts.h"

#include "values/errors.h"

namespace zarn {

gen gen_re(const gen&, const eval_context*) { not_yet_available("real part"); }
gen gen_im(const gen&, const eval_context*) { not_yet_available("imaginary part"); }
gen gen_abs(const gen&, const eval_context*) { not_yet_available("absolute value"); }

}  // namespace zarn
