// The envelope of a one-parameter family of plane curves E(x, y, t) = 0,
// drawn as the parametric curves in t that solve E = dE/dt = 0.
#pragma once

#include "values/gen.h"

namespace zarn {

struct eval_context;

// envelope(family, variables, options...): the family is an equation, an
// expression (= 0) or a graphic object (its equation); the variables are
// the parameter (t or t = a .. b), [t] or [X, Y, t] naming the coordinates
// (x and y otherwise). Every solution [xs, ys] of E = 0, dE/dt = 0 for the
// coordinates is drawn by paramplot(xs + i ys, parameter, options...); the
// result is the plain list of the curves drawn, in the order of the
// solutions. A single argument comes back unevaluated; a variable list of
// another length: "enveloppe" (bad argument value); coordinates that are
// not identifiers: bad argument type.
gen cmd_envelope(const gen& args, const eval_context* ctx);

// Registers envelope (not quoted).
void register_envelope_commands();

}  // namespace zarn
