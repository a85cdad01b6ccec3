// Command objects of statistics.
#include "stats/commands.h"

#include "algebra/fraction_commands.h"
#include "elementary/chinese_commands.h"
#include "elementary/operator_commands.h"
#include "stats/bit_operations.h"
#include "stats/calculus_utilities.h"
#include "stats/class_tables.h"
#include "stats/coefficients.h"
#include "stats/continued_fraction_commands.h"
#include "stats/convex_hull.h"
#include "stats/data_arguments.h"
#include "stats/descriptive_statistics.h"
#include "stats/diagonal.h"
#include "stats/distribution_commands.h"
#include "stats/element_removal.h"
#include "stats/euclidean_norm.h"
#include "stats/float_to_rational.h"
#include "stats/frequency_plots.h"
#include "stats/inert_forms.h"
#include "stats/integer_utilities.h"
#include "stats/interpolation.h"
#include "stats/language_commands.h"
#include "stats/logistic_regression.h"
#include "stats/matrix_polynomials.h"
#include "stats/matrix_rank.h"
#include "stats/norms.h"
#include "stats/piecewise_interpolation.h"
#include "stats/polynomial_degree.h"
#include "stats/polynomial_regression.h"
#include "stats/power_division.h"
#include "stats/quantiles.h"
#include "stats/regression_plots.h"
#include "stats/regressions.h"
#include "stats/root_lists.h"
#include "stats/scalar_products.h"
#include "stats/secondary_trig.h"
#include "stats/simplex.h"
#include "stats/statistical_plots.h"
#include "stats/table_plots.h"
#include "stats/vector_potential.h"
#include "values/errors.h"
#include "values/function.h"

#include <deque>

