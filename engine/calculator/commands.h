// The calculator command set: the command objects of the calculator's
// vocabulary, registered in the order of its table (calculator/commands.cpp),
// and the infix integer division div. The French words of tests (si alors
// sinon fsi, sialorssinon), of loops (pour de jusque pas faire fpour,
// tantque ftantque) and of logic (et, ou, non) are read with the grammar's
// token codes; each has an object of its own whose handler is that of the
// command it stands for (ifte, for, &&, ||, not), so the node's operator is
// the French command itself.
#pragma once

#include "values/function_ref.h"

namespace zarn {

extern function_ref fn_sialorssinon;
extern function_ref fn_si;
extern function_ref fn_alors;
extern function_ref fn_sinon;
extern function_ref fn_fsi;
extern function_ref fn_pour;
extern function_ref fn_fpour;
extern function_ref fn_ftantque;
extern function_ref fn_de;
extern function_ref fn_faire;
extern function_ref fn_pas;
extern function_ref fn_jusque;
extern function_ref fn_tantque;
extern function_ref fn_et;
extern function_ref fn_ou;
extern function_ref fn_non;
extern function_ref fn_div;
extern function_ref fn_remain;  // "remain" (the handler of irem)
extern function_ref fn_intDiv;  // "intDiv" (the handler of iquo)
extern function_ref fn_exact;     // "exact" (cmd_exact, numbers/exact.h)
extern function_ref fn_propFrac;  // "propFrac" (the handler of propfrac; null while propfrac is not built)

// The calculator's list, string and matrix editors (lists/list_editing.h,
// linalg/matrix_editing.h).
extern function_ref fn_shift, fn_rotate, fn_left, fn_gauche, fn_right, fn_droit, fn_mid, fn_inString, fn_exp2list,
    fn_newList, fn_SortA, fn_SortD;
extern function_ref fn_newMat, fn_dim, fn_Fill, fn_subMat, fn_rowSwap, fn_rowAdd, fn_mRowAdd, fn_mRow;

// The calculator's sequence and product commands (calculus/sequence_product.h):
// seq and product receive their argument as typed, mul evaluated.
extern function_ref fn_seq, fn_product, fn_mul;

// The rest of the calculator's command objects (the table in
// calculator/commands.cpp); ti_not_implemented, ti_endtag, ti_then, ti_elseif,
// ti_else_try, ti_else and ti_stop are markers of calculator programs, built
// but not registered: the scanner reads their names as plain identifiers.
extern function_ref fn_ti_not_implemented, fn_ti_endtag, fn_logb, fn_getType, fn_colDim, fn_rowDim, fn_randMat,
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

// The handler of the markers of the If and Try structures of calculator
// programs: they stand in statement lists as function values and are never
// called; a node of one (built by hand) is refused rather than run.
gen cmd_ti_marker(const gen& args);
// The calculator's Stop instruction: raises "TI stop Error: Bad Argument Value".
gen cmd_ti_stop(const gen& args);

// Builds and registers the commands above: div, then the calculator's table.
void register_compat_commands();

}  // namespace zarn
