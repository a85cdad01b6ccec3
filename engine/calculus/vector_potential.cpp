/*
 * Builds a vector potential with first component 0 by antiderivatives in x and then y, after a
 * divergence test that makes the construction possible.
 */
#include "calculus/vector_potential.h"

#include "arith/arith.h"
#include "calculus/argument_readers.h"
#include "calculus/derive.h"
#include "calculus/simplify.h"
#include "calculus/vector_calculus.h"
#include "integration/commands.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

function_ref fn_vpotential;

gen cmd_vpotential(const gen& args, const eval_context* ctx) {
  if (!is_pair(args)) return gen_symbolic(fn_vpotential, args);
  const vecteur parts = eval_args_keep_vars(gen_with_subtype(args, VECT_SEQUENCE), ctx);
  if (parts.size() != 2 || parts[0].type != _VECT || parts[1].type != _VECT) raise_bad_argument_value(nullptr);
  const vecteur& V = parts[0].vect();
  const vecteur& X = parts[1].vect();
  if (V.size() != 3 || X.size() != 3) raise_invalid_dimension(nullptr);
  // cmd_divergence evaluates its argument itself, so it gets the raw args, not parts.
  if (!gen_is_zero(simplify_core(cmd_divergence(args, ctx), ctx)))
    raise_bad_argument_value_msg("Not a vector potential");
  const gen& x = X[0];
  const gen& y = X[1];
  const gen& z = X[2];
  const gen A2 = integrate_wrt(V[2], x, ctx);
  const gen B = integrate_wrt(V[1], x, ctx);
  // The x-derivative of m is the divergence, so simplifying cancels x before the y integration.
  // For [x, -y, 0]: A2 = 0, B = -x*y, m = x - x = 0, A3 = x*y.
  const gen m = simplify_core(gen_add(gen_add(V[0], derive_wrt(A2, z, ctx)), derive_wrt(B, y, ctx)), ctx);
  const gen A3 = gen_sub(integrate_wrt(m, y, ctx), B);
  return gen_from_vecteur({gen(0), A2, A3});
}

}  // namespace zarn
