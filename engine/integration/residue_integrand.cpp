// Parity and the integrand kinds of the residue methods.
#include "integration/residue_integrand.h"

#include <algorithm>

#include "arith/arith.h"
#include "arith/order.h"
#include "arith/parts.h"
#include "calculus/expand.h"
#include "calculus/subst.h"
#include "calculus/taylor.h"
#include "elementary/commands.h"
#include "integration/linearity.h"
#include "normal/normal.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

// Evenness is tested first, so an expression that normalizes to zero gives 1, not 2. A result of 0
// only means that the normal forms showed no symmetry.
int parity_test(const gen& e, const gen& x, const eval_context* ctx) {
  const gen r = cmd_non_recursive_normal(cmd_texpand(e, ctx), ctx);
  const gen s = cmd_non_recursive_normal(cmd_texpand(subst(e, x, gen_neg(x), false, ctx), ctx), ctx);
  if (gen_equal(r, s)) return 1;
  if (gen_is_zero(cmd_non_recursive_normal(gen_add(r, s), ctx))) return 2;
  return 0;
}

int residue_integrand_kind(const gen& e, const gen& x, gen& a, gen& b, gen& k, const eval_context* ctx) {
  if (x.type != _IDNT) raise_bad_argument_value(ctx);
  if (e.type < _VECT) return 2;
  // The elements share a, b and k, so afterwards these hold what the last element to write them
  // left. An empty vector gives 1.
  if (e.type == _VECT) {
    for (const gen& element : e.vect())
      if (residue_integrand_kind(element, x, a, b, k, ctx) == 0) return 0;
    return 1;
  }
  if (e.type != _SYMB) return 0;
  vecteur p;
  lvar_depending_on_recursive_append(e, x, p);
  // The tests below read fixed positions: x is expected first, then the kernels, with cos ahead of
  // sin.
  std::sort(p.begin(), p.end(), gen_order_less);
  if (p.size() == 1 && gen_equal(p.front(), x)) return 2;
  if (p.size() < 2 || p[1].type != _SYMB) return 0;
  k = p[1].symb().argument;
  const function_ref& op = p[1].symb().operation;
  if (p.size() == 2) {
    if (op == fn_exp && gen_is_linear_in(k, x, a, b, ctx)) {
      // Dividing by i brings the argument to the form i*(a*x+b): for exp(2*i*x+3), a = 2*i and b =
      // 3 become a = 2 and b = -3*i.
      if (gen_is_zero(cmd_non_recursive_normal(gen_re(a, ctx), ctx))) {
        a = cmd_non_recursive_normal(gen_div(a, imaginary_unit), ctx);
        b = cmd_non_recursive_normal(gen_div(b, imaginary_unit), ctx);
        return 3;
      }
      return 4;
    }
    if ((op == fn_cos || op == fn_sin) && gen_is_linear_in(k, x, a, b, ctx) &&
        gen_is_zero(cmd_non_recursive_normal(gen_im(a, ctx), ctx)))
      return 3;
    if (op == fn_ln) {
      // The logarithm is replaced by a temporary variable to test linearity in it: x^2*ln(x)+1
      // gives a = x^2, b = 1, while ln(x)^2 is refused.
      const gen t = gen_from_identifier(identifier_from_string(" t"));
      if (gen_is_linear_in(subst(e, p[1], t, false, ctx), t, a, b, ctx)) return 5;
    }
    return 0;
  }
  // Both functions must share one argument, so cos(2*x)*sin(x) falls through to 0.
  if (p.size() == 3 && op == fn_cos && p[2].type == _SYMB && p[2].symb().operation == fn_sin &&
      gen_equal(p[2].symb().argument, k) && gen_is_linear_in(k, x, a, b, ctx) &&
      gen_is_zero(cmd_non_recursive_normal(gen_im(a, ctx), ctx)))
    return 3;
  return 0;
}

}  // namespace zarn
