#include "elementary/increment_commands.h"

#include "arith/add.h"
#include "arith/divide.h"
#include "arith/eval.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "calculus/contains.h"
#include "elementary/sto.h"
#include "session/context.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// The slot holding the value of x that an increment changes.
gen& increment_slot(const gen& x, const eval_context* ctx) {
  const std::string& name = x.idnt().name;
  if (ctx) {
    const eval_context* c = ctx;
    for (;; c = c->parent) {
      auto it = const_cast<eval_context*>(c)->symbols.find(name);
      if (it != c->symbols.end()) return it->second;
      if (!c->parent) break;
    }
    eval_context* global = c->top ? c->top : const_cast<eval_context*>(c);
    auto it = global->symbols.find(name);
    if (it == global->symbols.end()) raise_bad_argument_value_msg("Increment");
    return it->second;
  }
  identifier_record& r = x.idnt();
  if (r.local_values.empty() || x.subtype == IDNT_GLOBAL) {
    if (!r.value) raise_bad_argument_value_msg("Non assigned variable");
    return *r.value;
  }
  return r.local_values.back();
}

gen increment_args(const gen& args, bool negate, bool product, const eval_context* ctx) {
  if (args.type == _VECT) {
    if (args.vect().size() != 2) raise_bad_argument_type(ctx);
    return increment_core(args.vect()[0], args.vect()[1], negate, product, ctx);
  }
  return increment_core(args, gen(1), negate, product, ctx);
}

}  // namespace

gen increment_core(const gen& x, const gen& step, bool negate, bool product, const eval_context* ctx) {
  if (x.type != _IDNT) raise_bad_argument_type_msg("Increment");
  gen s = gen_eval(step, 1, ctx);
  // One level is enough for a step whose value is known. A step that still
  // names x (a := x; x += a) would store x in terms of itself, and every
  // later evaluation of x would expand without end: such a step is
  // evaluated in full, as the assignment x := x + a that a loop body turns
  // into this increment would have done.
  if (s.type == _SYMB || s.type == _IDNT || s.type == _VECT) {
    if (gen_contains(s, x)) s = gen_eval(step, eval_context_eval_level(ctx), ctx);
  }
  if (negate) s = product ? gen_inv(s, ctx) : gen_neg(s);
  store_gate(x, ctx);
  gen& slot = increment_slot(x, ctx);
  gen changed = product ? gen_mul(slot, s) : gen_add(slot, s);
  slot = changed;
  return changed;
}

gen cmd_increment(const gen& args, const eval_context* ctx) { return increment_args(args, false, false, ctx); }
gen cmd_decrement(const gen& args, const eval_context* ctx) { return increment_args(args, true, false, ctx); }
gen cmd_multcrement(const gen& args, const eval_context* ctx) { return increment_args(args, false, true, ctx); }
gen cmd_divcrement(const gen& args, const eval_context* ctx) { return increment_args(args, true, true, ctx); }

}  // namespace zarn
