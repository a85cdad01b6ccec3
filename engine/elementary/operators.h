// The operator commands whose nodes the value model, the grammar and the
// printer build and recognise by identity, and the constant values built by
// the elementary functions' start-up.
#pragma once

#include "values/function_ref.h"
#include "values/gen.h"

namespace zarn {

extern function_ref fn_plus;    // +
extern function_ref fn_minus;   // - (negation, or subtraction of two)
extern function_ref fn_times;   // *
extern function_ref fn_pow;     // ^
extern function_ref fn_inv;     // inv
extern function_ref fn_equal;   // =
extern function_ref fn_not;     // not
extern function_ref fn_or;      // " || "
extern function_ref fn_and;     // " && "

gen symb_not(const gen& x);
gen symb_inv(const gen& x);
gen symb_neg(const gen& x);
gen symb_or(const gen& a, const gen& b);
gen symb_and(const gen& a, const gen& b);
gen symb_pow(const gen& base, const gen& exponent);

extern gen plus_infinity;   // +(infinity)
extern gen minus_infinity;  // -(infinity)
extern gen plus_one_half;   // the fraction 1/2
extern gen minus_one_half;  // -(inv(2))
extern gen half_pi;         // *(pi, inv(2))

// Builds the constant functions and values above, then registers the
// operator commands.
void register_elementary_operators();

}  // namespace zarn
