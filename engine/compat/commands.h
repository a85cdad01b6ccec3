// Calculator and compatibility command names that the scanner and the
// grammar read as keywords: the French words of tests (si alors sinon fsi,
// sialorssinon), of loops (pour de jusque pas faire fpour, tantque ftantque)
// and of logic (et, ou, non), and the infix integer division div. Each has
// an object of its own whose handler is that of the command it stands for
// (ifte, for, &&, ||, not, iquo); the node's operator is then the French
// command itself. They are registered with the grammar's token codes.
// Beside them, the calculator's names of the integer division commands,
// remain (irem) and intDiv (iquo), read as ordinary command names, and the
// calculator's exact and propFrac, and the calculator's list, string and
// matrix editors.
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
extern function_ref fn_exact;     // "exact" (cmd_exact, compat/exact.h)
extern function_ref fn_propFrac;  // "propFrac" (the handler of propfrac; null while propfrac is not built)

// The calculator's list, string and matrix editors (compat/list_editing.h,
// compat/matrix_editing.h).
extern function_ref fn_shift, fn_rotate, fn_left, fn_gauche, fn_right, fn_droit, fn_mid, fn_inString, fn_exp2list,
    fn_newList, fn_SortA, fn_SortD;
extern function_ref fn_newMat, fn_dim, fn_Fill, fn_subMat, fn_rowSwap, fn_rowAdd, fn_mRowAdd, fn_mRow;

// The calculator's sequence and product commands (compat/sequence_product.h):
// seq and product receive their argument as typed, mul evaluated.
extern function_ref fn_seq, fn_product, fn_mul;

// Builds and registers the commands above.
void register_compat_commands();

}  // namespace zarn
