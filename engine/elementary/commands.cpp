// The command table of the elementary functions: builds the 112 command
// objects in their fixed order, registers them, then builds the exact
// constants and the operator lists.
#include "elementary/commands.h"
#include "platform/startup_code.h"

#include "arith/neg.h"
#include "elementary/approx_commands.h"
#include "elementary/assume_commands.h"
#include "elementary/at_command.h"
#include "elementary/binomial_command.h"
#include "elementary/chinese_commands.h"
#include "elementary/comparison_commands.h"
#include "elementary/division_commands.h"
#include "elementary/erf_commands.h"
#include "elementary/exp_command.h"
#include "elementary/gamma_functions.h"
#include "elementary/hyperbolic_commands.h"
#include "elementary/integer_commands.h"
#include "elementary/inverse_trig_commands.h"
#include "elementary/increment_commands.h"
#include "elementary/inverse_command.h"
#include "elementary/logic_commands.h"
#include "elementary/modular_commands.h"
#include "elementary/operator_commands.h"
#include "elementary/operator_printers.h"
#include "elementary/parts_commands.h"
#include "elementary/pi_twelfths.h"
#include "elementary/power_command.h"
#include "elementary/taylor_hooks.h"
#include "calculus/rule_tables.h"
#include "elementary/text_commands.h"
#include "elementary/sqrt_log_commands.h"
#include "elementary/sto.h"
#include "elementary/subst_commands.h"
#include "elementary/table_commands.h"
#include "elementary/tan_atan_commands.h"
#include "elementary/trig_commands.h"
#include "elementary/zeta_functions.h"
#include "elementary/quote_commands.h"
#include "elementary/rounding_commands.h"
#include "elementary/session_commands.h"
#include "elementary/value_commands.h"
#include "input/name_table.h"
#include "arith/fraction_pair.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/vecteur.h"

