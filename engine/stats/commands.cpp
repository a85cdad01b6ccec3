// The statistics command table: every name of the statistics file, in its
// registration order, with its handler, kind and quoted flag.
#include "stats/commands.h"
#include "platform/startup_code.h"

#include "aliases/inert_forms.h"
#include "calculus/calculus_utilities.h"
#include "calculus/vector_potential.h"
#include "elementary/chinese_commands.h"
#include "elementary/operator_commands.h"
#include "elementary/secondary_trig.h"
#include "geometry/convex_hull.h"
#include "linalg/charpoly.h"
#include "linalg/commands.h"
#include "linalg/determinant.h"
#include "linalg/diagonal.h"
#include "linalg/eigen.h"
#include "linalg/euclidean_norm.h"
#include "linalg/matrix_polynomials.h"
#include "linalg/matrix_rank.h"
#include "linalg/norms.h"
#include "linalg/random_vectors.h"
#include "linalg/scalar_products.h"
#include "linalg/simplex.h"
#include "lists/element_removal.h"
#include "normal/coefficients.h"
#include "normal/degree_commands.h"
#include "normal/interpolation.h"
#include "normal/piecewise_interpolation.h"
#include "normal/power_division.h"
#include "normal/root_lists.h"
#include "numbers/bit_operations.h"
#include "numbers/continued_fraction_commands.h"
#include "numbers/float_to_rational.h"
#include "numbers/fraction_commands.h"
#include "numbers/integer_utilities.h"
#include "prog/language_commands.h"
#include "stats/class_tables.h"
#include "stats/data_arguments.h"
#include "stats/descriptive_statistics.h"
#include "stats/distribution_commands.h"
#include "stats/frequency_plots.h"
#include "stats/logistic_regression.h"
#include "stats/polynomial_regression.h"
#include "stats/quantiles.h"
#include "stats/regression_plots.h"
#include "stats/regressions.h"
#include "stats/statistical_plots.h"
#include "stats/table_plots.h"
#include "values/errors.h"
#include "values/function.h"

#include <deque>
#include <vector>

