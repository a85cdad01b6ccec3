// split and sum_riemann.
#include "algebra/riemann_sums.h"

#include "algebra/factor_lists.h"
#include "algebra/fraction_commands.h"
#include "arith/arith.h"
#include "calculus/derive.h"
#include "calculus/limit.h"
#include "calculus/subst.h"
#include "elementary/command_table.h"
#include "integration/integrate_command.h"
#include "normal/factor.h"
#include "normal/normal.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

const char* const not_a_riemann_sum = "ce n'est probablement pas une somme de riemann";

// The pair [e, [u, v]] of split and sum_riemann; u and v identifiers.
void riemann_operands(const gen& args, gen& e, gen& u, gen& v) {
  if (!is_pair(args) || args.vect()[1].type != _VECT) raise_bad_argument_type(nullptr);
  const vecteur& vars = args.vect()[1].vect();
  if (vars.size() != 2 || vars[0].type != _IDNT || vars[1].type != _IDNT) raise_bad_argument_value(nullptr);
  e = args.vect()[0];
  u = vars[0];
  v = vars[1];
}

// F^m, G^m: a negative multiplicity divides (x/(x+1), not x*(x+1)^-1).
gen riemann_times_power(const gen& product, const gen& f, const gen& m, const eval_context* ctx) {
  if (m.type == _SMALLINT_ && m.val < 0) return gen_div_ctx(product, gen_pow(f, gen(-m.val), ctx), ctx);
  return gen_mul_ctx(product, gen_pow(f, m, ctx), ctx);
}

// [F, G] with e = F*G, F free of y, G free of x (the factors free of both,
// the constants, in G); false when a factor of e holds both. "Free" means
// that the variable does not occur: a zero derivative alone would take
// floor(x) for a constant.
bool split_in_two(const gen& e, const gen& x, const gen& y, gen& F, gen& G, const eval_context* ctx) {
  // The flat factor list in both variables, whatever the syntax mode.
  const vecteur factors = product_factors_list(factor_wrt_variables(e, gen_from_vecteur({x, y}), false, ctx));
  F = gen(1);
  G = gen(1);
  for (std::size_t i = 0; i + 1 < factors.size(); i += 2) {
    const gen& f = factors[i];
    if (!gen_contains_identifier(f, x))
      G = riemann_times_power(G, f, factors[i + 1], ctx);
    else if (!gen_contains_identifier(f, y))
      F = riemann_times_power(F, f, factors[i + 1], ctx);
    else
      return false;
  }
  return true;
}

gen riemann_call_arguments(const vecteur& v) { return gen_from_vecteur(v, VECT_SEQUENCE); }

}  // namespace

gen cmd_split(const gen& args, const eval_context* ctx) {
  gen e, x, y, F, G;
  riemann_operands(args, e, x, y);
  if (!split_in_two(e, x, y, F, G, ctx)) return gen_from_vecteur({gen(0)});
  return gen_from_vecteur({F, G});
}

gen cmd_sum_riemann(const gen& args, const eval_context* ctx) {
  gen e, n, k;
  riemann_operands(args, e, n, k);
  // t stands for k/n. Identifiers compare by name: this one starts with a
  // blank, which no input can write, and is not one of the short names
  // (" x", " t" ...) that integration and limits make for themselves.
  const gen t = gen_from_identifier(identifier_from_string(" riemann_x"));
  const gen scaled = cmd_normal(gen_mul(subst(e, k, gen_mul(t, n), false, ctx), n), ctx);
  const gen parts = cmd_fxnd(scaled);
  if (!is_pair(parts)) return gen_from_string(not_a_riemann_sum);
  gen Gn, In, Gd, Id;
  if (!split_in_two(parts.vect()[0], n, t, Gn, In, ctx) || !split_in_two(parts.vect()[1], n, t, Gd, Id, ctx))
    return gen_from_string(not_a_riemann_sum);
  const gen G = gen_div(Gn, Gd);
  const gen I = gen_div(In, Id);
  // The integral in k itself (gone from the terms, and free of n): an
  // integral that stays unevaluated reads in the user's own variable.
  const gen N = cmd_integrate(riemann_call_arguments({subst(I, t, k, false, ctx), k, gen(0), gen(1)}), ctx);
  const gen R = cmd_limit(riemann_call_arguments({G, n, plus_infinity}), ctx);
  if ((gen_is_inf(N) && gen_is_zero(R)) || (gen_is_zero(N) && gen_is_inf(R))) return gen_from_string(not_a_riemann_sum);
  return cmd_normal(gen_mul(N, cmd_series(riemann_call_arguments({G, n, plus_infinity}), ctx)), ctx);
}

}  // namespace zarn
