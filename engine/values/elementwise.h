// Element-wise application helpers: apply a function to a value, or to each
// element of a _VECT, rebuilding a _VECT with the subtype of the walked one.
// Only one level is walked; elements that are themselves lists are passed
// whole.
#pragma once

#include "values/function_ref.h"
#include "values/gen.h"

namespace zarn {

using gen_fn1 = gen (*)(const gen&);
using gen_fn1_ctx = gen (*)(const gen&, const eval_context*);
using gen_fn2 = gen (*)(const gen&, const gen&);
using gen_fn2_ctx = gen (*)(const gen&, const gen&, const eval_context*);

gen apply_elementwise(const gen& x, gen_fn1 f);
gen apply_elementwise_ctx(const gen& x, gen_fn1_ctx f, const eval_context* ctx);
gen apply_elementwise_ctx_ref(const gen& x, const eval_context* ctx, const gen_fn1_ctx& f);
gen apply_elementwise_function_ref(const gen& x, const function_ref& f);
gen apply_elementwise_first(const gen& x, const gen& y, gen_fn2 f);
gen apply_elementwise_first_ctx(const gen& x, const gen& y, const eval_context* ctx, gen_fn2_ctx f);
gen apply_elementwise_second(const gen& a, const gen& x, gen_fn2 f);
gen apply_elementwise_second_ctx(const gen& a, const gen& x, const eval_context* ctx, gen_fn2_ctx f);
// Both lists: sizes must agree ("Invalid dimension"); a's subtype is kept.
gen apply_elementwise_pair(const gen& a, const gen& b, gen_fn2 f);
gen apply_elementwise_pair_ctx(const gen& a, const gen& b, const eval_context* ctx, gen_fn2_ctx f);

}  // namespace zarn
