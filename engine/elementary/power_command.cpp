// Handlers of the power operator, its derivatives, "&^", "&*" and the
// square.
#include "elementary/power_command.h"

#include "arith/arith.h"
#include "elementary/command_table.h"
#include "elementary/sqrt_log_commands.h"
#include "linalg/vector_ops.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// The two elements of the argument of a power derivative.
const vecteur& power_pair(const gen& args) {
  if (args.type != _VECT) raise_bad_argument_value(nullptr);
  if (args.vect().size() != 2) raise_bad_argument_value_msg("bad pow " + gen_print_default(args));
  return args.vect();
}

}  // namespace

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

gen pow_derivative_base(const gen& args, const eval_context* ctx) {
  const vecteur& v = power_pair(args);
  const gen& a = v[0];
  const gen& b = v[1];
  // A symbolic, rational or complex exponent keeps the power as it stands.
  if (b.type > _LONGFLOAT) return gen_mul(gen_div(b, a), gen_symbolic(fn_pow, args));
  return gen_mul(b, gen_pow(a, gen_sub(b, gen(1)), ctx));
}

gen pow_derivative_exponent(const gen& args, const eval_context* ctx) {
  const vecteur& v = power_pair(args);
  return gen_mul(cmd_ln(v[0], ctx), gen_pow(v[0], v[1], ctx));
}

gen cmd_ampersand_power(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() != 2) raise_bad_argument_type(nullptr);
  const gen& base = args.vect()[0];
  if (gen_is_matrix(base)) return gen_pow(base, args.vect()[1], ctx);
  return gen_symbolic(fn_pow, args);
}

gen cmd_ampersand_multiply(const gen& args) {
  if (args.type != _VECT || args.vect().size() != 2) raise_bad_argument_value(nullptr);
  return gen_mul(args.vect()[0], args.vect()[1]);
}

gen cmd_sq(const gen& x) { return gen_pow_int(x, 2); }

gen sq_derivative(const gen& x) { return gen_mul(gen(2), x); }

}  // namespace zarn
