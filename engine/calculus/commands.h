// Commands of differentiation and rewriting: diff (also the operator of
// unevaluated derivatives and of the derivative mark f'), grad,
// function_diff (D in Maple syntax) and its French name, expand, and the
// table of the rewriting file (multisubst, the trigonometric, exponential
// and hyperbolic rewrites, simplify and the French names of several
// commands).
#pragma once

#include "values/function_ref.h"

namespace zarn {

extern function_ref fn_diff;              // "diff"
extern function_ref fn_grad;              // "grad"
extern function_ref fn_function_diff;     // "function_diff"
extern function_ref fn_fonction_derivee;  // "fonction_derivee"
extern function_ref fn_expand;            // "expand"
extern function_ref fn_lin;               // "lin"
extern function_ref fn_tlin;              // "tlin"
extern function_ref fn_multisubst;        // "multisubst"
extern function_ref fn_tcollect;          // "tcollect"

// Builds and registers the differentiation commands, expand, lin and
// tlin, then the limit commands (limit, series, bounded_function).
void register_calculus_commands();
// Builds and registers the 43 commands of the rewriting file, after the
// differentiation commands.
void register_rewrite_commands();

}  // namespace zarn
