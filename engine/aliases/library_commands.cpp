// The registration table of the library-named commands. The order of the
// registrations is fixed: it is the order of the names in the scanner's
// table of built-in names.
#include "aliases/library_commands.h"
#include "platform/startup_code.h"

#include "aliases/library_utilities.h"
#include "aliases/list_bezout_utilities.h"
#include "calculator/commands.h"
#include "calculus/fourier_transform.h"
#include "calculus/recurrence_equations.h"
#include "calculus/recurrence_solver.h"
#include "elementary/commands.h"
#include "elementary/evalc.h"
#include "elementary/integer_commands.h"
#include "elementary/modular_commands.h"
#include "files/file_handles.h"
#include "files/wav_files.h"
#include "input/tokens.h"
#include "linalg/commands.h"
#include "linalg/determinant.h"
#include "linalg/matrix_builders.h"
#include "linalg/matrix_rows.h"
#include "lists/array.h"
#include "lists/counting_commands.h"
#include "normal/interpolation.h"
#include "normal/normal.h"
#include "normal/pade_approximant.h"
#include "numbers/factorisation_commands.h"
#include "plot/animations.h"
#include "plot/implicit_plots.h"
#include "prog/commands.h"
#include "prog/identifiers.h"
#include "prog/small_commands.h"
#include "values/function.h"

