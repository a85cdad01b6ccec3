// evalc: an expression written as its real part plus i times its imaginary
// part.
#pragma once

#include "values/gen.h"

namespace zarn {

// x linearised (products of exponentials merged), exponentials of
// logarithms written as powers, every arg(u) replaced by the angle computed
// from the parts of u, brought to normal form, then split by re and im in
// ctx (its complex mode and assumptions apply), each part in normal form
// again so that a part that cancels is zero. The result is the real part
// alone when the imaginary part is zero, i times the imaginary part when the
// real part is zero, else the unevaluated sum node of [re, i*im], whose two
// terms stay apart. A list is split element by element, its subtype kept.
// The integration, residue and simplification code read
// these three shapes.
gen cmd_evalc(const gen& x, const eval_context* ctx);

}  // namespace zarn
