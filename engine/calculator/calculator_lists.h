// The calculator's list and matrix reshaping, running differences and sums,
// random polynomials, numerator and denominator factors, row echelon form
// and the stored plot window.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

gen cmd_ZoomRcl(const gen& args, const eval_context* ctx);
gen cmd_ZoomSto(const gen& args, const eval_context* ctx);
gen cmd_ref(const gen& args, const eval_context* ctx);
gen cmd_list2mat(const gen& args, const eval_context* ctx);
gen cmd_mat2list(const gen& args);
gen cmd_deltalist(const gen& args);
gen cmd_cumSum(const gen& args);
gen cmd_randPoly(const gen& args);
gen cmd_getNum(const gen& args);
gen cmd_getDenom(const gen& args);

// The window ZoomSto saved (empty until it runs): the twelve ranges of the
// plot window and the axes setting, as xyztrange takes them.
vecteur& stored_zoom_window();

}  // namespace zarn
