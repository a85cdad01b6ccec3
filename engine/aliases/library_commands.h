// The commands named after other algebra systems' library functions (nops,
// indets, Phi, modp, gaussjord, whattype ...) and assorted utilities (file
// handles, sound files, animations, recurrences, matrix commands). Several
// names are further names of commands of other subsystems and behave exactly
// as those. div is the object of calculator/commands.h (fn_div).
#pragma once

#include <vector>

#include "values/function_ref.h"

namespace zarn {

extern function_ref fn_zip, fn_accumulate_head_tail;
extern function_ref fn_library_divide;  // "divide" (fn_divide is the "/" operator)
extern function_ref fn_ratnormal, fn_about, fn_inverse, fn_Inverse, fn_igcdex, fn_igcd, fn_gcdex, fn_indets,
    fn_revlist, fn_restart, fn_time, fn_Phi, fn_powermod, fn_length, fn_nops, fn_cat, fn_pivot, fn_rowspace,
    fn_colspace, fn_nullspace, fn_copy, fn_row, fn_col, fn_count, fn_count_eq, fn_count_sup, fn_count_inf, fn_trunc,
    fn_zarn, fn_evalc, fn_evala, fn_open, fn_fopen, fn_fprint, fn_close, fn_fclose, fn_blockmatrix, fn_delrows,
    fn_delcols, fn_gaussjord, fn_JordanBlock, fn_companion, fn_border, fn_pade, fn_interp, fn_lhs, fn_rhs,
    fn_reverse_rsolve, fn_fft, fn_ifft, fn_Resultant, fn_Nullspace, fn_assign, fn_implicitplot3d, fn_readwav,
    fn_writewav, fn_animate, fn_animate3d, fn_even, fn_odd, fn_writergb, fn_readrgb, fn_seqsolve, fn_rsolve,
    fn_array, fn_whattype, fn_modp, fn_makemod;

// The references of the 72 names in registration order (fn_div among them).
const std::vector<const function_ref*>& library_command_refs();

// Builds and registers the commands above; runs after the calculator's
// French keywords (register_compat_commands), which own div.
void register_library_commands();

}  // namespace zarn
