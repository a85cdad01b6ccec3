// Handlers of the commands re, im, conj, abs, sign and arg: thin layers over
// the value arithmetic that treat an equation side by side (re, im, conj)
// or map a list element by element (abs, sign).
#pragma once

#include "arith/parts.h"  // cmd_arg
#include "values/gen.h"

namespace zarn {

// re, im and conj of each side of an equation, else gen_re, gen_im, gen_conj.
gen cmd_re(const gen& x, const eval_context* ctx);
gen cmd_im(const gen& x, const eval_context* ctx);
gen cmd_conj(const gen& x, const eval_context* ctx);
// Element by element for a list (its subtype kept), else gen_abs, gen_sign.
gen cmd_abs(const gen& x, const eval_context* ctx);
gen cmd_sign(const gen& x, const eval_context* ctx);

}  // namespace zarn
