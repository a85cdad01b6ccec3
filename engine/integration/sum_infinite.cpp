// Sums with an infinite bound by their own methods, tried by the definite
// sum before the discrete antiderivative: trigonometric terms split into
// exponential parts, power-series terms summed in closed form, and rational
// terms summed through the residues of pi cot(pi n) times the term.
#include "integration/sum_infinite.h"

#include <vector>

#include "arith/arith.h"
#include "arith/compare.h"
#include "arith/equal.h"
#include "calculus/limit.h"
#include "calculus/linearise.h"
#include "calculus/rewrite.h"
#include "calculus/simplify.h"
#include "calculus/subst.h"
#include "calculus/taylor.h"
#include "calculus/trig_rewrite.h"
#include "elementary/commands.h"
#include "elementary/elementary_builders.h"
#include "integration/residue.h"
#include "integration/residue_integrand.h"
#include "integration/sum_power_series.h"
#include "normal/normal.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

gen sum_term_or_zero(const gen& e, const gen& n, const gen& k, const vecteur& poles, const eval_context* ctx) {
  if (vecteur_position(poles, k) > 0) return gen(0);
  return subst_quoted(e, n, k, ctx);
}

namespace {

bool sum_infinite_is_small_int(const gen& g) { return g.type == _SMALLINT_; }

// The rational method: the sum over all integers is minus the sum of the
// residues of pi cot(pi n) e(n) at the poles of e; a one-sided sum of an
// even term is half of it, corrected by the terms between 0 and a.
bool sum_infinite_rational(const gen& e, const gen& n, gen a, gen b, gen& result, const eval_context* ctx) {
  gen ka, kb, kk;
  const int kind = residue_integrand_kind(e, n, ka, kb, kk, ctx);
  if (kind != 2) return false;
  const bool whole = gen_is_inf(a) && gen_is_plus_infinity(b) && !gen_is_plus_infinity(a);
  if (!gen_is_zero(gen_limit(e, n, plus_infinity, 0, ctx))) {
    result = symbol_undef;
    return true;
  }
  if (!whole) {
    if (parity_test(e, n, ctx) != 1) return false;
    if (gen_is_inf(a)) {
      a = gen_neg(b);
      b = plus_infinity;
    }
    if (!sum_infinite_is_small_int(a)) return false;
  }
  const vecteur poles = singular_points_distinct(e, n, ctx);
  const gen pin = gen_mul(symbol_pi, n);
  const gen w = gen_div(gen_mul(gen_mul(symbol_pi, e), symb_cos(pin)), symb_sin(pin));
  gen D(0);
  for (const gen& p : poles) {
    if (gen_is_integer_inline(p) && (whole || gen_is_greater_equal(p, a, ctx))) {
      result = symbol_undef;
      return true;
    }
    D = gen_add(D, residue_at(w, n, p, ctx));
  }
  if (whole) {
    result = gen_neg(D);
  } else {
    gen E(0);
    if (a.val < 1) {
      for (int k = 0; k >= a.val; --k) E = gen_add(E, sum_term_or_zero(e, n, gen(k), poles, ctx));
    } else {
      for (int k = 1; k < a.val; ++k) E = gen_sub(E, sum_term_or_zero(e, n, gen(k), poles, ctx));
    }
    result = gen_add(gen_div(gen_sub(gen_neg(sum_term_or_zero(e, n, gen(0), poles, ctx)), D), gen(2)), E);
  }
  // The residues hold cot at complex points: written with exponentials,
  // then simplified so that exp(-c) and exp(c) meet in one kernel.
  result = cmd_simplify(cmd_normal(trig2exp_rewrite(result, ctx), ctx), ctx);
  return true;
}

}  // namespace

bool sum_infinite(const gen& e, const gen& n, const gen& a, const gen& b, gen& result, const eval_context* ctx) {
  if (n.type != _IDNT) return false;
  const vecteur kernels = lvar_depending_on(e, n, false);
  const vecteur trig = gen_collect_nodes_of_ops(gen_from_vecteur(kernels, VECT_LIST), {fn_sin, fn_cos, fn_tan});
  if (!trig.empty()) {
    // Each exponential part summed on its own; one failure fails the sum.
    vecteur exps;
    exps.reserve(trig.size());
    for (const gen& t : trig) exps.push_back(trig2exp_rewrite(t, ctx));
    vecteur pairs;
    lin_exp_pairs(subst_vecteur(e, trig, exps, true, ctx), pairs, ctx);
    gen total(0);
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
      gen part;
      if (!sum_infinite(gen_mul(pairs[i], symb_exp(pairs[i + 1])), n, a, b, part, ctx)) return false;
      total = gen_add(total, part);
    }
    result = total;
    return true;
  }
  if (gen_is_plus_infinity(b) && sum_infinite_is_small_int(a)) {
    switch (sum_power_series(e, n, a.val, result, ctx)) {
      case power_series_outcome::summed:
        return true;
      case power_series_outcome::declined:
        return false;
      case power_series_outcome::handed_over:
        break;
    }
  }
  return sum_infinite_rational(e, n, a, b, result, ctx);
}

}  // namespace zarn