namespace zarn {

function_ref fn_diag, fn_BlockDiagonal, fn_ichrem;
function_ref fn_reorder, fn_valuation, fn_ldegree, fn_degree, fn_lcoeff, fn_tcoeff, fn_sqrfree, fn_truncate,
    fn_ptayl, fn_genpoly;
function_ref fn_preval, fn_ibpu, fn_changebase, fn_canonical_form, fn_potential;
function_ref fn_fcoeff, fn_froot, fn_roots, fn_divpc, fn_dfc, fn_dfc2f;
function_ref fn_primpart, fn_content, fn_icontent, fn_coeff, fn_coeffs;
function_ref fn_lgcd, fn_divisors, fn_chrem;
function_ref fn_pmin, fn_eigenvals, fn_adjoint_matrix, fn_l2norm, fn_norm, fn_normalize, fn_suppress;
function_ref fn_lagrange, fn_spline, fn_linear_interpolate, fn_parabolic_interpolate;
function_ref fn_median, fn_quartile1, fn_quartile3, fn_quantile, fn_quartiles;
function_ref fn_mean, fn_moyenne, fn_stdDev, fn_stddevp, fn_ecart_type_population, fn_stddev, fn_ecart_type,
    fn_variance;
function_ref fn_covariance_correlation, fn_covariance, fn_correlation;
function_ref fn_linear_regression, fn_exponential_regression, fn_logarithmic_regression, fn_power_regression;
function_ref fn_polynomial_regression, fn_polynomial_regression_plot, fn_logistic_regression,
    fn_logistic_regression_plot;
function_ref fn_center2interval, fn_classes;
function_ref fn_convexhull, fn_simplex_reduce;

namespace {

// Inert forms, conversions, norms, matrix sizes and rank, bit operations and
// multiply (the product operator's handler); the statistics names of the
// linear algebra commands (kernel, charpoly ...) are registered with linear
// algebra. The objects are built once, in the order of the tables, and
// live for the whole run.
void register_conversion_norm_bit_commands() {
  constexpr int t = 1;  // an ordinary function name
  struct eval_row {
    eval_handler handler;
    const char* name;
    int quoted;
    function_ref* ref;
  };
  struct unary_row {
    unary_handler handler;
    const char* name;
    int quoted;
  };
  static const eval_row eval_rows[] = {{cmd_dot, "scalar_product", 0, nullptr},
                                       {cmd_dot, "dot", 0, nullptr},
                                       {cmd_epsilon2zero, "epsilon2zero", 1, nullptr},
                                       {cmd_float2rational, "float2rational", 0, nullptr},
                                       {cmd_poly2symb, "poly2symb", 0, nullptr},
                                       {cmd_symb2poly, "symb2poly", 0, nullptr},
                                       {cmd_exp2trig, "exp2trig", 0, nullptr},
                                       {cmd_rank, "rank", 0, &fn_rank},
                                       {cmd_float, "float", 0, nullptr},
                                       {cmd_multiply, "multiply", 0, nullptr},
                                       {cmd_maxnorm, "maxnorm", 0, nullptr},
                                       {cmd_l1norm, "l1norm", 0, nullptr},
                                       {cmd_bitand, "bitand", 0, &fn_bitand},
                                       {cmd_bitor, "bitor", 0, &fn_bitor},
                                       {cmd_bitxor, "bitxor", 0, &fn_bitxor},
                                       {cmd_hamdist, "hamdist", 0, &fn_hamdist}};
  static const unary_row unary_rows[] = {{cmd_compare, "compare", 0},
                                         {cmd_equal2diff, "equal2diff", 0},
                                         {cmd_equal2list, "equal2list", 0},
                                         {cmd_nrows, "nrows", 0},
                                         {cmd_ncols, "ncols", 0},
                                         {cmd_hold, "hold", 1},
                                         {cmd_nrows, "rowdim", 0},
                                         {cmd_ncols, "coldim", 0},
                                         {cmd_Gcd, "Gcd", 0},
                                         {cmd_Gcdex, "Gcdex", 0},
                                         {cmd_Factor, "Factor", 0},
                                         {cmd_Rref, "Rref", 0},
                                         {cmd_Rank, "Rank", 0},
                                         {cmd_Det, "Det", 0},
                                         {cmd_Quo, "Quo", 0},
                                         {cmd_Rem, "Rem", 0},
                                         {cmd_Int, "Int", 0},
                                         {cmd_interval2center, "interval2center", 0}};
  // Deques keep each object in place as they grow.
  static std::deque<unary_function_eval> eval_objects;
  static std::deque<unary_function_unary> unary_objects;
  if (!eval_objects.empty()) return;
  for (const eval_row& r : eval_rows) {
    eval_objects.emplace_back(r.handler, r.name);
    const function_ref f = function_ref_register(&eval_objects.back(), r.quoted, t);
    if (r.ref) *r.ref = f;
  }
  for (const unary_row& r : unary_rows) {
    unary_objects.emplace_back(r.handler, r.name);
    function_ref_register(&unary_objects.back(), r.quoted, t);
  }
}

// Minimal polynomial, eigenvalues, adjoint, the Euclidean norm and element
// removal; norm is l2norm under a second name.
void register_matrix_polynomial_norm_commands() {
  static const unary_function_eval adjoint_matrix_object(cmd_adjoint_matrix, "adjoint_matrix");
  fn_adjoint_matrix = function_ref_register(&adjoint_matrix_object, 0, 1);
  static const unary_function_eval suppress_object(cmd_suppress, "suppress");
  fn_suppress = function_ref_register(&suppress_object, 0, 1);
  static const unary_function_eval pmin_object(cmd_pmin, "pmin");
  fn_pmin = function_ref_register(&pmin_object, 0, 1);
  static const unary_function_eval l2norm_object(cmd_l2norm, "l2norm");
  fn_l2norm = function_ref_register(&l2norm_object, 0, 1);
  static const unary_function_eval norm_object(cmd_l2norm, "norm");
  fn_norm = function_ref_register(&norm_object, 0, 1);
  static const unary_function_eval normalize_object(cmd_normalize, "normalize");
  fn_normalize = function_ref_register(&normalize_object, 0, 1);
  static const unary_function_eval eigenvals_object(cmd_eigenvals, "eigenvals");
  fn_eigenvals = function_ref_register(&eigenvals_object, 0, 1);
}

// The vector and matrix commands beside rank: dotprod, gramschmidt and
// vpotential (quoted: it evaluates its argument with the variables kept).
void register_vector_matrix_commands() {
  static const unary_function_eval gramschmidt_object(cmd_gramschmidt, "gramschmidt");
  fn_gramschmidt = function_ref_register(&gramschmidt_object, 0, 1);
  static const unary_function_eval vpotential_object(cmd_vpotential, "vpotential");
  fn_vpotential = function_ref_register(&vpotential_object, 1, 1);
  static const unary_function_eval dotprod_object(cmd_dotprod, "dotprod");
  fn_dotprod = function_ref_register(&dotprod_object, 0, 1);
}

// Interpolating polynomials, splines and sampled piecewise interpolation;
// interp, the handler of lagrange under its library name, is registered
// with the library-named commands.
void register_interpolation_commands() {
  static const unary_function_eval lagrange_object(cmd_interp, "lagrange");
  fn_lagrange = function_ref_register(&lagrange_object, 0, 1);
  static const unary_function_eval linear_interpolate_object(cmd_linear_interpolate, "linear_interpolate");
  fn_linear_interpolate = function_ref_register(&linear_interpolate_object, 0, 1);
  static const unary_function_eval parabolic_interpolate_object(cmd_parabolic_interpolate, "parabolic_interpolate");
  fn_parabolic_interpolate = function_ref_register(&parabolic_interpolate_object, 0, 1);
  static const unary_function_eval spline_object(cmd_spline, "spline");
  fn_spline = function_ref_register(&spline_object, 0, 1);
}

// Order statistics, descriptive statistics, covariance and correlation,
// the least-squares regressions (lines, polynomials, the logistic model),
// the class intervals of centres and the class tables, in the
// order of the statistics table. moyenne is mean, stdDev and
// ecart_type_population are stddevp, ecart_type is stddev under further
// names.
void register_descriptive_regression_commands() {
  struct row {
    eval_handler handler;
    const char* name;
    function_ref* ref;
  };
  static const row rows[] = {{cmd_median, "median", &fn_median},
                             {cmd_quartile1, "quartile1", &fn_quartile1},
                             {cmd_quartile3, "quartile3", &fn_quartile3},
                             {cmd_quantile, "quantile", &fn_quantile},
                             {cmd_quartiles, "quartiles", &fn_quartiles},
                             {cmd_mean, "mean", &fn_mean},
                             {cmd_mean, "moyenne", &fn_moyenne},
                             {cmd_stddevp, "stdDev", &fn_stdDev},
                             {cmd_stddevp, "stddevp", &fn_stddevp},
                             {cmd_stddevp, "ecart_type_population", &fn_ecart_type_population},
                             {cmd_stddev, "stddev", &fn_stddev},
                             {cmd_stddev, "ecart_type", &fn_ecart_type},
                             {cmd_variance, "variance", &fn_variance},
                             {cmd_covariance_correlation, "covariance_correlation", &fn_covariance_correlation},
                             {cmd_covariance, "covariance", &fn_covariance},
                             {cmd_correlation, "correlation", &fn_correlation},
                             {cmd_linear_regression, "linear_regression", &fn_linear_regression},
                             {cmd_exponential_regression, "exponential_regression", &fn_exponential_regression},
                             {cmd_logarithmic_regression, "logarithmic_regression", &fn_logarithmic_regression},
                             {cmd_power_regression, "power_regression", &fn_power_regression},
                             {cmd_polynomial_regression, "polynomial_regression", &fn_polynomial_regression},
                             {cmd_polynomial_regression_plot, "polynomial_regression_plot",
                              &fn_polynomial_regression_plot},
                             {cmd_logistic_regression, "logistic_regression", &fn_logistic_regression},
                             {cmd_logistic_regression_plot, "logistic_regression_plot", &fn_logistic_regression_plot},
                             {cmd_center2interval, "center2interval", &fn_center2interval},
                             {cmd_classes, "classes", &fn_classes}};
  static std::deque<unary_function_eval> objects;
  if (!objects.empty()) return;
  for (const row& r : rows) {
    objects.emplace_back(r.handler, r.name);
    *r.ref = function_ref_register(&objects.back(), 0, 1);
  }
}

// The plots of the four least-squares fits, in the order of the table,
// after the fits themselves.
void register_regression_plot_commands() {
  struct row {
    eval_handler handler;
    const char* name;
    function_ref* ref;
  };
  static const row rows[] = {
      {cmd_linear_regression_plot, "linear_regression_plot", &fn_linear_regression_plot},
      {cmd_exponential_regression_plot, "exponential_regression_plot", &fn_exponential_regression_plot},
      {cmd_logarithmic_regression_plot, "logarithmic_regression_plot", &fn_logarithmic_regression_plot},
      {cmd_power_regression_plot, "power_regression_plot", &fn_power_regression_plot}};
  static std::deque<unary_function_eval> objects;
  if (!objects.empty()) return;
  for (const row& r : rows) {
    objects.emplace_back(r.handler, r.name);
    *r.ref = function_ref_register(&objects.back(), 0, 1);
  }
}

// The box-and-whisker figure (moustache is boxwhisker under a second
// name), the histogram and the cumulative frequency polygon, in the order
// of the table.
void register_frequency_plot_commands() {
  struct row {
    eval_handler handler;
    const char* name;
    function_ref* ref;
  };
  static const row rows[] = {{cmd_boxwhisker, "moustache", &fn_moustache},
                             {cmd_boxwhisker, "boxwhisker", &fn_boxwhisker},
                             {cmd_histogram, "histogram", &fn_histogram},
                             {cmd_cumulated_frequencies, "cumulated_frequencies", &fn_cumulated_frequencies}};
  static std::deque<unary_function_eval> objects;
  if (!objects.empty()) return;
  for (const row& r : rows) {
    objects.emplace_back(r.handler, r.name);
    *r.ref = function_ref_register(&objects.back(), 0, 1);
  }
}

// The convex hull and the simplex method, in the order of the table.
void register_hull_simplex_commands() {
  static const unary_function_eval convexhull_object(cmd_convexhull, "convexhull");
  fn_convexhull = function_ref_register(&convexhull_object, 0, 1);
  static const unary_function_eval simplex_reduce_object(cmd_simplex_reduce, "simplex_reduce");
  fn_simplex_reduce = function_ref_register(&simplex_reduce_object, 0, 1);
}

// The scatter and polygonal plots of tables and the charts, in the order
// of the statistics table; nuage_points, ligne_polygonale,
// ligne_polygonale_pointee, plotlist and areaplot are further names.
void register_statistical_plot_commands() {
  struct row {
    eval_handler handler;
    const char* name;
  };
  static const row rows[] = {{cmd_scatterplot, "scatterplot"},
                             {cmd_scatterplot, "nuage_points"},
                             {cmd_polygonplot, "polygonplot"},
                             {cmd_polygonplot, "ligne_polygonale"},
                             {cmd_polygonscatterplot, "polygonscatterplot"},
                             {cmd_polygonscatterplot, "ligne_polygonale_pointee"},
                             {cmd_bar_plot, "bar_plot"},
                             {cmd_camembert, "camembert"},
                             {cmd_listplot, "listplot"},
                             {cmd_listplot, "plotlist"},
                             {cmd_areaplot, "plotarea"},
                             {cmd_areaplot, "areaplot"}};
  static std::deque<unary_function_eval> objects;
  if (!objects.empty()) return;
  for (const row& r : rows) {
    objects.emplace_back(r.handler, r.name);
    function_ref_register(&objects.back(), 0, 1);
  }
}

}  // namespace

void register_stats_commands() {
  // The distribution file's commands come first, randNorm among them.
  register_distribution_commands();
  static const unary_function_unary diag_object(cmd_diag, "diag");
  fn_diag = function_ref_register(&diag_object, 0, 1);
  static const unary_function_unary BlockDiagonal_object(cmd_diag, "BlockDiagonal");
  fn_BlockDiagonal = function_ref_register(&BlockDiagonal_object, 0, 1);
  static const unary_function_unary ichrem_object(cmd_ichinrem, "ichrem");
  fn_ichrem = function_ref_register(&ichrem_object, 0, 1);
  // f2nd is the numerator and denominator command fxnd under a second name.
  static const unary_function_unary f2nd_object(cmd_fxnd, "f2nd");
  function_ref_register(&f2nd_object, 0, 1);
  register_secondary_trig_commands();
  register_conversion_norm_bit_commands();
  register_matrix_polynomial_norm_commands();
  register_vector_matrix_commands();
  register_interpolation_commands();
  register_descriptive_regression_commands();
  register_regression_plot_commands();
  register_frequency_plot_commands();
  register_language_input_commands();
  register_hull_simplex_commands();
  register_statistical_plot_commands();

  // Polynomial coefficients and degrees, root lists, continued fractions,
  // antiderivative, matrix and integer utilities. potential receives its
  // argument unevaluated: its variables must stay symbolic.
  static const unary_function_eval preval_object(cmd_preval, "preval");
  fn_preval = function_ref_register(&preval_object, 0, 1);
  static const unary_function_eval reorder_object(cmd_reorder, "reorder");
  fn_reorder = function_ref_register(&reorder_object, 0, 1);
  static const unary_function_eval ibpu_object(cmd_ibpu, "ibpu");
  fn_ibpu = function_ref_register(&ibpu_object, 0, 1);
  static const unary_function_eval changebase_object(cmd_changebase, "changebase");
  fn_changebase = function_ref_register(&changebase_object, 0, 1);
  static const unary_function_eval valuation_object(cmd_ldegree, "valuation");
  fn_valuation = function_ref_register(&valuation_object, 0, 1);
  static const unary_function_eval ldegree_object(cmd_ldegree, "ldegree");
  fn_ldegree = function_ref_register(&ldegree_object, 0, 1);
  static const unary_function_eval degree_object(cmd_degree, "degree");
  fn_degree = function_ref_register(&degree_object, 0, 1);
  static const unary_function_eval lcoeff_object(cmd_lcoeff, "lcoeff");
  fn_lcoeff = function_ref_register(&lcoeff_object, 0, 1);
  static const unary_function_eval tcoeff_object(cmd_tcoeff, "tcoeff");
  fn_tcoeff = function_ref_register(&tcoeff_object, 0, 1);
  static const unary_function_eval sqrfree_object(cmd_sqrfree, "sqrfree");
  fn_sqrfree = function_ref_register(&sqrfree_object, 0, 1);
  static const unary_function_eval truncate_object(cmd_truncate, "truncate");
  fn_truncate = function_ref_register(&truncate_object, 0, 1);
  static const unary_function_eval canonical_form_object(cmd_canonical_form, "canonical_form");
  fn_canonical_form = function_ref_register(&canonical_form_object, 0, 1);
  static const unary_function_eval fcoeff_object(cmd_fcoeff, "fcoeff");
  fn_fcoeff = function_ref_register(&fcoeff_object, 0, 1);
  static const unary_function_eval froot_object(cmd_froot, "froot");
  fn_froot = function_ref_register(&froot_object, 0, 1);
  static const unary_function_eval roots_object(cmd_roots, "roots");
  fn_roots = function_ref_register(&roots_object, 0, 1);
  static const unary_function_eval divpc_object(cmd_divpc, "divpc");
  fn_divpc = function_ref_register(&divpc_object, 0, 1);
  static const unary_function_eval ptayl_object(cmd_ptayl, "ptayl");
  fn_ptayl = function_ref_register(&ptayl_object, 0, 1);
  static const unary_function_eval dfc_object(cmd_dfc, "dfc");
  fn_dfc = function_ref_register(&dfc_object, 0, 1);
  static const unary_function_eval dfc2f_object(cmd_dfc2f, "dfc2f");
  fn_dfc2f = function_ref_register(&dfc2f_object, 0, 1);
  static const unary_function_eval potential_object(cmd_potential, "potential");
  fn_potential = function_ref_register(&potential_object, 1, 1);
  static const unary_function_unary lgcd_object(cmd_lgcd, "lgcd");
  fn_lgcd = function_ref_register(&lgcd_object, 0, 1);
  static const unary_function_unary divisors_object(cmd_divisors, "divisors");
  fn_divisors = function_ref_register(&divisors_object, 0, 1);
  static const unary_function_eval primpart_object(cmd_primpart, "primpart");
  fn_primpart = function_ref_register(&primpart_object, 0, 1);
  static const unary_function_eval content_object(cmd_content, "content");
  fn_content = function_ref_register(&content_object, 0, 1);
  static const unary_function_eval icontent_object(cmd_content, "icontent");
  fn_icontent = function_ref_register(&icontent_object, 0, 1);
  static const unary_function_eval coeff_object(cmd_coeff, "coeff");
  fn_coeff = function_ref_register(&coeff_object, 0, 1);
  static const unary_function_eval coeffs_object(cmd_coeff, "coeffs");
  fn_coeffs = function_ref_register(&coeffs_object, 0, 1);
  static const unary_function_unary chrem_object(cmd_chrem, "chrem");
  fn_chrem = function_ref_register(&chrem_object, 0, 1);
  static const unary_function_eval genpoly_object(cmd_genpoly, "genpoly");
  fn_genpoly = function_ref_register(&genpoly_object, 0, 1);
}

}  // namespace zarn
