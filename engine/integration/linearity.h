// How an expression depends on one variable: the constancy and affinity
// tests and the splitters that integration, summation, solving and some
// elementary functions share. The variable x is an identifier value.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// e is free of x: a list when every element is; x itself is not; a
// symbolic node when its derivative in x is zero; any other value is.
bool gen_is_constant_wrt(const gen& e, const gen& x, const eval_context* ctx);
// e is free of x as an integrand is: constant by gen_is_constant_wrt, and
// holding no sign, floor, ceil or round of an expression in x, whose
// derivative is zero while it jumps (sign(x-1) times x is no constant
// multiple of x).
bool gen_is_integration_constant(const gen& e, const gen& x, const eval_context* ctx);
// The exponential form of an integrand in sin, cos, tan or exp of a x + b
// is a rational function of exp(i K x) (or exp(K x)), K the largest
// rational with every slope a an integer multiple of it: its degree is the
// sum of |a|/K over the nodes (a power counted as often as its exponent).
// 0 when a slope is not a rational number; the largest int above
// 2^30.
int exponential_basis_degree(const gen& e, const gen& x, const eval_context* ctx);
// a := de/dx (in every case); when a is free of x, b := ratnormal(e - a x)
// and the answer is true (e = a x + b); otherwise false and b untouched.
bool gen_is_linear_in(const gen& e, const gen& x, gen& a, gen& b, const eval_context* ctx);
// The factors free of x multiplied into constant (from 1), the others
// appended to dependent in their order.
void split_constant_factors(const vecteur& factors, const gen& x, vecteur& dependent, gen& constant,
                            const eval_context* ctx);
// The terms free of x added into constant (from 0), the others appended
// to dependent in their order.
void split_constant_terms(const vecteur& terms, const gen& x, vecteur& dependent, gen& constant,
                          const eval_context* ctx);
// The kernels of e in which x occurs, in order of first appearance.
vecteur lvar_containing(const gen& e, const gen& x);
// e is a rational function of x (with coefficients free of x): x occurs in
// no kernel but x itself. Unlike the kernel list of lvar_depending_on, a
// power of an expression in x with a fractional or symbolic exponent
// (sqrt(x^2+1), x^n) is a kernel of its own here.
bool gen_is_rational_in(const gen& e, const gen& x);

}  // namespace zarn
