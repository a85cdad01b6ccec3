// The calculator's algebra and analysis commands: each checks or rearranges
// its argument, at most switches one setting for the call, and hands the
// work to the engine's own command.
#include "calculator/calculator_algebra.h"

#include <string>

#include "arith/add.h"
#include "arith/divide.h"
#include "arith/evalf.h"
#include "arith/mul.h"
#include "calculus/derive.h"
#include "calculus/expand.h"
#include "calculus/simplify.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "elementary/modular_commands.h"
#include "elementary/rounding_commands.h"
#include "elementary/sqrt_log_commands.h"
#include "integration/commands.h"
#include "integration/integrate_command.h"
#include "linalg/euclidean_norm.h"
#include "normal/commands.h"
#include "normal/factor.h"
#include "normal/modpoly.h"
#include "normal/normal.h"
#include "numbers/fraction_commands.h"
#include "session/context.h"
#include "solve/helpers.h"
#include "solve/ode.h"
#include "solve/settings_guard.h"
#include "solve/solve.h"
#include "values/construct.h"
#include "values/elementwise.h"
#include "values/errors.h"
#include "values/numbers.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// The items of a call with n arguments: args must be a list (any subtype)
// of exactly n elements.
bool has_items(const gen& args, std::size_t n) { return is_list_of(args, n); }

// Calls handler with complex mode on; the mode in force before is back
// when the call ends, whether it returns or raises.
gen with_complex_mode(gen (*handler)(const gen&, const eval_context*), const gen& args, const eval_context* ctx) {
  settings_guard guard(ctx);
  eval_context_set_complex_mode(true, ctx);
  return handler(args, ctx);
}

// Sets the context's float format for the life of the guard, then puts the
// previous one back.
class float_format_guard {
 public:
  float_format_guard(const std::string& format, const eval_context* ctx)
      : format_(eval_context_float_format(ctx)), saved_(format_) {
    format_ = format;
  }
  ~float_format_guard() { format_ = saved_; }
  float_format_guard(const float_format_guard&) = delete;
  float_format_guard& operator=(const float_format_guard&) = delete;

 private:
  std::string& format_;
  std::string saved_;
};

// x approximated, printed with the float format set to format.
std::string print_with_float_format(const gen& x, const std::string& format, const eval_context* ctx) {
  const gen value = gen_evalf_double_inline(x, eval_context_eval_level(ctx), ctx);
  float_format_guard guard(format, ctx);
  return gen_print(value, ctx);
}

// The coefficient list evaluated at x, at each element of x when x is a
// list (the result keeps x's subtype).
gen horner_elementwise(const gen& coefficients, const gen& x) {
  if (x.type == _VECT) return apply_elementwise_second(coefficients, x, horner_elementwise);
  return horner_gen(coefficients, x);
}

}  // namespace

gen cmd_int(const gen& args, const eval_context* ctx) {
  if (eval_context_syntax_mode(ctx) == 3) return cmd_floor(args, ctx);
  return cmd_integrate(args, ctx);
}

gen cmd_iPart(const gen& args, const eval_context* ctx) {
  return gen_evalf(cmd_floor(args, ctx), eval_context_eval_level(ctx), ctx);
}

gen cmd_fPart(const gen& args, const eval_context* ctx) { return gen_sub(args, cmd_floor(args, ctx)); }

gen cmd_tExpand(const gen& args, const eval_context* ctx) { return cmd_simplify(cmd_texpand(args, ctx), ctx); }

gen cmd_cpartfrac(const gen& args, const eval_context* ctx) { return with_complex_mode(cmd_partfrac, args, ctx); }

gen cmd_cFactor(const gen& args, const eval_context* ctx) { return with_complex_mode(cmd_factor, args, ctx); }

gen cmd_cSolve(const gen& args, const eval_context* ctx) { return with_complex_mode(cmd_solve, args, ctx); }

