// Series expansion of an expression: the truncated power series of e in
// the offset h = x - a from a point a, built from the series of its kernels
// (the non-rational subexpressions that depend on x), smallest first. The
// elementary functions take part through their Taylor hooks.
#pragma once

#include "calculus/series_vector.h"
#include "values/function_ref.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// Appends to coeffs, for k = 0, 1, ..., order, the k-th derivative of f
// with respect to x at x = a divided by k!, in rational normal form, then
// undef as the remainder marker, and returns true. A derivative whose value
// is undef stops it with false.
bool taylor_by_derivatives(const gen& f, const gen& x, const gen& a, int order, vecteur& coeffs,
                           const eval_context* ctx);

// The series of e at x = a with n terms wanted; direction 1 expands from
// the right, -1 from the left, 0 from both sides. A function that cannot be
// expanded makes the whole series the lone remainder of exponent -infinity.
void series_of_expression(const gen& e, const gen& x, const gen& a, int n, int direction, series_vector& out,
                          const eval_context* ctx);
// The same, raising "Invalid series expansion: " with the reason when a
// function cannot be expanded (the series command's form); an argument
// known only up to a remainder that does not vanish at the point gives
// the lone remainder of exponent -infinity, as a higher order may know it.
void series_of_expression_or_raise(const gen& e, const gen& x, const gen& a, int n, int direction,
                                   series_vector& out, const eval_context* ctx);
// The same series as a _SPOL1 value.
gen series_expand_spol1(const gen& e, const gen& x, const gen& a, int n, int direction, const eval_context* ctx);
// series_of_expression_or_raise, asked again at higher orders while
// nothing is known, then repeated once at order 2n - o + 1 when
// cancellations left the order o at or below n (the series command).
void series_of_expression_refined(series_vector& out, const gen& e, const gen& x, const gen& a, int n,
                                  int direction, const eval_context* ctx);

// The node bounded_function(k), k drawn from the context's counter: each
// call names a new bounded quantity.
gen new_bounded_function(const eval_context* ctx);

// The kernels of e that contain x. A power a^b whose exponent is free of x
// is looked through to the kernels of a; with skip_x, x itself is listed
// only while the list is empty.
vecteur lvar_depending_on(const gen& e, const gen& x, bool skip_x);
// The kernels of e that contain x and, recursively, those of their
// arguments (and ln(a) for a power a^b whose exponent contains x), sorted
// by increasing expression size.
vecteur lvar_depending_on_recursive(const gen& e, const gen& x);
void lvar_depending_on_recursive_append(const gen& e, const gen& x, vecteur& out);

// The size of an expression tree for the kernel and mrv orderings:
// symbolic_node_count of a node, 1 for any other value.
int kernel_size(const gen& g);

// The command object of bounded_function, set when the limit commands are
// registered.
extern function_ref fn_bounded_function;

}  // namespace zarn
