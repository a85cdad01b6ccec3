#include "elementary/value_commands.h"

#include <gmp.h>

#include <cmath>

#include "arith/eval.h"
#include "elementary/builders.h"
#include "elementary/command_table.h"
#include "prog/command_table.h"
#include "prog/program.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/vecteur.h"

namespace zarn {

gen cmd_unquote(const gen& x, const eval_context* ctx) { return gen_eval(x, 1, ctx); }

gen cmd_order_size(const gen& x) { return symb_order_size(x); }

gen cmd_of(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().empty()) return symb_of_list(args);
  // Hold the list: evaluating its elements may release the node it came from.
  const gen held(args);
  const vecteur& v = held.vect();
  const int level = eval_context_eval_level(ctx);
  const gen a = gen_eval(v.back(), level, ctx);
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
