// Piecewise integrands branch by branch; abs and sign through constant
// signs with the jumps at the zeros of linear arguments cancelled.
#include <ostream>
#include <string>

#include "arith/arith.h"
#include "calculus/limit.h"
#include "calculus/rewrite.h"
#include "calculus/subst.h"
#include "calculus/taylor.h"
#include "elementary/command_table.h"
#include "integration/integrate_core.h"
#include "integration/linearity.h"
#include "integration/methods.h"
#include "integration/primitives.h"
#include "normal/normal.h"
#include "prog/command_table.h"
#include "session/context.h"
#include "values/function_ref.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

namespace {

// The outermost nodes of op in e that depend on x.
vecteur nodes_depending_on(const gen& e, const function_ref& op, const gen& x) {
  vecteur out;
  for (const gen& node : gen_collect_nodes_of_op(e, op))
    if (!lvar_depending_on(node, x, false).empty()) out.push_back(node);
  return out;
}

}  // namespace

bool integrate_piecewise(const gen& e, const gen& x, gen& remains, gen& result, const eval_context* ctx) {
  const vecteur nodes = nodes_depending_on(e, fn_piecewise, x);
  if (nodes.empty()) return false;
  eval_context_log_stream(ctx)
      << "Warning: piecewise indefinite integration does not return a continuous antiderivative" << '\n';
  const gen& P = nodes.front();
  const gen& arg = P.symb().argument;
  if (arg.type != _VECT) {
    result = integrate_core(subst(e, P, arg, false, ctx), x, remains, ctx);
    return true;
  }
  // The branch values (odd positions and a trailing otherwise value) are
  // integrated; the conditions stay.
  vecteur L = arg.vect(), M = arg.vect();
  const std::size_t n = L.size();
  bool rest = false;
  for (std::size_t k = 1; k < n; k += 2) {
    M[k] = gen(0);
    L[k] = integrate_core(L[k], x, M[k], ctx);
    rest = rest || !gen_is_zero(M[k]);
  }
  if (n % 2 == 1) {
    M[n - 1] = gen(0);
    L[n - 1] = integrate_core(L[n - 1], x, M[n - 1], ctx);
    rest = rest || !gen_is_zero(M[n - 1]);
  }
  if (rest) remains = gen_symbolic(fn_piecewise, gen_from_vecteur(M, VECT_SEQUENCE));
  result = gen_symbolic(fn_piecewise, gen_from_vecteur(L, VECT_SEQUENCE));
  return true;
}

bool integrate_abs_sign(const gen& e, const gen& x, gen& remains, gen& result, const eval_context* ctx) {
  const vecteur abs_nodes = nodes_depending_on(e, fn_abs, x);
  const vecteur sign_nodes = nodes_depending_on(e, fn_sign, x);
  if (abs_nodes.empty() && sign_nodes.empty()) return false;
  vecteur replaced, replacements, signs, sign_exprs, arguments;
  int counter = 0;
  const auto add = [&](const gen& node, bool is_abs) {
    const gen& K = node.symb().argument;
    const gen s = gen_from_identifier(identifier_from_string(" s" + std::to_string(counter++)));
    replaced.push_back(node);
    replacements.push_back(is_abs ? gen_mul(s, K) : s);
    signs.push_back(s);
    sign_exprs.push_back(is_abs ? gen_symbolic(fn_sign, K) : node);
    arguments.push_back(K);
  };
  for (const gen& node : abs_nodes) add(node, true);
  for (const gen& node : sign_nodes) add(node, false);
  std::ostream& log = eval_context_log_stream(ctx);
  log << "Warning, integration of abs or sign assumes constant sign by intervals (correct if the argument is "
         "real):\nCheck ";
  vecteur_print_stream(log, replaced);
  log << '\n';
  const gen F = integrate_core(subst_vecteur_eval_complex(e, replaced, replacements, ctx), x, remains, ctx);
  gen C(0);
  for (std::size_t k = 0; k < signs.size(); ++k) {
    gen a, b;
    if (!gen_is_linear_in(arguments[k], x, a, b, ctx) || gen_is_zero(a)) {
      log << "Discontinuities at zeroes of " << gen_print(arguments[k], ctx) << " were not checked" << '\n';
      continue;
    }
    const gen x0 = gen_neg(gen_div(b, a));
    vecteur plus_values = sign_exprs, minus_values = sign_exprs;
    plus_values[k] = gen(1);
    minus_values[k] = gen(-1);
    const gen F_plus = subst_vecteur(F, signs, plus_values, false, ctx);
    const gen F_minus = subst_vecteur(F, signs, minus_values, false, ctx);
    const gen below = gen_limit(F_minus, x, x0, -1, ctx);
    const gen above = gen_limit(F_plus, x, x0, 1, ctx);
    const gen step = gen_mul(cmd_ratnormal(gen_div(gen_sub(below, above), gen(2))), sign_exprs[k]);
    if (gen_is_undef(step) || gen_is_inf(step) || gen_has_inf_or_undef(step)) {
      log << "Unable to cancel step at " << gen_print(x0, ctx) << " of " << gen_print(F_plus, ctx) << "-"
          << gen_print(F_minus, ctx) << '\n';
      continue;
    }
    C = gen_add(C, step);
  }
  remains = subst_vecteur_eval_complex(remains, signs, sign_exprs, ctx);
  result = subst_vecteur_eval_complex(gen_add(C, F), signs, sign_exprs, ctx);
  return true;
}

}  // namespace zarn
