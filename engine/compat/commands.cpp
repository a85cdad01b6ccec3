// Command objects of the calculator's French keywords, of div and of the
// calculator's names of the integer division commands.
#include "compat/commands.h"

#include "compat/exact.h"
#include "compat/extrema_commands.h"
#include "compat/list_editing.h"
#include "compat/matrix_editing.h"
#include "compat/numeric_calculus.h"
#include "compat/sequence_product.h"
#include "elementary/command_table.h"
#include "elementary/integer_commands.h"
#include "elementary/operator_printers.h"
#include "geometry/tangents.h"
#include "input/name_table.h"
#include "input/tokens.h"
#include "prog/command_table.h"
#include "prog/printers.h"
#include "values/function.h"

namespace zarn {

function_ref fn_sialorssinon, fn_si, fn_alors, fn_sinon, fn_fsi, fn_pour, fn_fpour, fn_ftantque, fn_de, fn_faire,
    fn_pas, fn_jusque, fn_tantque, fn_et, fn_ou, fn_non, fn_div, fn_remain, fn_intDiv, fn_exact, fn_propFrac;

function_ref fn_shift, fn_rotate, fn_left, fn_gauche, fn_right, fn_droit, fn_mid, fn_inString, fn_exp2list,
    fn_newList, fn_SortA, fn_SortD;
function_ref fn_newMat, fn_dim, fn_Fill, fn_subMat, fn_rowSwap, fn_rowAdd, fn_mRowAdd, fn_mRow;
function_ref fn_seq, fn_product, fn_mul;
function_ref fn_ti_not_implemented, fn_ti_endtag, fn_logb, fn_getType, fn_colDim, fn_rowDim, fn_randMat,
    fn_eigVc, fn_eigVl, fn_transpose, fn_identity, fn_isprime, fn_Input, fn_lis, fn_InputStr, fn_lis_phrase,
    fn_Prompt, fn_PopUp, fn_cSolve, fn_csolve, fn_resoudre_dans_C, fn_cFactor, fn_cfactor, fn_factoriser_sur_C,
    fn_cpartfrac, fn_getDenom, fn_denom, fn_getNum, fn_numer, fn_tCollect, fn_tExpand, fn_randPoly, fn_randpoly,
    fn_nInt, fn_avgRC, fn_arcLen, fn_format, fn_ord, fn_augment, fn_semi_augment, fn_crossP, fn_scalarProduct,
    fn_dotP, fn_cumSum, fn_list2mat, fn_deltalist, fn_mat2list, fn_polyEval, fn_approx, fn_ceiling, fn_imag,
    fn_real, fn_int, fn_isPrime, fn_nCr, fn_nPr, fn_iPart, fn_LU, fn_QR, fn_ref, fn_unitV, fn_rowNorm, fn_rownorm,
    fn_colNorm, fn_colnorm, fn_Archive, fn_Unarchiv, fn_ClrIO, fn_CopyVar, fn_Output, fn_getKey, fn_DelFold,
    fn_DispG, fn_DispHome, fn_entry, fn_Exec, fn_Get, fn_GetCalc, fn_NewFold, fn_GetFold, fn_StoPic, fn_RclPic,
    fn_RplcPic, fn_ClrGraph, fn_ClrDraw, fn_PtOn, fn_PtOff, fn_PxlOn, fn_PxlOff, fn_Line, fn_LineHorz,
    fn_LineVert, fn_DrawSlp, fn_Circle, fn_PtText, fn_NewPic, fn_ZoomSto, fn_ZoomRcl, fn_deSolve, fn_tangente,
    fn_CyclePic, fn_RandSeed, fn_Store, fn_fPart, fn_frac, fn_simult, fn_ti_then, fn_ti_elseif, fn_ti_else_try,
    fn_ti_else, fn_ti_stop, fn_unarchive_ti, fn_resultat;

namespace {

// The list, string and matrix editors. exp2list, SortA, SortD and Fill are
// quoted: they evaluate what they need themselves (SortA and SortD store
// into a name, Fill reads the name's value but stores the value as
// written). SortA, SortD and Fill are calculator instructions, written
// without parentheses.
void register_editing_commands() {
  static const unary_function_unary dim_object(cmd_dim, "dim");
  fn_dim = function_ref_register(&dim_object, 0, 1);
  static const unary_function_eval inString_object(cmd_inString, "inString");
  fn_inString = function_ref_register(&inString_object, 0, 1);
  static const unary_function_unary left_object(cmd_left, "left");
  fn_left = function_ref_register(&left_object, 0, 1);
  static const unary_function_unary gauche_object(cmd_left, "gauche");
  fn_gauche = function_ref_register(&gauche_object, 0, 1);
  static const unary_function_unary right_object(cmd_right, "right");
  fn_right = function_ref_register(&right_object, 0, 1);
  static const unary_function_unary droit_object(cmd_right, "droit");
  fn_droit = function_ref_register(&droit_object, 0, 1);
  static const unary_function_eval mid_object(cmd_mid, "mid");
  fn_mid = function_ref_register(&mid_object, 0, 1);
  static const unary_function_unary rotate_object(cmd_rotate, "rotate");
  fn_rotate = function_ref_register(&rotate_object, 0, 1);
  static const unary_function_unary shift_object(cmd_shift, "shift");
  fn_shift = function_ref_register(&shift_object, 0, 1);
  static const unary_function_eval exp2list_object(cmd_exp2list, "exp2list");
  fn_exp2list = function_ref_register(&exp2list_object, 1, 1);
  static const unary_function_unary newList_object(cmd_newList, "newList");
  fn_newList = function_ref_register(&newList_object, 0, 1);
  static const unary_function_eval SortA_object(cmd_SortA, "SortA");
  fn_SortA = function_ref_register(&SortA_object, 1, T_RETURN);
  static const unary_function_eval SortD_object(cmd_SortD, "SortD");
  fn_SortD = function_ref_register(&SortD_object, 1, T_RETURN);
  static const unary_function_eval Fill_object(cmd_Fill, "Fill");
  fn_Fill = function_ref_register(&Fill_object, 1, T_RETURN);
  static const unary_function_eval mRow_object(cmd_mRow, "mRow");
  fn_mRow = function_ref_register(&mRow_object, 0, 1);
  static const unary_function_eval mRowAdd_object(cmd_mRowAdd, "mRowAdd");
  fn_mRowAdd = function_ref_register(&mRowAdd_object, 0, 1);
  static const unary_function_eval rowAdd_object(cmd_rowAdd, "rowAdd");
  fn_rowAdd = function_ref_register(&rowAdd_object, 0, 1);
  static const unary_function_eval rowSwap_object(cmd_rowSwap, "rowSwap");
  fn_rowSwap = function_ref_register(&rowSwap_object, 0, 1);
  static const unary_function_unary newMat_object(cmd_newMat, "newMat");
  fn_newMat = function_ref_register(&newMat_object, 0, 1);
  static const unary_function_eval subMat_object(cmd_subMat, "subMat");
  fn_subMat = function_ref_register(&subMat_object, 0, 1);
}

// seq and product are quoted: the index stays a name even when it has a
// value, and the expression is evaluated at each value of it. mul is the
// same handler with its argument evaluated.
void register_sequence_product_commands() {
  static const unary_function_eval seq_object(cmd_seq, "seq");
  fn_seq = function_ref_register(&seq_object, 1, 1);
  static const unary_function_eval product_object(cmd_product, "product");
  fn_product = function_ref_register(&product_object, 1, 1);
  static const unary_function_eval mul_object(cmd_product, "mul");
  fn_mul = function_ref_register(&mul_object, 0, 1);
}

// propFrac is the calculator's name of propfrac: the same handler, so the
// name comes with the command. The integer commands' file registers
// propfrac before this file runs; while propfrac is not built, neither
// name exists.
void register_propFrac() {
  const auto& table = builtin_name_table();
  const auto propfrac = table.find("propfrac");
  if (propfrac == table.end() || propfrac->second.type != _FUNCTION || table.count("propFrac")) return;
  const eval_handler handler = function_ref_eval_handler(propfrac->second.func());
  if (!handler) return;
  static const unary_function_eval propFrac_object(handler, "propFrac");
  fn_propFrac = function_ref_register(&propFrac_object, 0, 1);
}

}  // namespace

void register_compat_commands() {
  // Printer comes with the French program printers.
  static const unary_function_eval sialorssinon_object(cmd_ifte, "sialorssinon");
  fn_sialorssinon = function_ref_register(&sialorssinon_object, 1, T_IFTE);
  // Printer comes with the French program printers.
  static const unary_function_eval si_object(cmd_ifte, "si");
  fn_si = function_ref_register(&si_object, 1, T_IF);
  static const unary_function_eval alors_object(cmd_ifte, "alors");
  fn_alors = function_ref_register(&alors_object, 1, T_THEN);
  static const unary_function_eval sinon_object(cmd_ifte, "sinon");
  fn_sinon = function_ref_register(&sinon_object, 1, T_ELSE);
  static const unary_function_eval fsi_object(cmd_ifte, "fsi");
  fn_fsi = function_ref_register(&fsi_object, 1, T_BLOC_END);
  // Printer comes with the French program printers.
  static const unary_function_eval pour_object(cmd_for, "pour");
  fn_pour = function_ref_register(&pour_object, 1, T_FOR);
  static const unary_function_eval fpour_object(cmd_for, "fpour");
  fn_fpour = function_ref_register(&fpour_object, 1, T_BLOC_END);
  static const unary_function_eval ftantque_object(cmd_for, "ftantque");
  fn_ftantque = function_ref_register(&ftantque_object, 1, T_BLOC_END);
  static const unary_function_eval de_object(cmd_for, "de");
  fn_de = function_ref_register(&de_object, 1, T_FROM);
  static const unary_function_eval faire_object(cmd_for, "faire");
  fn_faire = function_ref_register(&faire_object, 1, T_DO);
  static const unary_function_eval pas_object(cmd_for, "pas");
  fn_pas = function_ref_register(&pas_object, 1, T_BY);
  static const unary_function_eval jusque_object(cmd_for, "jusque");
  fn_jusque = function_ref_register(&jusque_object, 1, T_TO);
  static const unary_function_eval tantque_object(cmd_for, "tantque");
  fn_tantque = function_ref_register(&tantque_object, 1, T_MUPMAP_WHILE);
  // et and ou are read as infix words: they print as the infix and, or.
  static const unary_function_eval et_object(cmd_and, "et", and_printer, nullptr, 0);
  fn_et = function_ref_register(&et_object, 1, T_AND_OP);
  static const unary_function_eval ou_object(cmd_or, "ou", or_printer, nullptr, 0);
  fn_ou = function_ref_register(&ou_object, 1, T_AND_OP);
  static const unary_function_unary non_object(cmd_not, "non");
  fn_non = function_ref_register(&non_object, 1, T_NOT);
  static const unary_function_unary div_object(cmd_iquo, "div", print_infix_operator, texprint_infix_operator, 0);
  fn_div = function_ref_register(&div_object, 0, T_MOD);
  static const unary_function_eval remain_object(cmd_irem, "remain");
  fn_remain = function_ref_register(&remain_object, 0, 1);
  static const unary_function_unary intDiv_object(cmd_iquo, "intDiv");
  fn_intDiv = function_ref_register(&intDiv_object, 0, 1);
  // The calculator's conversion commands.
  static const unary_function_eval exact_object(cmd_exact, "exact");
  fn_exact = function_ref_register(&exact_object, 0, 1);
  register_propFrac();
  // The calculator's name of tangent, an instruction: tangente C,M.
  static const unary_function_eval tangente_object(cmd_tangent, "tangente", prefix_instruction_printer, nullptr, 0);
  function_ref_register(&tangente_object, 0, 1);
  register_extrema_commands();
  register_numeric_calculus_commands();
  register_editing_commands();
  register_sequence_product_commands();
}

}  // namespace zarn
