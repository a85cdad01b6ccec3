// Every name registered by the command tables of the elementary functions
// and of the programming language reads as its command and prints back as
// the command's function value, 'name', which reads back as the same
// command object. The names that do not are listed below with what they
// print as.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "elementary/commands.h"
#include "prog/commands.h"
#include "prog/printers.h"
#include "session/context.h"
#include "values/function.h"
#include "values/print.h"
#include "values/read_number.h"

namespace zarn {
namespace {

// The elementary functions' table, in registration order.
const std::vector<const function_ref*> elementary_refs = {
    &fn_rm_a_z, &fn_rm_all_vars, &fn_id, &fn_not, &fn_minus, &fn_inv, &fn_ln, &fn_log10, &fn_alog10, &fn_atan,
    &fn_exp, &fn_sqrt, &fn_sq, &fn_cos, &fn_sin, &fn_tan, &fn_asin, &fn_acos, &fn_sinh, &fn_cosh, &fn_tanh,
    &fn_asinh, &fn_acosh, &fn_atanh, &fn_quote, &fn_unquote, &fn_order_size, &fn_re, &fn_im, &fn_conj, &fn_sign,
    &fn_abs, &fn_arg, &fn_cyclotomic, &fn_sto, &fn_array_sto, &fn_increment, &fn_decrement, &fn_multcrement,
    &fn_divcrement, &fn_assume, &fn_plus, &fn_times, &fn_pow, &fn_printpow, &fn_powmod, &fn_less, &fn_less_equal,
    &fn_greater, &fn_greater_equal, &fn_unequal, &fn_of, &fn_at, &fn_table, &fn_and, &fn_or, &fn_xor, &fn_min,
    &fn_max, &fn_gcd, &fn_lcm, &fn_egcd, &fn_iegcd, &fn_bezout_entiers, &fn_equal, &fn_same, &fn_smod, &fn_rdiv,
    &fn_irem, &fn_mods, &fn_ampersand_pow, &fn_iquo, &fn_iquorem, &fn_quorem, &fn_quo, &fn_rem, &fn_floor,
    &fn_ceil, &fn_round, &fn_print, &fn_is_prime, &fn_is_pseudoprime, &fn_nextprime, &fn_prevprime,
    &fn_jacobi_symbol, &fn_legendre_symbol, &fn_ichinrem, &fn_fracmod, &fn_iratrecon, &fn_chinrem, &fn_factorial,
    &fn_comb, &fn_perm, &fn_evalf, &fn_eval, &fn_evalm, &fn_ampersand_times, &fn_subst, &fn_subs, &fn_maple_subs,
    &fn_version, &fn_multistring, &fn_lnGamma_minus, &fn_Gamma, &fn_Psi_minus_ln, &fn_Psi, &fn_percent, &fn_Zeta,
    &fn_Eta, &fn_erfs, &fn_erf, &fn_erfc};

// The programming language's table, in registration order.
const std::vector<const function_ref*> language_refs = {
    &fn_check_type, &fn_nop, &fn_program, &fn_bloc, &fn_ifte, &fn_evalb, &fn_if, &fn_when, &fn_for, &fn_local,
    &fn_return, &fn_try_catch, &fn_case, &fn_comment, &fn_throw, &fn_break, &fn_continue, &fn_label, &fn_goto,
    &fn_pipe, &fn_piecewise, &fn_kill, &fn_halt, &fn_debug, &fn_sst_in, &fn_sst, &fn_cont, &fn_watch,
    &fn_rmwatch, &fn_breakpoint, &fn_rmbreakpoint, &fn_type, &fn_op, &fn_maple_op, &fn_sommet, &fn_maple_subsop,
    &fn_subsop, &fn_append, &fn_prepend, &fn_contains, &fn_select, &fn_remove, &fn_concat, &fn_option, &fn_char,
    &fn_asc, &fn_map, &fn_apply, &fn_makelist, &fn_makemat, &fn_args, &fn_lname, &fn_has, &fn_sort, &fn_member,
    &fn_tablefunc, &fn_tableseq, &fn_unapply, &fn_makevector, &fn_makesuite, &fn_matrix, &fn_expr, &fn_execute,
    &fn_string, &fn_part, &fn_simplifier, &fn_regrouper, &fn_root, &fn_interval, &fn_union, &fn_intersect,
    &fn_inter, &fn_set_minus, &fn_dollar, &fn_compose, &fn_compose_power, &fn_backquote, &fn_double_deux_points,
    &fn_virgule, &fn_colon, &fn_pointwise_times, &fn_pointwise_divide, &fn_pointwise_pow, &fn_ti_percent,
    &fn_hash, &fn_semicolon, &fn_user_operator, &fn_rand, &fn_srand, &fn_scientific_format, &fn_integer_format,
    &fn_pelq_mode, &fn_maple_mode, &fn_all_trig_solutions, &fn_ntl_on, &fn_complex_mode, &fn_angle_radian,
    &fn_epsilon, &fn_proba_epsilon, &fn_complex_variables, &fn_approx_mode, &fn_threads, &fn_cas_setup,
    &fn_Digits, &fn_nodisp, &fn_threads_allowed, &fn_mpzclass_allowed, &fn_pwd, &fn_cd, &fn_insmod, &fn_rmmod,
    &fn_lsmod, &fn_ans, &fn_quest, &fn_read, &fn_write, &fn_save_history, &fn_findhelp, &fn_DelVar, &fn_SetFold,
    &fn_maple2mupad, &fn_maple2pelq, &fn_mupad2maple, &fn_mupad2pelq, &fn_convert, &fn_convertir, &fn_maple_lib,
    &fn_mksa, &fn_ufactor, &fn_usimplify, &fn_unit, &fn_inputform, &fn_choosebox, &fn_output, &fn_Text,
    &fn_Title, &fn_Request, &fn_DropDown, &fn_Popup, &fn_Dialog, &fn_Pause, &fn_Row, &fn_Col, &fn_interactive,
    &fn_widget_size, &fn_keyboard, &fn_current_sheet, &fn_window_switch, &fn_geo2d, &fn_geo3d, &fn_spreadsheet};

// The objects that share their name with another command read as that
// other command in the syntax mode 0; they are read in the mode that
// selects them.
const std::map<const function_ref*, int> reading_mode = {
    {&fn_maple_subs, 1}, {&fn_maple_op, 1}, {&fn_maple_subsop, 1}};

// Names whose bare text does not read as the command's function value,
// with the text that reading and printing them gives (syntax mode 0).
const std::map<std::string, std::string> printed_otherwise = {
    // Operators: a bare operator is read as the operator over missing
    // operands, which the parser fills with undef (or the spreadsheet
    // formula "=" over nothing).
    {"-", "-undef"},
    {"+", "+(undef)"},
    {"*", "undef*undef"},
    {"^", "undef^undef"},
    {"<", "undef<undef"},
    {"<=", "undef<=undef"},
    {">", "undef>undef"},
    {">=", "undef>=undef"},
    {"!=", "undef!=undef"},
    {"&&", "(undef && undef)"},
    {"||", "(undef || undef)"},
    {"xor", "undef xor undef"},
    {"=", "=nop(undef)"},
    {"==", "(undef==undef)"},
    {"&^", "undef&^undef"},
    {"&*", "undef&*undef"},
    {"%", "undef % undef"},
    {"|", "undef|undef"},
    {"..", "undef .. undef"},
    {"union", "undef union undef"},
    {"intersect", "undef intersect undef"},
    {"minus", "undef minus undef"},
    {"@", "undef@undef"},
    {"@@", "undef@@undef"},
    {":", "undef:undef"},
    {".*", "undef .*undef"},
    {"./", "undef ./undef"},
    {".^", "undef .^undef"},
    {"#", "#(undef)"},
    {"_", "1_undef"},
    // Words that open a construct or a statement: alone they are not a
    // complete input (read back as the input's text), or they make the
    // statement's own node, or an empty declaration.
    {"if", "\"if\""},
    {"case", "\"case\""},
    {"Dialog", "\"Dialog\""},
    {"return", "'return'"},
    {"break", "break"},
    {"continue", "continue"},
    {"args", "args(NULL)"},
    {"local", "undef"},
    {"option", "undef"},
    {"$", "undef"},
    {";", "undef"},
    // Not entered in the scanner's name table (the grammar or the code
    // builds their nodes): the bare word is an identifier.
    {"multistring", "multistring"},
    {"check_type", "check_type"},
    {"double_deux_points", "double_deux_points"},
    {"maple_lib", "maple_lib"},
    {"window_switch", "window_switch"},
};

std::string trimmed(std::string name) {
  while (!name.empty() && name.front() == ' ') name.erase(0, 1);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

std::string read_and_print(const std::string& text, int mode, gen* value = nullptr) {
  eval_context ctx;
  eval_context_syntax_mode(&ctx) = mode;
  const gen g = gen_from_text(text, &ctx);
  if (value) *value = g;
  return gen_print(g, &ctx);
}

TEST(CommandNames, EveryNamePrintsBackAsItsCommand) {
  ASSERT_EQ(elementary_refs.size(), 112u);
  ASSERT_EQ(language_refs.size(), 151u);
  std::set<std::string> names;
  for (const auto* table : {&elementary_refs, &language_refs}) {
    for (const function_ref* f : *table) {
      ASSERT_FALSE(f->is_null());
      const std::string name = trimmed(f->name());
      names.insert(name);
      const auto mode_entry = reading_mode.find(f);
      const int mode = mode_entry == reading_mode.end() ? 0 : mode_entry->second;
      const auto other = printed_otherwise.find(name);
      gen value;
      const std::string printed = read_and_print(name, mode, &value);
      if (other != printed_otherwise.end()) {
        EXPECT_EQ(printed, other->second) << name;
        continue;
      }
      // Calculator instructions (Disp, DelVar...) print without quotes.
      const bool instruction = f->object->printer == prefix_instruction_printer;
      EXPECT_EQ(printed, instruction ? name : "'" + name + "'") << name;
      ASSERT_EQ(value.type, _FUNCTION) << name;
      EXPECT_EQ(value.func(), *f) << name << " reads as another command";
      // The printed form reads back as the same command.
      gen again;
      read_and_print(printed, mode, &again);
      ASSERT_EQ(again.type, _FUNCTION) << printed;
      EXPECT_EQ(again.func(), *f) << printed;
    }
  }
  // The table of exceptions names only registered commands.
  for (const auto& entry : printed_otherwise) EXPECT_TRUE(names.count(entry.first)) << entry.first;
}

}  // namespace
}  // namespace zarn
