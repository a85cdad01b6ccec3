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
#include "calculus/rewrite.h"
#include "elementary/builders.h"
#include "elementary/command_table.h"
#include "elementary/sqrt_log_commands.h"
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

// Whether the term at n = k holds the factorial of a negative integer (the
// series has not started there). A term whose ratio lost a vanishing
// factor, such as n z^n/n! at n = 0, is defined and adds its value.
bool series_term_before_start(const gen& e, const gen& n, int k, const eval_context* ctx) {
  for (const gen& f : gen_collect_nodes_of_op(e, fn_factorial)) {
    const gen v = series_value_at(f.symb().argument, n, gen(k), ctx);
    if (v.type == _SMALLINT_ && v.val < 0) return true;
  }
  return false;
}

// The terms for a <= k < start when all of them are defined: their sum in
// head and true; false when one of them lies before the series' start.
bool series_defined_head(const gen& e, const gen& n, int a, int start, gen& head, const eval_context* ctx) {
  head = gen(0);
  for (int k = a; k < start; ++k) {
    check_user_interruption();
    if (series_term_before_start(e, n, k, ctx)) return false;
    head = gen_add(head, series_value_at(e, n, gen(k), ctx));
  }
  return true;
}

// The sum over m >= 0 of Pm(m) E^m/m! is N(E) exp(E), N holding the
// forward differences of Pm at 0 over k! (values: Pm(0), ..., Pm(dp)).
gen series_exponential_sum(vecteur values, const gen& E, const eval_context* ctx) {
  gen N(0);
  const int dp = static_cast<int>(values.size()) - 1;
  for (int k = 0; k <= dp; ++k) {
    N = gen_add(N, gen_div(gen_mul(values.front(), gen_pow(E, gen(k), ctx)), gen_factorial(static_cast<unsigned>(k))));
    for (int i = 0; i + 1 < static_cast<int>(values.size()); ++i) values[i] = gen_sub(values[i + 1], values[i]);
    values.pop_back();
  }
  return gen_mul(N, symb_exp(E));
}

// R = C (dh n - O)(dh n - O - 1)...(dh n - O - dh + 1): the term is
// s P(n) Z^(dh n - O)/(dh n - O)! with Z^dh = Q/C, summed as the powers
// m = dh n - O of the exponential series, picked out by the dh-th roots of
// unity w: (1/dh) sum over k of w^(-k t) S(Z w^k) keeps m = t mod dh.
power_series_outcome sum_every_dth_term(const gen& e, const gen& n, int a, int dh, const polynome& P,
                                        const polynome& R, const vecteur& vars, const gen& Qc, const gen& Rlead,
                                        gen& result, const eval_context* ctx) {
  const vecteur tail(vars.begin() + 1, vars.end());
  const vecteur Rc = polynome_coeffs_in_var(R, 1);
  const gen F1 = r2e_gen(Rc[1], tail, ctx);
  const gen O_gen = cmd_ratnormal(gen_sub(gen_neg(gen_div(F1, Rlead)), gen_div(gen(dh - 1), gen(2))));
  if (O_gen.type != _SMALLINT_) return power_series_outcome::declined;
  const int O = O_gen.val;
  const gen dhdh = gen_pow(gen(dh), gen(dh), ctx);
  const gen C = cmd_ratnormal(gen_div(Rlead, dhdh));
  gen G(1);
  for (int k = 0; k < dh; ++k) G = gen_mul(G, gen_sub(gen_mul(gen(dh), n), gen(O + k)));
  const gen Rexpr = r2e_gen(gen_from_polynome(R), vars, ctx);
  if (!gen_is_zero(cmd_ratnormal(gen_sub(Rexpr, gen_mul(C, G))))) return power_series_outcome::declined;
  if (static_cast<long long>(a) * dh < O) {
    // Starts before the series' own start: undef unless the terms there are
    // defined, then they are added and the series summed from its start.
    const int start = O >= 0 ? (O + dh - 1) / dh : -((-O) / dh);
    gen head;
    if (!series_defined_head(e, n, a, start, head, ctx)) {
      result = symbol_undef;
      return power_series_outcome::summed;
    }
    const power_series_outcome r = sum_every_dth_term(e, n, start, dh, P, R, vars, Qc, Rlead, result, ctx);
    if (r == power_series_outcome::summed) result = cmd_ratnormal(gen_add(head, result));
    return r;
  }
  const gen Zdh = cmd_ratnormal(gen_div(Qc, C));
  const gen Z = dh == 2 ? cmd_sqrt(Zdh, ctx) : gen_pow(Zdh, gen_div(gen(1), gen(dh)), ctx);
  const gen Pexpr = r2e_gen(gen_from_polynome(P), vars, ctx);
  const int dp = polynome_first_degree(P);
  // s from the first n >= a where P(n) is not zero.
  gen s;
  bool found = false;
  for (int k = a; k <= a + dp + 1 && !found; ++k) {
    const gen Pk = cmd_ratnormal(series_value_at(Pexpr, n, gen(k), ctx));
    if (gen_is_zero(Pk)) continue;
    const int m = dh * k - O;
    const gen scale = gen_div(gen_pow(Z, gen(m), ctx), gen_factorial(static_cast<unsigned>(m)));
    s = cmd_ratnormal(gen_div(series_value_at(e, n, gen(k), ctx), gen_mul(Pk, scale)));
    found = !gen_is_undef(s);
  }
  if (!found) return power_series_outcome::handed_over;
  vecteur values;
  for (int l = 0; l <= dp; ++l)
    values.push_back(cmd_ratnormal(series_value_at(Pexpr, n, gen_div(gen(l + O), gen(dh)), ctx)));
  const int t = ((-O) % dh + dh) % dh;
  gen sum(0);
  for (int k = 0; k < dh; ++k) {
    const gen w = dh == 2 ? gen(k == 0 ? 1 : -1)
                          : gen_eval(symb_exp(gen_div(gen_mul(gen(2 * k), gen_mul(imaginary_unit, symbol_pi)), gen(dh))),
                                     eval_context_eval_level(ctx), ctx);
    const gen wt = dh == 2 ? gen((k * t) % 2 == 0 ? 1 : -1) : gen_pow(w, gen(-k * t), ctx);
    sum = gen_add(sum, gen_mul(wt, series_exponential_sum(values, gen_mul(Z, w), ctx)));
  }
  sum = gen_div(sum, gen(dh));
  // Terms of the series before the start: n from the first with dh n >= O
  // up to a - 1.
  for (int k = O >= 0 ? O / dh : -((-O) / dh) - 1; k < a; ++k) {
    check_user_interruption();
    const int m = dh * k - O;
    if (m < 0) continue;
    sum = gen_sub(sum, gen_div(gen_mul(series_value_at(Pexpr, n, gen(k), ctx), gen_pow(Z, gen(m), ctx)),
                               gen_factorial(static_cast<unsigned>(m))));
  }
  result = cmd_ratnormal(gen_mul(s, sum));
  return power_series_outcome::summed;
}

}  // namespace