namespace zarn {

// These handles are default-built here and get their real values when register_library_commands
// runs, so code that reads one earlier sees an unregistered handle. The C++ name need not match
// the command's name: fn_library_divide stands for "divide" and is a different handle from fn_div.
function_ref fn_zip, fn_accumulate_head_tail, fn_library_divide, fn_ratnormal, fn_about, fn_inverse, fn_Inverse,
    fn_igcdex, fn_igcd, fn_gcdex, fn_indets, fn_revlist, fn_restart, fn_time, fn_Phi, fn_powermod, fn_length, fn_nops,
    fn_cat, fn_pivot, fn_rowspace, fn_colspace, fn_nullspace, fn_copy, fn_row, fn_col, fn_count, fn_count_eq,
    fn_count_sup, fn_count_inf, fn_trunc, fn_zarn, fn_evalc, fn_evala, fn_open, fn_fopen, fn_fprint, fn_close,
    fn_fclose, fn_blockmatrix, fn_delrows, fn_delcols, fn_gaussjord, fn_JordanBlock, fn_companion, fn_border, fn_pade,
    fn_interp, fn_lhs, fn_rhs, fn_reverse_rsolve, fn_fft, fn_ifft, fn_Resultant, fn_Nullspace, fn_assign,
    fn_implicitplot3d, fn_readwav, fn_writewav, fn_animate, fn_animate3d, fn_even, fn_odd, fn_writergb, fn_readrgb,
    fn_seqsolve, fn_rsolve, fn_array, fn_whattype, fn_modp, fn_makemod;

namespace {

// Further names of commands whose handlers are not exported: they call the
// command's object, so they follow it when its handler is built.
gen call_rm_all_vars(const gen& x, const eval_context* ctx) { return function_ref_call(fn_rm_all_vars, x, ctx); }
// A handler of one argument receives no context, so size is called with a null one; the wrapper
// for restart takes a context and passes it through. The handle fn_size is read at each call, not
// at registration, so the two commands may be registered in either order.
gen call_size(const gen& x) { return function_ref_call(fn_size, x, nullptr); }
gen call_version(const gen& x) { return function_ref_call(fn_version, x, nullptr); }

// The token code of an ordinary function name.
constexpr int function_name_token = 1;

}  // namespace

// Lists the handles in the order of the registrations below, with fn_div in its place between
// fn_zarn and fn_evalc although it is registered with the calculator's keywords. The entries are
// addresses, not copies, so the list may be built before registration and still show the handles
// assigned later. It is built once, on the first call, and callers share it by reference.
const std::vector<const function_ref*>& library_command_refs() {
  static const std::vector<const function_ref*> refs = {
      &fn_zip, &fn_accumulate_head_tail, &fn_library_divide, &fn_ratnormal, &fn_about, &fn_inverse, &fn_Inverse,
      &fn_igcdex, &fn_igcd, &fn_gcdex, &fn_indets, &fn_revlist, &fn_restart, &fn_time, &fn_Phi, &fn_powermod,
      &fn_length, &fn_nops, &fn_cat, &fn_pivot, &fn_rowspace, &fn_colspace, &fn_nullspace, &fn_copy, &fn_row,
      &fn_col, &fn_count, &fn_count_eq, &fn_count_sup, &fn_count_inf, &fn_trunc, &fn_zarn, &fn_div, &fn_evalc,
      &fn_evala, &fn_open, &fn_fopen, &fn_fprint, &fn_close, &fn_fclose, &fn_blockmatrix, &fn_delrows,
      &fn_delcols, &fn_gaussjord, &fn_JordanBlock, &fn_companion, &fn_border, &fn_pade, &fn_interp, &fn_lhs,
      &fn_rhs, &fn_reverse_rsolve, &fn_fft, &fn_ifft, &fn_Resultant, &fn_Nullspace, &fn_assign,
      &fn_implicitplot3d, &fn_readwav, &fn_writewav, &fn_animate, &fn_animate3d, &fn_even, &fn_odd,
      &fn_writergb, &fn_readrgb, &fn_seqsolve, &fn_rsolve, &fn_array, &fn_whattype, &fn_modp, &fn_makemod};
  return refs;
}

// Fills the handles defined above, one pair of lines per command: a static object that ties a
// handler to the name the user types, then the registration that gives the handle. A handler
// without a context goes into unary_function_unary, one with a context into unary_function_eval. A
// new command needs a handle above, an entry in library_command_refs at the same position and a
// pair here; placing the pair elsewhere shifts the names that follow it.
ZARN_STARTUP_CODE void register_library_commands() {
  const int t = function_name_token;
  // The objects are static because registration is given their address: a plain local would be
  // gone when this function returns, leaving the pointer dangling. The second argument of the
  // registration is the quoting flag, 0 for a command that receives its argument evaluated and 1
  // for one that receives it as written. The third is the token code the scanner gives the name.
  static const unary_function_eval zip_object(cmd_zip, "zip");
  fn_zip = function_ref_register(&zip_object, 0, t);
  static const unary_function_unary accumulate_head_tail_object(cmd_accumulate_head_tail, "accumulate_head_tail");
  fn_accumulate_head_tail = function_ref_register(&accumulate_head_tail_object, 0, t);
  static const unary_function_eval divide_object(cmd_divide, "divide");
  fn_library_divide = function_ref_register(&divide_object, 0, t);
  static const unary_function_unary ratnormal_object(cmd_ratnormal, "ratnormal");
  fn_ratnormal = function_ref_register(&ratnormal_object, 0, t);
  static const unary_function_eval about_object(cmd_about, "about");
  fn_about = function_ref_register(&about_object, 0, t);
  static const unary_function_eval inverse_object(cmd_inverse, "inverse");
  fn_inverse = function_ref_register(&inverse_object, 0, t);
  // Case matters in these names: inverse and Inverse are separate entries with separate handlers,
  // and only the lower-case one takes a context. The same holds for nullspace and Nullspace
  // further down.
  static const unary_function_unary Inverse_object(cmd_Inverse, "Inverse");
  fn_Inverse = function_ref_register(&Inverse_object, 0, t);
  static const unary_function_eval igcdex_object(cmd_igcdex, "igcdex");
  fn_igcdex = function_ref_register(&igcdex_object, 0, t);
  // igcd shares the handler of the general gcd, so nothing here limits its arguments to integers;
  // igcdex and gcdex, in contrast, have a handler each.
  static const unary_function_unary igcd_object(cmd_gcd, "igcd");
  fn_igcd = function_ref_register(&igcd_object, 0, t);
  static const unary_function_eval gcdex_object(cmd_gcdex, "gcdex");
  fn_gcdex = function_ref_register(&gcdex_object, 0, t);
  // A second name for the lname handler: a change to the result of cmd_lname changes indets as
  // well.
  static const unary_function_unary indets_object(cmd_lname, "indets");
  fn_indets = function_ref_register(&indets_object, 0, t);
  static const unary_function_unary revlist_object(cmd_revlist, "revlist");
  fn_revlist = function_ref_register(&revlist_object, 0, t);
  // A calculator instruction: written and printed without parentheses.
  static const unary_function_eval restart_object(call_rm_all_vars, "restart");
  // T_RETURN takes the place of the ordinary function token t here; with t the name would be read
  // as a function call that needs its parentheses.
  fn_restart = function_ref_register(&restart_object, 0, T_RETURN);
  // Quoted: time evaluates its argument itself, again and again.
  static const unary_function_eval time_object(cmd_time, "time");
  // With a flag of 0 the argument would be computed before cmd_time starts, and the time measured
  // would no longer include that computation.
  fn_time = function_ref_register(&time_object, 1, t);
  static const unary_function_unary Phi_object(cmd_euler, "Phi");
  fn_Phi = function_ref_register(&Phi_object, 0, t);
  static const unary_function_eval powermod_object(cmd_powmod, "powermod");
  fn_powermod = function_ref_register(&powermod_object, 0, t);
  // length and nops go through the same wrapper to size, so the three agree on every argument.
  // Each name still needs an object of its own, because the object carries the name.
  static const unary_function_unary length_object(call_size, "length");
  fn_length = function_ref_register(&length_object, 0, t);
  static const unary_function_unary nops_object(call_size, "nops");
  fn_nops = function_ref_register(&nops_object, 0, t);
  static const unary_function_eval cat_object(cmd_cat, "cat");
  fn_cat = function_ref_register(&cat_object, 0, t);
  static const unary_function_eval pivot_object(cmd_pivot, "pivot");
  fn_pivot = function_ref_register(&pivot_object, 0, t);
  static const unary_function_eval rowspace_object(cmd_rowspace, "rowspace");
  fn_rowspace = function_ref_register(&rowspace_object, 0, t);
  static const unary_function_eval colspace_object(cmd_colspace, "colspace");
  fn_colspace = function_ref_register(&colspace_object, 0, t);
  // nullspace runs the handler of ker, so both names must keep accepting the same arguments.
  static const unary_function_eval nullspace_object(cmd_ker, "nullspace");
  fn_nullspace = function_ref_register(&nullspace_object, 0, t);
  static const unary_function_unary copy_object(cmd_copy, "copy");
  fn_copy = function_ref_register(&copy_object, 0, t);
  static const unary_function_eval row_object(cmd_row, "row");
  fn_row = function_ref_register(&row_object, 0, t);
  static const unary_function_eval col_object(cmd_col, "col");
  fn_col = function_ref_register(&col_object, 0, t);
  static const unary_function_eval count_object(cmd_count, "count");
  fn_count = function_ref_register(&count_object, 0, t);
  static const unary_function_eval count_eq_object(cmd_count_eq, "count_eq");
  fn_count_eq = function_ref_register(&count_eq_object, 0, t);
  static const unary_function_eval count_sup_object(cmd_count_sup, "count_sup");
  fn_count_sup = function_ref_register(&count_sup_object, 0, t);
  static const unary_function_eval count_inf_object(cmd_count_inf, "count_inf");
  fn_count_inf = function_ref_register(&count_inf_object, 0, t);
  static const unary_function_eval trunc_object(cmd_trunc, "trunc");
  fn_trunc = function_ref_register(&trunc_object, 0, t);
  // The program's own name is a command too: it calls version through the wrapper above, and its
  // argument is passed on unchanged.
  static const unary_function_unary zarn_object(call_version, "zarn");
  fn_zarn = function_ref_register(&zarn_object, 0, t);
  // div (the infix integer division, token T_MOD) is registered with the
  // calculator's keywords: see register_compat_commands.
  static const unary_function_eval evalc_object(cmd_evalc, "evalc");
  fn_evalc = function_ref_register(&evalc_object, 0, t);
  // evala has no algorithm of its own here: it is the normal form computed by cmd_normal.
  static const unary_function_eval evala_object(cmd_normal, "evala");
  fn_evala = function_ref_register(&evala_object, 0, t);
  static const unary_function_unary open_object(cmd_open, "open");
  fn_open = function_ref_register(&open_object, 0, t);
  static const unary_function_unary fopen_object(cmd_fopen, "fopen");
  fn_fopen = function_ref_register(&fopen_object, 0, t);
  static const unary_function_eval fprint_object(cmd_fprint, "fprint");
  fn_fprint = function_ref_register(&fprint_object, 0, t);
  // close and fclose share one handler, whereas open and fopen have different ones. Whatever
  // either opening command returns must therefore be something cmd_fclose can handle.
  static const unary_function_unary close_object(cmd_fclose, "close");
  fn_close = function_ref_register(&close_object, 0, t);
  static const unary_function_unary fclose_object(cmd_fclose, "fclose");
  fn_fclose = function_ref_register(&fclose_object, 0, t);
  static const unary_function_unary blockmatrix_object(cmd_blockmatrix, "blockmatrix");
  fn_blockmatrix = function_ref_register(&blockmatrix_object, 0, t);
  static const unary_function_eval delrows_object(cmd_delrows, "delrows");
  fn_delrows = function_ref_register(&delrows_object, 0, t);
  static const unary_function_eval delcols_object(cmd_delcols, "delcols");
  fn_delcols = function_ref_register(&delcols_object, 0, t);
  // gaussjord is a further name for rref, so its options and pivoting follow cmd_rref.
  static const unary_function_eval gaussjord_object(cmd_rref, "gaussjord");
  fn_gaussjord = function_ref_register(&gaussjord_object, 0, t);
  static const unary_function_unary JordanBlock_object(cmd_JordanBlock, "JordanBlock");
  fn_JordanBlock = function_ref_register(&JordanBlock_object, 0, t);
  static const unary_function_eval companion_object(cmd_companion, "companion");
  fn_companion = function_ref_register(&companion_object, 0, t);
  static const unary_function_unary border_object(cmd_border, "border");
  fn_border = function_ref_register(&border_object, 0, t);
  static const unary_function_eval pade_object(cmd_pade, "pade");
  fn_pade = function_ref_register(&pade_object, 0, t);
  static const unary_function_eval interp_object(cmd_interp, "interp");
  fn_interp = function_ref_register(&interp_object, 0, t);
  static const unary_function_unary lhs_object(cmd_lhs, "lhs");
  fn_lhs = function_ref_register(&lhs_object, 0, t);
  static const unary_function_unary rhs_object(cmd_rhs, "rhs");
  fn_rhs = function_ref_register(&rhs_object, 0, t);
  static const unary_function_unary reverse_rsolve_object(cmd_reverse_rsolve, "reverse_rsolve");
  fn_reverse_rsolve = function_ref_register(&reverse_rsolve_object, 0, t);
  static const unary_function_eval fft_object(cmd_fft, "fft");
  fn_fft = function_ref_register(&fft_object, 0, t);
  static const unary_function_eval ifft_object(cmd_ifft, "ifft");
  fn_ifft = function_ref_register(&ifft_object, 0, t);
  static const unary_function_unary Resultant_object(cmd_Resultant, "Resultant");
  fn_Resultant = function_ref_register(&Resultant_object, 0, t);
  // Unlike nullspace above, this entry does not reach cmd_ker directly: it has its own handler,
  // which gets no context and so cannot consult the session's settings through one.
  static const unary_function_unary Nullspace_object(cmd_Nullspace, "Nullspace");
  fn_Nullspace = function_ref_register(&Nullspace_object, 0, t);
  static const unary_function_eval assign_object(cmd_assign, "assign");
  fn_assign = function_ref_register(&assign_object, 0, t);
  // The implicit plot command under a further name: a curve or, with three
  // variables, a surface.
  static const unary_function_eval implicitplot3d_object(cmd_plotimplicit, "implicitplot3d");
  fn_implicitplot3d = function_ref_register(&implicitplot3d_object, 0, t);
  static const unary_function_eval readwav_object(cmd_readwav, "readwav");
  fn_readwav = function_ref_register(&readwav_object, 0, t);
  static const unary_function_eval writewav_object(cmd_writewav, "writewav");
  fn_writewav = function_ref_register(&writewav_object, 0, t);
  static const unary_function_eval animate_object(cmd_animate, "animate");
  fn_animate = function_ref_register(&animate_object, 0, t);
  static const unary_function_eval animate3d_object(cmd_animate3d, "animate3d");
  fn_animate3d = function_ref_register(&animate3d_object, 0, t);
  static const unary_function_eval even_object(cmd_even, "even");
  fn_even = function_ref_register(&even_object, 0, t);
  static const unary_function_eval odd_object(cmd_odd, "odd");
  fn_odd = function_ref_register(&odd_object, 0, t);
  static const unary_function_eval writergb_object(cmd_writergb, "writergb");
  fn_writergb = function_ref_register(&writergb_object, 0, t);
  static const unary_function_eval readrgb_object(cmd_readrgb, "readrgb");
  fn_readrgb = function_ref_register(&readrgb_object, 0, t);
  // Quoted: the recurrence commands read their equations unevaluated.
  static const unary_function_eval seqsolve_object(cmd_seqsolve, "seqsolve");
  // With a flag of 0 an unknown that already has a value would be replaced by it before
  // cmd_seqsolve saw the equation. The flag of rsolve below is 1 for the same reason.
  fn_seqsolve = function_ref_register(&seqsolve_object, 1, t);
  static const unary_function_eval rsolve_object(cmd_rsolve, "rsolve");
  fn_rsolve = function_ref_register(&rsolve_object, 1, t);
  static const unary_function_eval array_object(cmd_array, "array");
  fn_array = function_ref_register(&array_object, 0, t);
  // whattype gives what the type command gives, since both rest on cmd_type.
  static const unary_function_unary whattype_object(cmd_type, "whattype");
  fn_whattype = function_ref_register(&whattype_object, 0, t);
  // modp uses the integer remainder of cmd_irem, so the sign convention for negative operands is
  // the one irem follows. makemod below is a separate command with its own handler.
  static const unary_function_eval modp_object(cmd_irem, "modp");
  fn_modp = function_ref_register(&modp_object, 0, t);
  static const unary_function_eval makemod_object(cmd_makemod, "makemod");
  fn_makemod = function_ref_register(&makemod_object, 0, t);
}

}  // namespace zarn
