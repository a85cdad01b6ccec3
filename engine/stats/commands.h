// Statistics commands: the distribution commands (with randNorm, which
// the scanner also reads as randnorm), diag
// with its further name BlockDiagonal, ichrem (the handler of ichinrem),
// and the polynomial coefficient, root-list, continued-fraction and
// utility commands.
#pragma once

#include "stats/distribution_commands.h"
#include "values/function_ref.h"

namespace zarn {

// fn_randNorm ("randNorm") is one of the distribution commands.
extern function_ref fn_diag;           // "diag"
extern function_ref fn_BlockDiagonal;  // "BlockDiagonal" (the handler of diag)
extern function_ref fn_ichrem;         // "ichrem" (the handler of ichinrem)

// Polynomial coefficient, root-list, continued-fraction and utility
// commands.
extern function_ref fn_reorder, fn_valuation, fn_ldegree, fn_degree, fn_lcoeff, fn_tcoeff, fn_sqrfree,
    fn_truncate, fn_ptayl, fn_genpoly;
extern function_ref fn_preval, fn_ibpu, fn_changebase, fn_canonical_form, fn_potential;
extern function_ref fn_fcoeff, fn_froot, fn_roots, fn_divpc, fn_dfc, fn_dfc2f;
extern function_ref fn_primpart, fn_content, fn_icontent, fn_coeff, fn_coeffs;
extern function_ref fn_lgcd, fn_divisors, fn_chrem;

// Builds and registers the commands above.
void register_stats_commands();

}  // namespace zarn
