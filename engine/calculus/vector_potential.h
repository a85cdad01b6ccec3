// vpotential: a vector potential of a divergence-free field in space.
#pragma once

#include "values/function_ref.h"
#include "values/gen.h"

namespace zarn {

struct eval_context;

extern function_ref fn_vpotential;  // "vpotential"

// vpotential([V1, V2, V3], [x, y, z]) = [0, A2, A3] whose curl is V:
// A2 = the antiderivative of V3 in x, B that of V2, and A3 = (the
// antiderivative in y of V1 + dA2/dz + dB/dy, free of x as the divergence
// is 0) - B. The argument arrives unevaluated and is evaluated with the
// variables kept as symbols. Not a pair: the unevaluated call; parts that
// are not lists: "Bad Argument Value"; not of three elements: "Invalid
// dimension"; a divergence that does not simplify to 0: "Not a vector
// potential Error: Bad Argument Value".
gen cmd_vpotential(const gen& args, const eval_context* ctx);

}  // namespace zarn
