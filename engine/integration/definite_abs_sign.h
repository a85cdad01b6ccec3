// Definite integrals of integrands with abs and sign: the interval is cut at
// the real zeros (and poles) of their arguments, and on each piece every
// abs(u) becomes u or -u and every sign(u) becomes 1 or -1.
#pragma once

#include "values/gen.h"

namespace zarn {

enum class abs_sign_split_outcome {
  not_applicable,  // no such node, or one the splitting cannot place: the
                   // antiderivative with its sign variables answers
  done,            // result holds the integral
  unevaluated      // the zeros of an argument cannot all be found
};

// The integral of f over [a, b] by pieces on which the arguments of the
// abs and sign nodes of f (the outermost ones that depend on x) keep their
// sign. a and b are finite real numbers or constants, or infinities. The
// zeros of a rational argument are all found (Sturm's count checks the
// solver); those of another argument come from the solver with its
// periodic families and are checked by the sign of the argument at sample
// points of each piece. A linear argument whose zero cannot be placed
// (a parameter) is not applicable; a non-linear one whose zeros cannot be
// had leaves the integral unevaluated rather than integrate across a
// change of sign.
abs_sign_split_outcome definite_abs_sign_split(const gen& f, const gen& x, const gen& a, const gen& b, gen& result,
                                               const eval_context* ctx);

}  // namespace zarn
