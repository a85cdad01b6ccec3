#include "stats/regressions.h"

#include <iostream>
#include <limits>

#include "arith/arith.h"
#include "calculus/simplify.h"
#include "elementary/commands.h"
#include "elementary/exp_command.h"
#include "linalg/norms.h"
#include "normal/normal.h"
#include "session/context.h"
#include "stats/covariance_core.h"
#include "stats/data_arguments.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

namespace {

// A cell as the fit uses it: a class counts as its centre, then the
// transform applies. The centre comes first: the class 1 .. 3 stands for
// the value 2, whose logarithm is ln(2). A logarithm of a real number that
// is not positive has no real value to fit.
gen fit_value(const gen& cell, const gen& transform, const eval_context* ctx) {
  const gen value = cmd_interval2center(cell);
  if (transform.type != _FUNCTION) return value;
  const gen t = gen_apply(transform, value, ctx);
  double before = 0, after = 0;
  if (stats_real_double(value, before, ctx) && !stats_real_double(t, after, ctx)) raise_bad_argument_value(ctx);
  return t;
}

void widen_range(const gen& x, double& xmin, double& xmax, const eval_context* ctx) {
  double d = 0;
  if (!stats_real_double(x, d, ctx)) return;
  if (d < xmin) xmin = d;
  if (d > xmax) xmax = d;
}

gen function_value_ln() { return gen_from_function_ref(fn_ln, 1); }

// The sums of symbolic data give long nested quotients: a result that is
// not a number is given in normal form. Logarithms of exact data are
// simplified as well, which writes them over coprime factors: the power
// fit of [1, 2, 4] and [3, 6, 12] is then 1 and ln(3), not a quotient of
// products of ln(2), ln(3), ln(4), ln(6) and ln(12).
gen tidy(const gen& g, bool logarithms, const eval_context* ctx) {
  if (gen_is_all_numeric(g)) return g;
  return logarithms ? simplify_core(g, ctx) : cmd_normal(g, ctx);
}

// exp of a coefficient fitted to logarithms: exp(ln(27)/3) is 3.
gen exp_of_fitted(const gen& g, const eval_context* ctx) { return tidy(cmd_exp(g, ctx), true, ctx); }

// The data of covariance and correlation and their column roles, checked;
// classes count as their centres, as in the regressions.
vecteur covariance_pair(const gen& args, const eval_context* ctx) {
  gen data;
  two_variable_columns columns;
  two_variable_data_read(args, data, columns, ctx);
  check_two_variable_columns(data.vect(), columns, ctx);
  vecteur both = covariance_correlation_core(cmd_interval2center(data), gen(0), gen(0), columns.xcol, columns.ycol,
                                             columns.weights, ctx);
  for (gen& g : both) g = tidy(g, false, ctx);
  return both;
}

}  // namespace

void least_squares_fit(const gen& args, const gen& fx, const gen& fy, gen& slope, gen& intercept, double& xmin,
                       double& xmax, gen& r2, const eval_context* ctx) {
  xmin = std::numeric_limits<double>::infinity();
  xmax = -std::numeric_limits<double>::infinity();
  gen data;
  two_variable_columns columns;
  two_variable_data_read(args, data, columns, ctx);
  const vecteur& rows = data.vect();
  check_two_variable_columns(rows, columns, ctx);
  weighted_sums sums;
  if (!columns.table()) {
    for (const gen& r : rows) {
      const vecteur& row = r.vect();
      const gen x = cmd_interval2center(row[columns.xcol]);
      widen_range(x, xmin, xmax, ctx);
      sums.add(fit_value(x, fx, ctx), fit_value(row[columns.ycol], fy, ctx),
               columns.weights < 0 ? gen(1) : row[columns.weights]);
    }
  } else {
    const vecteur& head = rows.front().vect();
    for (std::size_t r = 1; r < rows.size(); ++r) {
      const vecteur& row = rows[r].vect();
      const gen x = cmd_interval2center(row[0]);
      widen_range(x, xmin, xmax, ctx);
      const gen fitted_x = fit_value(x, fx, ctx);
      for (std::size_t c = 1; c < head.size(); ++c) sums.add(fitted_x, fit_value(head[c], fy, ctx), row[c]);
    }
  }
  const gen d = gen_sub(gen_mul(sums.w, sums.sxy), gen_mul(sums.sx, sums.sy));
  const gen vx = gen_sub(gen_mul(sums.w, sums.sxx), gen_mul(sums.sx, sums.sx));
  const bool logarithms = fx.type == _FUNCTION || fy.type == _FUNCTION;
  slope = tidy(gen_div(d, vx), logarithms, ctx);
  intercept = tidy(gen_div(gen_sub(sums.sy, gen_mul(slope, sums.sx)), sums.w), logarithms, ctx);
  r2 = gen_div(gen_div(gen_mul(d, d), vx), gen_sub(gen_mul(sums.w, sums.syy), gen_mul(sums.sy, sums.sy)));
  if (debug_infolevel)
    std::cerr << gen_print(sums.sx, ctx) << ' ' << gen_print(sums.sy, ctx) << ' ' << gen_print(sums.sxy, ctx) << ' '
              << gen_print(sums.w, ctx) << ' ' << gen_print(sums.sxx, ctx) << ' ' << gen_print(sums.syy, ctx)
              << '\n';
}

gen regression_pair(const gen& args, const gen& fx, const gen& fy, const eval_context* ctx) {
  gen slope, intercept, r2;
  double xmin = 0, xmax = 0;
  least_squares_fit(args, fx, fy, slope, intercept, xmin, xmax, r2, ctx);
  return gen_from_vecteur(vecteur_of2(slope, intercept), VECT_SEQUENCE);
}

gen cmd_linear_regression(const gen& args, const eval_context* ctx) {
  return regression_pair(args, gen(0), gen(0), ctx);
}

gen cmd_exponential_regression(const gen& args, const eval_context* ctx) {
  const gen pair = regression_pair(args, gen(0), function_value_ln(), ctx);
  return gen_from_vecteur(vecteur_of2(exp_of_fitted(pair.vect()[0], ctx), exp_of_fitted(pair.vect()[1], ctx)),
                          VECT_SEQUENCE);
}

gen cmd_logarithmic_regression(const gen& args, const eval_context* ctx) {
  return regression_pair(args, function_value_ln(), gen(0), ctx);
}

gen cmd_power_regression(const gen& args, const eval_context* ctx) {
  const gen ln = function_value_ln();
  const gen pair = regression_pair(args, ln, ln, ctx);
  return gen_from_vecteur(vecteur_of2(pair.vect()[0], exp_of_fitted(pair.vect()[1], ctx)), VECT_SEQUENCE);
}

gen cmd_covariance(const gen& args, const eval_context* ctx) { return covariance_pair(args, ctx)[0]; }

gen cmd_correlation(const gen& args, const eval_context* ctx) { return covariance_pair(args, ctx)[1]; }

gen cmd_covariance_correlation(const gen& args, const eval_context* ctx) {
  return gen_from_vecteur(covariance_pair(args, ctx));
}

}  // namespace zarn
