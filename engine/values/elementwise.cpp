// Element-wise application helpers.
#include "values/elementwise.h"

#include <utility>

#include "session/stack_guard.h"
#include "values/errors.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// The _VECT of call(e) for each element e of x (a _VECT), x's subtype kept.
// Room for every result is reserved before the first call.
template <class Call>
gen map_vecteur(const gen& x, Call call) {
  // An element may itself be a list whose function maps again, as gen_longfloat_to_double does, so
  // each nesting level passes through this check.
  check_stack_depth();
  // Hold x: f may release the value x refers to.
  const gen keep(x);
  const vecteur& v = keep.vect();
  vecteur out;
  out.reserve(v.size());
  // If a call raises, out is destroyed with the results so far and x is left as it was.
  for (const gen& e : v) out.push_back(call(e));
  return gen_from_vecteur(std::move(out), keep.subtype);
}

// Pairs two arguments: two non-lists go straight to call, a non-list is repeated against each
// element of a list, and two lists are walked in step. With [1, 2] and 10 the calls are (1, 10)
// and (2, 10).
template <class Call>
gen map_pair(const gen& a, const gen& b, Call call) {
  check_stack_depth();
  const bool a_list = a.type == _VECT;
  const bool b_list = b.type == _VECT;
  if (!a_list && !b_list) return call(a, b);
  if (!a_list) return map_vecteur(b, [&](const gen& e) { return call(a, e); });
  if (!b_list) return map_vecteur(a, [&](const gen& e) { return call(e, b); });
  // The copies share ownership of both payloads, so va and vb stay valid even if a call releases
  // the caller's values.
  const gen keep_a(a), keep_b(b);
  const vecteur& va = keep_a.vect();
  const vecteur& vb = keep_b.vect();
  // Checked before the first call, so lists of unequal length fail without any element being
  // processed; two empty lists give an empty list.
  if (va.size() != vb.size()) raise_invalid_dimension(nullptr);
  vecteur out;
  out.reserve(va.size());
  for (std::size_t i = 0; i < va.size(); ++i) out.push_back(call(va[i], vb[i]));
  // When both are lists, the subtype of a wins and that of b is dropped.
  return gen_from_vecteur(std::move(out), keep_a.subtype);
}

}  // namespace

// Descends one level only: an inner list reaches f whole, and f must map it itself.
gen apply_elementwise(const gen& x, gen_fn1 f) {
  if (x.type != _VECT) return f(x);
  return map_vecteur(x, [&](const gen& e) { return f(e); });
}

gen apply_elementwise_ctx(const gen& x, gen_fn1_ctx f, const eval_context* ctx) {
  if (x.type != _VECT) return f(x, ctx);
  return map_vecteur(x, [&](const gen& e) { return f(e, ctx); });
}

gen apply_elementwise_ctx_ref(const gen& x, const eval_context* ctx, const gen_fn1_ctx& f) {
  return apply_elementwise_ctx(x, f, ctx);
}

gen apply_elementwise_function_ref(const gen& x, const function_ref& f) {
  // Always without context, whatever the caller holds.
  if (x.type != _VECT) return function_ref_call(f, x, nullptr);
  return map_vecteur(x, [&](const gen& e) { return function_ref_call(f, e, nullptr); });
}

// Only x is spread; y goes whole to each call, even when it is a list.
gen apply_elementwise_first(const gen& x, const gen& y, gen_fn2 f) {
  if (x.type != _VECT) return f(x, y);
  return map_vecteur(x, [&](const gen& e) { return f(e, y); });
}

gen apply_elementwise_first_ctx(const gen& x, const gen& y, const eval_context* ctx, gen_fn2_ctx f) {
  if (x.type != _VECT) return f(x, y, ctx);
  return map_vecteur(x, [&](const gen& e) { return f(e, y, ctx); });
}

// The mirror case: a stays the first operand, which matters when f is not commutative.
gen apply_elementwise_second(const gen& a, const gen& x, gen_fn2 f) {
  if (x.type != _VECT) return f(a, x);
  return map_vecteur(x, [&](const gen& e) { return f(a, e); });
}

gen apply_elementwise_second_ctx(const gen& a, const gen& x, const eval_context* ctx, gen_fn2_ctx f) {
  if (x.type != _VECT) return f(a, x, ctx);
  return map_vecteur(x, [&](const gen& e) { return f(a, e, ctx); });
}

gen apply_elementwise_pair(const gen& a, const gen& b, gen_fn2 f) {
  return map_pair(a, b, [&](const gen& x, const gen& y) { return f(x, y); });
}

gen apply_elementwise_pair_ctx(const gen& a, const gen& b, const eval_context* ctx, gen_fn2_ctx f) {
  return map_pair(a, b, [&](const gen& x, const gen& y) { return f(x, y, ctx); });
}

}  // namespace zarn
