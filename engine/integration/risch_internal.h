// Conversions between expressions and polynomes over a tower's variable
// list, shared by the files of the Risch integrator.
#pragma once

#include "poly/polynome.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// A rational-form part (number, polynome or fraction value) as num/den in
// dim variables.
void risch_split(const gen& r, int dim, polynome& num, polynome& den);
// e over the variable list l as num/den.
void risch_to_fraction(const gen& e, const vecteur& l, polynome& num, polynome& den, const eval_context* ctx);
// A polynome over l back to an expression.
gen risch_expr(const polynome& p, const vecteur& l, const eval_context* ctx);
// A coefficient of polynome_coeffs_in_var (polynome value or number) as an
// expression over l.
gen risch_coeff_expr(const gen& c, const vecteur& l, const eval_context* ctx);
bool risch_is_zero_expr(const gen& e, const eval_context* ctx);
bool risch_depends(const gen& e, const gen& x, const eval_context* ctx);
// L := the tower followed by the variables of extra and of the tower
// kernels' derivatives; derivatives := those derivatives over L.
void risch_variables(const vecteur& tower, const vecteur& extra, const gen& x, vecteur& L, vecteur& derivatives,
                     const eval_context* ctx);

}  // namespace zarn