namespace zarn {

// Binds command names to their handlers through one constant table. A row joins a name, a handler,
// a quoted flag and the address of a function_ref; register_stats_commands walks the rows in
// order, builds a long-lived function object from each, registers it and stores the result in that
// reference. stats_command_refs hands out the addresses of the same references. Until registration
// has run, the references defined here hold no command, so code that uses them as functions must
// come after that step of engine_startup.
function_ref fn_scalar_product, fn_dot, fn_compare, fn_equal2diff, fn_equal2list;
function_ref fn_sec, fn_csc, fn_cot, fn_asec, fn_acsc, fn_acot;
// epsilon2zero and hold are registered as quoted, the other five are not. Of the two, epsilon2zero
// takes the context and hold does not: the quoted flag and the kind of handler are independent
// choices.
function_ref fn_epsilon2zero, fn_float2rational, fn_poly2symb, fn_symb2poly, fn_exp2trig, fn_float, fn_hold;
// fn_nrows and fn_rowdim share cmd_nrows, fn_ncols and fn_coldim share cmd_ncols. They stay
// separate references because each command object carries its own name, so comparing against one
// does not cover its twin.
function_ref fn_nrows, fn_ncols, fn_rowdim, fn_coldim, fn_maxnorm, fn_l1norm, fn_interval2center;
// The capital letter matters: Rank runs cmd_Rank, without the context, while rank is another row
// with another handler, cmd_rank, and another reference, fn_rank.
function_ref fn_Gcd, fn_Gcdex, fn_Factor, fn_Rref, fn_Rank, fn_Det, fn_Quo, fn_Rem, fn_Int;
// Several handlers here go by other names than their commands: kernel runs cmd_ker, charpoly
// cmd_pcar, randmatrix cmd_ranm, f2nd cmd_fxnd and ichrem cmd_ichinrem. eigenvects and
// eigenvectors both run cmd_egv, but eigenvalues runs cmd_egvl.
function_ref fn_randmatrix, fn_kernel, fn_eigenvects, fn_eigenvalues, fn_charpoly, fn_eigenvectors, fn_multiply,
    fn_crossproduct, fn_f2nd, fn_ichrem;
function_ref fn_diag, fn_BlockDiagonal;
// valuation and ldegree are two names of cmd_ldegree, so a change to that handler changes both
// commands.
function_ref fn_reorder, fn_valuation, fn_ldegree, fn_degree, fn_lcoeff, fn_tcoeff, fn_sqrfree, fn_truncate,
    fn_ptayl, fn_genpoly;
// Only potential is quoted in this group; the other four commands receive evaluated arguments.
function_ref fn_preval, fn_ibpu, fn_changebase, fn_canonical_form, fn_potential;
function_ref fn_fcoeff, fn_froot, fn_roots, fn_divpc, fn_dfc, fn_dfc2f;
// content and icontent share cmd_content, coeff and coeffs share cmd_coeff. The handler gets no
// name among its parameters, only the arguments and the context.
function_ref fn_primpart, fn_content, fn_icontent, fn_coeff, fn_coeffs;
function_ref fn_lgcd, fn_divisors, fn_chrem;
// norm is a second name of l2norm: both run cmd_l2norm, whereas maxnorm and l1norm have handlers
// of their own.
function_ref fn_pmin, fn_eigenvals, fn_adjoint_matrix, fn_l2norm, fn_norm, fn_normalize, fn_suppress;
function_ref fn_lagrange, fn_spline, fn_linear_interpolate, fn_parabolic_interpolate;
function_ref fn_median, fn_quartile1, fn_quartile3, fn_quantile, fn_quartiles;
// Spelling decides the handler here: stdDev, stddevp and ecart_type_population run cmd_stddevp,
// while stddev and ecart_type run cmd_stddev. stdDev and stddev differ by one capital letter and
// are not interchangeable.
function_ref fn_mean, fn_moyenne, fn_stdDev, fn_stddevp, fn_ecart_type_population, fn_stddev, fn_ecart_type,
    fn_variance;
function_ref fn_covariance_correlation, fn_covariance, fn_correlation;
function_ref fn_linear_regression, fn_exponential_regression, fn_logarithmic_regression, fn_power_regression;
function_ref fn_polynomial_regression, fn_polynomial_regression_plot, fn_logistic_regression,
    fn_logistic_regression_plot;
function_ref fn_center2interval, fn_classes;
// Most of these come in pairs with one handler: scatterplot and nuage_points, polygonplot and
// ligne_polygonale, polygonscatterplot and ligne_polygonale_pointee, listplot and plotlist,
// plotarea and areaplot. bar_plot and camembert each have their own.
function_ref fn_scatterplot, fn_nuage_points, fn_polygonplot, fn_ligne_polygonale, fn_polygonscatterplot,
    fn_ligne_polygonale_pointee, fn_bar_plot, fn_camembert, fn_listplot, fn_plotlist, fn_plotarea, fn_areaplot;
function_ref fn_convexhull, fn_simplex_reduce;

namespace {

// One registration: the name, its handler (with the context or without
// it: exactly one of the two is set, and it decides the kind of object),
// the quoted flag and the reference that keeps the command. Names that
// share a handler are rows with the same handler, each with an object of
// its own that carries its name.
struct command_row {
  // A string literal in every row, so the pointer stays valid for the whole run, as long as the
  // function object that is built with it.
  const char* name;
  // Null in the rows made by unary_row. Registration tests this field alone to choose the kind of
  // object.
  eval_handler with_context;
  // Read only when with_context is null, so it must be set then; a row with neither handler would
  // give an object with a null function.
  unary_handler without_context;
  // 1 when the command takes its argument unevaluated, 0 otherwise; handed unchanged to
  // function_ref_register.
  int quoted;
  // An address, so that the constant table can be laid out before any command exists and
  // registration can still assign through it. No two rows may share a reference: the later row
  // would overwrite the command of the earlier one.
  function_ref* ref;
};

// Puts the handler in the context slot and null in the other. The flag comes last among the
// parameters, unlike in the struct, so that it can default to 0. For example, the row of potential
// becomes {"potential", cmd_potential, nullptr, 1, &fn_potential}.
constexpr command_row eval_row(const char* name, eval_handler h, function_ref* ref, int quoted = 0) {
  return {name, h, nullptr, quoted, ref};
}

// The counterpart for handlers that take only the arguments: the row of hold becomes {"hold",
// nullptr, cmd_hold, 1, &fn_hold}, and that of nrows, which leaves the flag out, {"nrows",
// cmd_nrows} with null before the handler and 0 after it.
constexpr command_row unary_row(const char* name, unary_handler h, function_ref* ref, int quoted = 0) {
  return {name, nullptr, h, quoted, ref};
}

// Quoted commands receive their argument unevaluated: epsilon2zero,
// potential and vpotential keep their variables symbolic, hold returns it
// as it is, input and textinput receive the names of their variables.
constexpr int quoted = 1;

// The table, in registration order.
const command_row command_rows[] = {
    eval_row("scalar_product", cmd_dot, &fn_scalar_product),
    eval_row("dot", cmd_dot, &fn_dot),
    unary_row("compare", cmd_compare, &fn_compare),
    eval_row("preval", cmd_preval, &fn_preval),
    eval_row("lagrange", cmd_interp, &fn_lagrange),
    eval_row("reorder", cmd_reorder, &fn_reorder),
    eval_row("adjoint_matrix", cmd_adjoint_matrix, &fn_adjoint_matrix),
    unary_row("equal2diff", cmd_equal2diff, &fn_equal2diff),
    unary_row("equal2list", cmd_equal2list, &fn_equal2list),
    eval_row("rank", cmd_rank, &fn_rank),
    eval_row("sec", cmd_sec, &fn_sec),
    eval_row("csc", cmd_csc, &fn_csc),
    eval_row("cot", cmd_cot, &fn_cot),
    eval_row("asec", cmd_asec, &fn_asec),
    eval_row("acsc", cmd_acsc, &fn_acsc),
    eval_row("acot", cmd_acot, &fn_acot),
    eval_row("ibpu", cmd_ibpu, &fn_ibpu),
    eval_row("changebase", cmd_changebase, &fn_changebase),
    eval_row("epsilon2zero", cmd_epsilon2zero, &fn_epsilon2zero, quoted),
    eval_row("suppress", cmd_suppress, &fn_suppress),
    eval_row("valuation", cmd_ldegree, &fn_valuation),
    eval_row("ldegree", cmd_ldegree, &fn_ldegree),
    eval_row("degree", cmd_degree, &fn_degree),
    eval_row("lcoeff", cmd_lcoeff, &fn_lcoeff),
    eval_row("tcoeff", cmd_tcoeff, &fn_tcoeff),
    eval_row("sqrfree", cmd_sqrfree, &fn_sqrfree),
    eval_row("truncate", cmd_truncate, &fn_truncate),
    eval_row("canonical_form", cmd_canonical_form, &fn_canonical_form),
    eval_row("fcoeff", cmd_fcoeff, &fn_fcoeff),
    eval_row("froot", cmd_froot, &fn_froot),
    eval_row("roots", cmd_roots, &fn_roots),
    eval_row("divpc", cmd_divpc, &fn_divpc),
    eval_row("ptayl", cmd_ptayl, &fn_ptayl),
    eval_row("dfc", cmd_dfc, &fn_dfc),
    eval_row("dfc2f", cmd_dfc2f, &fn_dfc2f),
    eval_row("float2rational", cmd_float2rational, &fn_float2rational),
    eval_row("gramschmidt", cmd_gramschmidt, &fn_gramschmidt),
    eval_row("pmin", cmd_pmin, &fn_pmin),
    eval_row("potential", cmd_potential, &fn_potential, quoted),
    eval_row("vpotential", cmd_vpotential, &fn_vpotential, quoted),
    eval_row("poly2symb", cmd_poly2symb, &fn_poly2symb),
    eval_row("symb2poly", cmd_symb2poly, &fn_symb2poly),
    eval_row("exp2trig", cmd_exp2trig, &fn_exp2trig),
    unary_row("nrows", cmd_nrows, &fn_nrows),
    unary_row("ncols", cmd_ncols, &fn_ncols),
    eval_row("l2norm", cmd_l2norm, &fn_l2norm),
    eval_row("norm", cmd_l2norm, &fn_norm),
    eval_row("normalize", cmd_normalize, &fn_normalize),
    eval_row("randmatrix", cmd_ranm, &fn_randmatrix),
    unary_row("lgcd", cmd_lgcd, &fn_lgcd),
    eval_row("float", cmd_float, &fn_float),
    unary_row("hold", cmd_hold, &fn_hold, quoted),
    eval_row("eigenvals", cmd_eigenvals, &fn_eigenvals),
    eval_row("kernel", cmd_ker, &fn_kernel),
    eval_row("eigenvects", cmd_egv, &fn_eigenvects),
    eval_row("eigenvalues", cmd_egvl, &fn_eigenvalues),
    eval_row("charpoly", cmd_pcar, &fn_charpoly),
    eval_row("eigenvectors", cmd_egv, &fn_eigenvectors),
    unary_row("rowdim", cmd_nrows, &fn_rowdim),
    unary_row("coldim", cmd_ncols, &fn_coldim),
    eval_row("multiply", cmd_multiply, &fn_multiply),
    unary_row("Gcd", cmd_Gcd, &fn_Gcd),
    unary_row("Gcdex", cmd_Gcdex, &fn_Gcdex),
    unary_row("Factor", cmd_Factor, &fn_Factor),
    unary_row("Rref", cmd_Rref, &fn_Rref),
    unary_row("Rank", cmd_Rank, &fn_Rank),
    unary_row("Det", cmd_Det, &fn_Det),
    unary_row("Quo", cmd_Quo, &fn_Quo),
    unary_row("Rem", cmd_Rem, &fn_Rem),
    unary_row("Int", cmd_Int, &fn_Int),
    unary_row("divisors", cmd_divisors, &fn_divisors),
    eval_row("maxnorm", cmd_maxnorm, &fn_maxnorm),
    eval_row("l1norm", cmd_l1norm, &fn_l1norm),
    eval_row("dotprod", cmd_dotprod, &fn_dotprod),
    unary_row("crossproduct", cmd_cross, &fn_crossproduct),
    unary_row("diag", cmd_diag, &fn_diag),
    unary_row("BlockDiagonal", cmd_diag, &fn_BlockDiagonal),
    eval_row("input", cmd_input, &fn_input, quoted),
    eval_row("textinput", cmd_textinput, &fn_textinput, quoted),
    unary_row("f2nd", cmd_fxnd, &fn_f2nd),
    eval_row("primpart", cmd_primpart, &fn_primpart),
    eval_row("content", cmd_content, &fn_content),
    eval_row("icontent", cmd_content, &fn_icontent),
    eval_row("coeff", cmd_coeff, &fn_coeff),
    eval_row("coeffs", cmd_coeff, &fn_coeffs),
    unary_row("ichrem", cmd_ichinrem, &fn_ichrem),
    unary_row("chrem", cmd_chrem, &fn_chrem),
    eval_row("genpoly", cmd_genpoly, &fn_genpoly),
    eval_row("median", cmd_median, &fn_median),
    eval_row("quartile1", cmd_quartile1, &fn_quartile1),
    eval_row("quartile3", cmd_quartile3, &fn_quartile3),
    eval_row("quantile", cmd_quantile, &fn_quantile),
    eval_row("quartiles", cmd_quartiles, &fn_quartiles),
    eval_row("moustache", cmd_boxwhisker, &fn_moustache),
    eval_row("boxwhisker", cmd_boxwhisker, &fn_boxwhisker),
    eval_row("mean", cmd_mean, &fn_mean),
    eval_row("moyenne", cmd_mean, &fn_moyenne),
    eval_row("stdDev", cmd_stddevp, &fn_stdDev),
    eval_row("stddevp", cmd_stddevp, &fn_stddevp),
    eval_row("ecart_type_population", cmd_stddevp, &fn_ecart_type_population),
    eval_row("stddev", cmd_stddev, &fn_stddev),
    eval_row("ecart_type", cmd_stddev, &fn_ecart_type),
    eval_row("variance", cmd_variance, &fn_variance),
    eval_row("covariance_correlation", cmd_covariance_correlation, &fn_covariance_correlation),
    eval_row("covariance", cmd_covariance, &fn_covariance),
    eval_row("correlation", cmd_correlation, &fn_correlation),
    unary_row("interval2center", cmd_interval2center, &fn_interval2center),
    eval_row("linear_regression", cmd_linear_regression, &fn_linear_regression),
    eval_row("exponential_regression", cmd_exponential_regression, &fn_exponential_regression),
    eval_row("logarithmic_regression", cmd_logarithmic_regression, &fn_logarithmic_regression),
    eval_row("power_regression", cmd_power_regression, &fn_power_regression),
    eval_row("linear_regression_plot", cmd_linear_regression_plot, &fn_linear_regression_plot),
    eval_row("exponential_regression_plot", cmd_exponential_regression_plot,
             &fn_exponential_regression_plot),
    eval_row("logarithmic_regression_plot", cmd_logarithmic_regression_plot,
             &fn_logarithmic_regression_plot),
    eval_row("power_regression_plot", cmd_power_regression_plot, &fn_power_regression_plot),
    eval_row("polynomial_regression", cmd_polynomial_regression, &fn_polynomial_regression),
    eval_row("polynomial_regression_plot", cmd_polynomial_regression_plot, &fn_polynomial_regression_plot),
    eval_row("logistic_regression", cmd_logistic_regression, &fn_logistic_regression),
    eval_row("logistic_regression_plot", cmd_logistic_regression_plot, &fn_logistic_regression_plot),
    eval_row("linear_interpolate", cmd_linear_interpolate, &fn_linear_interpolate),
    eval_row("parabolic_interpolate", cmd_parabolic_interpolate, &fn_parabolic_interpolate),
    eval_row("center2interval", cmd_center2interval, &fn_center2interval),
    eval_row("histogram", cmd_histogram, &fn_histogram),
    eval_row("cumulated_frequencies", cmd_cumulated_frequencies, &fn_cumulated_frequencies),
    eval_row("classes", cmd_classes, &fn_classes),
    eval_row("scatterplot", cmd_scatterplot, &fn_scatterplot),
    eval_row("nuage_points", cmd_scatterplot, &fn_nuage_points),
    eval_row("polygonplot", cmd_polygonplot, &fn_polygonplot),
    eval_row("ligne_polygonale", cmd_polygonplot, &fn_ligne_polygonale),
    eval_row("polygonscatterplot", cmd_polygonscatterplot, &fn_polygonscatterplot),
    eval_row("ligne_polygonale_pointee", cmd_polygonscatterplot, &fn_ligne_polygonale_pointee),
    eval_row("bar_plot", cmd_bar_plot, &fn_bar_plot),
    eval_row("camembert", cmd_camembert, &fn_camembert),
    eval_row("listplot", cmd_listplot, &fn_listplot),
    eval_row("plotlist", cmd_listplot, &fn_plotlist),
    eval_row("convexhull", cmd_convexhull, &fn_convexhull),
    eval_row("simplex_reduce", cmd_simplex_reduce, &fn_simplex_reduce),
    eval_row("spline", cmd_spline, &fn_spline),
    eval_row("bitand", cmd_bitand, &fn_bitand),
    eval_row("bitor", cmd_bitor, &fn_bitor),
    eval_row("bitxor", cmd_bitxor, &fn_bitxor),
    eval_row("hamdist", cmd_hamdist, &fn_hamdist),
    eval_row("plotarea", cmd_areaplot, &fn_plotarea),
    eval_row("areaplot", cmd_areaplot, &fn_areaplot),
    eval_row("add_language", cmd_add_language, &fn_add_language),
    eval_row("remove_language", cmd_remove_language, &fn_remove_language),
    eval_row("show_language", cmd_show_language, &fn_show_language),
};

// The token code of an ordinary function name.
constexpr int function_name_token = 1;

}  // namespace

// The list follows the table's order and covers the table alone: what
// register_distribution_commands registers is not in it. It may be asked for before registration,
// since it holds addresses, but the references behind them are filled only by
// register_stats_commands.
const std::vector<const function_ref*>& stats_command_refs() {
  // Built on the first call and kept for the whole run, so the returned reference never dangles
  // and later calls cost nothing.
  static const std::vector<const function_ref*> refs = [] {
    std::vector<const function_ref*> all;
    // The pointer is stored, not a copy of the reference: a copy taken before registration would
    // stay without its command, whereas the pointer sees the later assignment.
    for (const command_row& r : command_rows) all.push_back(r.ref);
    return all;
  }();
  return refs;
}

// Fills the references of the table and enters the names. engine_startup runs it through
// record_group, which takes the names added meanwhile as the group "stats", so the distribution
// commands registered from here count in that group too.
ZARN_STARTUP_CODE void register_stats_commands() {
  // Deques keep each object in place as they grow; the objects live for
  // the whole run.
  static std::deque<unary_function_eval> eval_objects;
  static std::deque<unary_function_unary> unary_objects;
  // A second call must not build new objects and redirect references already in use. Testing
  // eval_objects is enough because the table holds rows with a context handler, the first one
  // among them; a table of unary rows only would need another test. The return stands before the
  // distribution commands, so they are not registered twice from here either.
  if (!eval_objects.empty()) return;
  // The distribution file's commands come first, randNorm among them.
  register_distribution_commands();
  // Row order is registration order, so moving a row changes the order in which the names are
  // registered.
  for (const command_row& r : command_rows) {
    // A pointer to the common base class lets both kinds of object go through the one registration
    // call below. It has no initial value, so both branches must set it.
    const unary_function_abstract* object;
    if (r.with_context) {
      eval_objects.emplace_back(r.with_context, r.name);
      // The address is taken from the deque's own element, not from a temporary, because the
      // registered command goes on using the object after this loop ends.
      object = &eval_objects.back();
    } else {
      unary_objects.emplace_back(r.without_context, r.name);
      // back() is the object just added, so the reference assigned below belongs to this row and
      // not to an earlier one.
      object = &unary_objects.back();
    }
    *r.ref = function_ref_register(object, r.quoted, function_name_token);
  }
}

}  // namespace zarn
