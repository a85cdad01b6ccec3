// The linear-algebra commands: their registration (36 names, in a fixed
// order, plus the further names of some handlers), the node builders, the
// printers of size, cross and cell, and the small commands cell, size,
// tran, trace, cross, idn, pcoeff, sylvester and peval.
#pragma once

#include <string>

#include "values/function_ref.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

extern function_ref fn_cell, fn_proot, fn_pcoeff, fn_peval, fn_tran, fn_trace, fn_rref, fn_idn, fn_ranm,
    fn_randvector, fn_det_minor, fn_det, fn_hessenberg, fn_pcar_hessenberg, fn_pcar, fn_rat_jordan_block, fn_egv,
    fn_egvl, fn_jordan, fn_rat_jordan, fn_ker, fn_image, fn_cross, fn_size, fn_lu, fn_qr, fn_basis, fn_sylvester,
    fn_ibasis, fn_svd, fn_cholesky, fn_lll, fn_ihermite, fn_ismith, fn_csv2gen, fn_matpow;

// Builds and registers the commands above and the further names
// transpose, identity, crossP, randMat, eigVl and eigVc (crossproduct,
// charpoly, kernel, randmatrix, eigenvalues, eigenvectors and eigenvects
// are registered with the statistics commands).
void register_linalg_commands();

// Unevaluated nodes.
gen symb_cross(const gen& arg);
gen symb_cross2(const gen& a, const gen& b);
gen symb_jordan(const gen& arg);
gen symb_egvl(const gen& arg);
gen symb_egv(const gen& arg);
gen symb_pcoeff(const gen& arg);
gen symb_proot(const gen& arg);
gen symb_peval2(const gen& a, const gen& b);

// Printers.
std::string print_size(const gen& arg, const std::string& name, const eval_context* ctx);
std::string texprint_cross(const gen& arg, const std::string& name, const eval_context* ctx);
std::string print_cell(const gen& arg, const std::string& name, const eval_context* ctx);
// The name of a cell reference [row, column]: "$" before an absolute
// coordinate; columns in letters (A..Z, AA.., after ZZ on with AAA in
// bijective base 26), rows from 0 in the own syntax mode and from 1 in the
// others.
std::string cell_reference_text(const gen& rc, const eval_context* ctx);
// Whether g is a cell node whose name has a "$" ($A$1, A$1, $A1): that
// text reads back as the $ operator, so around it the cell is grouped as
// a $ node is.
bool cell_prints_with_dollar(const gen& g);

gen cmd_cell(const gen& arg);
gen cmd_size(const gen& arg);
gen cmd_tran(const gen& arg);
gen cmd_trace(const gen& arg);
gen cmd_cross(const gen& arg);
gen cmd_idn(const gen& arg);
gen cmd_pcoeff(const gen& arg, const eval_context* ctx);
gen cmd_sylvester(const gen& arg, const eval_context* ctx);
gen cmd_peval(const gen& arg, const eval_context* ctx);

// The coefficients (highest first) of the product of x - r over the roots.
vecteur pcoeff_from_roots(const vecteur& roots);
// The Sylvester matrix of two coefficient lists.
vecteur sylvester_matrix(const vecteur& p, const vecteur& q);

}  // namespace zarn
