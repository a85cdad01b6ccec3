// Taylor hooks of abs, sign, erf and erfs.
#include "elementary/taylor_hooks.h"

#include "arith/arith.h"
#include "calculus/taylor.h"
#include "elementary/commands.h"
#include "elementary/erf_commands.h"
#include "elementary/sqrt_log_commands.h"
#include "arith/vector_ops.h"
#include "values/identifier.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// The side of 0 on which a lies, or from which an expansion at 0 is taken:
// 1, -1, or 0 when it cannot be told.
int expansion_side(const gen& a, int direction, const eval_context* ctx) {
  const bool zero = gen_is_zero(a);
  if (gen_is_strictly_positive(a, ctx) || (zero && direction == 1)) return 1;
  if (gen_is_strictly_positive(gen_neg(a), ctx) || (zero && direction == -1)) return -1;
  return 0;
}

}  // namespace

gen taylor_abs(const gen& a, int order, const function_ref&, int direction, gen& shift, const eval_context* ctx) {
  if (order < 0) return gen(0);
  shift = gen(0);
  const int side = expansion_side(a, direction, ctx);
  if (side == 1) return gen_from_vecteur(vecteur{a, gen(1)});
  if (side == -1) return gen_from_vecteur(vecteur{gen_neg(a), gen(-1)});
  raise_bad_argument_value_msg("Taylor abs with unsigned limit");
}

gen taylor_sign(const gen& a, int order, const function_ref&, int direction, gen& shift, const eval_context* ctx) {
  if (order < 0) return gen(0);
  shift = gen(0);
  const int side = expansion_side(a, direction, ctx);
  if (side == 1) return gen_from_vecteur(vecteur{gen(1)});
  if (side == -1) return gen_from_vecteur(vecteur{gen(-1)});
  raise_bad_argument_value_msg("Taylor sign with unsigned limit");
}

gen taylor_erf(const gen& a, int order, const function_ref& f, int, gen& shift, const eval_context* ctx) {
  if (order < 0) {
    asymptotic_rewrite_functions.push_back(&fn_erf);
    asymptotic_rewrite_forms.push_back(erf_asymptotic_form);
    return gen(1);
  }
  shift = gen(0);
  return taylor_default_hook(a, order, f, 0, shift, ctx);
}

gen taylor_erfs(const gen& a, int order, const function_ref&, int, gen& shift, const eval_context* ctx) {
  if (order < 0) return gen(0);
  // erfs(x) tends to 0 like 1/(x sqrt(pi)) at +infinity only: at -infinity
  // it grows like 2 exp(x^2), and at the unsigned infinity it has no limit.
  if (!gen_is_inf(a)) {
    // At a finite point erfs is exp(x^2)*erfc(x), expanded by derivatives
    // (erfs itself has no values to give them).
    shift = gen(0);
    const gen t = gen_from_identifier(identifier_from_cstring(" "));
    const gen form = gen_mul(function_ref_call(fn_exp, gen_mul(t, t), ctx), function_ref_call(fn_erfc, t, ctx));
    vecteur coefficients;
    if (!taylor_by_derivatives(form, t, a, order, coefficients, ctx)) return symbol_undef;
    return gen_from_vecteur(std::move(coefficients));
  }
  if (!gen_is_plus_infinity(a)) raise_bad_argument_value(nullptr);
  shift = gen(1);
  // q_j = (-1)^j (2j - 1)!!/2^j for the power 1/x^(2j+1).
  vecteur coefficients;
  gen q(1);
  for (long long k = 0; k <= order; k += 2) {
    coefficients.push_back(q);
    coefficients.push_back(gen(0));
    q = gen_div(gen_mul(q, gen_from_int64(k + 1)), gen(-2));
  }
  coefficients.push_back(symbol_undef);
  vecteur scaled;
  vecteur_scalar_mul_into(gen_inv(cmd_sqrt(symbol_pi, ctx), ctx), coefficients, scaled);
  return gen_from_vecteur(std::move(scaled));
}

}  // namespace zarn
