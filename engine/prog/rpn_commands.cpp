// The RPN file's command objects, built and registered in their fixed
// order.
#include "prog/rpn_commands.h"

#include "prog/command_table.h"
#include "prog/purge_commands.h"
#include "values/errors.h"
#include "values/function.h"

namespace zarn {

function_ref fn_rpn, fn_alg, fn_ROLL, fn_ROLLD, fn_SWAP, fn_DUP, fn_OVER, fn_PICK, fn_DROP, fn_NOP, fn_IFTE,
    fn_RPN_LOCAL, fn_RPN_FOR, fn_RPN_WHILE, fn_RPN_CASE, fn_RCL, fn_VARS, fn_purge, fn_RPN_UNTIL, fn_rpn_prog;

namespace {

// Stand-ins: each handler comes with the RPN mode code and then replaces its
// stand-in here. purge shares the handler of DelVar (prog/command_table.h).
gen cmd_rpn(const gen&) { not_yet_available("rpn"); }
gen cmd_alg(const gen&) { not_yet_available("alg"); }
gen cmd_ROLL(const gen&) { not_yet_available("ROLL"); }
gen cmd_ROLLD(const gen&) { not_yet_available("ROLLD"); }
gen cmd_SWAP(const gen&) { not_yet_available("SWAP"); }
gen cmd_DUP(const gen&) { not_yet_available("DUP"); }
gen cmd_OVER(const gen&) { not_yet_available("OVER"); }
gen cmd_PICK(const gen&) { not_yet_available("PICK"); }
gen cmd_DROP(const gen&) { not_yet_available("DROP"); }
gen cmd_NOP(const gen&) { not_yet_available("NOP"); }
gen cmd_IFTE(const gen&, const eval_context*) { not_yet_available("IFTE"); }
gen cmd_RPN_LOCAL(const gen&, const eval_context*) { not_yet_available("RPN_LOCAL"); }
gen cmd_RPN_FOR(const gen&, const eval_context*) { not_yet_available("RPN_FOR"); }
gen cmd_RPN_WHILE(const gen&, const eval_context*) { not_yet_available("RPN_WHILE"); }
gen cmd_RPN_CASE(const gen&, const eval_context*) { not_yet_available("RPN_CASE"); }
gen cmd_RCL(const gen&, const eval_context*) { not_yet_available("RCL"); }
gen cmd_RPN_UNTIL(const gen&, const eval_context*) { not_yet_available("RPN_UNTIL"); }
gen cmd_rpn_prog(const gen&, const eval_context*) { not_yet_available("rpn_prog"); }

}  // namespace

// Stand-in until the RPN stack machine is built.
vecteur rpn_eval_program(const vecteur&, const vecteur&, eval_context*) { not_yet_available("RPN programs"); }

void register_rpn_commands() {
  // Printer comes with the RPN printers.
  static const unary_function_unary rpn_object(cmd_rpn, "rpn");
  fn_rpn = function_ref_from_static(&rpn_object);
  // Printer comes with the RPN printers.
  static const unary_function_unary alg_object(cmd_alg, "alg");
  fn_alg = function_ref_from_static(&alg_object);
  static const unary_function_unary ROLL_object(cmd_ROLL, "ROLL");
  fn_ROLL = function_ref_from_static(&ROLL_object);
  static const unary_function_unary ROLLD_object(cmd_ROLLD, "ROLLD");
  fn_ROLLD = function_ref_from_static(&ROLLD_object);
  static const unary_function_unary SWAP_object(cmd_SWAP, "SWAP");
  fn_SWAP = function_ref_from_static(&SWAP_object);
  static const unary_function_unary DUP_object(cmd_DUP, "DUP");
  fn_DUP = function_ref_from_static(&DUP_object);
  static const unary_function_unary OVER_object(cmd_OVER, "OVER");
  fn_OVER = function_ref_from_static(&OVER_object);
  static const unary_function_unary PICK_object(cmd_PICK, "PICK");
  fn_PICK = function_ref_from_static(&PICK_object);
  static const unary_function_unary DROP_object(cmd_DROP, "DROP");
  fn_DROP = function_ref_from_static(&DROP_object);
  // Printer comes with the RPN printers.
  static const unary_function_unary NOP_object(cmd_NOP, "NOP");
  fn_NOP = function_ref_from_static(&NOP_object);
  // Printer comes with the RPN printers.
  static const unary_function_eval IFTE_object(cmd_IFTE, "IFTE");
  fn_IFTE = function_ref_from_static(&IFTE_object);
  // Printer comes with the RPN printers.
  static const unary_function_eval RPN_LOCAL_object(cmd_RPN_LOCAL, "RPN_LOCAL");
  fn_RPN_LOCAL = function_ref_from_static(&RPN_LOCAL_object);
  // Printer comes with the RPN printers.
  static const unary_function_eval RPN_FOR_object(cmd_RPN_FOR, "RPN_FOR");
  fn_RPN_FOR = function_ref_from_static(&RPN_FOR_object);
  // Printer comes with the RPN printers.
  static const unary_function_eval RPN_WHILE_object(cmd_RPN_WHILE, "RPN_WHILE");
  fn_RPN_WHILE = function_ref_from_static(&RPN_WHILE_object);
  // Printer comes with the RPN printers.
  static const unary_function_eval RPN_CASE_object(cmd_RPN_CASE, "RPN_CASE");
  fn_RPN_CASE = function_ref_from_static(&RPN_CASE_object);
  static const unary_function_eval RCL_object(cmd_RCL, "RCL");
  fn_RCL = function_ref_from_static(&RCL_object);
  static const unary_function_eval VARS_object(cmd_VARS, "VARS");
  fn_VARS = function_ref_from_static(&VARS_object);
  static const unary_function_eval purge_object(cmd_purge, "purge");
  fn_purge = function_ref_register(&purge_object, 1, 0);
  // Printer comes with the RPN printers.
  static const unary_function_eval RPN_UNTIL_object(cmd_RPN_UNTIL, "RPN_UNTIL");
  fn_RPN_UNTIL = function_ref_from_static(&RPN_UNTIL_object);
  // Printer comes with the RPN printers.
  static const unary_function_eval rpn_prog_object(cmd_rpn_prog, "rpn_prog");
  fn_rpn_prog = function_ref_register(&rpn_prog_object, 1, 0);
}

}  // namespace zarn
