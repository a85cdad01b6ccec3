// Command objects of integration and summation.
#include "integration/commands.h"
#include "platform/startup_code.h"

#include <cmath>
#include <string>

#include "export/latex.h"
#include "integration/bernoulli.h"
#include "integration/fourier.h"
#include "integration/integrate_command.h"
#include "integration/risch.h"
#include "integration/special_denominators.h"
#include "integration/sum_command.h"
#include "arith/compare.h"
#include "arith/arith.h"
#include "values/elementwise.h"
#include "values/numbers.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/vecteur.h"

namespace zarn {

// Ties the integration and summation functions to the names of the command language.
// register_integration_commands builds one static object per command and keeps most of the
// resulting references in the globals below, which hold no command until it has run. Most commands
// are implemented elsewhere; surd is handled here, its derivative reached from its command object
// through surd_partial, which leads back to cmd_surd.
function_ref fn_surd, fn_integrate, fn_romberg, fn_sum, fn_Sum, fn_bernoulli, fn_ibpdv, fn_risch;
double nan_constant = 0.0;

namespace {

constexpr int function_name_token = 1;

double quiet_nan() {
  volatile double zero = 0.0;
  // The volatile operand keeps the compiler from folding the division, so 0/0 is computed at run
  // time.
  return zero / zero;
}

}  // namespace

// The node carries fn_sum, not fn_Sum: Sum(..) becomes an unevaluated sum(..), and nothing is
// added up here.
gen cmd_Sum(const gen& args, const eval_context*) { return gen_symbolic(fn_sum, args); }

gen cmd_bernoulli(const gen& n) { return apply_elementwise(n, bernoulli_number); }

namespace {

// The index of a root: an immediate integer, or the double of one that the
// approximate evaluation of a surd node made of it (surd(x,3) at x = -7.9,
// in doubles or long floats).
bool surd_index(const gen& g, int& n, const eval_context* ctx) {
  if (g.type == _SMALLINT_) {
    n = g.val;
    return true;
  }
  if (g.type != _DOUBLE_ && g.type != _LONGFLOAT) return false;
  const gen d = g.type == _DOUBLE_ ? g : gen_evalf_double(g, 1, ctx);
  // Written as a negated comparison so that a NaN is refused too; the bound keeps the cast below
  // within int. 3.0 gives 3, while 2.5 fails the floor test.
  if (d.type != _DOUBLE_ || !(std::fabs(d.dbl) < 1e9) || d.dbl != std::floor(d.dbl)) return false;
  n = static_cast<int>(d.dbl);
  return true;
}

}  // namespace

gen cmd_surd(const gen& args, const eval_context* ctx) {
  int n = 0;
  // The size is tested before the second entry is read, and surd_index sets n only when it
  // succeeds.
  if (args.type != _VECT || args.vect().size() != 2 || !surd_index(args.vect()[1], n, ctx)) raise_bad_argument_value(ctx);
  // The parity test below compares with 0 because -3 % 2 is -1 in C++. The node is rebuilt with
  // gen(n), so an index 3.0 comes back as the integer 3.
  const gen& a = args.vect()[0];
  // An odd root of an expression of unknown sign stays a surd node: the
  // power a^(1/n) would be the principal root, complex once a value
  // substituted later is negative (surd(x,3) at x = -8 is -2).
  if (n % 2 != 0 && !gen_is_number(a) && !gen_is_positive(a, ctx) && !gen_is_positive(gen_neg(a), ctx))
    return gen_symbolic(fn_surd, gen_from_vecteur(vecteur{a, gen(n)}, args.subtype));
  // Reached for an even index, a numeric radicand, or one whose sign could be established.
  return real_nth_root(a, n, ctx);
}

namespace {

function_ref surd_derivative_ref;

// d/da surd(a,n) = surd(a,n)/(n*a), valid on both sides of 0 for odd n.
gen surd_derivative(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() != 2) raise_bad_argument_value(ctx);
  const gen& a = args.vect()[0];
  // Going through cmd_surd keeps the real root: at a = -8, n = 3 this is -2/(3*(-8)) = 1/12.
  return gen_div(cmd_surd(args, ctx), gen_mul(args.vect()[1], a));
}

// Arguments count from 1: the radicand has a derivative, while the index is treated as a constant.
function_ref surd_partial(int i) {
  if (i == 1) return surd_derivative_ref;
  return constant_zero_function;
}

}  // namespace

