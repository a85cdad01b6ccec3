// Small commands that carry the names of other algebra systems' libraries:
// parity tests, truncation, modular values, assignment, the sides of an
// equation, concatenation into a string, polynomial division with a choice
// of result, timing, inert capitalised forms and the image commands (which
// always fail: no image file is ever read or written).
#pragma once

#include "values/gen.h"

namespace zarn {

// odd(n), even(n): the remainder of n by 2 (gen_smod) decides; a remainder
// that is not a recognisable zero (a symbol, say) counts as odd. The result
// is the plain integer 1 or 0.
gen cmd_odd(const gen& n, const eval_context* ctx);
gen cmd_even(const gen& n, const eval_context* ctx);
// trunc(x): truncation toward zero, element by element over a list; -floor(-x)
// when -x is strictly positive, else floor(x).
gen cmd_trunc(const gen& x, const eval_context* ctx);
// makemod([a, m]): a with its modular numbers replaced by their values when
// m is 0, else the modular value of the integer a modulo the integer m.
// Anything else is a bad argument type.
gen cmd_makemod(const gen& args, const eval_context* ctx);

// Element 0 (lhs) or 1 (rhs) of an equation a = b or an interval a..b; any
// other value is a bad argument value.
gen equation_side(const gen& e, int side);
gen cmd_lhs(const gen& e);
gen cmd_rhs(const gen& e);
// assign(t, v) or assign(t = v) stores v into t through sto_assign; any
// other list is mapped element by element; anything else is a bad argument
// value.
gen cmd_assign(const gen& args, const eval_context* ctx);
// about(x): an identifier gives its value evaluated one level only (an
// assumption shows as it is stored); a list is mapped; anything else is
// returned unchanged.
gen cmd_about(const gen& x, const eval_context* ctx);

// cat(a, b, ...): the texts of the elements joined into one string (a string
// contributes its characters, any other value its printed form).
gen cmd_cat(const gen& args, const eval_context* ctx);
// divide(a, b), divide(a, b, x), divide(a, b, [x,] Quo|Rem): [quotient,
// remainder] through quorem, or the quotient (Quo) or remainder (Rem) alone.
gen cmd_divide(const gen& args, const eval_context* ctx);

// time(): the duration of the last timed evaluation (a double). time(e)
// (argument unevaluated): evaluates e in batches of 1, 10, 100, ...
// evaluations until a batch has run at least 20 milliseconds, and
// returns the seconds per evaluation of that batch.
gen cmd_time(const gen& args, const eval_context* ctx);

// The inert forms: the unevaluated nodes nullspace(x), inverse(x) and
// resultant(x).
gen cmd_Nullspace(const gen& x);
gen cmd_Inverse(const gen& x);
gen cmd_Resultant(const gen& x);

// reverse_rsolve([s0, ..., s2m-1]): the minimal linear recurrence of the
// sequence, c0 s(k+d) + c1 s(k+d-1) + ... + cd s(k) = 0, as the list
// [1, c1/c0, ..., cd/c0]. Not a list: bad argument value; an odd number of
// terms: "Argument must be a vector of even size" and the list.
gen cmd_reverse_rsolve(const gen& v);

// The image commands check their argument, then always raise "File not
// found or unrecognized image file format Error: Bad Argument Value".
gen cmd_readrgb(const gen& args, const eval_context* ctx);
gen cmd_writergb(const gen& args, const eval_context* ctx);

// The order of index shapes used by the array builder: of two lists the
// shorter is less, of two of equal length the first differing pair decides;
// otherwise a < b exactly when b is greater than a.
bool gen_shape_less(const gen& a, const gen& b);

}  // namespace zarn
