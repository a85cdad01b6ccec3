// The calculator's names and argument orders for algebra and analysis
// commands: thin adapters over the engine's commands, some switching a
// setting (complex mode, float format) for the one call.
#pragma once

#include "values/gen.h"

namespace zarn {

struct eval_context;

gen cmd_int(const gen& args, const eval_context* ctx);
gen cmd_iPart(const gen& args, const eval_context* ctx);
gen cmd_fPart(const gen& args, const eval_context* ctx);
gen cmd_tExpand(const gen& args, const eval_context* ctx);
gen cmd_cpartfrac(const gen& args, const eval_context* ctx);
gen cmd_cFactor(const gen& args, const eval_context* ctx);
gen cmd_cSolve(const gen& args, const eval_context* ctx);
gen cmd_denom(const gen& args);
gen cmd_numer(const gen& args);
gen cmd_isprime(const gen& args);
gen cmd_logb(const gen& args, const eval_context* ctx);
gen cmd_polyEval(const gen& args);
gen cmd_nInt(const gen& args, const eval_context* ctx);
gen cmd_deSolve(const gen& args, const eval_context* ctx);
gen cmd_format(const gen& args, const eval_context* ctx);
gen cmd_arcLen(const gen& args, const eval_context* ctx);
gen cmd_avgRC(const gen& args, const eval_context* ctx);

}  // namespace zarn
