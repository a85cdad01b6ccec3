/*
 * Computes binomial coefficients exactly for immediate integers and through Gamma otherwise.
 * cmd_comb sorts out the shape of the argument, and gen_comb first snaps near-integers so that 5.0
 * can still take the exact path.
 */
#include "elementary/binomial_command.h"

#include <cmath>

#include "arith/add.h"
#include "arith/divide.h"
#include "arith/evalf.h"
#include "arith/vector_ops.h"
#include "elementary/commands.h"
#include "elementary/rounding_commands.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/elementwise.h"
#include "values/identifier.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// C(n, k) of two immediate integers.
gen binomial_of_small_integers(int n, int k) {
  // Tested before the sign of n: (-1, 2) gives 0, while (-3, -5) goes on to undef.
  if (n < k) return gen(0);
  if (n >= 0) {
    if (k < 0) return gen(0);
    return gen_binomial(static_cast<unsigned>(n), static_cast<unsigned>(k));
  }
  return symbol_undef;
}

// Gamma through the registered command, so that the quotient follows
// whatever the Gamma function gives.
gen gamma_of(const gen& x, const eval_context* ctx) { return function_ref_call(fn_Gamma, x, ctx); }

}  // namespace

gen gen_integer_if_near(const gen& x, const eval_context* ctx) {
  // Only values just above an integer snap: 4.999999 has floor 4 and a difference near 1, so it
  // stays.
  const gen f = cmd_floor(x, ctx);
  const gen r = gen_evalf_inline(gen_sub(x, f), 1, ctx);
  if (r.type == _DOUBLE_ && std::fabs(r.dbl) < eval_context_epsilon(ctx)) return f;
  return x;
}

gen gen_comb(const gen& n, const gen& k, const eval_context* ctx) {
  const gen n1 = gen_integer_if_near(n, ctx);
  const gen k1 = gen_integer_if_near(k, ctx);
  if (n1.type == _SMALLINT_ && k1.type == _SMALLINT_) return binomial_of_small_integers(n1.val, k1.val);
  const gen numerator = gamma_of(gen_add(n1, gen_one), ctx);
  // For n = 5/2, k = 1 this is Gamma(7/2)/Gamma(2)/Gamma(5/2) = 5/2.
  const gen by_k = gen_div(numerator, gamma_of(gen_add(k1, gen_one), ctx));
  return gen_div(by_k, gamma_of(gen_add(gen_sub(n1, k1), gen_one), ctx));
}

gen cmd_comb(const gen& x, const eval_context* ctx) {
  // Tested before the pair case, since a two-row matrix is also a list of two: [[5, 6], [2, 3]]
  // gives 10 and 20.
  if (gen_is_matrix(x)) return apply_elementwise_pair_ctx(x.vect().front(), x.vect().back(), ctx, gen_comb);
  if (x.type == _VECT && x.vect().size() == 2) {
    const gen& n = x.vect()[0];
    const gen& k = x.vect()[1];
    if (n.type == _SMALLINT_ && k.type == _SMALLINT_) return binomial_of_small_integers(n.val, k.val);
    return gen_comb(n, k, ctx);
  }
  return gen_symbolic(fn_comb, x);
}

}  // namespace zarn
