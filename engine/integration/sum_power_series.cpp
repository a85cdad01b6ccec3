// Power-series sums to infinity. The ratio e(n+1)/e(n) in Gosper's normal
// form P(n+1)/P(n) * Q(n)/R(n+1) tells the shape of the term: with Q free
// of n, R of degree 0 gives P(n) z^n (summed through the antidifference of
// P(n) z^n) and R of degree 1 with an integer root J gives
// P(n) z^(n-J)/(n-J)! (summed as N(z) exp(z), N from the forward
// differences of P at J). Terms with a denominator of their own (Q
// depending on n) and higher-degree R are left to the other methods.
#include "integration/sum_power_series.h"

#include <string>

#include "arith/arith.h"
#include "arith/eval.h"
#include "arith/evalf.h"
#include "arith/parts.h"
#include "arith/pow.h"
#include "calculus/subst.h"
#include "elementary/builders.h"
#include "integration/integer_roots.h"
#include "integration/sum_command.h"
#include "integration/sum_terms.h"
#include "normal/normal.h"
#include "normal/rational_form.h"
#include "normal/variable_lists.h"
#include "poly/poly_convert.h"
#include "poly/poly_first_var.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/construct.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

namespace {

gen series_value_at(const gen& e, const gen& n, const gen& k, const eval_context* ctx) {
  return gen_eval(subst(e, n, k, false, ctx), eval_context_eval_level(ctx), ctx);
}

// A numeric z of modulus at least 1: the series diverges (or its closed
// form would be an analytic continuation), so the other methods decide.
bool series_outside_unit_disc(const gen& z, const eval_context* ctx) {
  const gen m = gen_evalf(gen_abs(z, ctx), 1, ctx);
  return m.type == _DOUBLE_ && m.dbl >= 1.0;
}

// s such that e(n) = s * P(n) * scale(n) for every n >= a where the term is
// defined: read off at the first k >= a where P(k) is not zero.
bool series_normalising_value(const gen& e, const gen& n, const gen& Pexpr, int a, int dp,
                       gen (*scale)(const gen& k, const gen& z, int J), const gen& z, int J, gen& s,
                       const eval_context* ctx) {
  for (int k = a; k <= a + dp + 1; ++k) {
    const gen Pk = cmd_ratnormal(series_value_at(Pexpr, n, gen(k), ctx));
    if (gen_is_zero(Pk)) continue;
    s = cmd_ratnormal(gen_div(series_value_at(e, n, gen(k), ctx), gen_mul(Pk, scale(gen(k), z, J))));
    return !gen_is_undef(s);
  }
  return false;
}

gen series_geometric_scale(const gen& k, const gen& z, int) { return gen_pow(z, k, nullptr); }

gen series_exponential_scale(const gen& k, const gen& z, int J) {
  const int i = k.val - J;
  return gen_div(gen_pow(z, gen(i), nullptr), gen_factorial(static_cast<unsigned>(i)));
}

}  // namespace

power_series_outcome sum_power_series(const gen& e, const gen& n, int a, gen& result, const eval_context* ctx) {
  vecteur vars;
  polynome P, Q, R;
  if (!hypergeometric_ratio_split(e, n, vars, P, Q, R, ctx)) return power_series_outcome::handed_over;
  if (polynome_first_degree(Q) != 0) return power_series_outcome::handed_over;
  const int dh = polynome_first_degree(R);
  const int dp = polynome_first_degree(P);
  if (dh < 0 || dh > 1 || dp < 0) return power_series_outcome::handed_over;
  const gen Pexpr = r2e_gen(gen_from_polynome(P), vars, ctx);
  const vecteur tail(vars.begin() + 1, vars.end());
  const gen Qc = r2e_gen(polynome_coeffs_in_var(Q, 1).front(), tail, ctx);
  const gen Rlead = r2e_gen(polynome_coeffs_in_var(R, 1).front(), tail, ctx);
  const gen z = cmd_ratnormal(gen_div(Qc, Rlead));
  if (series_outside_unit_disc(z, ctx)) return power_series_outcome::handed_over;

  gen s, sum;
  if (dh == 0) {
    // e(n) = s P(n) z^n; the sum of P(n) z^n over n >= a is -F(a) for the
    // antidifference F, which tends to 0 at infinity while |z| < 1.
    if (!series_normalising_value(e, n, Pexpr, a, dp, series_geometric_scale, z, 0, s, ctx))
      return power_series_outcome::handed_over;
    gen rest(0);
    const gen F = discrete_antiderivative(gen_mul(Pexpr, gen_pow(z, n, ctx)), n, rest, ctx);
    if (!gen_is_zero(rest)) raise_bad_argument_value_msg("Unable to sum " + gen_print(rest, ctx));
    sum = gen_neg(series_value_at(F, n, gen(a), ctx));
  } else {
    const vecteur roots = polynome_integer_roots(R);
    if (roots.size() != 1 || roots.front().type != _SMALLINT_) return power_series_outcome::declined;
    const int J = roots.front().val;
    if (J > a) {
      // Terms before n = J hold the factorial of a negative integer.
      result = symbol_undef;
      return power_series_outcome::summed;
    }
    if (!series_normalising_value(e, n, Pexpr, a, dp, series_exponential_scale, z, J, s, ctx))
      return power_series_outcome::handed_over;
    // The sum over i >= 0 of P(J+i) z^i/i! is N(z) exp(z), N holding the
    // forward differences of P at J over k!.
    vecteur diffs;
    for (int i = 0; i <= dp; ++i) diffs.push_back(cmd_ratnormal(series_value_at(Pexpr, n, gen(J + i), ctx)));
    gen N(0);
    for (int k = 0; k <= dp; ++k) {
      N = gen_add(N, gen_div(gen_mul(diffs.front(), gen_pow(z, gen(k), ctx)), gen_factorial(static_cast<unsigned>(k))));
      for (int i = 0; i + 1 < static_cast<int>(diffs.size()); ++i) diffs[i] = gen_sub(diffs[i + 1], diffs[i]);
      diffs.pop_back();
    }
    sum = gen_mul(N, symb_exp(z));
    // A start beyond J: the terms for J <= n < a are taken off.
    for (int i = 0; i < a - J; ++i) {
      check_user_interruption();
      const gen Pi = series_value_at(Pexpr, n, gen(J + i), ctx);
      sum = gen_sub(sum, gen_div(gen_mul(Pi, gen_pow(z, gen(i), ctx)), gen_factorial(static_cast<unsigned>(i))));
    }
  }
  result = cmd_ratnormal(gen_mul(s, sum));
  return power_series_outcome::summed;
}

}  // namespace zarn