namespace zarn {

// References to the command objects, null until register_elementary_commands assigns them. Nodes
// built from them earlier, for instance during static initialization, would carry a null function,
// so node builders such as symb_at or symb_pow may run only after the rows they depend on.
function_ref fn_rm_a_z, fn_rm_all_vars, fn_id, fn_not, fn_minus, fn_inv, fn_ln, fn_log10, fn_alog10, fn_atan, fn_exp,
    fn_sqrt, fn_sq, fn_cos, fn_sin, fn_tan, fn_asin, fn_acos, fn_sinh, fn_cosh, fn_tanh, fn_asinh, fn_acosh, fn_atanh,
    fn_quote, fn_unquote, fn_order_size, fn_re, fn_im, fn_conj, fn_sign, fn_abs, fn_arg, fn_cyclotomic, fn_sto,
    fn_array_sto, fn_increment, fn_decrement, fn_multcrement, fn_divcrement, fn_assume, fn_plus, fn_times, fn_pow,
    fn_printpow, fn_powmod, fn_less, fn_less_equal, fn_greater, fn_greater_equal, fn_unequal, fn_of, fn_at, fn_table,
    fn_and, fn_or, fn_xor, fn_min, fn_max, fn_gcd, fn_lcm, fn_egcd, fn_iegcd, fn_bezout_entiers, fn_equal, fn_same,
    fn_smod, fn_rdiv, fn_irem, fn_mods, fn_ampersand_pow, fn_iquo, fn_iquorem, fn_quorem, fn_quo, fn_rem, fn_floor,
    fn_ceil, fn_round, fn_print, fn_is_prime, fn_is_pseudoprime, fn_nextprime, fn_prevprime, fn_jacobi_symbol,
    fn_legendre_symbol, fn_ichinrem, fn_fracmod, fn_iratrecon, fn_chinrem, fn_factorial, fn_comb, fn_perm, fn_evalf,
    fn_eval, fn_evalm, fn_ampersand_times, fn_subst, fn_subs, fn_maple_subs, fn_version, fn_multistring,
    fn_lnGamma_minus, fn_Gamma, fn_Psi_minus_ln, fn_Psi, fn_percent, fn_Zeta, fn_Eta, fn_erfs, fn_erf, fn_erfc;

// Exact constants shared by the engine, filled by build_constants at the end of registration. They
// are nodes over the command references above, which is why they cannot be given initial values
// here.
gen const_two_pi, const_half_pi, const_plus_infinity, const_minus_infinity, const_half, const_minus_half,
    const_sqrt3, const_sqrt2, const_minus_sqrt3_over_2, const_minus_sqrt2_over_2, const_minus_sqrt3_over_3,
    const_minus_sqrt3, const_minus_sqrt2, const_sqrt3_over_2, const_sqrt2_over_2, const_sqrt3_over_3,
    const_two_minus_sqrt3, const_sqrt3_minus_two, const_two_plus_sqrt3, const_minus_two_minus_sqrt3,
    const_degrees_per_radian, const_radians_per_degree;

// Groups of commands, held as copies of the references, so they have to be filled after the rows
// they name. Two conventions are mixed: lists made by null_terminated end with a null reference,
// the others hold just their functions. A loop over one of them must know which kind it has, or it
// will treat the end mark as a function.
std::vector<function_ref> invertible_functions, real_valued_functions, trig_functions, inverse_trig_functions,
    hyperbolic_functions, trig_hyperbolic_functions, rounding_functions, exp_function_list, tan_function_list,
    asin_function_list, acos_function_list, atan_function_list, pow_function_list, gamma_function_list,
    factorial_function_list, ceil_function_list, integrable_functions, integrable_by_parts_functions,
    conjugate_commuting_functions, relation_operators;

// Holds addresses of references, not copies as the lists above do, so whatever is entered here has
// to outlive the table. Global fn_ variables do; a local function_ref would not.
std::vector<const function_ref*> asymptotic_rewrite_functions;
std::vector<unary_handler> asymptotic_rewrite_forms;

namespace {

// No own Taylor hook: passed where the object has a derivative descriptor
// but no Taylor hook of its own, so that it does not get the default.
constexpr taylor_hook no_hook = nullptr;

// d/dx_i of a sum is 1 for every argument.
function_ref sum_partial_derivative(int) { return constant_one_function; }

// d/dx_i of a product is the product of the other arguments: "*" applied
// after the projection that drops argument i (counted from 1, as every
// derivative descriptor counts its arguments).
function_ref product_partial_derivative(int i) {
  // The descriptor counts from 1 and the projection from 0. For x*y*z and i = 2 the projection
  // drops position 1, leaving (x, z), and the product gives x*z. Both objects are local, so the
  // references are made from clones that survive the return. fn_times is read at the moment of the
  // call, so this must not run before the "*" row has set it.
  const unary_function_innerprod drop_argument(std::vector<int>{i - 1});
  const unary_function_compose product({function_ref_from_clone(drop_argument), fn_times});
  return function_ref_from_clone(product);
}

// The unnamed derivative functions of a^b with respect to a and to b, made
// just before the "^" row.
function_ref pow_base_derivative, pow_exponent_derivative;

// d/dx_i of a^b: i = 1 is the base, i = 2 the exponent.
function_ref power_derivative_index(int i) {
  // For x^3, i = 1 asks for 3*x^2 and i = 2 for x^3*ln(x). The references are read when a
  // derivative is asked for, not when the descriptor is built.
  if (i == 1) return pow_base_derivative;
  if (i == 2) return pow_exponent_derivative;
  // A power has two arguments, so another index is an error. The raise must not return, because no
  // value follows it.
  raise_bad_argument_value(nullptr);
}

// A list closed by the null reference that ends tables of references.
std::vector<function_ref> null_terminated(std::vector<function_ref> list) {
  // The list is taken by value, so the caller's copy does not change. The end mark counts in
  // size(): the eleven functions of integrable_functions make twelve entries.
  list.push_back(function_ref());
  return list;
}

// Builds the exact constants out of nodes and of the square root command. It needs the references
// of +, -, *, and inv, so it runs after the rows. Inside it the order matters too: the two roots
// come before the quotients and sums made from them, and each sum before its negation.
void build_constants() {
  const_two_pi = gen_symbolic2(fn_times, gen(2), symbol_pi);
  const_half_pi = symbolic_quotient_make(symbol_pi, gen(2));
  // Infinity carries a sign as a one-argument node, + or - over the identifier, not over a list of
  // terms. Code that walks the terms of a sum must check for a list first, as is_sum_of_terms in
  // the builders does.
  const_plus_infinity = gen_symbolic(fn_plus, symbol_infinity);
  const_minus_infinity = gen_symbolic(fn_minus, symbol_infinity);
  // The two halves have different shapes: this one is a fraction value, the next is the node
  // -(inv(2)). Code that matches on the type of a value has to treat them separately.
  const_half = gen_from_fraction(fraction(gen_one, gen_two));
  const_minus_half = symb_neg(symb_inv(gen_two));
  // The roots come from the command itself, so the constants have the form that sqrt gives for 3
  // and 2. The context is null because registration has no session at hand; cmd_sqrt must accept
  // that for these arguments.
  const_sqrt3 = cmd_sqrt(gen(3), nullptr);
  const_sqrt2 = cmd_sqrt(gen(2), nullptr);
  // These quotients are the familiar exact values of the trigonometric functions, for example
  // sin(pi/3) = sqrt(3)/2, cos(3*pi/4) = -sqrt(2)/2 and tan(pi/6) = sqrt(3)/3. They are built as
  // quotients of exact parts, so no rounding enters.
  const_minus_sqrt3_over_2 = gen_neg(symbolic_quotient_make(const_sqrt3, gen(2)));
  const_minus_sqrt2_over_2 = gen_neg(symbolic_quotient_make(const_sqrt2, gen(2)));
  const_minus_sqrt3_over_3 = gen_neg(symbolic_quotient_make(const_sqrt3, gen(3)));
  const_minus_sqrt3 = gen_neg(const_sqrt3);
  const_minus_sqrt2 = gen_neg(const_sqrt2);
  const_sqrt3_over_2 = symbolic_quotient_make(const_sqrt3, gen(2));
  const_sqrt2_over_2 = symbolic_quotient_make(const_sqrt2, gen(2));
  const_sqrt3_over_3 = symbolic_quotient_make(const_sqrt3, gen(3));
  // Written directly as a sum node over the list [2, -sqrt(3)], so the order of the terms is fixed
  // here. The value is tan(pi/12), about 0.268, and 2 + sqrt(3) below is tan(5*pi/12), about
  // 3.732.
  const_two_minus_sqrt3 = gen_symbolic(fn_plus, gen_from_vecteur(vecteur{gen(2), const_minus_sqrt3}));
  const_sqrt3_minus_two = gen_neg(const_two_minus_sqrt3);
  const_two_plus_sqrt3 = gen_symbolic(fn_plus, gen_from_vecteur(vecteur{gen(2), const_sqrt3}));
  const_minus_two_minus_sqrt3 = gen_neg(const_two_plus_sqrt3);
  // Factors for angle conversion, kept exact: pi/6 times 180/pi is 30, and 30 times pi/180 is
  // pi/6. A decimal factor here would turn exact angles into approximate ones.
  const_degrees_per_radian = symbolic_quotient_make(gen(180), symbol_pi);
  const_radians_per_degree = symbolic_quotient_make(symbol_pi, gen(180));
}

// Fills the lists by assignment, so a repeated call replaces their contents instead of doubling
// them. The lists take copies of the references: a reference that is reassigned afterwards does
// not change in them.
void build_operator_lists() {
  // Closed under inversion: each function here has its inverse in the list too, as exp with ln or
  // tanh with atanh. A function added without its inverse would break that pairing.
  invertible_functions = {fn_exp,  fn_ln,   fn_sin,  fn_cos,  fn_tan,   fn_asin,  fn_acos,
                          fn_atan, fn_sinh, fn_cosh, fn_tanh, fn_asinh, fn_acosh, fn_atanh};
  // Null-terminated. Functions such as ln, sqrt, asin and acosh are left out: a real argument can
  // take them out of the reals, as in ln(-1), sqrt(-1), asin(2) and acosh(0).
  real_valued_functions =
      null_terminated({fn_inv, fn_exp, fn_cos, fn_sin, fn_tan, fn_cosh, fn_sinh, fn_tanh, fn_atan, fn_lnGamma_minus,
                       fn_Gamma, fn_Psi_minus_ln, fn_Psi, fn_Zeta, fn_Eta, fn_sign});
  trig_functions = {fn_sin, fn_cos, fn_tan};
  inverse_trig_functions = {fn_asin, fn_acos, fn_atan};
  hyperbolic_functions = {fn_sinh, fn_cosh, fn_tanh};
  // Starts as a copy of the three circular functions, then the hyperbolic ones are appended,
  // giving sin, cos, tan, sinh, cosh, tanh. Both source lists must therefore be filled first.
  trig_hyperbolic_functions = trig_functions;
  trig_hyperbolic_functions.insert(trig_hyperbolic_functions.end(), hyperbolic_functions.begin(),
                                   hyperbolic_functions.end());
  // These four are also the rows whose derivative is the zero function: sign, floor, ceil and
  // round are constant between their jumps.
  rounding_functions = {fn_sign, fn_floor, fn_ceil, fn_round};
  // Lists of a single function, for use where a list of functions is expected. ceil_function_list
  // is not set here, since the row of ceil does it.
  exp_function_list = {fn_exp};
  tan_function_list = {fn_tan};
  asin_function_list = {fn_asin};
  acos_function_list = {fn_acos};
  atan_function_list = {fn_atan};
  pow_function_list = {fn_pow};
  gamma_function_list = {fn_Gamma};
  factorial_function_list = {fn_factorial};
  integrable_functions =
      null_terminated({fn_sin, fn_cos, fn_tan, fn_exp, fn_sinh, fn_cosh, fn_tanh, fn_asin, fn_acos, fn_atan, fn_ln});
  // Functions whose derivative is simpler than they are, which is what integration by parts needs:
  // the integral of ln(x) is x*ln(x) minus the integral of 1. The entries asin, acos, atan and ln
  // are in integrable_functions as well, so the two lists are not disjoint.
  integrable_by_parts_functions =
      null_terminated({fn_asin, fn_acos, fn_atan, fn_ln, fn_asinh, fn_acosh, fn_atanh, fn_erf, fn_erfc});
  // For these, conj can move from the result to the arguments: conj(exp(i)) = exp(-i), and
  // conj(a*b) = conj(a)*conj(b). A function that does not satisfy this identity must stay out, or
  // conjugates would be simplified to wrong values.
  conjugate_commuting_functions =
      null_terminated({fn_plus, fn_times, fn_minus, fn_inv,  fn_pow,  fn_sin,   fn_cos,   fn_tan,   fn_exp, fn_sinh,
                       fn_cosh, fn_tanh,  fn_asin,  fn_acos, fn_atan, fn_asinh, fn_atanh, fn_acosh, fn_ln,  fn_sqrt});
  // Holds the equation sign = but not the test ==, whose reference is fn_same.
  relation_operators = {fn_equal, fn_less, fn_less_equal, fn_unequal, fn_greater, fn_greater_equal};
  // The rewrite-handler lists paired with these (halftan, hyp2exp, trig2exp,
  // atrig2ln and the one-element forms) come with the rewriting commands.
}

// a MOD b: the % command. Only the own syntax reads % as it (in the
// others % is the answer, irem or a percentage); MOD reads as it in all.
std::string print_percent_operator(const gen& args, const std::string&, const eval_context* ctx) {
  // The name handed in by the caller is ignored, because the spelling depends on the syntax mode:
  // 7 and 3 print with % between them in mode 0 and with MOD in the others.
  return print_infix_operator(args, eval_context_syntax_mode(ctx) == 0 ? "%" : "MOD", ctx);
}

}  // namespace

// The builders from here to symb_pow make unevaluated nodes: no handler runs and nothing is
// simplified, so symb_inv(gen_two) stays inv(2). The two-argument ones put their operands in a
// list. As with the other node builders, the reference used must be set already.
gen symb_not(const gen& x) { return gen_symbolic(fn_not, x); }
gen symb_inv(const gen& x) { return gen_symbolic(fn_inv, x); }
gen symb_neg(const gen& x) { return gen_symbolic(fn_minus, x); }
gen symb_or(const gen& a, const gen& b) { return gen_symbolic2(fn_or, a, b); }
gen symb_and(const gen& a, const gen& b) { return gen_symbolic2(fn_and, a, b); }
gen symb_pow(const gen& base, const gen& exponent) { return gen_symbolic2(fn_pow, base, exponent); }

std::string function_name_in_language(const unary_function_abstract& f, const eval_context* ctx) {
  const int language = eval_context_language(ctx);
  const auto range = keyword_reverse().equal_range(f.name);
  for (auto it = range.first; it != range.second; ++it)
    if (it->second.language == language) return it->second.text;
  return f.name;
}

// Creates the command objects, sets their references, then builds what depends on them. The
// objects and descriptors are function-level statics because references and objects keep pointing
// to them after the return. Rows cannot be moved freely: a descriptor made from another command's
// reference reads it when it is constructed, so that command must come first. Being static, the
// objects are constructed on the first call only.
ZARN_STARTUP_CODE void register_elementary_commands() {
  // Emptied before the first row, so entries left from before do not mix with those added while or
  // after the commands are set up.
  asymptotic_rewrite_functions.clear();
  asymptotic_rewrite_forms.clear();

  // The class follows the handler's signature: unary_function_eval wraps handlers that take a
  // context, such as cmd_chinrem, and unary_function_unary those that take the argument alone,
  // such as cmd_ichinrem. Adding a context parameter to a handler means changing the class of its
  // row.
  static const unary_function_eval rm_a_z_object(cmd_rm_a_z, "rm_a_z");
  fn_rm_a_z = function_ref_register(&rm_a_z_object, 0, 1);
  static const unary_function_eval rm_all_vars_object(cmd_rm_all_vars, "rm_all_vars");
  fn_rm_all_vars = function_ref_register(&rm_all_vars_object, 0, 1);
  static const partial_derivative_onearg id_derivative(constant_one_function);
  static const unary_function_unary id_object(cmd_id, &id_derivative, "id");
  fn_id = function_ref_register(&id_object, 0, 1);
  static const unary_function_unary not_object(cmd_not, "not");
  // References to operators and to a few other commands are taken straight from the object,
  // without the register call and its two flags.
  fn_not = function_ref_from_static(&not_object);
  // The derivative of the negation is the negation itself: its descriptor
  // is filled in once the reference exists.
  static partial_derivative_onearg minus_derivative{function_ref()};
  static const unary_function_unary minus_object(cmd_neg, &minus_derivative, "-");
  fn_minus = function_ref_register(&minus_object, 0, 1);
  // Until this line runs the derivative of the negation is a null reference. The descriptor is
  // therefore the one here that is not const, and the object is given its address so that the
  // later change reaches it.
  minus_derivative.df = fn_minus;
  static const unary_function_eval inv_object(cmd_inv, "inv");
  fn_inv = function_ref_register(&inv_object, 0, 1);
  // Wraps a derivative function that takes a context. Its counterpart
  // partial_derivative_onearg_from_unary serves derivative functions without one, such as
  // sq_derivative.
  static const partial_derivative_onearg ln_derivative_descriptor = partial_derivative_onearg_from_eval(ln_derivative);
  static const unary_function_eval ln_object(cmd_ln, &ln_derivative_descriptor, "ln");
  fn_ln = function_ref_register(&ln_object, 0, 1);
  static const partial_derivative_onearg log10_derivative_descriptor =
      partial_derivative_onearg_from_eval(log10_derivative);
  static const unary_function_eval log10_object(cmd_log10, &log10_derivative_descriptor, "log10");
  fn_log10 = function_ref_register(&log10_object, 0, 1);
  static const unary_function_eval alog10_object(cmd_alog10, "alog10");
  fn_alog10 = function_ref_register(&alog10_object, 0, 1);
  static const partial_derivative_onearg atan_derivative = partial_derivative_onearg_from_eval(derive_atan);
  static const unary_function_eval atan_object(cmd_atan, &atan_derivative, taylor_atan, "atan");
  fn_atan = function_ref_register(&atan_object, 0, 1);
  // The exponential is its own derivative, so the command's handler serves as the derivative
  // function too.
  static const partial_derivative_onearg exp_derivative = partial_derivative_onearg_from_eval(cmd_exp);
  // After the name come the plain-text printer, null here because exp has none of its own, and
  // then the LaTeX printer. Swapping the two would send LaTeX into plain output.
  static const unary_function_eval exp_object(cmd_exp, &exp_derivative, taylor_exp, "exp", nullptr,
                                             exp_latex_printer, 0);
  fn_exp = function_ref_register(&exp_object, 0, 1);
  static const partial_derivative_onearg sqrt_derivative_descriptor =
      partial_derivative_onearg_from_eval(sqrt_derivative);
  static const unary_function_eval sqrt_object(cmd_sqrt, &sqrt_derivative_descriptor, "sqrt", nullptr,
                                               sqrt_latex_printer, 0);
  fn_sqrt = function_ref_register(&sqrt_object, 0, 1);
  static const partial_derivative_onearg sq_derivative_descriptor = partial_derivative_onearg_from_unary(sq_derivative);
  static const unary_function_unary sq_object(cmd_sq, &sq_derivative_descriptor, "sq");
  fn_sq = function_ref_register(&sq_object, 0, 1);
  static const partial_derivative_onearg cos_derivative = partial_derivative_onearg_from_eval(derive_cos);
  // No Taylor hook is named, so the default one applies. The rows of atan, exp, asin and acos name
  // their own.
  static const unary_function_eval cos_object(cmd_cos, &cos_derivative, "cos");
  fn_cos = function_ref_register(&cos_object, 0, 1);
  static const partial_derivative_onearg sin_derivative = partial_derivative_onearg_from_eval(derive_sin);
  static const unary_function_eval sin_object(cmd_sin, &sin_derivative, "sin");
  fn_sin = function_ref_register(&sin_object, 0, 1);
  static const partial_derivative_onearg tan_derivative = partial_derivative_onearg_from_eval(derive_tan);
  static const unary_function_eval tan_object(cmd_tan, &tan_derivative, "tan");
  fn_tan = function_ref_register(&tan_object, 0, 1);
  static const partial_derivative_onearg asin_derivative_descriptor =
      partial_derivative_onearg_from_eval(asin_derivative);
  static const unary_function_eval asin_object(cmd_asin, &asin_derivative_descriptor, taylor_asin, "asin");
  fn_asin = function_ref_register(&asin_object, 0, 1);
  static const partial_derivative_onearg acos_derivative_descriptor =
      partial_derivative_onearg_from_eval(acos_derivative);
  static const unary_function_eval acos_object(cmd_acos, &acos_derivative_descriptor, taylor_acos, "acos");
  fn_acos = function_ref_register(&acos_object, 0, 1);
  static const partial_derivative_onearg sinh_derivative = partial_derivative_onearg_from_eval(derive_sinh);
  static const unary_function_eval sinh_object(cmd_sinh, &sinh_derivative, "sinh");
  fn_sinh = function_ref_register(&sinh_object, 0, 1);
  // Uses the finished reference of sinh, so the sinh row has to stay above this one. The sinh row
  // could not do the same with cosh, whose reference is still null at that point, and goes through
  // the function derive_sinh.
  static const partial_derivative_onearg cosh_derivative(fn_sinh);
  static const unary_function_eval cosh_object(cmd_cosh, &cosh_derivative, "cosh");
  fn_cosh = function_ref_register(&cosh_object, 0, 1);
  static const partial_derivative_onearg tanh_derivative = partial_derivative_onearg_from_eval(derive_tanh);
  static const unary_function_eval tanh_object(cmd_tanh, &tanh_derivative, "tanh");
  fn_tanh = function_ref_register(&tanh_object, 0, 1);
  static const partial_derivative_onearg asinh_derivative_descriptor =
      partial_derivative_onearg_from_eval(asinh_derivative);
  static const unary_function_eval asinh_object(cmd_asinh, &asinh_derivative_descriptor, "asinh");
  fn_asinh = function_ref_register(&asinh_object, 0, 1);
  static const partial_derivative_onearg acosh_derivative_descriptor =
      partial_derivative_onearg_from_eval(acosh_derivative);
  static const unary_function_eval acosh_object(cmd_acosh, &acosh_derivative_descriptor, "acosh");
  fn_acosh = function_ref_register(&acosh_object, 0, 1);
  static const partial_derivative_onearg atanh_derivative_descriptor =
      partial_derivative_onearg_from_eval(atanh_derivative);
  static const unary_function_eval atanh_object(cmd_atanh, &atanh_derivative_descriptor, "atanh");
  fn_atanh = function_ref_register(&atanh_object, 0, 1);
  // The derivative descriptor wraps the command's own handler, and the unquote and order_size rows
  // do the same with theirs.
  static const partial_derivative_onearg quote_derivative = partial_derivative_onearg_from_eval(cmd_quote);
  static const unary_function_eval quote_object(cmd_quote, &quote_derivative, "quote");
  // The first flag is 1 for quoted commands, which get their argument unevaluated, as assume and
  // at do. With 0 the argument would be evaluated before quote could protect it. unquote has 0.
  fn_quote = function_ref_register(&quote_object, 1, 1);
  static const partial_derivative_onearg unquote_derivative = partial_derivative_onearg_from_eval(cmd_unquote);
  static const unary_function_eval unquote_object(cmd_unquote, &unquote_derivative, "unquote");
  fn_unquote = function_ref_register(&unquote_object, 0, 1);
  static const partial_derivative_onearg order_size_derivative = partial_derivative_onearg_from_unary(cmd_order_size);
  static const unary_function_unary order_size_object(cmd_order_size, &order_size_derivative, "order_size");
  fn_order_size = function_ref_register(&order_size_object, 0, 1);
  static const unary_function_eval re_object(cmd_re, "re", nullptr, re_latex_printer, 0);
  fn_re = function_ref_register(&re_object, 0, 1);
  static const unary_function_eval im_object(cmd_im, "im", nullptr, im_latex_printer, 0);
  fn_im = function_ref_register(&im_object, 0, 1);
  static const unary_function_eval conj_object(cmd_conj, "conj", nullptr, conj_latex_printer, 0);
  fn_conj = function_ref_register(&conj_object, 0, 1);
  // The zero derivative is shared: the floor, ceil and round rows further down point to this same
  // descriptor, so changing it for sign would change them as well.
  static const partial_derivative_onearg sign_derivative(constant_zero_function);
  static const unary_function_eval sign_object(cmd_sign, &sign_derivative, taylor_sign, "sign");
  fn_sign = function_ref_register(&sign_object, 0, 1);
  // The derivative of |x| is sign(x), taken as a ready reference, so the sign row must come before
  // this one.
  static const partial_derivative_onearg abs_derivative(fn_sign);
  static const unary_function_eval abs_object(cmd_abs, &abs_derivative, taylor_abs, "abs");
  fn_abs = function_ref_register(&abs_object, 0, 1);
  static const unary_function_eval arg_object(cmd_arg, "arg");
  fn_arg = function_ref_register(&arg_object, 0, 1);
  static const unary_function_unary cyclotomic_object(cmd_cyclotomic, "cyclotomic");
  fn_cyclotomic = function_ref_register(&cyclotomic_object, 0, 1);
  static const unary_function_eval sto_object(cmd_sto, "sto", sto_printer, sto_latex_printer, 0);
  fn_sto = function_ref_register(&sto_object, 0, 1);
  static const unary_function_eval array_sto_object(cmd_array_sto, "array_sto", array_sto_printer, nullptr, 0);
  fn_array_sto = function_ref_register(&array_sto_object, 1, 1);
  // Quoted, like the three rows that follow: if the argument were evaluated first, the variable to
  // change would arrive as its value and there would be no name left to store into.
  static const unary_function_eval increment_object(cmd_increment, "increment", increment_printer,
                                                    increment_latex_printer, 0);
  fn_increment = function_ref_register(&increment_object, 1, 1);
  static const unary_function_eval decrement_object(cmd_decrement, "decrement", decrement_printer,
                                                    decrement_latex_printer, 0);
  fn_decrement = function_ref_register(&decrement_object, 1, 1);
  static const unary_function_eval multcrement_object(cmd_multcrement, "multcrement", multcrement_printer,
                                                      multcrement_latex_printer, 0);
  fn_multcrement = function_ref_register(&multcrement_object, 1, 1);
  static const unary_function_eval divcrement_object(cmd_divcrement, "divcrement", divcrement_printer,
                                                     divcrement_latex_printer, 0);
  fn_divcrement = function_ref_register(&divcrement_object, 1, 1);
  static const unary_function_eval assume_object(cmd_assume, "assume");
  // Quoted so that the condition keeps its variable: if x already held 3, an evaluated assume(x >
  // 0) would receive 3 > 0 and have nothing to attach the range to.
  fn_assume = function_ref_register(&assume_object, 1, 1);
  // Sums, products and powers take several arguments, so their descriptor wraps a function from
  // the argument's index to a derivative, where the one-argument descriptors hold a single
  // derivative.
  static const partial_derivative_multiargs sum_derivative(sum_partial_derivative);
  static const unary_function_eval plus_object(cmd_plus, &sum_derivative, "+", print_infix_operator, nullptr, 0);
  fn_plus = function_ref_from_static(&plus_object);
  static const partial_derivative_multiargs product_derivative(product_partial_derivative);
  static const unary_function_eval times_object(cmd_multiply, &product_derivative, "*", print_infix_operator, nullptr,
                                                0);
  fn_times = function_ref_from_static(&times_object);
  {
    // The two temporaries die at the closing brace, so the references are made from clones.
    // function_ref_from_static would leave them pointing at dead objects. They are kept in
    // file-level variables because power_derivative_index hands them out later.
    const unary_function_eval base_temporary(pow_derivative_base, "");
    pow_base_derivative = function_ref_from_clone(base_temporary);
    const unary_function_eval exponent_temporary(pow_derivative_exponent, "");
    pow_exponent_derivative = function_ref_from_clone(exponent_temporary);
  }
  static const partial_derivative_multiargs pow_derivative(power_derivative_index);
  // Not const: printpow changes the name and the printer of this object.
  static unary_function_eval pow_object(cmd_pow, &pow_derivative, "^", print_infix_operator, nullptr, 0);
  fn_pow = function_ref_from_static(&pow_object);
  static const unary_function_unary printpow_object(cmd_printpow, "printpow");
  fn_printpow = function_ref_register(&printpow_object, 0, 1);
  static const unary_function_eval powmod_object(cmd_powmod, "powmod");
  fn_powmod = function_ref_register(&powmod_object, 0, 1);
  static const unary_function_eval less_object(cmd_less, "<", print_infix_operator, texprint_infix_operator, 0);
  fn_less = function_ref_from_static(&less_object);
  // <= and >= have LaTeX printers of their own, while < and > go through the general infix one,
  // which serves signs that can be written as they are.
  static const unary_function_eval less_equal_object(cmd_less_equal, "<=", print_infix_operator,
                                                     less_equal_latex_printer, 0);
  fn_less_equal = function_ref_from_static(&less_equal_object);
  static const unary_function_eval greater_object(cmd_greater, ">", print_infix_operator, texprint_infix_operator, 0);
  fn_greater = function_ref_from_static(&greater_object);
  static const unary_function_eval greater_equal_object(cmd_greater_equal, ">=", print_infix_operator,
                                                        greater_equal_latex_printer, 0);
  fn_greater_equal = function_ref_from_static(&greater_equal_object);
  static const unary_function_unary unequal_object(cmd_not_equal, "!=", not_equal_printer, nullptr, 0);
  fn_unequal = function_ref_from_static(&unequal_object);
  static const unary_function_eval of_object(cmd_of, "of", of_printer, of_latex_printer, 0);
  fn_of = function_ref_register(&of_object, 1, 0);
  // Quoted because cmd_at evaluates the container and the index itself. It also needs the
  // container as written, to build the node it returns for a key missing from a table.
  static const unary_function_eval at_object(cmd_at, "at", print_at, texprint_at, 0);
  fn_at = function_ref_register(&at_object, 1, 0);
  static const unary_function_unary table_object(cmd_table, "table");
  fn_table = function_ref_register(&table_object, 0, 1);
  // The spaces belong to the name, so a lookup by name has to include them. The command is quoted,
  // as are or and xor below, which leaves the evaluation of the operands to the handler.
  static const unary_function_eval and_object(cmd_and, " && ", and_printer, and_latex_printer, 0);
  fn_and = function_ref_register(&and_object, 1, 0);
  static const unary_function_eval or_object(cmd_or, " || ", or_printer, or_latex_printer, 0);
  fn_or = function_ref_register(&or_object, 1, 0);
  static const unary_function_eval xor_object(cmd_xor, " xor ", print_infix_operator, texprint_infix_operator, 0);
  fn_xor = function_ref_register(&xor_object, 1, 0);
  static const unary_function_eval min_object(cmd_min, "min");
  fn_min = function_ref_register(&min_object, 0, 1);
  static const unary_function_eval max_object(cmd_max, "max");
  fn_max = function_ref_register(&max_object, 0, 1);
  static const unary_function_unary gcd_object(cmd_gcd, "gcd");
  fn_gcd = function_ref_register(&gcd_object, 0, 1);
  static const unary_function_unary lcm_object(cmd_lcm, "lcm");
  fn_lcm = function_ref_register(&lcm_object, 0, 1);
  static const unary_function_eval egcd_object(cmd_egcd, "egcd");
  fn_egcd = function_ref_register(&egcd_object, 0, 1);
  static const unary_function_unary iegcd_object(cmd_iegcd, "iegcd");
  fn_iegcd = function_ref_register(&iegcd_object, 0, 1);
  // Shares its handler with iegcd but has its own object and reference. Code that looks for iegcd
  // nodes has to test for both, and the same goes for smod with mods and fracmod with iratrecon.
  static const unary_function_unary bezout_entiers_object(cmd_iegcd, "bezout_entiers");
  fn_bezout_entiers = function_ref_register(&bezout_entiers_object, 0, 1);
  // = builds on a handler that takes no context, while the test == below takes one. They are
  // separate commands with separate references, so a rule for equations does not cover ==.
  static const unary_function_unary equal_object(cmd_equal, "=", equation_printer, texprint_infix_operator, 0);
  fn_equal = function_ref_from_static(&equal_object);
  static const unary_function_eval same_object(cmd_equal_equal, "==", equal_equal_printer, texprint_infix_operator,
                                              0);
  fn_same = function_ref_from_static(&same_object);
  static const unary_function_unary smod_object(cmd_smod, "smod");
  fn_smod = function_ref_register(&smod_object, 0, 1);
  static const unary_function_unary rdiv_object(cmd_rdiv, "rdiv");
  fn_rdiv = function_ref_register(&rdiv_object, 0, 1);
  static const unary_function_eval irem_object(cmd_irem, "irem");
  fn_irem = function_ref_register(&irem_object, 0, 1);
  static const unary_function_unary mods_object(cmd_smod, "mods");
  fn_mods = function_ref_register(&mods_object, 0, 1);
  static const unary_function_eval ampersand_pow_object(cmd_ampersand_power, "&^", print_infix_operator,
                                                        texprint_infix_operator, 0);
  fn_ampersand_pow = function_ref_from_static(&ampersand_pow_object);
  static const unary_function_unary iquo_object(cmd_iquo, "iquo");
  fn_iquo = function_ref_register(&iquo_object, 0, 1);
  static const unary_function_unary iquorem_object(cmd_iquorem, "iquorem");
  fn_iquorem = function_ref_register(&iquorem_object, 0, 1);
  static const unary_function_eval quorem_object(cmd_quorem, "quorem");
  fn_quorem = function_ref_register(&quorem_object, 0, 1);
  static const unary_function_eval quo_object(cmd_quo, "quo");
  fn_quo = function_ref_register(&quo_object, 0, 1);
  static const unary_function_eval rem_object(cmd_rem, "rem");
  fn_rem = function_ref_register(&rem_object, 0, 1);
  // The derivative descriptor is the zero one made for sign. no_hook has to be given explicitly,
  // since leaving the hook out, as cos does, would select the default.
  static const unary_function_eval floor_object(cmd_floor, &sign_derivative, no_hook, "floor");
  fn_floor = function_ref_register(&floor_object, 0, 1);
  static const unary_function_eval ceil_object(cmd_ceil, &sign_derivative, no_hook, "ceil");
  fn_ceil = function_ref_register(&ceil_object, 0, 1);
  // Set here, directly after its reference exists. build_operator_lists does not touch this list,
  // so moving the line above the registration of ceil would leave a null entry in it.
  ceil_function_list = {fn_ceil};
  static const unary_function_eval round_object(cmd_round, &sign_derivative, no_hook, "round");
  fn_round = function_ref_register(&round_object, 0, 1);
  static const unary_function_eval print_object(cmd_print, "print", print_printer, nullptr, 0);
  fn_print = function_ref_register(&print_object, 1, 1);
  static const unary_function_unary is_prime_object(cmd_is_prime, "is_prime");
  fn_is_prime = function_ref_register(&is_prime_object, 0, 1);
  static const unary_function_unary is_pseudoprime_object(cmd_is_pseudoprime, "is_pseudoprime");
  fn_is_pseudoprime = function_ref_register(&is_pseudoprime_object, 0, 1);
  static const unary_function_unary nextprime_object(cmd_nextprime, "nextprime");
  fn_nextprime = function_ref_register(&nextprime_object, 0, 1);
  static const unary_function_unary prevprime_object(cmd_prevprime, "prevprime");
  fn_prevprime = function_ref_register(&prevprime_object, 0, 1);
  static const unary_function_unary jacobi_symbol_object(cmd_jacobi_symbol, "jacobi_symbol");
  fn_jacobi_symbol = function_ref_register(&jacobi_symbol_object, 0, 1);
  static const unary_function_unary legendre_symbol_object(cmd_legendre_symbol, "legendre_symbol");
  fn_legendre_symbol = function_ref_register(&legendre_symbol_object, 0, 1);
  static const unary_function_unary ichinrem_object(cmd_ichinrem, "ichinrem");
  fn_ichinrem = function_ref_register(&ichinrem_object, 0, 1);
  static const unary_function_unary fracmod_object(cmd_fracmod, "fracmod");
  fn_fracmod = function_ref_register(&fracmod_object, 0, 1);
  static const unary_function_unary iratrecon_object(cmd_fracmod, "iratrecon");
  fn_iratrecon = function_ref_register(&iratrecon_object, 0, 1);
  static const unary_function_eval chinrem_object(cmd_chinrem, "chinrem");
  fn_chinrem = function_ref_register(&chinrem_object, 0, 1);
  static const unary_function_unary factorial_object(cmd_factorial, "factorial");
  fn_factorial = function_ref_register(&factorial_object, 0, 1);
  // For arguments that are not immediate integers, comb calls Gamma through fn_Gamma, which is set
  // further down. That works because the reference is read at the call, but such a comb must wait
  // until registration has finished.
  static const unary_function_eval comb_object(cmd_comb, "comb");
  fn_comb = function_ref_register(&comb_object, 0, 1);
  static const unary_function_unary perm_object(cmd_perm, "perm");
  fn_perm = function_ref_register(&perm_object, 0, 1);
  static const unary_function_eval evalf_object(cmd_evalf, "evalf");
  fn_evalf = function_ref_register(&evalf_object, 0, 1);
  static const unary_function_eval eval_object(cmd_eval, "eval");
  fn_eval = function_ref_register(&eval_object, 1, 1);
  // Same handler as eval, but registered with 0 in place of 1: the argument of evalm is evaluated
  // before the handler sees it, that of eval is not.
  static const unary_function_eval evalm_object(cmd_eval, "evalm");
  fn_evalm = function_ref_register(&evalm_object, 0, 1);
  static const unary_function_unary ampersand_times_object(cmd_ampersand_multiply, "&*", print_infix_operator,
                                                           texprint_infix_operator, 0);
  fn_ampersand_times = function_ref_from_static(&ampersand_times_object);
  static const unary_function_eval subst_object(cmd_subst, "subst");
  fn_subst = function_ref_register(&subst_object, 0, 1);
  // Two objects carry the name "subs": this one takes the expression as its first argument, the
  // next as its last. Each has its own printer, so a node has to keep the reference it was built
  // with; the name alone does not tell them apart.
  static const unary_function_eval subs_object(cmd_subs_first_expression, "subs", print_subs, nullptr, 0);
  fn_subs = function_ref_from_static(&subs_object);
  static const unary_function_eval maple_subs_object(cmd_subs_last_expression, "subs", print_subs_maple, nullptr, 0);
  fn_maple_subs = function_ref_from_static(&maple_subs_object);
  static const unary_function_unary version_object(cmd_version, "version");
  fn_version = function_ref_register(&version_object, 0, 1);
  static const unary_function_eval multistring_object(cmd_multistring, "multistring");
  fn_multistring = function_ref_from_static(&multistring_object);
  static const partial_derivative_onearg lnGamma_minus_derivative_descriptor =
      partial_derivative_onearg_from_unary(lnGamma_minus_derivative);
  static const unary_function_unary lnGamma_minus_object(cmd_lnGamma_minus, &lnGamma_minus_derivative_descriptor,
                                                         taylor_lnGamma_minus, "lnGamma_minus");
  fn_lnGamma_minus = function_ref_register(&lnGamma_minus_object, 0, 1);
  // Gamma'(x) = Gamma(x)*Psi(x), and Psi gets its reference only below. The descriptor wraps a
  // function instead of a ready reference, so the two rows need no particular order.
  static const partial_derivative_onearg Gamma_derivative_descriptor =
      partial_derivative_onearg_from_eval(Gamma_derivative);
  static const unary_function_eval Gamma_object(cmd_Gamma, &Gamma_derivative_descriptor, taylor_Gamma, "Gamma");
  fn_Gamma = function_ref_register(&Gamma_object, 0, 1);
  static const partial_derivative_onearg Psi_minus_ln_derivative_descriptor =
      partial_derivative_onearg_from_unary(Psi_minus_ln_derivative);
  static const unary_function_unary Psi_minus_ln_object(cmd_Psi_minus_ln, &Psi_minus_ln_derivative_descriptor,
                                                        taylor_Psi_minus_ln, "Psi_minus_ln");
  fn_Psi_minus_ln = function_ref_register(&Psi_minus_ln_object, 0, 1);
  static const partial_derivative_onearg Psi_derivative_descriptor = partial_derivative_onearg_from_eval(Psi_derivative);
  static const unary_function_eval Psi_object(cmd_Psi, &Psi_derivative_descriptor, taylor_Psi, "Psi");
  fn_Psi = function_ref_register(&Psi_object, 0, 1);
  // The printer is print_percent_operator, which picks the sign by syntax mode, so the name "%" is
  // not what plain output shows in the modes other than 0.
  static const unary_function_eval percent_object(cmd_mod, "%", print_percent_operator, texprint_infix_operator, 0);
  fn_percent = function_ref_register(&percent_object, 0, 1);
  static const partial_derivative_onearg Zeta_derivative_descriptor =
      partial_derivative_onearg_from_eval(Zeta_derivative);
  static const unary_function_eval Zeta_object(cmd_Zeta, &Zeta_derivative_descriptor, taylor_Zeta, "Zeta");
  fn_Zeta = function_ref_register(&Zeta_object, 0, 1);
  static const partial_derivative_onearg Eta_derivative_descriptor = partial_derivative_onearg_from_eval(Eta_derivative);
  // Names no Taylor hook, unlike Zeta above, so the default applies. erfc below does the same,
  // while erf and erfs have their own.
  static const unary_function_eval Eta_object(cmd_Eta, &Eta_derivative_descriptor, "Eta");
  fn_Eta = function_ref_register(&Eta_object, 0, 1);
  static const partial_derivative_onearg erfs_derivative_descriptor =
      partial_derivative_onearg_from_unary(erfs_derivative);
  static const unary_function_unary erfs_object(cmd_erfs, &erfs_derivative_descriptor, taylor_erfs, "erfs");
  fn_erfs = function_ref_register(&erfs_object, 0, 1);
  static const partial_derivative_onearg erf_derivative_descriptor =
      partial_derivative_onearg_from_eval(erf_derivative);
  static const unary_function_eval erf_object(cmd_erf, &erf_derivative_descriptor, taylor_erf, "erf");
  fn_erf = function_ref_register(&erf_object, 0, 1);
  static const partial_derivative_onearg erfc_derivative_descriptor =
      partial_derivative_onearg_from_eval(erfc_derivative);
  static const unary_function_eval erfc_object(cmd_erfc, &erfc_derivative_descriptor, "erfc");
  fn_erfc = function_ref_register(&erfc_object, 0, 1);

  // From here on the references are complete, which these builders rely on. The constants come
  // first, so that the exact roots exist before later tables can use them.
  build_constants();
  build_pi_twelfths_tables();
  build_operator_lists();
  // The rule tables of the rewriting commands, over the objects above.
  rule_tables_startup();
}

}  // namespace zarn
