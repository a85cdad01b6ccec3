// Symbolic differentiation: the derivative of any value with respect to an
// identifier, a list of identifiers or a sub-expression, repeated and mixed
// derivatives, and the unevaluated derivative nodes.
//
// The derivative of a node comes from the rules of its operator: the sum,
// product, negation, inverse and logarithm rules here, otherwise the
// function object's derivative descriptor, asked for the partial derivative
// in argument i (counted from 1) and applied without an evaluation context.
// A derivative that cannot be formed is the unevaluated node diff(f, x),
// never an error. Results are not normalised.
//
// The unevaluated derivative is the node diff over a sequence: [f, x] (first
// derivative), [f, x, n] (order n) or [f, [w1, ..., wk], [m1, ..., mk]]
// (mixed: m1 times in w1, then m2 times in w2 ...).
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// The derivative of e in the identifier x: 0 for numbers, 1 or 0 for an
// identifier, element by element for a list (a plain list), the quotient
// rule for a fraction, the node rules for a symbolic node. Any other value
// raises "Bad Argument Type".
gen derive_wrt_identifier(const gen& e, const gen& x, const eval_context* ctx);
// The derivative of the symbolic node s in x (0 when x does not occur).
gen derive_SYMB(const gen& s, const gen& x, const eval_context* ctx);
// By the kind of v: an identifier, a list (the list of the derivatives), a
// symbolic expression (through a private variable); anything else raises
// "Bad Argument Value".
gen derive_wrt(const gen& e, const gen& v, const eval_context* ctx);
gen derive_wrt_vecteur(const gen& e, const vecteur& vars, const eval_context* ctx);
gen derive_wrt_expression(const gen& e, const gen& u, const eval_context* ctx);
gen derive_vecteur(const vecteur& v, const gen& x, const eval_context* ctx);
// Repeated derivative: orders an immediate integer n (n times in vars,
// stopping at the first derivative that stays a diff node), or a list of
// orders matching the list vars (each variable in turn). Any other shape
// raises "derive/derive Error: Bad Argument Value".
gen derive(const gen& e, const gen& vars, const gen& orders, const eval_context* ctx);

// x occurs in e: an identifier equal to x as a value (the same name), in
// the argument of a symbolic node or in an element of a list; any other
// value holds no identifier.
bool gen_contains_identifier(const gen& e, const gen& x);

// The nodes diff(f, x), and diff(f, x, n) (f for n = 0, diff(f, x) for 1).
gen symb_diff(const gen& f, const gen& x);
gen symb_diff_order(const gen& f, const gen& x, const gen& n);

}  // namespace zarn