std::string latex_integrate(const gen& args, const std::string&, const eval_context* ctx) {
  std::string out = "\\int ";
  if (args.type != _VECT) return out + gen_to_latex(args, ctx);
  const vecteur& v = args.vect();
  switch (v.size()) {
    case 1:
      return out + gen_to_latex(v[0], ctx);
    case 2:
      return out + gen_to_latex(v[0], ctx) + "\\, d" + gen_to_latex(v[1], ctx);
    case 4:
      // The arguments come as integrand, variable, lower and upper bound, but LaTeX wants the
      // bounds first: (f, x, a, b) gives \int _{a}^{b}f\, dx.
      return out + "_{" + gen_to_latex(v[2], ctx) + "}^{" + gen_to_latex(v[3], ctx) + "}" + gen_to_latex(v[0], ctx) +
             "\\, d" + gen_to_latex(v[1], ctx);
    default:
      return out;
  }
}

ZARN_STARTUP_CODE void register_integration_commands() {
  {
    // A local object is enough here because the reference is made from a clone; the objects
    // registered by address below are static so that they outlive this call.
    const unary_function_eval surd_derivative_temporary(surd_derivative, "");
    surd_derivative_ref = function_ref_from_clone(surd_derivative_temporary);
  }
  static const partial_derivative_multiargs surd_derivative_descriptor(surd_partial);
  static const unary_function_eval surd_object(cmd_surd, &surd_derivative_descriptor, "surd");
  fn_surd = function_ref_register(&surd_object, 0, function_name_token);
  static const unary_function_eval integrate_object(cmd_integrate, "integrate", nullptr, latex_integrate, 0);
  fn_integrate = function_ref_register(&integrate_object, 1, function_name_token);
  static const unary_function_eval romberg_object(cmd_romberg, "romberg");
  fn_romberg = function_ref_register(&romberg_object, 0, function_name_token);
  static const unary_function_eval sum_object(cmd_sum, "sum");
  fn_sum = function_ref_register(&sum_object, 1, function_name_token);
  // Another name for cmd_sum; its reference is not kept, so nodes built in code use fn_sum.
  static const unary_function_eval somme_object(cmd_sum, "somme");
  function_ref_register(&somme_object, 1, function_name_token);
  static const unary_function_eval Sum_object(cmd_Sum, "Sum");
  fn_Sum = function_ref_register(&Sum_object, 1, function_name_token);
  static const unary_function_eval add_object(cmd_sum, "add");
  function_ref_register(&add_object, 1, function_name_token);
  static const unary_function_unary bernoulli_object(cmd_bernoulli, "bernoulli");
  fn_bernoulli = function_ref_register(&bernoulli_object, 0, function_name_token);
  nan_constant = quiet_nan();
  static const unary_function_eval ibpdv_object(cmd_ibpdv, "ibpdv");
  fn_ibpdv = function_ref_register(&ibpdv_object, 0, function_name_token);
  static const unary_function_eval fourier_an_object(cmd_fourier_an, "fourier_an");
  function_ref_register(&fourier_an_object, 0, function_name_token);
  static const unary_function_eval fourier_bn_object(cmd_fourier_bn, "fourier_bn");
  function_ref_register(&fourier_bn_object, 0, function_name_token);
  static const unary_function_eval fourier_cn_object(cmd_fourier_cn, "fourier_cn");
  function_ref_register(&fourier_cn_object, 0, function_name_token);
  // Unlike the others, risch does not go through function_ref_register and gets no name token
  // here.
  static const unary_function_eval risch_object(cmd_risch, "risch");
  fn_risch = function_ref_from_static(&risch_object);
}

}  // namespace zarn
