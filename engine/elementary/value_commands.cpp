#include "elementary/value_commands.h"

#include <gmp.h>

#include <cmath>

#include "arith/eval.h"
#include "calculus/commands.h"
#include "elementary/elementary_builders.h"
#include "elementary/commands.h"
#include "prog/commands.h"
#include "prog/program.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "session/interrupt.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/vecteur.h"

namespace zarn {

gen cmd_unquote(const gen& x, const eval_context* ctx) { return gen_eval(x, 1, ctx); }

gen cmd_order_size(const gen& x) { return symb_order_size(x); }

namespace {

// A sequence of arguments with no comment node among them.
bool is_plain_argument_sequence(const gen& g) {
  if (g.type != _VECT || g.subtype != VECT_SEQUENCE) return false;
  for (const gen& x : g.vect())
    if (gen_is_symbolic_of(x, fn_comment)) return false;
  return true;
}

}  // namespace

gen cmd_of(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().empty()) return symb_of_list(args);
  // Hold the list: evaluating its elements may release the node it came from.
  const gen held(args);
  const vecteur& v = held.vect();
  const int level = eval_context_eval_level(ctx);
  if (v.size() == 2 && v.front().type == _IDNT && level > 0 && is_plain_argument_sequence(v.back())) {
    // A call by name on a sequence of arguments: the arguments are
    // evaluated, as the sequence's evaluation gives them (its polls first),
    // into the call record a program call keeps, the function after them.
    check_user_interruption();
    check_stack_depth();
    const vecteur& given = v.back().vect();
    gen record = spare_or_new_call_record(ctx, given.size() + 1);
    record.vect().push_back(v.front());
    sequence_elements_eval(given, level, record.vect(), ctx);
    const gen f = gen_eval(v.front(), level, ctx);
    if (gen_is_symbolic_of(f, fn_program)) {
      const gen& program = f.symb().argument;
      if (program.type != _VECT || program.vect().size() < 2) raise_bad_argument_value(ctx);
      if (program.vect().size() != 3) raise_bad_argument_value(ctx);
      return program_call_recorded(program.vect(), record, const_cast<eval_context*>(ctx));
    }
    const vecteur& r = record.vect();
    return gen_apply(f, gen_from_vecteur(vecteur(r.begin() + 1, r.end()), VECT_SEQUENCE), ctx);
  }
  const gen a = gen_eval(v.back(), level, ctx);
  // The derivative of a function that has no value (f'(x) before f is
  // defined) is not known: the application stays as it is, where the
  // derivative of the name f in x, 0, would answer for it.
  if (v.size() == 2 && gen_is_symbolic_of(v.front(), fn_diff) && v.front().symb().argument.type == _IDNT &&
      gen_eval(v.front().symb().argument, level, ctx).type == _IDNT)
    return symb_of(v.front(), a);
  const gen f = gen_eval(v.front(), level, ctx);
  if (gen_is_symbolic_of(f, fn_program) && v.front().type == _IDNT) {
    const gen& program = f.symb().argument;
    if (program.type != _VECT || program.vect().size() < 2) raise_bad_argument_value(ctx);
    // The arguments are passed apart: the program's list is shared by every
    // holder of the program value (f holds it for the call).
    if (program.vect().size() != 3) raise_bad_argument_value(ctx);
    return program_call(program.vect(), a, v.front(), const_cast<eval_context*>(ctx));
  }
  return gen_apply(f, a, ctx);
}

gen gen_from_double_truncated(double d) {
  if (!std::isfinite(d)) raise_bad_argument_value(nullptr);
  mpz_t z;
  mpz_init_set_d(z, d);
  gen result = gen_from_mpz_narrowed(z);
  mpz_clear(z);
  return result;
}

}  // namespace zarn
