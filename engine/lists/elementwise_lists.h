// Applying functions over lists: apply, map, select, remove, unapply, the
// element-wise operators .^ ./ .* and the pairing of two lists element by
// element that min, max and the list sums of other subsystems use too.
//
// A function argument is anything gen_apply applies (a function value, a
// program, a composition); a predicate holds where its value is not zero.
#pragma once

#include "values/elementwise.h"
#include "values/gen.h"

namespace zarn {

// Two lists of the same length: the list (a's subtype) of f paired over
// each pair of corresponding elements, themselves paired when both are
// lists (so two matrices pair entry by entry); otherwise f paired over a
// and b (apply_elementwise_pair_ctx: lists of different lengths are an
// invalid dimension).
gen vecteur_elementwise_binary(const gen& a, const gen& b, const eval_context* ctx, gen_fn2_ctx f);
// The same with a context-free f.
gen vecteur_elementwise_binary_plain(const gen& a, const gen& b, gen_fn2 f);

// The operators a .^ b, a ./ b and a .* b on a pair [a, b] (else a bad
// argument value).
gen cmd_dot_power(const gen& args, const eval_context* ctx);
gen cmd_dot_divide(const gen& args);
gen cmd_dot_multiply(const gen& args);

// apply(f, L1, ..., Lk): the list of f(L1[i], ..., Lk[i]) for i = 0, 1, ...
// while some Lj has an element i (shorter lists give 0, a value that is no
// list is passed as it is). k is the arity of a function value, else the
// number of lists; any other number of arguments is a bad argument value.
gen cmd_apply(const gen& args, const eval_context* ctx);

// map(e, f [, extra ...]) (map(f, e ...) in the Maple syntax): f on every
// element of a list or every operand of an expression (rebuilt and
// evaluated again; an equation stays an equation); with extra arguments f
// gets (element, extra ...).
gen cmd_map(const gen& args, const eval_context* ctx);

// select(p, e [, extra ...]) keeps the elements (or operands) where p holds,
// remove those where it does not; order, the list's subtype and the node's
// operator are kept (the node is not evaluated again).
gen cmd_select(const gen& args, const eval_context* ctx);
gen cmd_remove(const gen& args, const eval_context* ctx);
gen select_or_remove(const gen& args, bool keep_true, const eval_context* ctx);

// unapply(e [, x1, ..., xk]) and unapply(e, [x1, ..., xk]) (quoted): the
// program (x1, ..., xk) -> e, e evaluated first; the variable is x when
// none is given (an argument that is not a list is e alone). No argument is
// a bad argument type.
gen cmd_unapply(const gen& args, const eval_context* ctx);

}  // namespace zarn
