// The exponential: the handler of "exp", which the rest of the engine also
// calls as its exponential, and its Taylor hook.
//
// Numbers are computed numerically; exp(0) = 1; undef and the signed
// infinities have their limits (exp(infinity) is undef); exp(ln(u)) = u;
// the imaginary multiples of pi give roots of unity, exactly from the cosine
// table at the multiples of pi/12 and otherwise as a root of the cyclotomic
// polynomial; lists map element by element, a square matrix of floating
// numbers gets its power series and any other square matrix the matrix
// function; an equation maps to both sides. Anything else is the node
// exp(a) of the argument with its minus signs pulled out.
#pragma once

#include "values/function.h"
#include "values/gen.h"

namespace zarn {

gen cmd_exp(const gen& x, const eval_context* ctx);

// The Taylor coefficients of f at a: v = f(a), then v/k! for k = 1 ...
// order, then undef as the remainder marker; [undef] when v is undef. The
// registration call (order -1) gives 0.
gen taylor_exp(const gen& a, int order, const function_ref& f, int direction, gen& shift, const eval_context* ctx);

}  // namespace zarn
