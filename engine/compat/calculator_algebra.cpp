/*
 * Each command here hands its own name to not_yet_available and does nothing else, so args and ctx
 * go unread. None has a return statement, so all of them depend on that call not coming back.
 */
#include "compat/calculator_algebra.h"

#include "values/errors.h"

namespace zarn {

// Flowing off the end of a function that returns gen is undefined behaviour in C++; a body that
// can finish needs a return.
gen cmd_int(const gen& args, const eval_context* ctx) { not_yet_available("int"); }
gen cmd_iPart(const gen& args, const eval_context* ctx) { not_yet_available("iPart"); }
gen cmd_fPart(const gen& args, const eval_context* ctx) { not_yet_available("fPart"); }
gen cmd_tExpand(const gen& args, const eval_context* ctx) { not_yet_available("tExpand"); }
gen cmd_cpartfrac(const gen& args, const eval_context* ctx) { not_yet_available("cpartfrac"); }
gen cmd_cFactor(const gen& args, const eval_context* ctx) { not_yet_available("cFactor"); }
gen cmd_cSolve(const gen& args, const eval_context* ctx) { not_yet_available("cSolve"); }
// No context parameter here, nor in numer, isprime and polyEval: their bodies cannot consult ctx.
gen cmd_denom(const gen& args) { not_yet_available("denom"); }
gen cmd_numer(const gen& args) { not_yet_available("numer"); }
gen cmd_isprime(const gen& args) { not_yet_available("isprime"); }
gen cmd_logb(const gen& args, const eval_context* ctx) { not_yet_available("logb"); }
gen cmd_polyEval(const gen& args) { not_yet_available("polyEval"); }
gen cmd_nInt(const gen& args, const eval_context* ctx) { not_yet_available("nInt"); }
gen cmd_deSolve(const gen& args, const eval_context* ctx) { not_yet_available("deSolve"); }
gen cmd_format(const gen& args, const eval_context* ctx) { not_yet_available("format"); }
gen cmd_arcLen(const gen& args, const eval_context* ctx) { not_yet_available("arcLen"); }
gen cmd_avgRC(const gen& args, const eval_context* ctx) { not_yet_available("avgRC"); }

}  // namespace zarn
