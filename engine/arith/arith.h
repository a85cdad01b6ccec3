// Value arithmetic, comparison and evaluation entry points.
#pragma once

#include "values/gen.h"

namespace zarn {

gen gen_add(const gen& a, const gen& b);
gen gen_sub(const gen& a, const gen& b);
gen gen_mul(const gen& a, const gen& b);
gen gen_div(const gen& a, const gen& b);
gen gen_neg(const gen& a);
// Equality of values (not the numeric comparison).
bool gen_equal(const gen& a, const gen& b);

// Comparisons return values: 1, 0, undef or an unevaluated node.
gen gen_greater(const gen& a, const gen& b, const eval_context* ctx);
gen gen_less_equal(const gen& a, const gen& b, const eval_context* ctx);
// True for values >= 0; false when undecided.
bool gen_is_positive(const gen& a, const eval_context* ctx);
bool gen_is_greater(const gen& a, const gen& b, const eval_context* ctx);

// The total order used for sorting and canonical forms.
bool gen_order_less(const gen& a, const gen& b);

gen gen_re(const gen& g, const eval_context* ctx);
gen gen_im(const gen& g, const eval_context* ctx);
gen gen_conj(const gen& g, const eval_context* ctx);

// Evaluation down to `level`; in_eval reports whether anything changed.
gen gen_eval(const gen& g, int level, const eval_context* ctx);
bool in_eval(const gen& g, int level, gen& result, const eval_context* ctx);
// Applies a value used as a function to an argument.
gen gen_apply(const gen& f, const gen& arg, const eval_context* ctx);
// A value that an assumption on an identifier resolves to, when accepted.
bool identifier_assumed_value_resolve(const gen& id, const gen& value, bool strict, const eval_context* ctx);

}  // namespace zarn
