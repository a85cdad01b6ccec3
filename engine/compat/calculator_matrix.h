// The calculator's vector and matrix commands: unit vectors, row and column
// norms, joining matrices, systems with several right-hand sides, and the
// QR and LU decompositions written into named variables.
#pragma once

#include "values/gen.h"

namespace zarn {

struct eval_context;

gen cmd_unitV(const gen& args, const eval_context* ctx);
gen cmd_rowNorm(const gen& args, const eval_context* ctx);
gen cmd_colNorm(const gen& args, const eval_context* ctx);
gen cmd_augment(const gen& args, const eval_context* ctx);
gen cmd_semi_augment(const gen& args, const eval_context* ctx);
gen cmd_simult(const gen& args, const eval_context* ctx);
gen cmd_QR(const gen& args, const eval_context* ctx);
gen cmd_LU(const gen& args, const eval_context* ctx);

}  // namespace zarn
