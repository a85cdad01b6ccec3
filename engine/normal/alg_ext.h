// Algebraic extension values: an _EXT value is the pair {value, pmin} of
// coefficient lists (highest power first) standing for value taken at a
// distinguished root of the minimal polynomial pmin.
#pragma once

#include "values/gen.h"

namespace zarn {

// The only constructor: 0 and an empty coefficient list give 0, a one-element
// list its constant, a fraction n/d gives make_EXT(n, pmin)/d, anything else
// the _EXT value {value, pmin}.
gen make_EXT(const gen& value, const gen& pmin);

// The sum, difference and product of two extension values, over a common
// minimal polynomial when theirs differ.
gen ext_sum(const gen& a, const gen& b, const eval_context* ctx);
gen ext_difference(const gen& a, const gen& b, const eval_context* ctx);
gen ext_product(const gen& a, const gen& b, const eval_context* ctx);

// The inverse of an algebraic-extension value; a value that is not a
// coefficient list raises "inv_EXT Error: Bad Argument Type".
gen inv_EXT(const gen& x);
// The reduction of a value modulo a minimal polynomial, and of an extension
// value whose value list is not shorter than its minimal polynomial.
gen ext_reduce(const gen& value, const gen& pmin);
gen ext_reduce_EXT(const gen& e);

// The numeric value of the root of pmin singled out by value.
gen evalf_algebraic_number(const gen& value, const gen& pmin, const eval_context* ctx);

// A root of unity or another algebraic number given by a coefficient list
// value (highest power first) taken at a root of the minimal polynomial
// pmin: the explicit value when pmin is in the table of minimal polynomials
// with a known explicit root (Horner's rule, each step in rational normal
// form), else the node rootof([value, pmin]). A value that is not a list
// comes back unchanged.
gen rootof_from_lists(const gen& value, const gen& pmin, const eval_context* ctx);

}  // namespace zarn
