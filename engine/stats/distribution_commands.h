// The command objects of the distribution file: the densities,
// distribution functions and quantiles of six laws, the upper tails
// UTPN, UTPC, UTPT and UTPF, Beta, the Airy functions, randNorm and moyal,
// with the derivative descriptors of the upper tails.
#pragma once

#include "values/function_ref.h"

namespace zarn {

extern function_ref fn_moyal, fn_Beta, fn_Airy_Ai, fn_Airy_Bi, fn_UTPN, fn_randNorm;
extern function_ref fn_normald, fn_normal_cdf, fn_normald_cdf, fn_normal_icdf, fn_normald_icdf;
extern function_ref fn_binomial, fn_binomial_cdf, fn_binomial_icdf;
extern function_ref fn_poisson, fn_poisson_cdf, fn_poisson_icdf;
extern function_ref fn_student, fn_UTPT, fn_student_cdf, fn_student_icdf;
extern function_ref fn_chisquare, fn_UTPC, fn_chisquare_cdf, fn_chisquare_icdf;
extern function_ref fn_snedecor, fn_fisher, fn_UTPF, fn_snedecor_cdf, fn_fisher_cdf, fn_snedecor_icdf,
    fn_fisher_icdf;

// The derivatives of UTPT(n, x), UTPC(n, x) and UTPF(m, n, x) with respect
// to argument i (from 1): 0 for the degrees, the negated density for x
// (a function of the node's whole argument list); any other index is
// "Bad Argument Value".
function_ref utpt_partial(int i);
function_ref utpc_partial(int i);
function_ref utpf_partial(int i);

// Builds and registers the 32 commands, once.
void register_distribution_commands();

}  // namespace zarn
