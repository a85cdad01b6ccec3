// Power-series sums to infinity. The ratio e(n+1)/e(n) in Gosper's normal
// form P(n+1)/P(n) * Q(n)/R(n+1), with the factors of Q split off once
// more into f(n)/f(n+1) * g/h(n+1), tells the shape of the term
// s P(n)/f(n) T(n): h of degree 0 gives T(n) = z^n (summed through the
// antidifference of P(n) z^n), h of degree 1 with an integer root J gives
// T(n) = z^(n-J)/(n-J)! (summed as N(z) exp(z), N from the forward
// differences of P at J), and h = C (d n - O)...(d n - O - d + 1) gives
// T(n) = Z^(d n - O)/(d n - O)!, every d-th term of an exponential series
// picked out by the d-th roots of unity. A denominator f with rational
// roots r divides the power E^m of the series by m - r: multiplied by
// E^(-1-r), integrated from 0 and multiplied by E^r (the inverse of the
// operator E d/dE - r).
#include "integration/sum_power_series.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "arith/arith.h"
#include "arith/equal.h"
#include "arith/eval.h"
#include "arith/evalf.h"
#include "arith/parts.h"
#include "arith/pow.h"
#include "calculus/limit.h"
#include "calculus/rewrite.h"
#include "calculus/series.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "elementary/elementary_builders.h"
#include "elementary/evalc.h"
#include "elementary/parts_commands.h"
#include "elementary/sqrt_log_commands.h"
#include "elementary/sto.h"
#include "integration/integer_roots.h"
#include "integration/integrate_core.h"
#include "integration/shift_helpers.h"
#include "integration/sum_command.h"
#include "integration/sum_terms.h"
#include "linalg/root_commands.h"
#include "normal/normal.h"
#include "normal/rational_form.h"
#include "normal/variable_lists.h"
#include "poly/poly_convert.h"
#include "poly/poly_div.h"
#include "poly/poly_first_var.h"
#include "poly/poly_gcd.h"
#include "prog/purge_commands.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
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

enum class number_kind { approximate, undefined };

// g holds a double or long float (approximate), or undef or an infinity
// (undefined).
bool holds_number_of_kind(const gen& g, number_kind kind) {
  if (kind == number_kind::approximate && (g.type == _DOUBLE_ || g.type == _LONGFLOAT)) return true;
  if (kind == number_kind::undefined && (gen_is_undef(g) || gen_is_inf(g))) return true;
  if (g.type == _COMPLEX) return holds_number_of_kind(g.pair()[0], kind) || holds_number_of_kind(g.pair()[1], kind);
  if (g.type == _SYMB) return holds_number_of_kind(g.symb().argument, kind);
  if (g.type == _VECT) {
    for (const gen& x : g.vect())
      if (holds_number_of_kind(x, kind)) return true;
  }
  return false;
}

