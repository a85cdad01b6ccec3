// The command evalf: approximation of a value, optionally with a number of
// decimal digits.
#pragma once

#include "values/gen.h"

namespace zarn {

// Handler of "evalf". An equation a=b gives the equation of the two
// approximated sides; the sequence (x, n) with an immediate integer n
// approximates x with max(|n|, 1) decimal digits (long floats and complex
// results carried to that precision) and puts the digits setting back;
// anything else is approximated at level 1.
gen cmd_evalf(const gen& x, const eval_context* ctx);

}  // namespace zarn
