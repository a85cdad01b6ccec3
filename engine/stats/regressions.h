// Least-squares regressions of two-variable data, and the covariance and
// correlation commands.
//
// The data comes in any shape that two_variable_data_read accepts
// (stats/data_arguments.h), with optional weights (frequencies). A class
// interval a .. b counts as its centre (a + b)/2. The sums are formed with
// the value arithmetic, so exact data give exact results.
//
// | command                  | fitted model                   | result        |
// |--------------------------|--------------------------------|---------------|
// | linear_regression        | y = m*x + b                    | m, b          |
// | exponential_regression   | ln(y) = m*x + b                | exp(m), exp(b)|
// | logarithmic_regression   | y = m*ln(x) + b                | m, b          |
// | power_regression         | ln(y) = m*ln(x) + b            | m, exp(b)     |
// | covariance               |                                | covariance    |
// | correlation              |                                | correlation   |
// | covariance_correlation   |                                | [cov, corr]   |
//
// The covariance is the population one (divisor the sum of the weights).
// Column numbers outside the rows raise "Invalid dimension", malformed data
// "Bad Argument Value", and so does a logarithm of a real number that is
// not positive. Degenerate data (all x equal) divide by zero in the value
// arithmetic, with its outcome.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// The least-squares line of fy(y) against fx(x) (fx, fy function values,
// or anything else for no transform). With the weighted sums n, Sx, Sy,
// Sxx, Syy, Sxy, D = n*Sxy - Sx*Sy and Vx = n*Sxx - Sx^2: slope D/Vx,
// intercept (Sy - slope*Sx)/n and the coefficient of determination
// r2 = (D^2/Vx)/(n*Syy - Sy^2). xmin and xmax are the least and greatest x
// (before the transform) that evaluate to doubles, +infinity and -infinity
// when none does.
void least_squares_fit(const gen& args, const gen& fx, const gen& fy, gen& slope, gen& intercept, double& xmin,
                       double& xmax, gen& r2, const eval_context* ctx);

// The sequence (slope, intercept) of least_squares_fit.
gen regression_pair(const gen& args, const gen& fx, const gen& fy, const eval_context* ctx);

gen cmd_linear_regression(const gen& args, const eval_context* ctx);
gen cmd_exponential_regression(const gen& args, const eval_context* ctx);
gen cmd_logarithmic_regression(const gen& args, const eval_context* ctx);
gen cmd_power_regression(const gen& args, const eval_context* ctx);

gen cmd_covariance(const gen& args, const eval_context* ctx);
gen cmd_correlation(const gen& args, const eval_context* ctx);
gen cmd_covariance_correlation(const gen& args, const eval_context* ctx);

}  // namespace zarn
