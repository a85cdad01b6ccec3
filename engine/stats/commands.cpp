// Command objects of statistics.
#include "stats/commands.h"

#include "elementary/chinese_commands.h"
#include "stats/diagonal.h"
#include "stats/secondary_trig.h"
#include "values/errors.h"
#include "values/function.h"

namespace zarn {

function_ref fn_randNorm, fn_diag, fn_BlockDiagonal, fn_ichrem;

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
}

}  // namespace zarn
