// Quadratic forms given as expressions in a list of variables: their
// symmetric matrix (q2a), the form of a matrix (a2q) and Gauss's reduction
// to a sum of squares of linear forms (gauss). The conic and quadric
// reductions read their coefficients through quadratic_form_matrix_strict.
//
// The matrix A of q over [x0, ..., x(n-1)] holds half the second
// derivatives, A(j, k) = (d^2 q / dxj dxk)/2, so that q = X^T A X for a
// homogeneous form. Everything is exact: coefficients are whatever the
// expression holds (parameters included) and go through the normal forms.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// What quadratic_form_matrix found about q, tested in this order.
enum quadratic_form_status : int {
  form_has_constant = 0,    // q has a non-zero constant term
  form_has_linear = 1,      // q has a non-zero linear part
  form_is_quadratic = 2,    // a homogeneous quadratic form
  form_above_degree_2 = 3   // an entry of the matrix depends on a variable
};

// The n x n matrix of q over vars (rows are plain lists; filled whatever
// the status) and the status of q.
vecteur quadratic_form_matrix(const gen& q, const vecteur& vars, int& status, const eval_context* ctx);
// The matrix of a homogeneous quadratic form; any other status raises
// "q is not quadratic Error: Bad Argument Value".
vecteur quadratic_form_matrix_strict(const gen& q, const vecteur& vars, const eval_context* ctx);

// Gauss's reduction: terms whose sum is q. A diagonal entry A(i, i) != 0
// gives the term g^2/A(i, i), g = (dq/dxi)/2, and the rest has no xi; when
// the diagonal is zero the first pair A(i, j) != 0 gives
// (m + o)^2/(2 A(i, j)) - (m - o)^2/(2 A(i, j)) with m, o the half
// derivatives in xi and xj (4 m o = (m + o)^2 - (m - o)^2) and the rest
// has neither. One variable left: the factored form. [q] when q is not a
// homogeneous quadratic form; n zeros for q = 0.
vecteur gauss_reduce(const gen& q, const vecteur& vars, const eval_context* ctx);

// X^T A X in normal form, the matrix taken as it is (not symmetrised). A
// matrix that is not square or whose size is not the number of variables
// raises "Invalid dimension Error: Bad Argument Value".
gen quadratic_form_from_matrix(const vecteur& A, const vecteur& vars, const eval_context* ctx);

// q2a([q, vars]), gauss([q, vars]), a2q([A, vars]). A list of other than
// two elements raises "Invalid dimension"; a non-list, or variables (a2q:
// or a matrix) that are not a list, give the unevaluated node.
gen cmd_q2a(const gen& arg, const eval_context* ctx);
gen cmd_gauss(const gen& arg, const eval_context* ctx);
gen cmd_a2q(const gen& arg, const eval_context* ctx);

gen symb_q2a(const gen& arg);
gen symb_gauss(const gen& arg);
gen symb_gauss(const gen& q, const gen& vars);
gen symb_a2q(const gen& arg);

}  // namespace zarn
