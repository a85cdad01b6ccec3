// The increment family: x += s, x -= s, x *= s, x /= s change the value of
// an existing variable where it is held and give the new value.
#pragma once

#include "values/gen.h"

namespace zarn {

// increment([x, s]) or increment(x) (step 1); likewise decrement,
// multcrement (x := x*s) and divcrement (x := x/s). A list argument of
// another length than 2 raises the Bad Argument Type error.
gen cmd_increment(const gen& args, const eval_context* ctx);
gen cmd_decrement(const gen& args, const eval_context* ctx);
gen cmd_multcrement(const gen& args, const eval_context* ctx);
gen cmd_divcrement(const gen& args, const eval_context* ctx);

// Changes the variable x (an identifier, else "Increment" Bad Argument
// Type) by step, evaluated at level 1: the value v becomes v + s (v * s when
// product is set), s being -step (1/step for a product) when negate is set.
// The change passes the store gate (reserved words, locks). With a context
// the variable is looked up along the chain of symbol tables up to the
// top-level table ("Increment" Bad Argument Value when absent); without one
// the innermost local value is changed, or the global value ("Non assigned
// variable" Bad Argument Value when it has none). Returns the new value;
// an error of the arithmetic leaves the variable unchanged.
gen increment_core(const gen& x, const gen& step, bool negate, bool product, const eval_context* ctx);

}  // namespace zarn
