// Node builders of the elementary commands that the grammar of the command
// language uses: application, indexing, assignment, sums, quotation and the
// comparisons. They build unevaluated nodes; "f[a, b]" is the node of f
// over the plain list [a, b].
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// of[f, args], a one-element sequence of arguments being unwrapped to its
// element: the application of a value that is not a built-in command.
gen symb_of(const gen& f, const gen& args);
// at[f, index] in syntax mode 0; in the other modes (1-based indexing)
// at[f, index - 1], a list index having 1 subtracted from each component.
gen symb_at_index(const gen& f, const gen& index, const eval_context* ctx);
// Outside the own syntax an index counts from 1 in the text and from 0 in
// the value; a string index is a table key, not a position, and is kept as
// written both ways.
inline bool index_is_shifted(const gen& index) { return index.type != _STRING; }
// One component of an index as the value holds it: a number less 1, any
// other index with the term -1 appended to it (k+1 becomes k+1-1), so that
// the text prints back as written (see index_plus_one).
gen index_minus_one(const gen& index);
// The component as the text shows it: the inverse of index_minus_one (a
// trailing term -1 taken off), else the component plus 1.
gen index_plus_one(const gen& index);
// at(arg).
gen symb_at(const gen& arg);
// sto[value, target], or array_sto[value, target] when array is set.
gen symb_sto(const gen& value, const gen& target, bool array);
// The sum node +[a, b]; when a is already a sum (not +infinity) b is
// appended to its terms, and when b is one too the term lists are joined.
gen symb_plus(const gen& a, const gen& b);
// quote(x).
gen symb_quote(const gen& x);
// <[a, b], <=[a, b], >[a, b], >=[a, b].
gen symb_less(const gen& a, const gen& b);
gen symb_less_equal(const gen& a, const gen& b);
gen symb_greater(const gen& a, const gen& b);
gen symb_greater_equal(const gen& a, const gen& b);

// One-argument nodes: the command applied to x as it is (the _list forms
// take the argument list of an operator already packed).
gen symb_eval(const gen& x);
gen symb_evalf(const gen& x);
gen symb_ceil(const gen& x);
gen symb_floor(const gen& x);
gen symb_of_list(const gen& x);
gen symb_not_equal_list(const gen& x);
gen symb_greater_equal_list(const gen& x);
gen symb_greater_list(const gen& x);
gen symb_less_equal_list(const gen& x);
gen symb_less_list(const gen& x);
gen symb_powmod(const gen& x);
gen symb_sto_list(const gen& x);
gen symb_cyclotomic(const gen& x);
gen symb_order_size(const gen& x);
gen symb_cosh(const gen& x);
gen symb_sinh(const gen& x);
gen symb_acos(const gen& x);
gen symb_asin(const gen& x);
gen symb_tan(const gen& x);
gen symb_sin(const gen& x);
gen symb_cos(const gen& x);
gen symb_exp(const gen& x);
gen symb_atan(const gen& x);
gen symb_ln(const gen& x);
// ==(x), the equality test over an already packed argument.
gen symb_equal_equal_gen(const gen& x);
// -floor(-x): the rewrite of ceil into floor.
gen ceil_as_floor_form(const gen& x);

// Two-argument nodes: the command over the plain list [a, b].
gen symb_chinrem(const gen& a, const gen& b);
gen symb_ichinrem(const gen& a, const gen& b);
gen symb_legendre_symbol(const gen& a, const gen& b);
gen symb_jacobi_symbol(const gen& a, const gen& b);
gen symb_rem(const gen& a, const gen& b);
gen symb_quo(const gen& a, const gen& b);
gen symb_quorem(const gen& a, const gen& b);
gen symb_iquorem(const gen& a, const gen& b);
gen symb_iquo(const gen& a, const gen& b);
gen symb_irem(const gen& a, const gen& b);
gen symb_rdiv(const gen& a, const gen& b);
gen symb_smod(const gen& a, const gen& b);
gen symb_equal_equal(const gen& a, const gen& b);
gen symb_iegcd(const gen& a, const gen& b);
gen symb_egcd(const gen& a, const gen& b);
gen symb_lcm(const gen& a, const gen& b);
gen symb_gcd(const gen& a, const gen& b);
gen symb_max(const gen& a, const gen& b);
gen symb_min(const gen& a, const gen& b);
gen symb_not_equal(const gen& a, const gen& b);
gen symb_multiply(const gen& a, const gen& b);
// powmod[a, b, c].
gen symb_powmod3(const gen& a, const gen& b, const gen& c);
// The equation a = b over the sequence (a, b).
gen symb_equal(const gen& a, const gen& b);
// 1 for no factor, the factor for one, else *(factors) over a sequence.
gen symb_multiply_list(const vecteur& factors);

}  // namespace zarn
