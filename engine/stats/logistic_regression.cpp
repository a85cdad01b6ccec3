/*
 * Fits a logistic curve to a list of amounts per period by two straight-line fits, and plots the
 * fitted rate. The first line, of ratio against running total, gives the final total; the second,
 * of a logarithm against time, needs that total and places the curve in time. Both commands go
 * through logistic_fit, which hands back the time range and the first fit's correlation by
 * reference, so the plot can read them only after that call.
 */
#include "stats/logistic_regression.h"

#include <ostream>

#include "arith/arith.h"
#include "arith/evalf.h"
#include "elementary/exp_command.h"
#include "elementary/hyperbolic_commands.h"
#include "elementary/sqrt_log_commands.h"
#include "prog/commands.h"
#include "session/context.h"
#include "stats/data_arguments.h"
#include "stats/regression_plots.h"
#include "stats/regressions.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/print.h"

namespace zarn {

namespace {

// Samples needed to estimate the cumulative before the first one from the
// first five.
constexpr std::size_t min_samples_for_initial_guess = 20;

// The least-squares line of ys against xs: slope and intercept.
void fit_line(const vecteur& xs, const vecteur& ys, gen& slope, gen& intercept, gen& correlation,
              const eval_context* ctx) {
  const gen data = gen_from_vecteur(vecteur_of2(gen_from_vecteur(xs), gen_from_vecteur(ys)), VECT_SEQUENCE);
  const gen line = cmd_linear_regression(data, ctx);
  slope = line.vect()[0];
  intercept = line.vect()[1];
  correlation = cmd_correlation(data, ctx);
}

// P0 = y_0/(exp(a) - 1), the sum of the geometric series of the
// productions before the first sample, where ln(y_k) = a*k + b over the
// first five samples.
gen initial_cumulative(const vecteur& y, const eval_context* ctx) {
  vecteur k, logs;
  for (int i = 0; i < 5; ++i) {
    k.push_back(gen(i));
    logs.push_back(cmd_ln(y[i], ctx));
  }
  gen a, b, r5;
  fit_line(k, logs, a, b, r5, ctx);
  // Only the slope of the fit enters, with y[0] itself rather than the fitted exp(b). For samples
  // 8, 16, 32, 64, 128, a = ln 2 and P0 = 8/(2 - 1) = 8, the limit of 4 + 2 + 1 + ...
  const gen p0 = gen_div(y[0], gen_sub(cmd_exp(a, ctx), gen(1)));
  std::ostream& log = eval_context_log_stream(ctx);
  log << "Initial cumulative estimated to " << gen_print(p0, ctx) << '\n'
      << "Correlation for 5 first years to estimate initial cumulative : " << gen_print(gen_evalf(r5, 1, ctx), ctx)
      << '\n';
  return p0;
}

}  // namespace

// args holds the samples, then a start time or an interval start..end, then optionally the
// cumulative before the first sample. tmin and tmax are written only once both ends have proved
// real.
gen logistic_fit(const gen& args, double& tmin, double& tmax, gen& R, const eval_context* ctx) {
  if (args.type != _VECT) raise_bad_argument_value(ctx);
  const vecteur& a = args.vect();
  if (a.size() != 2 && a.size() != 3) raise_invalid_dimension(ctx);
  if (a[0].type != _VECT) raise_bad_argument_value(ctx);
  const vecteur y = gen_evalf(a[0], 1, ctx).vect();
  const std::size_t n = y.size();
  gen p0;
  if (a.size() == 3) {
    p0 = gen_evalf(a[2], 1, ctx);
  } else {
    // initial_cumulative reads y[0] to y[4] without testing the size, so this check has to come
    // first.
    if (n < min_samples_for_initial_guess)
      raise_invalid_dimension_msg("Guessing initial production requires more than 20 samples");
    p0 = initial_cumulative(y, ctx);
  }
  gen from = a[1], to;
  if (gen_is_symbolic_of(a[1], fn_interval)) {
    if (!is_pair(a[1].symb().argument)) raise_bad_argument_value(ctx);
    from = a[1].symb().argument.vect()[0];
    to = a[1].symb().argument.vect()[1];
  } else {
    to = gen_add(from, gen(static_cast<int>(n) - 1));
  }
  double start = 0, end = 0;
  if (!stats_real_double(from, start, ctx) || !stats_real_double(to, end, ctx)) raise_bad_argument_value(ctx);
  tmin = start;
  tmax = end;
  // The end counts as a full unit of time, hence the + 1: 20 samples from 2000 give end = 2019 and
  // dt = 1, while 40 samples over 2000..2019 give dt = 0.5.
  const double dt = (end + 1 - start) / n;

  // Cumulatives C_k and ratios Q_k = y_k/C_k; the logistic model makes Q
  // an affine function of C that vanishes at the total.
  vecteur c, q;
  gen cumulative = p0;
  for (const gen& yk : y) {
    // The sample is added before the division, so C_k includes y_k: with P0 = 8 and y_0 = 8, C_0 =
    // 16 and Q_0 = 0.5.
    cumulative = gen_add(cumulative, yk);
    c.push_back(cumulative);
    q.push_back(gen_div(yk, cumulative));
  }
  gen A, B;
  fit_line(c, q, A, B, R, ctx);
  const gen total = gen_neg(gen_div(B, A));
  std::ostream& log = eval_context_log_stream(ctx);
  log << "Pinstant=" << gen_print(A, ctx) << "*Pcumul+" << gen_print(B, ctx) << '\n'
      << "Correlation " << gen_print(R, ctx) << ", Estimated total P=" << gen_print(total, ctx) << '\n'
      << "Returning estimated Pcumul, Pinstant, Ptotal, Pinstantmax, tmax, R" << '\n';

  // ln(Ptotal/C - 1) = P*t + Q0 on the sample times.
  vecteur t, l;
  for (std::size_t k = 0; k < n; ++k) {
    t.push_back(gen(start + k * dt));
    l.push_back(cmd_ln(gen_sub(gen_div(total, c[k]), gen(1)), ctx));
  }
  gen P, Q0, unused;
  // This fit's correlation is dropped; the R returned stays that of Q against C.
  fit_line(t, l, P, Q0, unused, ctx);
  const gen x = gen_from_identifier(identifier_from_cstring("x"));
  const gen u = gen_add(gen_mul(P, x), Q0);
  const gen rate = gen_mul(total, B);
  // The rate total*B*e^u/(1 + e^u)^2 is written as total*B/2/(1 + cosh(u)). It peaks where u = 0,
  // at x = -Q0/P, and since cosh(0) = 1 its height there is total*B/4.
  return gen_from_vecteur(vecteur{gen_div(total, gen_add(gen(1), cmd_exp(u, ctx))),
                                  gen_div(gen_div(rate, gen(2)), gen_add(gen(1), cmd_cosh(u, ctx))), total,
                                  gen_div(rate, gen(4)), gen_neg(gen_div(Q0, P)), R});
}

gen cmd_logistic_regression(const gen& args, const eval_context* ctx) {
  double tmin = 0, tmax = 0;
  gen R;
  return logistic_fit(args, tmin, tmax, R, ctx);
}

gen cmd_logistic_regression_plot(const gen& args, const eval_context* ctx) {
  vecteur attributes;
  bool show_equation = false, show_correlation = false;
  const gen data = regression_plot_arguments(args, attributes, show_equation, show_correlation, ctx);
  double tmin = 0, tmax = 0;
  gen R;
  const gen fit = logistic_fit(data, tmin, tmax, R, ctx);
  if (show_correlation) attributes.push_back(gen_from_string("R2=" + gen_print(gen_mul(R, R), ctx)));
  if (fit.type != _VECT || fit.vect().empty()) raise_bad_argument_value(ctx);
  // Entry 1 is the rate as an expression in x. The curve runs past the samples by the length of
  // their range: 2000..2019 is drawn up to 2038.
  return regression_curve(fit.vect()[1], tmin, tmax + (tmax - tmin), attributes, ctx);
}

}  // namespace zarn
