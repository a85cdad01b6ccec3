// The sum command (sum, somme, add) and the summation routines it shares
// with the product and sequence commands: sums of lists, explicit sums over
// integer ranges (stepped or not), definite sums through the discrete
// antiderivative, and the discrete antiderivative itself.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// Handler of sum, somme and add (quoted: the argument arrives as typed).
// sum(list), sum(a, b, ...), sum(e, k) (indefinite), sum(e, k, a, b) or
// sum(e, k = a..b) (definite; a reversed range counts negatively),
// sum(e, k, a, b, step) (explicit). The summation variable is held
// unevaluated while the summand is evaluated, restored on every exit.
gen cmd_sum(const gen& args, const eval_context* ctx);

// Evaluation of the arguments of sum and product: the summand stays as
// typed (a quote around it is removed), an identifier variable is kept, an
// equation var = range keeps its left side and evaluates its right side,
// the other arguments are evaluated. Fewer than two: "Bad Argument Value".
void sum_args_prepare(vecteur& v, const eval_context* ctx);

// The sum (or product) of the elements of a list, each combined
// elementwise with the running value (a list and a number combine the
// number with every element; lists of different lengths are "Invalid
// dimension"). A sequence (list, k [, m]) takes positions k .. m (1-based,
// clamped). Not a list: "Bad Argument Value". No element: 0 (1). ctx only
// names the command in the error messages.
gen list_sum_or_product(const gen& args, bool product, const eval_context* ctx = nullptr);

// The values of expr for var = start, start + step, ... up to end (the
// direction comes from the bounds, not from the sign of step): mode 0 the
// list, 1 their product, 2 their sum. args is (expr, var, start, end
// [, step]); non-integer bounds multiply (1) or add (2) the arguments
// themselves; a zero step is "Bad Argument Value".
gen seq_sum_product_stepped(const gen& args, int mode, const eval_context* ctx);

// The sum of e for x = lo .. hi term by term; hi < lo sums -e over
// hi + 1 .. lo - 1.
gen sum_over_int_range(const gen& e, const gen& x, int lo, int hi, const eval_context* ctx);

// The sum of e for x from a to b: term by term for fewer than 100 terms,
// the infinite-sum method for an infinite bound, otherwise S(b+1) - S(a)
// with S the discrete antiderivative (limits at infinite bounds). A
// remainder is summed term by term when the range is short enough, else
// the whole sum stays unevaluated.
gen sum_definite(const gen& e, const gen& x, const gen& a, const gen& b, const eval_context* ctx);

// S with S(x+1) - S(x) = e(x) minus what is left in remains (which must be
// 0 on entry). Sines, cosines and tangents of x are summed through
// exponentials. x must be an identifier ("Bad Argument Value").
gen discrete_antiderivative(const gen& e, const gen& x, gen& remains, const eval_context* ctx);

// The node sum(args), unevaluated.
gen symb_sum(const gen& args);

}  // namespace zarn
