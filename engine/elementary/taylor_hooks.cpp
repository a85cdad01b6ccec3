// Taylor hooks of abs, sign and erf.
#include "elementary/taylor_hooks.h"

#include "arith/arith.h"
#include "elementary/command_table.h"
#include "elementary/erf_commands.h"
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

}  // namespace zarn
