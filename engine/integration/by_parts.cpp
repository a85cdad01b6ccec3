// Integration by parts with inverse functions: an inverse function (or a
// positive integer power of one) times a rational function of x. The
// rational cofactor is integrated, the inverse function differentiated.
#include "arith/arith.h"
#include "calculus/derive.h"
#include "calculus/taylor.h"
#include "elementary/command_table.h"
#include "elementary/operator_commands.h"
#include "integration/integrate_core.h"
#include "integration/methods.h"
#include "integration/rational.h"
#include "normal/normal.h"
#include "values/function_ref.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// asin, acos, atan, ln, asinh, acosh, atanh, erf, erfc.
bool is_inverse_function_op(const function_ref& f) {
  for (const function_ref* g : {&fn_asin, &fn_acos, &fn_atan, &fn_ln, &fn_asinh, &fn_acosh, &fn_atanh, &fn_erf,
                                &fn_erfc})
    if (f == *g) return true;
  return false;
}

// The inverse-function operator of f or of B for f = B^n (n an immediate
// integer >= 1); false otherwise.
bool qualifies(const gen& f) {
  if (f.type != _SYMB) return false;
  const symbolic_node& s = f.symb();
  if (s.operation == fn_pow && is_pair(s.argument)) {
    const gen& B = s.argument.vect()[0];
    const gen& n = s.argument.vect()[1];
    return B.type == _SYMB && n.type == _SMALLINT_ && n.val >= 1 && is_inverse_function_op(B.symb().operation);
  }
  return is_inverse_function_op(s.operation);
}

bool kernels_are_x(const gen& e, const gen& x) {
  const vecteur k = lvar_depending_on(e, x, false);
  return k.size() == 1 && gen_equal(k.front(), x);
}

}  // namespace

bool integrate_by_parts_inverse(const gen& e, const gen& x, gen& remains, gen& result, const eval_context* ctx) {
  if (e.type != _SYMB) return false;
  const symbolic_node& s = e.symb();
  if (s.operation == fn_times && s.argument.type == _VECT) {
    const vecteur& factors = s.argument.vect();
    for (std::size_t j = 0; j < factors.size(); ++j) {
      const gen& f = factors[j];
      if (!qualifies(f)) continue;
      vecteur others;
      for (std::size_t i = 0; i < factors.size(); ++i)
        if (i != j) others.push_back(factors[i]);
      const gen V = cmd_multiply(gen_from_vecteur(others), ctx);
      if (!kernels_are_x(V, x)) continue;
      gen r(0);
      gen xvar = x;
      const gen F = integrate_rational(V, x, r, xvar, ctx);
      if (!gen_is_zero(r) || !kernels_are_x(F, x)) continue;
      const gen T0 = normal_core(gen_mul(F, derive_wrt_identifier(f, x, ctx)), true, ctx);
      gen rest(0);
      const gen T = integrate_by_linearity(T0, x, rest, ctx);
      remains = gen_neg(rest);
      result = gen_sub(gen_mul(F, f), T);
      return true;
    }
    return false;
  }
  if (!qualifies(e)) return false;
  gen rest(0);
  const gen T = integrate_by_linearity(gen_mul(x, derive_wrt_identifier(e, x, ctx)), x, rest, ctx);
  remains = gen_neg(rest);
  result = gen_sub(gen_mul(x, e), T);
  return true;
}

}  // namespace zarn
