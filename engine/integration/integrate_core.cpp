// The antiderivative core and its entry points.
#include "integration/integrate_core.h"

#include "arith/arith.h"
#include "arith/pow.h"
#include "arith/neg.h"
#include "arith/compare.h"
#include "calculus/hyp_rewrite.h"
#include "calculus/rewrite.h"
#include "calculus/subst.h"
#include "calculus/taylor.h"
#include "compat/list_commands.h"
#include "elementary/command_table.h"
#include "integration/commands.h"
#include "integration/f_of_f.h"
#include "integration/linearity.h"
#include "integration/methods.h"
#include "integration/primitives.h"
#include "integration/rational.h"
#include "normal/radicals.h"
#include "poly/fraction.h"
#include "prog/command_table.h"
#include "prog/conditional.h"
#include "session/interrupt.h"
#include "session/stack_guard.h"
#include "values/function_ref.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// The number of kernels below which the kernel substitutions run, and the
// number of factors the factor substitution tries.
constexpr int kernel_limit = 5;

bool is_fraction_of_small_integers(const gen& g) {
  return g.type == _FRAC && g.frac().num.type == _SMALLINT_ && g.frac().den.type == _SMALLINT_;
}

// Power of a linear argument and elementary function of a linear argument.
bool integrate_linear_argument(const gen& e, const gen& x, gen& result, const eval_context* ctx) {
  const symbolic_node& s = e.symb();
  gen a, b;
  if (s.operation == fn_pow && is_pair(s.argument)) {
    const gen& B = s.argument.vect()[0];
    const gen& n = s.argument.vect()[1];
    if (!gen_is_constant_wrt(n, x, ctx) || !gen_is_linear_in(B, x, a, b, ctx)) return false;
    if (gen_is_minus_one(n)) {
      result = gen_div(antiderivative_ln(B, ctx), a);
    } else {
      const gen n1 = gen_add(n, gen(1));
      result = gen_div(gen_pow(B, n1, ctx), gen_mul(a, n1));
    }
    return true;
  }
  const int k = antiderivative_table_position(e);
  if (k < 1 || !gen_is_linear_in(s.argument, x, a, b, ctx)) return false;
  result = gen_div(antiderivative_of_table_function(k, s.argument, ctx), a);
  return true;
}

// The powers of an expression in x (not x itself) to a negative integer
// exponent written as inverses, b^-n = 1/b^n: the substitutions below
// read b^-n as a kernel of its own, which sent integrals such as
// asinh(x)*(x+1)^-2 down paths that fail, while asinh(x)/(x+1)^2 is
// integrated by parts.
gen negative_powers_as_inverses(const gen& e, const gen& x, const eval_context* ctx) {
  vecteur powers, inverses;
  for (const gen& p : gen_collect_nodes_of_op(e, fn_pow)) {
    if (!is_pair(p.symb().argument)) continue;
    const gen& base = p.symb().argument.vect()[0];
    const gen& exponent = p.symb().argument.vect()[1];
    if (base.type == _IDNT || !gen_is_integer(exponent) || !gen_is_strictly_positive(gen_neg(exponent), ctx) ||
        gen_is_constant_wrt(base, x, ctx))
      continue;
    powers.push_back(p);
    inverses.push_back(symb_inv(gen_pow(base, gen_neg(exponent), ctx)));
  }
  if (powers.empty()) return e;
  return subst(e, gen_from_vecteur(powers), gen_from_vecteur(inverses), false, ctx);
}

}  // namespace

gen symb_integrate(const vecteur& args) { return gen_symbolic(fn_integrate, gen_from_vecteur(args)); }

