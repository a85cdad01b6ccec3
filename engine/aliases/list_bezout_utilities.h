// Small list utilities and extended gcds named after other algebra systems'
// libraries: copy, revlist, accumulate_head_tail, zip, gcdex and igcdex.
#pragma once

#include "values/function_ref.h"
#include "values/gen.h"

namespace zarn {

// A copy of x that shares no list or table storage with it: lists (of any
// subtype) are copied at every level, a table is a new table of the same
// entries; any other value is x itself.
gen cmd_copy(const gen& x);
// The elements of a list in reverse order, subtype kept; any other value
// unchanged.
gen cmd_revlist(const gen& x);
// accumulate_head_tail(l, p, q): the sum of the first p elements, the
// elements between unchanged, the sum of the last q, with l's subtype.
// p, q > 0 and p + q <= len(l), else bad argument value; anything but
// three arguments stays unevaluated.
gen cmd_accumulate_head_tail(const gen& args);
// zip(f, l1, l2 [, filler]): f applied to the pairs of elements of two
// lists (nested lists zipped element by element, the result as long as the
// shorter list, or with a filler as long as the longer one, completed with
// f(element, filler) or f(filler, element)); two values that are not both
// lists give f(l1, l2). Fewer than three arguments stay unevaluated.
gen cmd_zip(const gen& args, const eval_context* ctx);
// The extended gcd through the command g (egcd for polynomials, iegcd for
// integers): (a, b [, x]) give g's list [u, v, d] with u*a + v*b = d;
// (a, b, U, V) and (a, b, x, ..., U, V) store u into U and v into V when
// both are identifiers and return d, otherwise g's result.
gen gcdex_common(const gen& args, const function_ref& g, const eval_context* ctx);
gen cmd_gcdex(const gen& args, const eval_context* ctx);
gen cmd_igcdex(const gen& args, const eval_context* ctx);

}  // namespace zarn