// z exact (no approximate number in it) of modulus 1 and not 1.
bool series_on_unit_circle(const gen& z, const eval_context* ctx) {
  if (holds_number_of_kind(z, number_kind::approximate) || gen_is_one(z)) return false;
  return gen_is_zero(cmd_ratnormal(gen_sub(gen_mul(z, cmd_conj(z, ctx)), gen(1))));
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

// R = C (dh n - O)(dh n - O - 1)...(dh n - O - dh + 1) with O an integer
// (Rlead the leading coefficient of R as an expression): true with O and C.
bool every_dth_term_shape(const polynome& R, const gen& n, int dh, const vecteur& vars, const gen& Rlead, int& O,
                          gen& C, const eval_context* ctx) {
  const vecteur tail(vars.begin() + 1, vars.end());
  const vecteur Rc = polynome_coeffs_in_var(R, 1);
  const gen F1 = r2e_gen(Rc[1], tail, ctx);
  const gen O_gen = cmd_ratnormal(gen_sub(gen_neg(gen_div(F1, Rlead)), gen_div(gen(dh - 1), gen(2))));
  if (O_gen.type != _SMALLINT_) return false;
  O = O_gen.val;
  const gen dhdh = gen_pow(gen(dh), gen(dh), ctx);
  C = cmd_ratnormal(gen_div(Rlead, dhdh));
  gen G(1);
  for (int k = 0; k < dh; ++k) G = gen_mul(G, gen_sub(gen_mul(gen(dh), n), gen(O + k)));
  const gen Rexpr = r2e_gen(gen_from_polynome(R), vars, ctx);
  return gen_is_zero(cmd_ratnormal(gen_sub(Rexpr, gen_mul(C, G))));
}

// The powers m = -O modulo dh of the exponential sum of the values (see
// series_exponential_sum) at E: (1/dh) sum over k of w^(-k t) S(E w^k),
// w = exp(2 i pi/dh), keeps the powers m = t modulo dh.
gen every_dth_exponential_sum(const vecteur& values, const gen& E, int dh, int O, const eval_context* ctx) {
  const int t = ((-O) % dh + dh) % dh;
  gen sum(0);
  for (int k = 0; k < dh; ++k) {
    const gen w = dh == 2 ? gen(k == 0 ? 1 : -1)
                          : gen_eval(symb_exp(gen_div(gen_mul(gen(2 * k), gen_mul(imaginary_unit, symbol_pi)), gen(dh))),
                                     eval_context_eval_level(ctx), ctx);
    const gen wt = dh == 2 ? gen((k * t) % 2 == 0 ? 1 : -1) : gen_pow(w, gen(-k * t), ctx);
    sum = gen_add(sum, gen_mul(wt, series_exponential_sum(values, gen_mul(E, w), ctx)));
  }
  return gen_div(sum, gen(dh));
}

// R = C (dh n - O)(dh n - O - 1)...(dh n - O - dh + 1): the term is
// s P(n) Z^(dh n - O)/(dh n - O)! with Z^dh = Q/C, summed as the powers
// m = dh n - O of the exponential series, picked out by the dh-th roots of
// unity w: (1/dh) sum over k of w^(-k t) S(Z w^k) keeps m = t mod dh.
power_series_outcome sum_every_dth_term(const gen& e, const gen& n, int a, int dh, const polynome& P,
                                        const polynome& R, const vecteur& vars, const gen& Qc, const gen& Rlead,
                                        gen& result, const eval_context* ctx) {
  int O;
  gen C;
  if (!every_dth_term_shape(R, n, dh, vars, Rlead, O, C, ctx)) return power_series_outcome::declined;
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
  gen sum = every_dth_exponential_sum(values, Z, dh, O, ctx);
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

// The sum of e(n) = s P(n) T(n) (no denominator of its own) for n >= a:
// g / h(n+1) = T(n+1)/T(n) with g free of n.
power_series_outcome sum_without_denominator(const gen& e, const gen& n, int a, const polynome& P, const polynome& g,
                                             const polynome& R, const vecteur& vars, gen& result,
                                             const eval_context* ctx) {
  const int dh = polynome_first_degree(R);
  const int dp = polynome_first_degree(P);
  const gen Pexpr = r2e_gen(gen_from_polynome(P), vars, ctx);
  const vecteur tail(vars.begin() + 1, vars.end());
  const gen Qc = r2e_gen(polynome_coeffs_in_var(g, 1).front(), tail, ctx);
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

// The sum of a real term in a form without i when there is one: a
// square root of a negative value (Z = -x^2 under a root of the series
// variable) gives complex logarithms whose imaginary parts cancel, which
// evalc writes as real functions. A form evalc cannot free of i is kept.
gen real_form(const gen& sum, const gen& e, const eval_context* ctx) {
  if (gen_contains_complex(e)) return sum;
  const gen real = cmd_evalc(sum, ctx);
  return gen_contains_complex(real) ? sum : cmd_ratnormal(real);
}

// How many series variables are alive (sums inside sums).
int series_variable_depth = 0;

// The identifier of the series variable: real in [-1, 1] (so that the
// integrals take no absolute values), purged on every exit. The names of
// nested series differ: a context's table knows variables by name.
class series_variable {
 public:
  explicit series_variable(const eval_context* ctx)
      : ctx_(ctx), E_(gen_from_identifier(identifier_from_string(" x" + std::to_string(series_variable_depth)))) {
    assume_in_interval(E_, gen(-1), gen(1), true, true, ctx);
    ++series_variable_depth;
  }
  ~series_variable() {
    --series_variable_depth;
    try {
      cmd_purge(E_, ctx_);
    } catch (const std::exception&) {
      // Nothing left to remove.
    }
  }
  series_variable(const series_variable&) = delete;
  series_variable& operator=(const series_variable&) = delete;
  const gen& get() const { return E_; }

 private:
  const eval_context* ctx_;
  gen E_;
};

// The smallest integer above the rational r.
long long integer_above(const gen& r) {
  if (r.type == _SMALLINT_) return static_cast<long long>(r.val) + 1;
  return static_cast<long long>(std::floor(gen_evalf_double(r, 1, nullptr).dbl)) + 1;
}

// The sum of e(n) = s P(n)/f(n) T(n) for n >= a, f of positive degree,
// with T(n) = B(n) Z^m(n) (m(n) = d n - O the power of the term n, B(n) 1
// or the inverse of m(n)!). From a start past the roots of f, P/f is split
// into partial fractions: the polynomial part sums as a series without
// denominator, and each A/(n - r) as the series of B(n) E^m(n) with its
// powers divided by m - (d r - O) (inverse_euler_operators); the whole is
// taken at E = Z. The terms before that start are added one by one.
power_series_outcome sum_with_denominator(const gen& e, const gen& n, int a, const polynome& P, const polynome& f,
                                          const polynome& g, const polynome& h, const vecteur& vars, gen& result,
                                          const eval_context* ctx) {
  int f_degree = 0;
  gen f_leading;
  vecteur roots;
  if (!squarefree_roots_in_first_var(f, f_degree, f_leading, roots, ctx)) return power_series_outcome::handed_over;
  const vecteur tail(vars.begin() + 1, vars.end());
  const gen gc = r2e_gen(polynome_coeffs_in_var(g, 1).front(), tail, ctx);
  const gen hlead = r2e_gen(polynome_coeffs_in_var(h, 1).front(), tail, ctx);
  const int dh = polynome_first_degree(h);
  // The power m(n) = d n - O, the first n of the series and the value Z
  // of the series variable.
  int d = 1, O = 0;
  long long start = a;
  gen Z;
  bool boundary = false;
  if (dh == 0) {
    Z = cmd_ratnormal(gen_div(gc, hlead));
    // On the unit circle (z = -1, z = i) a term P(n)/f(n) z^n that tends
    // to 0 still sums (Dirichlet), to the limit of the closed form from
    // inside the disc (Abel), which is its value there when it has one.
    boundary = polynome_first_degree(P) < polynome_first_degree(f) && series_on_unit_circle(Z, ctx);
    if (series_outside_unit_disc(Z, ctx) && !boundary) return power_series_outcome::handed_over;
  } else if (dh == 1) {
    const vecteur J = polynome_integer_roots(h);
    if (J.size() != 1 || J.front().type != _SMALLINT_) return power_series_outcome::declined;
    O = start = J.front().val;
    Z = cmd_ratnormal(gen_div(gc, hlead));
  } else {
    gen C;
    if (!every_dth_term_shape(h, n, dh, vars, hlead, O, C, ctx)) return power_series_outcome::declined;
    d = dh;
    start = O >= 0 ? (O + dh - 1) / dh : -((-O) / dh);
    const gen Zdh = cmd_ratnormal(gen_div(gc, C));
    Z = dh == 2 ? cmd_sqrt(Zdh, ctx) : gen_pow(Zdh, gen_div(gen(1), gen(dh)), ctx);
  }
  // A root of f at an integer of the range: a term with denominator 0.
  long long from = std::max<long long>(a, start);
  for (const gen& r : roots) {
    if (r.type == _SMALLINT_ && r.val >= a) {
      result = symbol_undef;
      return power_series_outcome::summed;
    }
    from = std::max(from, integer_above(r));
  }
  // Past this many terms before the series the sum is left to the caller.
  constexpr long long max_head_terms = 10000;
  if (from - a > max_head_terms) return power_series_outcome::handed_over;
  gen head;
  if (!series_defined_head(e, n, a, static_cast<int>(from), head, ctx)) {
    result = symbol_undef;
    return power_series_outcome::summed;
  }
  const gen Pexpr = r2e_gen(gen_from_polynome(P), vars, ctx);
  const gen fexpr = r2e_gen(gen_from_polynome(f), vars, ctx);
  const int dp = polynome_first_degree(P);
  const auto power_at = [&](long long k) { return static_cast<int>(d * k - O); };
  const auto inverse_factorial = [&](long long k) {
    return dh == 0 ? gen(1) : gen_inv(gen_factorial(static_cast<unsigned>(power_at(k))), ctx);
  };
  // s = e(k) f(k) / (P(k) B(k) Z^m(k)) at the first k from the start
  // where P(k) is not 0.
  gen s;
  bool found = false;
  for (long long k = from; k <= from + dp + 1 && !found; ++k) {
    const gen Pk = cmd_ratnormal(series_value_at(Pexpr, n, gen(static_cast<int>(k)), ctx));
    if (gen_is_zero(Pk)) continue;
    const gen K(static_cast<int>(k));
    const gen scale = gen_mul(gen_mul(Pk, inverse_factorial(k)), gen_pow(Z, gen(power_at(k)), ctx));
    s = cmd_ratnormal(gen_div(gen_mul(series_value_at(e, n, K, ctx), series_value_at(fexpr, n, K, ctx)), scale));
    found = !gen_is_undef(s);
  }
  if (!found) return power_series_outcome::handed_over;
  series_variable variable(ctx);
  const gen& E = variable.get();
  // The sum of p(n) B(n) E^m(n) for n >= from, p a polynomial in n.
  const auto series_of = [&](const gen& p, int p_degree) {
    if (dh == 0) {
      // -F(from) for the antidifference F of p(n) E^n, which tends to 0 at
      // infinity while |E| < 1.
      gen rest(0);
      const gen F = discrete_antiderivative(gen_mul(p, gen_pow(E, n, ctx)), n, rest, ctx);
      if (!gen_is_zero(rest)) raise_bad_argument_value_msg("Unable to sum " + gen_print(rest, ctx));
      return gen_neg(series_value_at(F, n, gen(static_cast<int>(from)), ctx));
    }
    // Every power m >= 0 of p((m + O)/d) E^m/m! (only the powers m = -O
    // modulo d when d > 1), less the terms before from.
    vecteur values;
    for (int l = 0; l <= p_degree; ++l)
      values.push_back(cmd_ratnormal(series_value_at(p, n, gen_div(gen(l + O), gen(d)), ctx)));
    gen S = dh == 1 ? series_exponential_sum(values, E, ctx) : every_dth_exponential_sum(values, E, dh, O, ctx);
    for (long long k = start; k < from; ++k) {
      check_user_interruption();
      if (power_at(k) < 0) continue;
      S = gen_sub(S, gen_mul(gen_mul(series_value_at(p, n, gen(static_cast<int>(k)), ctx), inverse_factorial(k)),
                             gen_pow(E, gen(power_at(k)), ctx)));
    }
    return S;
  };
  // P/f = q + sum of A/(n - r) over the roots r of f, A = P(r)/f'(r), and
  // 1/(n - r) = d/(m - (d r - O)): one integration for each root, of the
  // series with p = 1 (the operators of a product of roots, applied one
  // after the other, integrate logarithms, whose branches the integrator
  // does not always keep real).
  polynome q, remainder;
  if (!polynome_divrem_by_leading(P, f, q, remainder, true)) return power_series_outcome::handed_over;
  gen S(0);
  if (!q.coord.empty())
    S = series_of(r2e_gen(gen_from_polynome(q), vars, ctx), polynome_first_degree(q));
  const gen geometric = series_of(gen(1), 0);
  const gen fprime = r2e_gen(gen_from_polynome(polynome_derivative_first_var(f)), vars, ctx);
  for (const gen& r : roots) {
    gen part = geometric;
    const gen power = gen_sub(gen_mul(gen(d), r), gen(O));
    if (!inverse_euler_operators(part, E, vecteur_of1(power), gen_inv(gen(d), ctx), ctx))
      return power_series_outcome::handed_over;
    const gen A = cmd_ratnormal(gen_div(series_value_at(Pexpr, n, r, ctx), series_value_at(fprime, n, r, ctx)));
    S = gen_add(S, gen_mul(A, part));
  }
  result = real_form(cmd_ratnormal(gen_add(gen_mul(s, series_value_at(S, E, Z, ctx)), head)), e, ctx);
  // A closed form without value on the circle leaves the sum to the caller.
  if (boundary && holds_number_of_kind(result, number_kind::undefined)) {
    result = gen(0);
    return power_series_outcome::handed_over;
  }
  return power_series_outcome::summed;
}

}  // namespace

power_series_outcome sum_power_series(const gen& e, const gen& n, int a, gen& result, const eval_context* ctx) {
  vecteur vars;
  polynome P, Q, R;
  if (!hypergeometric_ratio_split(e, n, vars, P, Q, R, ctx)) return power_series_outcome::handed_over;
  // Q(n)/R(n+1) = f(n)/f(n+1) * g(n+1)/h(n+1): the factors of Q that a
  // shift of R meets make the denominator f of the term (f = 1, h = R and
  // g = Q when Q is free of n).
  polynome f, h, g;
  gosper_normal_form(polynome_shift_first_var(R, gen(1)), Q, f, h, g);
  h = polynome_shift_first_var(h, gen(-1));
  const polynome common = polynome_gcd(P, f);
  if (polynome_first_degree(common) > 0) {
    P = polynome_div(P, common);
    f = polynome_div(f, common);
  }
  if (polynome_first_degree(g) != 0) return power_series_outcome::handed_over;
  if (polynome_first_degree(h) < 0 || polynome_first_degree(P) < 0) return power_series_outcome::handed_over;
  if (polynome_first_degree(f) > 0) return sum_with_denominator(e, n, a, P, f, g, h, vars, result, ctx);
  return sum_without_denominator(e, n, a, P, g, h, vars, result, ctx);
}

bool squarefree_roots_in_first_var(const polynome& f, int& degree, gen& leading, vecteur& roots,
                                   const eval_context* ctx) {
  degree = polynome_first_degree(f);
  const vecteur coefficients = polynome_coeffs_in_var(f, 1);
  if (degree < 0 || coefficients.empty()) return false;
  leading = coefficients.front();
  for (int k = 2; k <= f.dim; ++k)
    if (polynome_degree_in_var(f, k) > 0) return false;
  roots.clear();
  if (degree == 0) return true;
  // The coefficients are numbers now; cleared of denominators for the
  // search of linear factors.
  for (const gen& c : coefficients)
    if (!gen_is_integer(c) && c.type != _FRAC) return false;
  vecteur integral = coefficients;
  gen den(1);
  vecteur_common_denominator(integral, den, ctx);
  polynome u = polynome_from_univariate_vecteur(integral);
  if (polynome_first_degree(polynome_gcd(u, polynome_derivative_first_var(u))) > 0) return false;
  roots = rational_roots_of_polynome(u, false);
  if (static_cast<int>(roots.size()) != degree) return false;
  for (const gen& r : roots)
    if (!gen_is_integer(r) && r.type != _FRAC) return false;
  std::sort(roots.begin(), roots.end(), [ctx](const gen& x, const gen& y) { return gen_is_greater(y, x, ctx); });
  return true;
}

bool inverse_euler_operators(gen& R, const gen& E, const vecteur& roots, gen c, const eval_context* ctx) {
  for (const gen& r : roots) {
    check_user_interruption();
    gen u = r, v(1);
    if (r.type == _FRAC) gen_split_num_den(r, u, v);
    if (!gen_is_one(v)) {
      // a_m E^m / (m - u/v) = v a_m (E^v)^m / (v m - u): the power v m of
      // E^v is divided by v m - u, and v is taken back from c.
      c = gen_div(c, v);
      R = series_value_at(R, E, gen_pow(E, v, ctx), ctx);
    }
    gen rest(0);
    gen F = integrate_with_remainder(gen_mul(R, gen_pow(E, gen_sub(gen(-1), u), ctx)), E, rest, ctx);
    if (!gen_is_zero(rest)) return false;
    // The antiderivative that vanishes at 0: every power of the integrand
    // is above -1, so the limit is finite unless the integration went
    // astray.
    const gen at_zero = gen_limit(F, E, gen(0), 1, ctx);
    if (gen_is_undef(at_zero) || gen_is_inf(at_zero) || !gen_collect_nodes_of_op(at_zero, fn_limit).empty())
      return false;
    R = cmd_ratnormal(gen_mul(gen_sub(F, at_zero), gen_pow(E, u, ctx)));
    if (!gen_is_one(v)) R = cmd_ratnormal(series_value_at(R, E, gen_pow(E, gen_inv(v, ctx), ctx), ctx));
  }
  R = gen_div(R, c);
  return true;
}

void assume_in_interval(const gen& x, const gen& low, const gen& high, bool low_closed, bool high_closed,
                        const eval_context* ctx) {
  gen real_type(1);
  real_type.subtype = SMALLINT_TYPE_TAG;
  vecteur open_ends;
  if (!low_closed) open_ends.push_back(low);
  if (!high_closed) open_ends.push_back(high);
  const gen range = gen_from_vecteur(vecteur_of2(low, high), VECT_LINE);
  const vecteur record{real_type, gen_from_vecteur(vecteur_of1(range)), gen_from_vecteur(std::move(open_ends))};
  sto_assign(gen_from_vecteur(record, VECT_ASSUME), x, ctx);
}

}  // namespace zarn