gen integrate_core(const gen& e0, const gen& x, gen& remains, const eval_context* ctx) {
  check_stack_depth();
  check_user_interruption();
  gen e = e0;
  if (!gen_collect_nodes_of_op(e, fn_when).empty()) e = rewrite_when_as_piecewise(e, ctx);
  if (gen_is_constant_wrt(e, x, ctx)) return gen_mul(e, x);
  if (e.type != _SYMB) {
    remains = gen(0);
    if (gen_equal(e, x)) return gen_div(gen_pow_int(x, 2), gen(2));
    return gen_mul(e, x);
  }
  gen result;
  if (integrate_piecewise(e, x, remains, result, ctx)) return result;
  if (integrate_abs_sign(e, x, remains, result, ctx)) return result;
  if (integrate_linear_argument(e, x, result, ctx)) return result;
  e = negative_powers_as_inverses(e, x, ctx);
  vecteur kernels{x};
  lvar_depending_on_recursive_append(e, x, kernels);
  if (static_cast<int>(kernels.size()) < kernel_limit &&
      integrate_by_kernel_substitution(e, x, kernels, remains, result, ctx))
    return result;
  if (integrate_by_factor_substitution(e, x, remains, result, ctx)) return result;
  if (kernels.size() == 1) {
    gen xvar = x;
    return integrate_rational(e, x, remains, xvar, ctx);
  }
  if (kernels.size() == 2 && gen_is_symbolic_of(kernels[1], fn_pow) && is_pair(kernels[1].symb().argument) &&
      is_fraction_of_small_integers(kernels[1].symb().argument.vect()[1]) &&
      integrate_radical(e, x, kernels[1], remains, result, ctx))
    return result;
  if (integrate_by_inverse_function(e, x, kernels, remains, result, ctx)) return result;
  if (integrate_by_parts_inverse(e, x, remains, result, ctx)) return result;
  return integrate_final_stage(e, x, remains, ctx);
}

gen integrate_core_wrt_gen(const gen& e, const gen& v, gen& remains, const eval_context* ctx) {
  if (v.type == _IDNT) return integrate_core(e, v, remains, ctx);
  const gen y = gen_from_identifier(identifier_from_string(" x"));
  const gen F = integrate_core(subst(e, v, y, false, ctx), y, remains, ctx);
  remains = subst_quoted(remains, y, v, ctx);
  return subst_quoted(F, y, v, ctx);
}

gen integrate_by_linearity(const gen& e, const gen& x, gen& remains, const eval_context* ctx) {
  return linear_apply(radicals_extract_powers(e, ctx), x, remains, ctx, integrate_core);
}

gen integrate_keep_remainder(const gen& e, const gen& x, const eval_context* ctx) {
  if (e.type == _VECT) {
    vecteur out;
    for (const gen& element : e.vect()) out.push_back(integrate_keep_remainder(element, x, ctx));
    return gen_from_vecteur(std::move(out));
  }
  gen r(0);
  gen F = integrate_by_linearity(hyp2exp_inv_rewrite(e, ctx), x, r, ctx);
  F = merge_numeric_factors(cmd_regrouper(F, ctx));
  if (gen_is_zero(r)) return F;
  return gen_add(F, symb_integrate(vecteur{r, x}));
}

gen integrate_with_remainder(const gen& e, const gen& x, gen& remains, const eval_context* ctx) {
  if (e.type == _VECT) {
    vecteur out;
    for (const gen& element : e.vect()) out.push_back(integrate_keep_remainder(element, x, ctx));
    return gen_from_vecteur(std::move(out));
  }
  gen r(0);
  const gen F = integrate_by_linearity(hyp2exp_inv_rewrite(e, ctx), x, r, ctx);
  remains = gen_add(remains, r);
  return F;
}

gen integrate_wrt(const gen& e, const gen& v, const eval_context* ctx) {
  if (v.type == _IDNT) return integrate_keep_remainder(e, v, ctx);
  const gen y = gen_from_identifier(identifier_from_string(" x"));
  return subst_quoted(integrate_keep_remainder(subst(e, v, y, false, ctx), y, ctx), y, v, ctx);
}

}  // namespace zarn
