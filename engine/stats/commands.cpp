// Command objects of statistics.
#include "stats/commands.h"

#include "elementary/chinese_commands.h"
#include "elementary/operator_commands.h"
#include "stats/bit_operations.h"
#include "stats/diagonal.h"
#include "stats/float_to_rational.h"
#include "stats/inert_forms.h"
#include "stats/matrix_rank.h"
#include "stats/norms.h"
#include "stats/secondary_trig.h"
#include "values/errors.h"
#include "values/function.h"

#include <deque>

namespace zarn {

function_ref fn_randNorm, fn_diag, fn_BlockDiagonal, fn_ichrem;

namespace {

// Stand-ins: each handler comes with the code that specifies it and then
// replaces its stand-in here.
gen cmd_randNorm(const gen&, const eval_context*) { not_yet_available("randNorm"); }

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
  register_conversion_norm_bit_commands();
}

}  // namespace zarn
