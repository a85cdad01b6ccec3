// Limits across the branch cuts of ln, the powers and the inverse
// trigonometric and hyperbolic functions.
#pragma once

#include "values/gen.h"

namespace zarn {

// h with each node whose argument tends to an inner point of the
// function's branch cut, as x -> a from the side (1 or -1; the side of an
// infinity is its own), replaced by a form equal to it on that side and
// without a cut near the point; h itself when it has none. Raises
// limit_undecided_error when the side of the cut the argument comes from
// cannot be told. With match_along_cut (for series), an argument that runs
// along the cut also takes a form without a cut: that of the side whose
// values the function has on the cut.
gen limit_beside_cuts(const gen& h, const gen& x, const gen& a, int side, const eval_context* ctx,
                      bool match_along_cut = false);

}  // namespace zarn
