/*
 * Vector and matrix commands that share one signature and one path: the name goes to
 * not_yet_available before args is looked at. No dimension or type check runs ahead of it, and QR
 * and LU write no variable.
 */
#include "compat/calculator_matrix.h"

#include "values/errors.h"

namespace zarn {

gen cmd_unitV(const gen& args, const eval_context* ctx) { not_yet_available("unitV"); }
gen cmd_rowNorm(const gen& args, const eval_context* ctx) { not_yet_available("rowNorm"); }
gen cmd_colNorm(const gen& args, const eval_context* ctx) { not_yet_available("colNorm"); }
gen cmd_augment(const gen& args, const eval_context* ctx) { not_yet_available("augment"); }
gen cmd_semi_augment(const gen& args, const eval_context* ctx) { not_yet_available("semi_augment"); }
gen cmd_simult(const gen& args, const eval_context* ctx) { not_yet_available("simult"); }
gen cmd_QR(const gen& args, const eval_context* ctx) { not_yet_available("QR"); }
gen cmd_LU(const gen& args, const eval_context* ctx) { not_yet_available("LU"); }

}  // namespace zarn
