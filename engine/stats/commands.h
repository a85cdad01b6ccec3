// Statistics commands: the distribution commands (with randNorm, which
// the scanner also reads as randnorm), diag
// with its further name BlockDiagonal, ichrem (the handler of ichinrem),
// and the polynomial coefficient, root-list, continued-fraction and
// utility commands, and interpolation.
#pragma once

#include "stats/distribution_commands.h"
#include "values/function_ref.h"

namespace zarn {

// fn_randNorm ("randNorm") is one of the distribution commands.
extern function_ref fn_diag;           // "diag"
extern function_ref fn_BlockDiagonal;  // "BlockDiagonal" (the handler of diag)
extern function_ref fn_ichrem;         // "ichrem" (the handler of ichinrem)

// Polynomial coefficient, root-list, continued-fraction and utility
// commands.
extern function_ref fn_reorder, fn_valuation, fn_ldegree, fn_degree, fn_lcoeff, fn_tcoeff, fn_sqrfree,
    fn_truncate, fn_ptayl, fn_genpoly;
extern function_ref fn_preval, fn_ibpu, fn_changebase, fn_canonical_form, fn_potential;
extern function_ref fn_fcoeff, fn_froot, fn_roots, fn_divpc, fn_dfc, fn_dfc2f;
extern function_ref fn_primpart, fn_content, fn_icontent, fn_coeff, fn_coeffs;
extern function_ref fn_lgcd, fn_divisors, fn_chrem;

// Interpolation: lagrange (the handler of interp too), spline and the
// sampled piecewise interpolations.
extern function_ref fn_lagrange, fn_spline, fn_linear_interpolate, fn_parabolic_interpolate;
// Order statistics, descriptive statistics, covariance and correlation,
// regressions, class intervals and class tables.
extern function_ref fn_median, fn_quartile1, fn_quartile3, fn_quantile, fn_quartiles;
extern function_ref fn_mean, fn_moyenne, fn_stdDev, fn_stddevp, fn_ecart_type_population, fn_stddev,
    fn_ecart_type, fn_variance;
extern function_ref fn_covariance_correlation, fn_covariance, fn_correlation;
extern function_ref fn_linear_regression, fn_exponential_regression, fn_logarithmic_regression,
    fn_power_regression;
extern function_ref fn_polynomial_regression, fn_polynomial_regression_plot, fn_logistic_regression,
    fn_logistic_regression_plot;
extern function_ref fn_center2interval, fn_classes;

// The convex hull of plane points and the simplex method.
extern function_ref fn_convexhull, fn_simplex_reduce;

// Builds and registers the commands above.
void register_stats_commands();

}  // namespace zarn
