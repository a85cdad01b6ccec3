// Laplace transforms: the forward transform by symbolic integration of
// f(x) exp(-p x) from 0, and the inverse transform of rational functions by
// partial fractions over linear and quadratic factors.
#pragma once

#include "values/function_ref.h"
#include "values/gen.h"

namespace zarn {

extern function_ref fn_laplace;   // "laplace"
extern function_ref fn_ilaplace;  // "ilaplace"

// Handlers: [f, x] transforms in x with the result in x, [f, x, p] gives
// the result in p; a value that is not a list is taken in the identifier x.
gen cmd_laplace(const gen& args, const eval_context* ctx);
gen cmd_ilaplace(const gen& args, const eval_context* ctx);

// The transform of f in x as a function of p. What integrate cannot close
// stays as the unevaluated integral from 0 to +infinity beside the result.
gen laplace_transform(const gen& f, const gen& x, const gen& p, const eval_context* ctx);
// The inverse transform of F in x as a function of s. What is not a
// rational function with linear or quadratic factors stays as an
// unevaluated ilaplace term beside the result.
gen ilaplace_transform(const gen& F, const gen& x, const gen& s, const eval_context* ctx);
// The inverse transform of one term of a sum, in the internal variable
// " s"; what it cannot transform is returned in remains (in x, free of the
// internal variable). The per-term operation of linear_apply.
gen pf_ilaplace(const gen& F, const gen& x, gen& remains, const eval_context* ctx);

// The internal variable " s" in which pf_ilaplace writes its results.
const gen& laplace_internal_variable();

}  // namespace zarn
