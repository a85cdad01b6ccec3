// Handlers of the power operator and of the square.
#include "elementary/power_command.h"

#include "arith/pow.h"
#include "elementary/command_table.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

gen cmd_pow(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) return args;
  const vecteur& v = args.vect();
  if (v.size() != 2) raise_bad_argument_value_msg("bad pow " + gen_print_default(args));
  const gen& a = v[0];
  const gen& b = v[1];
  if (b.type == _SMALLINT_) {
    if (b.val == 1) return a;
    // x^n stays the node x^n: it is never expanded here. The unsigned
    // infinity goes on to gen_pow, which knows its powers.
    if (a.type == _IDNT) {
      if (gen_is_undef(a)) return a;
      if (!gen_is_infinity_symbol(a)) return b.val == 0 ? gen(1) : gen_symbolic(fn_pow, args);
    }
    // (x+1)^n and (x*y)^n stay nodes too; +infinity is a + node in form
    // only.
    if (a.type == _SYMB && !gen_is_inf(a) && (a.symb().operation == fn_plus || a.symb().operation == fn_times))
      return b.val == 0 ? gen(1) : gen_symbolic(fn_pow, args);
  }
  return gen_pow(a, b, ctx);
}

gen cmd_sq(const gen& x) { return gen_pow_int(x, 2); }

}  // namespace zarn
