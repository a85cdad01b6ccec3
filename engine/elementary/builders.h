// Node builders of the elementary commands that the grammar of the command
// language uses: application, indexing, assignment, sums, quotation and the
// comparisons. They build unevaluated nodes; "f[a, b]" is the node of f
// over the plain list [a, b].
#pragma once

#include "values/gen.h"

namespace zarn {

// of[f, args], a one-element sequence of arguments being unwrapped to its
// element: the application of a value that is not a built-in command.
gen symb_of(const gen& f, const gen& args);
// at[f, index] in syntax mode 0; in the other modes (1-based indexing)
// at[f, index - 1], a list index having 1 subtracted from each component.
gen symb_at_index(const gen& f, const gen& index, const eval_context* ctx);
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

}  // namespace zarn
