// Command objects of statistics.
#include "stats/commands.h"

#include "elementary/chinese_commands.h"
#include "stats/calculus_utilities.h"
#include "stats/coefficients.h"
#include "stats/continued_fraction_commands.h"
#include "stats/diagonal.h"
#include "stats/integer_utilities.h"
#include "stats/polynomial_degree.h"
#include "stats/power_division.h"
#include "stats/root_lists.h"
#include "stats/secondary_trig.h"
#include "values/errors.h"
#include "values/function.h"

namespace zarn {

function_ref fn_randNorm, fn_diag, fn_BlockDiagonal, fn_ichrem;
function_ref fn_reorder, fn_valuation, fn_ldegree, fn_degree, fn_lcoeff, fn_tcoeff, fn_sqrfree, fn_truncate,
    fn_ptayl, fn_genpoly;
function_ref fn_preval, fn_ibpu, fn_changebase, fn_canonical_form, fn_potential;
function_ref fn_fcoeff, fn_froot, fn_roots, fn_divpc, fn_dfc, fn_dfc2f;
function_ref fn_primpart, fn_content, fn_icontent, fn_coeff, fn_coeffs;
function_ref fn_lgcd, fn_divisors, fn_chrem;

namespace {

// Stand-ins: each handler comes with the code that specifies it and then
// replaces its stand-in here.
gen cmd_randNorm(const gen&, const eval_context*) { not_yet_available("randNorm"); }

}  // namespace

void register_stats_commands() {
  static const unary_function_eval randNorm_object(cmd_randNorm, "randNorm");
  fn_randNorm = function_ref_register(&randNorm_object, 0, 1);
  static const unary_function_unary diag_object(cmd_diag, "diag");
  fn_diag = function_ref_register(&diag_object, 0, 1);
  static const unary_function_unary BlockDiagonal_object(cmd_diag, "BlockDiagonal");
  fn_BlockDiagonal = function_ref_register(&BlockDiagonal_object, 0, 1);
  static const unary_function_unary ichrem_object(cmd_ichinrem, "ichrem");
  fn_ichrem = function_ref_register(&ichrem_object, 0, 1);
  register_secondary_trig_commands();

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
