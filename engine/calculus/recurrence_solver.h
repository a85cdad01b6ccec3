// The linear recurrence solver seqsolve: closed forms of sequences given by
// a first-order recurrence u(n+1) = a(n) u(n) + b(n), by an order-k
// recurrence written with k state variables, or by a linear system of
// first-order recurrences with constant matrix, with their initial values;
// and the particular solutions of the inhomogeneous parts (terms of the
// form c^n P(n), and polynomial solutions of recurrences with polynomial
// coefficients).
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// Handler of seqsolve (quoted). seqsolve(e), seqsolve(e, v), seqsolve(e, v,
// init): e the expression (or list of expressions) of the next state in
// the state variables v (default x) and the index (the last element of v
// when v has one element more than init, else n); init the initial values
// (default 0), oldest first when one expression gives an order-k
// recurrence. The closed form of u(n), or the list of the closed forms of
// the state variables; the unevaluated node when the recurrence is not
// linear, its matrix depends on n, or a part of it cannot be solved (the
// reason is logged). Counts of variables and initial values that do not
// fit raise "Invalid dimension"; no argument "Too few arguments: ".
gen cmd_seqsolve(const gen& args, const eval_context* ctx);

// A particular solution y of y(n+1) = a y(n) + t(n) for a term t = c^n P(n)
// (P a polynomial, c and a free of n), found by undetermined coefficients,
// or through the discrete antiderivative when c = a (resonance). A term of
// another kind is logged, left whole in rem and 0 is returned; rem is 0
// when t was solved.
gen hypergeometric_particular_solution(const gen& t, const gen& n, const gen& a, gen& rem, const eval_context* ctx);

// A, B, C dense coefficient lists in n (highest power first): true with y
// (the same form) when the polynomial y(n) with A(n) y(n+1) + B(n) y(n) +
// C(n) = 0 exists within the degree bound read off the leading terms.
bool polynomial_particular_solution(const vecteur& A, const vecteur& B, const vecteur& C, vecteur& y,
                                    const eval_context* ctx);

}  // namespace zarn
