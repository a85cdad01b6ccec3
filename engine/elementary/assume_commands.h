// The assume command: what is known about a variable, stored as the
// variable's value in an assumption record (a _VECT of subtype 13):
//   a type        [t]                           assume(x, DOM_INT)
//   a range       [DOM_FLOAT, intervals, excluded]  assume(x > 0)
//   a value       [type of the value, value]    assume(a = 2)
// intervals is a list of pairs [lo, hi] (subtype 6, the ends may be
// infinite); excluded lists the bounds of strict inequalities.
#pragma once

#include "values/gen.h"

namespace zarn {

// The handler of assume (quoted: the argument arrives unevaluated).
gen cmd_assume(const gen& args, const eval_context* ctx);

// Records one condition. partner is the integer 0, or the variable whose
// stored range the condition is united with (the second side of an "or").
gen assume_core(const gen& condition, const gen& partner, const eval_context* ctx);

// A new range record from an old record and one bound; kind is -2 for
// x < bound, -1 for x <= bound, 2 for x > bound, 1 for x >= bound. With
// unite the half-line is added to the old range, otherwise the old range is
// cut by it.
gen assumption_add_bound(const gen& record, const gen& bound, int kind, bool unite, const eval_context* ctx);

}  // namespace zarn
