// Command objects of the distribution file, in their order of creation.
#include "stats/distribution_commands.h"
#include "platform/startup_code.h"

#include "arith/arith.h"
#include "stats/distributions.h"
#include "stats/special_functions.h"
#include "stats/upper_tails.h"
#include "values/errors.h"
#include "values/function.h"

namespace zarn {

// Binds the command names of the probability laws and special functions to their handlers and
// keeps a shared function_ref for each. The refs are only default-constructed until
// register_distribution_commands fills them, so it must run before the quantile code builds an
// unevaluated node from one, such as fn_poisson_icdf. The upper tails also carry a derivative
// descriptor: its selector receives an argument index and returns a ref to a zero function or to a
// negated density. Those helper refs are filled in the same registration pass.
function_ref fn_moyal, fn_Beta, fn_Airy_Ai, fn_Airy_Bi, fn_UTPN, fn_randNorm;
function_ref fn_normald, fn_normal_cdf, fn_normald_cdf, fn_normal_icdf, fn_normald_icdf;
function_ref fn_binomial, fn_binomial_cdf, fn_binomial_icdf;
function_ref fn_poisson, fn_poisson_cdf, fn_poisson_icdf;
function_ref fn_student, fn_UTPT, fn_student_cdf, fn_student_icdf;
function_ref fn_chisquare, fn_UTPC, fn_chisquare_cdf, fn_chisquare_icdf;
function_ref fn_snedecor, fn_fisher, fn_UTPF, fn_snedecor_cdf, fn_fisher_cdf, fn_snedecor_icdf, fn_fisher_icdf;

namespace {

// The functions the derivative descriptors return: they receive the whole
// argument list of the differentiated node.
function_ref zero_function_ref, minus_student_ref, minus_chisquare_ref, minus_fisher_ref;

// Ignores its arguments, so one function serves the degree arguments of all three upper tails.
gen zero_function(const gen&) { return gen(0); }
// An upper tail P(X > x) falls as x grows, hence the minus sign. UTPT and student take the same
// list (n, x), so the node's arguments pass through unchanged, and cmd_student applies its own
// checks to them again.
gen minus_student(const gen& args, const eval_context* ctx) { return gen_neg(cmd_student(args, ctx)); }
gen minus_chisquare(const gen& args, const eval_context* ctx) { return gen_neg(cmd_chisquare(args, ctx)); }
// Takes no context and hands cmd_fisher a null one, so registration wraps it in
// unary_function_unary, not in unary_function_eval as for the other two densities.
gen minus_fisher(const gen& args) { return gen_neg(cmd_fisher(args, nullptr)); }

}  // namespace

// The ref is read at the time of the call, so registration must already have set it. Nothing is
// returned after the raise, which therefore must not come back; index 0 or 3 ends there.
function_ref utpt_partial(int i) {
  if (i == 1) return zero_function_ref;
  if (i == 2) return minus_student_ref;
  raise_bad_argument_value(nullptr);
}

function_ref utpc_partial(int i) {
  if (i == 1) return zero_function_ref;
  if (i == 2) return minus_chisquare_ref;
  raise_bad_argument_value(nullptr);
}

// Two degrees come before the point, so x is argument 3 here, not 2 as in UTPT and UTPC.
function_ref utpf_partial(int i) {
  if (i == 1 || i == 2) return zero_function_ref;
  if (i == 3) return minus_fisher_ref;
  raise_bad_argument_value(nullptr);
}

ZARN_STARTUP_CODE void register_distribution_commands() {
  static bool registered = false;
  // The flag is set before the first object is built, so a call made while registration is still
  // running returns at once too.
  if (registered) return;
  registered = true;
  constexpr int t = 1;  // an ordinary function name
  // Static, like every object passed to function_ref_register below: its address is handed over,
  // and the ref stays in use after this function returns.
  static const unary_function_unary moyal_object(cmd_moyal, "moyal", nullptr, moyal_latex_printer, 0);
  fn_moyal = function_ref_register(&moyal_object, 0, t);
  static const unary_function_eval Beta_object(cmd_Beta, "Beta");
  fn_Beta = function_ref_register(&Beta_object, 0, t);
  static const unary_function_eval Airy_Ai_object(cmd_Airy_Ai, "Airy_Ai");
  fn_Airy_Ai = function_ref_register(&Airy_Ai_object, 0, t);
  static const unary_function_eval Airy_Bi_object(cmd_Airy_Bi, "Airy_Bi");
  fn_Airy_Bi = function_ref_register(&Airy_Bi_object, 0, t);
  static const unary_function_eval UTPN_object(cmd_UTPN, "UTPN");
  fn_UTPN = function_ref_register(&UTPN_object, 0, t);
  static const unary_function_eval randNorm_object(cmd_randNorm, "randNorm");
  fn_randNorm = function_ref_register(&randNorm_object, 0, t);
  static const unary_function_eval normald_object(cmd_normald, "normald");
  fn_normald = function_ref_register(&normald_object, 0, t);
  // The number of arguments selects the form: x, two bounds, (mean, deviation, x), or mean and
  // deviation with two bounds. For example normal_cdf(1, 2, 5) evaluates the standard law at (5 -
  // 1)/2 = 2.
  static const unary_function_eval normal_cdf_object(cmd_normal_cdf, "normal_cdf");
  fn_normal_cdf = function_ref_register(&normal_cdf_object, 0, t);
  static const unary_function_eval normald_cdf_object(cmd_normal_cdf, "normald_cdf");
  fn_normald_cdf = function_ref_register(&normald_cdf_object, 0, t);
  static const unary_function_eval normal_icdf_object(cmd_normal_icdf, "normal_icdf");
  fn_normal_icdf = function_ref_register(&normal_icdf_object, 0, t);
  // Shares its handler with normal_icdf, whose unevaluated fallback is built with fn_normal_icdf
  // under either name.
  static const unary_function_eval normald_icdf_object(cmd_normal_icdf, "normald_icdf");
  fn_normald_icdf = function_ref_register(&normald_icdf_object, 0, t);
  // With two arguments this is the binomial coefficient, with three the density. The density takes
  // (n, k, p), whereas binomial_cdf takes (n, p, x).
  static const unary_function_eval binomial_object(cmd_binomial, "binomial");
  fn_binomial = function_ref_register(&binomial_object, 0, t);
  static const unary_function_eval binomial_cdf_object(cmd_binomial_cdf, "binomial_cdf");
  fn_binomial_cdf = function_ref_register(&binomial_cdf_object, 0, t);
  // A fourth argument gives the difference of two quantiles: binomial_icdf(2, 0.5, 0.2, 0.9) is 2
  // - 0 = 2, from the running sums 0.25 and 0.75.
  static const unary_function_eval binomial_icdf_object(cmd_binomial_icdf, "binomial_icdf");
  fn_binomial_icdf = function_ref_register(&binomial_icdf_object, 0, t);
  static const unary_function_eval poisson_object(cmd_poisson, "poisson");
  fn_poisson = function_ref_register(&poisson_object, 0, t);
  static const unary_function_eval poisson_cdf_object(cmd_poisson_cdf, "poisson_cdf");
  fn_poisson_cdf = function_ref_register(&poisson_cdf_object, 0, t);
  static const unary_function_eval poisson_icdf_object(cmd_poisson_icdf, "poisson_icdf");
  fn_poisson_icdf = function_ref_register(&poisson_icdf_object, 0, t);
  static const unary_function_eval student_object(cmd_student, "student");
  fn_student = function_ref_register(&student_object, 0, t);
  {
    // The temporaries end with this block while the refs live on, so they go through the cloning
    // function instead of being registered by address. zero_function_ref is set only here and
    // serves UTPC and UTPF as well.
    const unary_function_unary zero_temporary(zero_function, "");
    zero_function_ref = function_ref_from_clone(zero_temporary);
    const unary_function_eval minus_student_temporary(minus_student, "");
    minus_student_ref = function_ref_from_clone(minus_student_temporary);
  }
  // The command object receives this descriptor by address, so it is static and comes first.
  static const partial_derivative_multiargs UTPT_derivative(utpt_partial);
  static const unary_function_eval UTPT_object(cmd_UTPT, &UTPT_derivative, "UTPT");
  fn_UTPT = function_ref_register(&UTPT_object, 0, t);
  static const unary_function_eval student_cdf_object(cmd_student_cdf, "student_cdf");
  fn_student_cdf = function_ref_register(&student_cdf_object, 0, t);
  static const unary_function_eval student_icdf_object(cmd_student_icdf, "student_icdf");
  fn_student_icdf = function_ref_register(&student_icdf_object, 0, t);
  static const unary_function_eval chisquare_object(cmd_chisquare, "chisquare");
  fn_chisquare = function_ref_register(&chisquare_object, 0, t);
  {
    const unary_function_eval minus_chisquare_temporary(minus_chisquare, "");
    minus_chisquare_ref = function_ref_from_clone(minus_chisquare_temporary);
  }
  static const partial_derivative_multiargs UTPC_derivative(utpc_partial);
  static const unary_function_eval UTPC_object(cmd_UTPC, &UTPC_derivative, "UTPC");
  fn_UTPC = function_ref_register(&UTPC_object, 0, t);
  // With two arguments the interval starts at 0, where student_cdf starts at minus infinity; a
  // third argument makes the last two the bounds.
  static const unary_function_eval chisquare_cdf_object(cmd_chisquare_cdf, "chisquare_cdf");
  fn_chisquare_cdf = function_ref_register(&chisquare_cdf_object, 0, t);
  static const unary_function_eval chisquare_icdf_object(cmd_chisquare_icdf, "chisquare_icdf");
  fn_chisquare_icdf = function_ref_register(&chisquare_icdf_object, 0, t);
  static const unary_function_eval snedecor_object(cmd_fisher, "snedecor");
  fn_snedecor = function_ref_register(&snedecor_object, 0, t);
  static const unary_function_eval fisher_object(cmd_fisher, "fisher");
  fn_fisher = function_ref_register(&fisher_object, 0, t);
  {
    const unary_function_unary minus_fisher_temporary(minus_fisher, "");
    minus_fisher_ref = function_ref_from_clone(minus_fisher_temporary);
  }
  static const partial_derivative_multiargs UTPF_derivative(utpf_partial);
  static const unary_function_eval UTPF_object(cmd_UTPF, &UTPF_derivative, "UTPF");
  fn_UTPF = function_ref_register(&UTPF_object, 0, t);
  static const unary_function_eval snedecor_cdf_object(cmd_fisher_cdf, "snedecor_cdf");
  fn_snedecor_cdf = function_ref_register(&snedecor_cdf_object, 0, t);
  static const unary_function_eval fisher_cdf_object(cmd_fisher_cdf, "fisher_cdf");
  fn_fisher_cdf = function_ref_register(&fisher_cdf_object, 0, t);
  static const unary_function_eval snedecor_icdf_object(cmd_fisher_icdf, "snedecor_icdf");
  fn_snedecor_icdf = function_ref_register(&snedecor_icdf_object, 0, t);
  // An unevaluated result of this command is a snedecor_icdf node, since the shared handler builds
  // it with fn_snedecor_icdf.
  static const unary_function_eval fisher_icdf_object(cmd_fisher_icdf, "fisher_icdf");
  fn_fisher_icdf = function_ref_register(&fisher_icdf_object, 0, t);
}

}  // namespace zarn