power_series_outcome sum_power_series(const gen& e, const gen& n, int a, gen& result, const eval_context* ctx) {
  vecteur vars;
  polynome P, Q, R;
  if (!hypergeometric_ratio_split(e, n, vars, P, Q, R, ctx)) return power_series_outcome::handed_over;
  if (polynome_first_degree(Q) != 0) return power_series_outcome::handed_over;
  const int dh = polynome_first_degree(R);
  const int dp = polynome_first_degree(P);
  if (dh < 0 || dp < 0) return power_series_outcome::handed_over;
  const gen Pexpr = r2e_gen(gen_from_polynome(P), vars, ctx);
  const vecteur tail(vars.begin() + 1, vars.end());
  const gen Qc = r2e_gen(polynome_coeffs_in_var(Q, 1).front(), tail, ctx);
  const gen Rlead = r2e_gen(polynome_coeffs_in_var(R, 1).front(), tail, ctx);
  if (dh >= 2) return sum_every_dth_term(e, n, a, dh, P, R, vars, Qc, Rlead, result, ctx);
  const gen z = cmd_ratnormal(gen_div(Qc, Rlead));

  gen s, sum;
  if (dh == 0) {
    if (series_outside_unit_disc(z, ctx)) return power_series_outcome::handed_over;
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
      // Starts before n = J: undef when a term there holds the factorial of
      // a negative integer, else those terms are added to the sum from J.
      gen head;
      if (!series_defined_head(e, n, a, J, head, ctx)) {
        result = symbol_undef;
        return power_series_outcome::summed;
      }
      const power_series_outcome r = sum_power_series(e, n, J, result, ctx);
      if (r == power_series_outcome::summed) result = cmd_ratnormal(gen_add(head, result));
      return r;
    }
    if (!series_normalising_value(e, n, Pexpr, a, dp, series_exponential_scale, z, J, s, ctx))
      return power_series_outcome::handed_over;
    // The sum over i >= 0 of P(J+i) z^i/i!.
    vecteur diffs;
    for (int i = 0; i <= dp; ++i) diffs.push_back(cmd_ratnormal(series_value_at(Pexpr, n, gen(J + i), ctx)));
    sum = series_exponential_sum(diffs, z, ctx);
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