// cmd_fxnd of a list works element by element: the denominator of a list
// is then the pair of its last element, its numerator that of its first.
// An empty list has neither.
gen cmd_denom(const gen& args) {
  const gen parts = cmd_fxnd(args);
  if (parts.type != _VECT || parts.vect().empty()) raise_bad_argument_value(nullptr);
  return parts.vect().back();
}

gen cmd_numer(const gen& args) {
  const gen parts = cmd_fxnd(args);
  if (parts.type != _VECT || parts.vect().empty()) raise_bad_argument_value(nullptr);
  return parts.vect().front();
}

gen cmd_isprime(const gen& args) {
  gen truth(gen_is_zero(cmd_is_prime(args)) ? 0 : 1);
  truth.subtype = SMALLINT_BOOLEAN;
  return truth;
}

gen cmd_logb(const gen& args, const eval_context* ctx) {
  if (!has_items(args, 2)) raise_bad_argument_value(ctx);
  return gen_div_inline(cmd_ln(args.vect()[0], ctx), cmd_ln(args.vect()[1], ctx));
}

gen cmd_polyEval(const gen& args) {
  if (!has_items(args, 2)) raise_bad_argument_value(nullptr);
  return horner_elementwise(args.vect()[0], args.vect()[1]);
}

gen cmd_nInt(const gen& args, const eval_context* ctx) {
  if (!has_items(args, 4)) raise_bad_argument_value(ctx);
  return gen_evalf(gen_symbolic(fn_integrate, args), 1, ctx);
}

gen cmd_deSolve(const gen& args, const eval_context* ctx) {
  // A single list argument stays one item (the list of equations).
  vecteur items = gen_seq_to_vecteur(args);
  if (args.type == _VECT && args.subtype == VECT_SEQUENCE && items.empty()) raise_bad_argument_value(ctx);
  // An equation and its initial conditions joined by "and" are a list of
  // equations.
  if (gen_is_symbolic_of(items.front(), fn_and)) items.front() = split_by_operator_to_list(items.front(), fn_and);
  return cmd_desolve(gen_from_vecteur(std::move(items), VECT_SEQUENCE), ctx);
}

gen cmd_format(const gen& args, const eval_context* ctx) {
  if (!has_items(args, 2) || args.vect()[1].type != _STRING) raise_bad_argument_value(ctx);
  return gen_from_string(print_with_float_format(args.vect()[0], args.vect()[1].str(), ctx));
}

gen cmd_arcLen(const gen& args, const eval_context* ctx) {
  if (!has_items(args, 4) || args.vect()[1].type != _IDNT) raise_too_few_arguments("", ctx);
  const vecteur& items = args.vect();
  const gen& x = items[1];
  const gen d = derive_wrt(items[0], x, ctx);
  // A curve given by its coordinates: the speed is the norm of the
  // derivative; a graph y = f(x): sqrt(1 + f'^2).
  const gen integrand = d.type == _VECT ? cmd_l2norm(d, ctx)
                                        : cmd_sqrt(cmd_non_recursive_normal(gen_add(gen_mul(d, d), gen(1)), ctx), ctx);
  return cmd_integrate(gen_from_vecteur(vecteur{integrand, x, items[2], items[3]}, VECT_SEQUENCE), ctx);
}

gen cmd_avgRC(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() < 2) raise_bad_argument_value(ctx);
  const vecteur& items = args.vect();
  const gen& f = items[0];
  const gen& x = items[1];
  const gen h = items.size() > 2 ? items[2] : gen(0.001);
  // A zero step divides by zero: no rate of change, rather than undef.
  if (gen_is_exactly_zero(gen_evalf(h, 1, ctx))) raise_bad_argument_value(ctx);
  const gen ahead = subst(f, x, gen_add(x, h), false, ctx);
  const gen here = subst(f, x, x, false, ctx);
  return gen_evalf(gen_div(gen_sub(ahead, here), h), 1, ctx);
}

}  // namespace zarn
