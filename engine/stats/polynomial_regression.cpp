/*
 * Fits a polynomial by reducing the data rows to power sums, building the normal equations from
 * them and handing these to the linear solver. Both commands go through
 * polynomial_regression_core, which brings the two accepted argument forms to one matrix and a
 * degree before calling polynomial_least_squares. The x range found while summing travels back
 * through xmin and xmax; the plain command drops it, the plot uses it to choose its interval.
 */
#include "stats/polynomial_regression.h"

#include <cstdlib>
#include <limits>

#include "arith/arith.h"
#include "arith/eval.h"
#include "arith/pow.h"
#include "arith/vector_ops.h"
#include "elementary/rounding_commands.h"
#include "normal/modpoly.h"
#include "normal/normal.h"
#include "solve/linsolve.h"
#include "stats/data_arguments.h"
#include "stats/regression_plots.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// A transform that is not a function value, such as the gen(0) passed by
// polynomial_regression_core, leaves the value unchanged.
gen transformed(const gen& value, const gen& transform, const eval_context* ctx) {
  return transform.type == _FUNCTION ? gen_apply(transform, value, ctx) : value;
}

}  // namespace

gen polynomial_least_squares(const gen& data, int d, const gen& fx, const gen& fy, double& xmin, double& xmax,
                             const eval_context* ctx) {
  xmin = std::numeric_limits<double>::infinity();
  xmax = -std::numeric_limits<double>::infinity();
  const vecteur rows = gen_to_vecteur(data);
  if (rows.empty() || !vecteur_is_matrix(rows) || rows.front().vect().size() < 2) raise_bad_argument_value(ctx);
  // s[j] = sum of x^j (j = 0 .. 2d), t[k] = sum of x^k * y (k = 0 .. d).
  vecteur s(2 * d + 1, gen(0)), t(d + 1, gen(0));
  for (const gen& r : rows) {
    const vecteur& row = r.vect();
    const gen x = transformed(row.front(), fx, ctx);
    const gen y = transformed(row.back(), fy, ctx);
    double xd = 0;
    // An x without a real double value still enters the sums below; it only leaves the range
    // untouched.
    if (stats_real_double(x, xd, ctx)) {
      if (xd < xmin) xmin = xd;
      if (xd > xmax) xmax = xd;
    }
    s[0] = gen_add(s[0], gen(1));
    t[0] = gen_add(t[0], y);
    // After step j, power is x^j. The sums in s run to 2d because the last equation needs s[d +
    // d], while t stops at d.
    gen power(1);
    for (int j = 1; j <= 2 * d; ++j) {
      power = gen_mul(power, x);
      s[j] = gen_add(s[j], power);
      if (j <= d) t[j] = gen_add(t[j], gen_mul(power, y));
    }
  }
  // Normal equation k: sum over j of c_j * s[j + k] = t[k], the unknowns
  // ordered c_d, ..., c_0.
  vecteur normal_matrix;
  normal_matrix.reserve(d + 1);
  for (int i = 0; i <= d; ++i) {
    vecteur row;
    row.reserve(d + 1);
    // For the points (0,1), (1,3), (2,5) and d = 1, s = [3, 3, 5] and t = [9, 13]: the rows [3, 3]
    // and [5, 3] give c_1 = 2, c_0 = 1.
    for (int j = d; j >= 0; --j) row.push_back(s[i + j]);
    normal_matrix.push_back(gen_from_vecteur(std::move(row)));
  }
  vecteur coefficients = linsolve_core(normal_matrix, t, ctx);
  // The normal equations always have a solution; none means that rounding
  // of approximate data (power sums of large x) left nothing to trust.
  if (coefficients.size() != static_cast<std::size_t>(d) + 1) raise_bad_argument_value(ctx);
  for (gen& c : coefficients)
    if (!gen_is_all_numeric(c)) c = cmd_normal(c, ctx);
  return gen_from_vecteur(std::move(coefficients));
}

gen polynomial_regression_core(const gen& args, double& xmin, double& xmax, const eval_context* ctx) {
  if (!is_sequence(args)) raise_bad_argument_value(ctx);
  vecteur a = args.vect();
  // xs = [1, 2] and ys = [3, 4] become the rows [1, 3] and [2, 4]. Lists of unequal length stay
  // three arguments and fail the size test that follows.
  if (a.size() == 3 && a[0].type == _VECT && a[1].type == _VECT && a[0].vect().size() == a[1].vect().size())
    a = vecteur_of2(gen_from_vecteur(matrix_transpose(vecteur_of2(a[0], a[1]))), a[2]);
  if (a.size() != 2) raise_bad_argument_value(ctx);
  const gen degree = cmd_floor(a[1], ctx);
  if (degree.type != _SMALLINT_) raise_bad_argument_value(ctx);
  // The floor comes before the absolute value, so 2.7 gives degree 2 but -2.5 gives 3.
  return polynomial_least_squares(a[0], std::abs(degree.val), gen(0), gen(0), xmin, xmax, ctx);
}

gen cmd_polynomial_regression(const gen& args, const eval_context* ctx) {
  double xmin = 0, xmax = 0;
  return polynomial_regression_core(args, xmin, xmax, ctx);
}

gen cmd_polynomial_regression_plot(const gen& args, const eval_context* ctx) {
  vecteur attributes;
  bool show_equation = false, show_correlation = false;
  const gen data = regression_plot_arguments(args, attributes, show_equation, show_correlation, ctx);
  double xmin = 0, xmax = 0;
  const gen coefficients = polynomial_regression_core(data, xmin, xmax, ctx);
  const gen x = gen_from_identifier(identifier_from_cstring("x"));
  // Data from x = 0 to 4 are drawn from 0 to 8.
  return regression_curve(horner_gen(coefficients, x), xmin, xmax + (xmax - xmin), attributes, ctx);
}

}  // namespace zarn
