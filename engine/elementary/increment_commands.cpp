#include "elementary/increment_commands.h"

#include "arith/add.h"
#include "arith/divide.h"
#include "arith/eval.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "elementary/sto.h"
#include "export/latex.h"
#include "session/context.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/print.h"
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

std::string part_text(const gen& g, bool tex, const eval_context* ctx) {
  return tex ? gen_to_latex(g, ctx) : gen_print(g, ctx);
}

std::string print_core(const gen& args, char op, bool tex, const eval_context* ctx) {
  const bool own_syntax = eval_context_syntax_mode(ctx) == 0;
  gen x = args;
  std::string step = "1";
  bool with_step = false;
  if (args.type == _VECT) {
    if (args.vect().size() != 2) raise_invalid_dimension(ctx);
    x = args.vect()[0];
    const gen& s = args.vect()[1];
    step = part_text(s, tex, ctx);
    with_step = true;
    // x:=x*(a+b), x:=x-(-2): the step keeps its grouping in the written-out
    // form, so that the text reads back as the same change.
    if (!own_syntax && ((s.type == _SYMB && op != '+') || (!step.empty() && step[0] == '-')))
      step = "(" + step + ")";
  }
  const std::string name = part_text(x, tex, ctx);
  if (own_syntax) return with_step ? name + op + "=" + step : name + op + op;
  return name + ":=" + name + op + step;
}

}  // namespace

gen increment_core(const gen& x, const gen& step, bool negate, bool product, const eval_context* ctx) {
  if (x.type != _IDNT) raise_bad_argument_type_msg("Increment");
  gen s = gen_eval(step, 1, ctx);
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

std::string print_increment(const gen& args, const std::string&, const eval_context* ctx) {
  return print_core(args, '+', false, ctx);
}
std::string print_decrement(const gen& args, const std::string&, const eval_context* ctx) {
  return print_core(args, '-', false, ctx);
}
std::string print_multcrement(const gen& args, const std::string&, const eval_context* ctx) {
  return print_core(args, '*', false, ctx);
}
std::string print_divcrement(const gen& args, const std::string&, const eval_context* ctx) {
  return print_core(args, '/', false, ctx);
}
std::string texprint_increment(const gen& args, const std::string&, const eval_context* ctx) {
  return print_core(args, '+', true, ctx);
}
std::string texprint_decrement(const gen& args, const std::string&, const eval_context* ctx) {
  return print_core(args, '-', true, ctx);
}
std::string texprint_multcrement(const gen& args, const std::string&, const eval_context* ctx) {
  return print_core(args, '*', true, ctx);
}
std::string texprint_divcrement(const gen& args, const std::string&, const eval_context* ctx) {
  return print_core(args, '/', true, ctx);
}

}  // namespace zarn
