// The statistics command file: its 147 names, registered from one table in
// a fixed order (the distribution commands, randNorm among them, are
// registered by their own file first). Ten of the names are further names
// of handlers of linear algebra, of the elementary functions and of the
// integer commands (kernel, charpoly, eigenvalues, eigenvects,
// eigenvectors, randmatrix, crossproduct, multiply, ichrem, f2nd), so that
// the statistics vocabulary reaches those commands too.
#pragma once

#include <vector>

#include "stats/distribution_commands.h"
#include "values/function_ref.h"

namespace zarn {

// References whose commands are defined in this file's table. Several
// handlers' own headers declare the references of their names (fn_rank,
// fn_l2norm, fn_bitand, fn_input, fn_moustache ...).
extern function_ref fn_scalar_product, fn_dot, fn_compare, fn_equal2diff, fn_equal2list;
extern function_ref fn_sec, fn_csc, fn_cot, fn_asec, fn_acsc, fn_acot;
extern function_ref fn_epsilon2zero, fn_float2rational, fn_poly2symb, fn_symb2poly, fn_exp2trig, fn_float, fn_hold;
extern function_ref fn_nrows, fn_ncols, fn_rowdim, fn_coldim, fn_maxnorm, fn_l1norm, fn_interval2center;
extern function_ref fn_Gcd, fn_Gcdex, fn_Factor, fn_Rref, fn_Rank, fn_Det, fn_Quo, fn_Rem, fn_Int;
// Further names of other subsystems' handlers.
extern function_ref fn_randmatrix;    // "randmatrix" (the handler of ranm)
extern function_ref fn_kernel;        // "kernel" (the handler of ker)
extern function_ref fn_eigenvects;    // "eigenvects" (the handler of egv)
extern function_ref fn_eigenvalues;   // "eigenvalues" (the handler of egvl)
extern function_ref fn_charpoly;      // "charpoly" (the handler of pcar)
extern function_ref fn_eigenvectors;  // "eigenvectors" (the handler of egv)
extern function_ref fn_multiply;      // "multiply" (the handler of the product operator *)
extern function_ref fn_crossproduct;  // "crossproduct" (the handler of cross)
extern function_ref fn_f2nd;          // "f2nd" (the handler of fxnd)
extern function_ref fn_ichrem;        // "ichrem" (the handler of ichinrem)
extern function_ref fn_diag;           // "diag"
extern function_ref fn_BlockDiagonal;  // "BlockDiagonal" (the handler of diag)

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
// The plots of tables: scatter and polygonal plots, charts, list and area
// plots (nuage_points, ligne_polygonale, ligne_polygonale_pointee, plotlist
// and areaplot are further names).
extern function_ref fn_scatterplot, fn_nuage_points, fn_polygonplot, fn_ligne_polygonale, fn_polygonscatterplot,
    fn_ligne_polygonale_pointee, fn_bar_plot, fn_camembert, fn_listplot, fn_plotlist, fn_plotarea, fn_areaplot;

// The convex hull of plane points and the simplex method.
extern function_ref fn_convexhull, fn_simplex_reduce;

// The references of the table's 147 names, in registration order.
const std::vector<const function_ref*>& stats_command_refs();

// Builds and registers the distribution commands, then the table's
// commands in its order; runs once.
void register_stats_commands();

}  // namespace zarn
