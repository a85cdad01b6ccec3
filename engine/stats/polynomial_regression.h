// Least-squares fit of a polynomial of a given degree to data points, and
// the plot of the fitted polynomial.
//
// The fit solves the normal equations of the power sums with the value
// arithmetic and the exact linear solver, so exact data give exact
// coefficients. Data with fewer distinct x than the degree plus one leave
// some coefficients free: the solver writes the family of best fits with
// its parameters C_0, C_1, ...
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// The coefficients [c_d, ..., c_1, c_0], highest degree first, of the
// polynomial of degree d that fits the rows of data by least squares: x is
// the first entry of a row, y its last (the entries between are not used).
// fx and fy, when function values, are applied to x and y first. xmin and
// xmax receive the least and greatest x that evaluate to doubles
// (+infinity and -infinity when none does). Data that is not a non-empty
// matrix of rows of at least two entries raises "Bad Argument Value", and
// so do approximate data whose normal equations rounding makes
// inconsistent.
gen polynomial_least_squares(const gen& data, int d, const gen& fx, const gen& fy, double& xmin, double& xmax,
                             const eval_context* ctx);

// Reads (matrix, d) or (xs, ys, d), xs and ys lists of equal length; the
// degree is |floor(d)|, which must be an immediate integer. Anything else
// raises "Bad Argument Value".
gen polynomial_regression_core(const gen& args, double& xmin, double& xmax, const eval_context* ctx);

// polynomial_regression(matrix, d) or polynomial_regression(xs, ys, d):
// the coefficient list.
gen cmd_polynomial_regression(const gen& args, const eval_context* ctx);

// The same data and degree, then display options (the words equation and
// correlation are accepted and add nothing): the graph of the fitted
// polynomial for x from the least x to the greatest plus the span of the
// data.
gen cmd_polynomial_regression_plot(const gen& args, const eval_context* ctx);

}  // namespace zarn
