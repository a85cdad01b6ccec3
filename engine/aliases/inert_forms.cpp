/*
 * Implements small commands around a single argument: some return or wrap it without computing,
 * some forward to another command's handler, and the equation converters map a helper over a list.
 * The work done here is mainly in epsilon_to_zero, which walks a value recursively down to its
 * doubles.
 */
#include "aliases/inert_forms.h"

#include <cmath>

#include "aliases/library_commands.h"
#include "arith/arith.h"
#include "calculus/trig_rewrite.h"
#include "elementary/commands.h"
#include "elementary/parts_commands.h"
#include "integration/commands.h"
#include "linalg/commands.h"
#include "linalg/matrix_rank.h"
#include "normal/commands.h"
#include "session/context.h"
#include "solve/helpers.h"
#include "values/elementwise.h"
#include "values/errors.h"
#include "values/function_ref.h"
#include "values/vecteur.h"

namespace zarn {

gen cmd_hold(const gen& g) { return g; }

gen cmd_float(const gen& g, const eval_context* ctx) { return gen_evalf_inline(g, 1, ctx); }

gen cmd_Int(const gen& g) { return gen_symbolic(fn_integrate, g); }
gen cmd_Rem(const gen& g) { return gen_symbolic(fn_rem, g); }
gen cmd_Quo(const gen& g) { return gen_symbolic(fn_quo, g); }
gen cmd_Det(const gen& g) { return gen_symbolic(fn_det, g); }
gen cmd_Rank(const gen& g) { return gen_symbolic(fn_rank, g); }
gen cmd_Rref(const gen& g) { return gen_symbolic(fn_rref, g); }
gen cmd_Factor(const gen& g) { return gen_symbolic(fn_factor, g); }
gen cmd_Gcd(const gen& g) { return gen_symbolic(fn_gcd, g); }
gen cmd_Gcdex(const gen& g) { return gen_symbolic(fn_gcdex, g); }

gen equation_to_list(const gen& g) {
  // The node's argument already holds both sides, so it is returned without building a new list:
  // x=2 gives x and 2, while a bare x gives [x, 0].
  if (gen_is_symbolic_of(g, fn_equal)) return g.symb().argument;
  return gen_from_vecteur(vecteur_of2(g, gen(0)));
}

gen cmd_equal2diff(const gen& g) { return apply_elementwise(g, equation_to_difference); }

gen cmd_equal2list(const gen& g) { return apply_elementwise(g, equation_to_list); }

gen cmd_symb2poly(const gen& g, const eval_context* ctx) { return cmd_e2r(g, ctx); }
gen cmd_poly2symb(const gen& g, const eval_context* ctx) { return cmd_r2e(g, ctx); }
gen cmd_exp2trig(const gen& g, const eval_context* ctx) { return cmd_sincos(g, ctx); }

gen epsilon_to_zero(const gen& g, const eval_context* ctx) {
  switch (g.type) {
    case _DOUBLE_:
      // A NaN is never smaller than the tolerance: it stays.
      return std::fabs(g.dbl) < eval_context_epsilon(ctx) ? gen(0) : g;
    case _COMPLEX:
      // Each part is cleaned alone and the sum rebuilt: with a tolerance of 1e-10, 2.0+1e-12*i
      // becomes 2.0+i*0.
      return gen_add(epsilon_to_zero(cmd_re(g, ctx), ctx),
                     gen_mul(imaginary_unit, epsilon_to_zero(cmd_im(g, ctx), ctx)));
    case _VECT:
      return apply_elementwise_ctx(g, epsilon_to_zero, ctx);
    case _SYMB:
      // Operands of a node with several arguments sit in one list, so this recursion reaches them
      // through the _VECT case.
      return gen_symbolic(g.symb().operation, epsilon_to_zero(g.symb().argument, ctx));
    default:
      return g;
  }
}

gen cmd_epsilon2zero(const gen& g, const eval_context* ctx) { return epsilon_to_zero(g, ctx); }

}  // namespace zarn
