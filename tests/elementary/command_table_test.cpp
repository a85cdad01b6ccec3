// The command tables: every command object exists once, with the name, kind,
// quoted flag and token of its table, and the scanner's name lookup finds
// exactly the names that are entered.
#include "elementary/command_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "algebra/commands.h"
#include "arith/arith.h"
#include "calculus/commands.h"
#include "compat/commands.h"
#include "compat/library_commands.h"
#include "elementary/erf_commands.h"
#include "elementary/exp_command.h"
#include "elementary/gamma_functions.h"
#include "elementary/operator_printers.h"
#include "elementary/operators.h"
#include "elementary/tan_atan_commands.h"
#include "elementary/taylor_hooks.h"
#include "elementary/zeta_functions.h"
#include "geo3d/space_geometry.h"
#include "input/lexer.h"
#include "input/name_table.h"
#include "input/tokens.h"
#include "integration/commands.h"
#include "linalg/commands.h"
#include "normal/commands.h"
#include "plot/graphic.h"
#include "poly/fraction.h"
#include "prog/command_table.h"
#include "prog/debugger_state.h"
#include "prog/folders.h"
#include "prog/rpn_commands.h"
#include "prog/small_commands.h"
#include "prog/rpn_operators.h"
#include "session/context.h"
#include "solve/commands.h"
#include "stats/commands.h"
#include "test_util.h"
#include "values/construct.h"
#include "values/function.h"
#include "values/identifier.h"
#include "values/vecteur.h"

namespace zarn {
namespace {

// Every reference the command-table headers declare, table by table.
const std::vector<const function_ref*> elementary_refs = {&fn_rm_a_z,
                                                          &fn_rm_all_vars,
                                                          &fn_id,
                                                          &fn_not,
                                                          &fn_minus,
                                                          &fn_inv,
                                                          &fn_ln,
                                                          &fn_log10,
                                                          &fn_alog10,
                                                          &fn_atan,
                                                          &fn_exp,
                                                          &fn_sqrt,
                                                          &fn_sq,
                                                          &fn_cos,
                                                          &fn_sin,
                                                          &fn_tan,
                                                          &fn_asin,
                                                          &fn_acos,
                                                          &fn_sinh,
                                                          &fn_cosh,
                                                          &fn_tanh,
                                                          &fn_asinh,
                                                          &fn_acosh,
                                                          &fn_atanh,
                                                          &fn_quote,
                                                          &fn_unquote,
                                                          &fn_order_size,
                                                          &fn_re,
                                                          &fn_im,
                                                          &fn_conj,
                                                          &fn_sign,
                                                          &fn_abs,
                                                          &fn_arg,
                                                          &fn_cyclotomic,
                                                          &fn_sto,
                                                          &fn_array_sto,
                                                          &fn_increment,
                                                          &fn_decrement,
                                                          &fn_multcrement,
                                                          &fn_divcrement,
                                                          &fn_assume,
                                                          &fn_plus,
                                                          &fn_times,
                                                          &fn_pow,
                                                          &fn_printpow,
                                                          &fn_powmod,
                                                          &fn_less,
                                                          &fn_less_equal,
                                                          &fn_greater,
                                                          &fn_greater_equal,
                                                          &fn_unequal,
                                                          &fn_of,
                                                          &fn_at,
                                                          &fn_table,
                                                          &fn_and,
                                                          &fn_or,
                                                          &fn_xor,
                                                          &fn_min,
                                                          &fn_max,
                                                          &fn_gcd,
                                                          &fn_lcm,
                                                          &fn_egcd,
                                                          &fn_iegcd,
                                                          &fn_bezout_entiers,
                                                          &fn_equal,
                                                          &fn_same,
                                                          &fn_smod,
                                                          &fn_rdiv,
                                                          &fn_irem,
                                                          &fn_mods,
                                                          &fn_ampersand_pow,
                                                          &fn_iquo,
                                                          &fn_iquorem,
                                                          &fn_quorem,
                                                          &fn_quo,
                                                          &fn_rem,
                                                          &fn_floor,
                                                          &fn_ceil,
                                                          &fn_round,
                                                          &fn_print,
                                                          &fn_is_prime,
                                                          &fn_is_pseudoprime,
                                                          &fn_nextprime,
                                                          &fn_prevprime,
                                                          &fn_jacobi_symbol,
                                                          &fn_legendre_symbol,
                                                          &fn_ichinrem,
                                                          &fn_fracmod,
                                                          &fn_iratrecon,
                                                          &fn_chinrem,
                                                          &fn_factorial,
                                                          &fn_comb,
                                                          &fn_perm,
                                                          &fn_evalf,
                                                          &fn_eval,
                                                          &fn_evalm,
                                                          &fn_ampersand_times,
                                                          &fn_subst,
                                                          &fn_subs,
                                                          &fn_maple_subs,
                                                          &fn_version,
                                                          &fn_multistring,
                                                          &fn_lnGamma_minus,
                                                          &fn_Gamma,
                                                          &fn_Psi_minus_ln,
                                                          &fn_Psi,
                                                          &fn_percent,
                                                          &fn_Zeta,
                                                          &fn_Eta,
                                                          &fn_erfs,
                                                          &fn_erf,
                                                          &fn_erfc};

// The commands of the programming language. A new one has to be added here too, or the checks that
// walk all_refs pass it by; the size 151 checked below changes with it, and so does the count of
// 83 if its name is entered. The descriptor test goes over this whole list and expects no
// derivative on it.
const std::vector<const function_ref*> language_refs = {&fn_check_type,
                                                        &fn_nop,
                                                        &fn_program,
                                                        &fn_bloc,
                                                        &fn_ifte,
                                                        &fn_evalb,
                                                        &fn_if,
                                                        &fn_when,
                                                        &fn_for,
                                                        &fn_local,
                                                        &fn_return,
                                                        &fn_try_catch,
                                                        &fn_case,
                                                        &fn_comment,
                                                        &fn_throw,
                                                        &fn_break,
                                                        &fn_continue,
                                                        &fn_label,
                                                        &fn_goto,
                                                        &fn_pipe,
                                                        &fn_piecewise,
                                                        &fn_kill,
                                                        &fn_halt,
                                                        &fn_debug,
                                                        &fn_sst_in,
                                                        &fn_sst,
                                                        &fn_cont,
                                                        &fn_watch,
                                                        &fn_rmwatch,
                                                        &fn_breakpoint,
                                                        &fn_rmbreakpoint,
                                                        &fn_type,
                                                        &fn_op,
                                                        &fn_maple_op,
                                                        &fn_sommet,
                                                        &fn_maple_subsop,
                                                        &fn_subsop,
                                                        &fn_append,
                                                        &fn_prepend,
                                                        &fn_contains,
                                                        &fn_select,
                                                        &fn_remove,
                                                        &fn_concat,
                                                        &fn_option,
                                                        &fn_char,
                                                        &fn_asc,
                                                        &fn_map,
                                                        &fn_apply,
                                                        &fn_makelist,
                                                        &fn_makemat,
                                                        &fn_args,
                                                        &fn_lname,
                                                        &fn_has,
                                                        &fn_sort,
                                                        &fn_member,
                                                        &fn_tablefunc,
                                                        &fn_tableseq,
                                                        &fn_unapply,
                                                        &fn_makevector,
                                                        &fn_makesuite,
                                                        &fn_matrix,
                                                        &fn_expr,
                                                        &fn_execute,
                                                        &fn_string,
                                                        &fn_part,
                                                        &fn_simplifier,
                                                        &fn_regrouper,
                                                        &fn_root,
                                                        &fn_interval,
                                                        &fn_union,
                                                        &fn_intersect,
                                                        &fn_inter,
                                                        &fn_set_minus,
                                                        &fn_dollar,
                                                        &fn_compose,
                                                        &fn_compose_power,
                                                        &fn_backquote,
                                                        &fn_double_deux_points,
                                                        &fn_virgule,
                                                        &fn_colon,
                                                        &fn_pointwise_times,
                                                        &fn_pointwise_divide,
                                                        &fn_pointwise_pow,
                                                        &fn_ti_percent,
                                                        &fn_hash,
                                                        &fn_semicolon,
                                                        &fn_user_operator,
                                                        &fn_rand,
                                                        &fn_srand,
                                                        &fn_scientific_format,
                                                        &fn_integer_format,
                                                        &fn_pelq_mode,
                                                        &fn_maple_mode,
                                                        &fn_all_trig_solutions,
                                                        &fn_ntl_on,
                                                        &fn_complex_mode,
                                                        &fn_angle_radian,
                                                        &fn_epsilon,
                                                        &fn_proba_epsilon,
                                                        &fn_complex_variables,
                                                        &fn_approx_mode,
                                                        &fn_threads,
                                                        &fn_cas_setup,
                                                        &fn_Digits,
                                                        &fn_nodisp,
                                                        &fn_threads_allowed,
                                                        &fn_mpzclass_allowed,
                                                        &fn_pwd,
                                                        &fn_cd,
                                                        &fn_insmod,
                                                        &fn_rmmod,
                                                        &fn_lsmod,
                                                        &fn_ans,
                                                        &fn_quest,
                                                        &fn_read,
                                                        &fn_write,
                                                        &fn_save_history,
                                                        &fn_findhelp,
                                                        &fn_DelVar,
                                                        &fn_SetFold,
                                                        &fn_maple2mupad,
                                                        &fn_maple2pelq,
                                                        &fn_mupad2maple,
                                                        &fn_mupad2pelq,
                                                        &fn_convert,
                                                        &fn_convertir,
                                                        &fn_maple_lib,
                                                        &fn_mksa,
                                                        &fn_ufactor,
                                                        &fn_usimplify,
                                                        &fn_unit,
                                                        &fn_inputform,
                                                        &fn_choosebox,
                                                        &fn_output,
                                                        &fn_Text,
                                                        &fn_Title,
                                                        &fn_Request,
                                                        &fn_DropDown,
                                                        &fn_Popup,
                                                        &fn_Dialog,
                                                        &fn_Pause,
                                                        &fn_Row,
                                                        &fn_Col,
                                                        &fn_interactive,
                                                        &fn_widget_size,
                                                        &fn_keyboard,
                                                        &fn_current_sheet,
                                                        &fn_window_switch,
                                                        &fn_geo2d,
                                                        &fn_geo3d,
                                                        &fn_spreadsheet};

// None of these names is entered in the name table. For the quotient operator fn_rpn_divide alone
// is listed: fn_divide is the same object, and listing both would make the count of distinct
// objects fall short of the list.
const std::vector<const function_ref*> rpn_refs = {
    &fn_rpn,  &fn_alg,   &fn_ROLL,      &fn_ROLLD,     &fn_SWAP,      &fn_DUP,       &fn_OVER,     &fn_PICK,
    &fn_DROP, &fn_NOP,   &fn_IFTE,      &fn_RPN_LOCAL, &fn_RPN_FOR,   &fn_RPN_WHILE, &fn_RPN_CASE, &fn_RCL,
    &fn_VARS, &fn_purge, &fn_RPN_UNTIL, &fn_rpn_prog,  &fn_rpn_minus, &fn_rpn_divide};

// Of these 21 references 13 are entered in the name table. The eight others are expand, risch,
// ifactors, isom, mkisom, signal, click and erase, which the test of absent names lists.
const std::vector<const function_ref*> other_refs = {
    &fn_diff, &fn_function_diff, &fn_expand,   &fn_partfrac,       &fn_integrate, &fn_risch,  &fn_pcoeff,
    &fn_size, &fn_greduce,       &fn_ifactors, &fn_maple_ifactors, &fn_isom,      &fn_mkisom, &fn_randNorm,
    &fn_pnt,  &fn_line,          &fn_color,    &fn_funcplot,       &fn_signal,    &fn_click,  &fn_erase};

// The 17 keywords are all entered, with tokens of the grammar instead of T_UNARY_OP. fn_jusque
// counts among them although its word reads as an integer, since the table itself still holds a
// function for it.
const std::vector<const function_ref*> compat_refs = {
    &fn_sialorssinon, &fn_si,  &fn_alors,  &fn_sinon,   &fn_fsi, &fn_pour, &fn_fpour, &fn_ftantque, &fn_de,
    &fn_faire,        &fn_pas, &fn_jusque, &fn_tantque, &fn_et,  &fn_ou,   &fn_non,   &fn_div};

// The joined list has 112+151+22+21+17 = 323 references. The lists hold addresses, so what a
// reference points to is read when a test runs, not when the lists are built.
std::vector<const function_ref*> all_refs() {
  std::vector<const function_ref*> all;
  for (const auto* table : {&elementary_refs, &language_refs, &rpn_refs, &other_refs, &compat_refs})
    all.insert(all.end(), table->begin(), table->end());
  return all;
}

// How many references of the list have an entry in the name table.
int entered_count(const std::vector<const function_ref*>& refs) {
  // Compares objects, not names: "op" is in the table, but for the object of fn_op, so fn_maple_op
  // with the same name does not count as entered.
  std::set<const unary_function_abstract*> entered;
  for (const auto& entry : builtin_name_table()) entered.insert(entry.second.func().object);
  int n = 0;
  for (const function_ref* f : refs) n += entered.count(f->object) ? 1 : 0;
  return n;
}

// A null result means that the object is not of the eval kind, whose handlers take a context, so
// the function both fetches the handler and tests the kind. Two nulls compare equal, so a caller
// that compares handlers has to rule out null first.
eval_handler eval_handler_of(const function_ref& f) {
  const auto* object = dynamic_cast<const unary_function_eval*>(f.object);
  return object ? object->handler : nullptr;
}

// The counterpart for objects of the unary kind, whose handlers take no context; null again stands
// for another kind.
unary_handler unary_handler_of(const function_ref& f) {
  const auto* object = dynamic_cast<const unary_function_unary*>(f.object);
  return object ? object->handler : nullptr;
}

TEST(CommandTable, EveryReferenceIsBuiltWithItsOwnObject) {
  const auto all = all_refs();
  // A set of addresses: if two references shared an object, or one reference stood twice in the
  // lists, it would end up smaller than the list.
  std::set<const unary_function_abstract*> objects;
  for (const function_ref* f : all) {
    ASSERT_FALSE(f->is_null());
    EXPECT_EQ(f->counter, nullptr) << f->name();  // static objects, never freed
    objects.insert(f->object);
  }
  EXPECT_EQ(objects.size(), all.size());
  // fn_divide is an alias: the quotient operator is the RPN "/".
  EXPECT_EQ(&fn_divide, &fn_rpn_divide);
  // The sizes are written out so that a reference dropped from a list is noticed; the checks that
  // walk the lists would pass just as well on a shorter one.
  EXPECT_EQ(elementary_refs.size(), 112u);
  EXPECT_EQ(language_refs.size(), 151u);
}

// One expected answer of the name lookup. The quoted flag is expected both on the value the lookup
// gives and on the reference f, and name has to be the name of f's object too, so a spelling that
// differs from it, such as "&&" for " && ", has no place here.
struct lookup_case {
  const char* name;
  int token;
  int quoted;
  const function_ref* f;
};

// Representative rows of every way of registration and every token code.
TEST(CommandTable, NamesResolveWithTheirTokenAndQuotedFlag) {
  // Token and flag vary independently: eval is a quoted T_UNARY_OP, SetFold is quoted with
  // T_RETURN, non and div have grammar tokens but are not quoted. The closing words fsi, fpour and
  // ftantque share T_BLOC_END, and et and ou share T_AND_OP, so there the value and not the token
  // tells the words apart.
  const std::vector<lookup_case> cases = {
      // elementary: registered, registered quoted
      {"ln", T_UNARY_OP, 0, &fn_ln},
      {"factorial", T_UNARY_OP, 0, &fn_factorial},
      {"irem", T_UNARY_OP, 0, &fn_irem},
      {"inv", T_UNARY_OP, 0, &fn_inv},
      {"%", T_UNARY_OP, 0, &fn_percent},
      {"quote", T_UNARY_OP, 1, &fn_quote},
      {"eval", T_UNARY_OP, 1, &fn_eval},
      {"evalm", T_UNARY_OP, 0, &fn_evalm},
      {"increment", T_UNARY_OP, 1, &fn_increment},
      {"bezout_entiers", T_UNARY_OP, 0, &fn_bezout_entiers},
      {"erfc", T_UNARY_OP, 0, &fn_erfc},
      // programming language: token 1, quoted, 333
      {"nop", T_UNARY_OP, 0, &fn_nop},
      {"op", T_UNARY_OP, 0, &fn_op},
      {"ans", T_UNARY_OP, 0, &fn_ans},
      {"when", T_UNARY_OP, 1, &fn_when},
      {"write", T_UNARY_OP, 1, &fn_write},
      {"convertir", T_UNARY_OP, 0, &fn_convertir},
      {"mpzclass_allowed", T_UNARY_OP, 0, &fn_mpzclass_allowed},
      {"SetFold", T_RETURN, 1, &fn_SetFold},
      // other subsystems
      {"diff", T_UNARY_OP, 1, &fn_diff},
      {"function_diff", T_UNARY_OP, 0, &fn_function_diff},
      {"integrate", T_UNARY_OP, 1, &fn_integrate},
      {"partfrac", T_UNARY_OP, 0, &fn_partfrac},
      {"size", T_UNARY_OP, 0, &fn_size},
      {"greduce", T_UNARY_OP, 0, &fn_greduce},
      {"maple_ifactors", T_UNARY_OP, 0, &fn_maple_ifactors},
      {"randNorm", T_UNARY_OP, 0, &fn_randNorm},
      {"line", T_UNARY_OP, 0, &fn_line},
      {"color", T_UNARY_OP, 0, &fn_color},
      {"funcplot", T_UNARY_OP, 1, &fn_funcplot},
      // the calculator's keywords, with the grammar's tokens
      {"si", T_IF, 1, &fn_si},
      {"alors", T_THEN, 1, &fn_alors},
      {"sinon", T_ELSE, 1, &fn_sinon},
      {"sialorssinon", T_IFTE, 1, &fn_sialorssinon},
      {"fsi", T_BLOC_END, 1, &fn_fsi},
      {"pour", T_FOR, 1, &fn_pour},
      {"de", T_FROM, 1, &fn_de},
      {"faire", T_DO, 1, &fn_faire},
      {"pas", T_BY, 1, &fn_pas},
      {"tantque", T_MUPMAP_WHILE, 1, &fn_tantque},
      {"fpour", T_BLOC_END, 1, &fn_fpour},
      {"ftantque", T_BLOC_END, 1, &fn_ftantque},
      {"et", T_AND_OP, 1, &fn_et},
      {"ou", T_AND_OP, 1, &fn_ou},
      {"non", T_NOT, 0, &fn_non},
      {"div", T_MOD, 0, &fn_div},
  };
  for (const lookup_case& c : cases) {
    // A fresh value for each row, so that a lookup that leaves it untouched cannot pass with the
    // function of the row before.
    gen value;
    EXPECT_EQ(lexer_lookup_name(c.name, value, nullptr), c.token) << c.name;
    ASSERT_EQ(value.type, _FUNCTION) << c.name;
    EXPECT_EQ(value.subtype, 1) << c.name;
    EXPECT_TRUE(value.func() == *c.f) << c.name;
    // The flag is read from the reference, not from its object, so the reference in the value and
    // the one declared in the header are checked separately.
    EXPECT_EQ(value.func().quoted, c.quoted) << c.name;
    EXPECT_EQ(c.f->quoted, c.quoted) << c.name;
    EXPECT_EQ(c.f->name(), c.name);
  }
  // The word registered as T_TO reads as the integer 1.
  gen value;
  EXPECT_EQ(lexer_lookup_name("jusque", value, nullptr), T_TO);
  EXPECT_TRUE(value.type == _SMALLINT_ && value.val == 1);
  // The table itself still holds the function; the integer is made during the lookup. This is why
  // the word has no row above, where a function value is required.
  EXPECT_EQ(builtin_name_table().at("jusque").func(), fn_jusque);
  EXPECT_EQ(fn_jusque.quoted, 1);
}

TEST(CommandTable, ObjectsNotEnteredAreAbsentFromTheNameTable) {
  // Names count with their blanks, so both " && ", the name of fn_and, and the bare "&&" are
  // listed. "not" is absent while the calculator's non is entered, and "if" while si is: such
  // pairs share a handler, but one of the two objects has no word in the table.
  const char* absent[] = {
      // elementary
      "not", "+", "*", "^", "<", "<=", ">", ">=", "!=", "=", "==", "&^", "&*", "subs", "multistring", "of", "at",
      " && ", " || ", " xor ", "&&", "||", "xor",
      // programming language: token 0 and no token
      "program", "bloc", "ifte", "if", "for", "local", "try_catch", "case", "$", "double_deux_points", "|", "Text",
      "Title", "Request", "DropDown", "Popup", "Dialog", "DelVar", "check_type", "return", "break", "continue", " .. ",
      " union ", " intersect ", " minus ", "@", "@@", ":", ";", ".*", "./", ".^", "#", "_", "args", "subsop", "Digits",
      "epsilon", "approx_mode", "Row", "Col", "Pause", "srand", "read", "root", "user_operator", "maple_lib", "option",
      "inter", "virgule", "backquote",
      // RPN words and the scanner's own rules
      "rpn", "alg", "SWAP", "DROP", "NOP", "IFTE", "RPN_FOR", "purge", "rpn_prog", "RCL", "VARS", "expand", "risch",
      "ifactors", "isom", "mkisom", "signal", "click", "erase"};
  for (const char* name : absent) EXPECT_EQ(builtin_name_table().count(name), 0u) << '"' << name << '"';

  // Quoted objects that are not entered keep their flag on the reference.
  for (const function_ref* f : {&fn_program, &fn_ifte, &fn_for, &fn_and, &fn_of, &fn_at, &fn_pipe, &fn_dollar,
                                &fn_DelVar, &fn_Dialog, &fn_purge, &fn_rpn_prog, &fn_signal, &fn_click})
    EXPECT_EQ(f->quoted, 1) << f->name();
  // The same absence with the flag unset: leaving a name out of the table does not fix the flag
  // either way.
  for (const function_ref* f : {&fn_not, &fn_plus, &fn_times, &fn_equal, &fn_check_type, &fn_break, &fn_Digits,
                                &fn_unit, &fn_maple_op, &fn_maple_subs, &fn_erase, &fn_expand})
    EXPECT_EQ(f->quoted, 0) << f->name();

  // "%" and "op" have two objects each: the name table holds the first.
  EXPECT_EQ(builtin_name_table().at("%").func(), fn_percent);
  EXPECT_NE(fn_percent, fn_ti_percent);
  EXPECT_EQ(fn_ti_percent.name(), "%");
  EXPECT_EQ(builtin_name_table().at("op").func(), fn_op);
  EXPECT_NE(fn_op, fn_maple_op);
  EXPECT_EQ(fn_maple_op.name(), "op");
  // Here neither of the two objects is in the table; "subs" is in the list of absent names above.
  EXPECT_EQ(fn_maple_subs.name(), "subs");
  EXPECT_EQ(fn_subs.name(), "subs");
  EXPECT_NE(fn_subs, fn_maple_subs);
}

TEST(CommandTable, EachEnteredNameHasItsOwnObjectUnderItsOwnName) {
  // Maps an object back to the name it was first seen under. The loop walks the whole name table,
  // so it would also catch a clash between commands that are in none of the lists above.
  std::map<const unary_function_abstract*, std::string> seen;
  for (const auto& entry : builtin_name_table()) {
    const function_ref& f = entry.second.func();
    // The key has to be the object's own name, so that the word a user types and the name the
    // object reports agree.
    EXPECT_EQ(f.name(), entry.first);
    // emplace leaves an existing entry as it is and returns an iterator to it, so on failure the
    // message can give both the new word and the one that already had the object.
    const auto inserted = seen.emplace(f.object, entry.first);
    EXPECT_TRUE(inserted.second) << entry.first << " shares its object with " << inserted.first->second;
  }
  // Entered names per table: 91 of the elementary functions, 83 of the
  // programming language, none of the RPN file, all 17 calculator keywords.
  EXPECT_EQ(entered_count(elementary_refs), 91);
  // 68 of the 151 references are therefore not entered, among them ifte, for and local, which are
  // listed as absent above.
  EXPECT_EQ(entered_count(language_refs), 83);
  EXPECT_EQ(entered_count(rpn_refs), 0);
  EXPECT_EQ(entered_count(compat_refs), 17);
  EXPECT_EQ(entered_count(other_refs), 13);
}

TEST(CommandTable, AliasesShareOneHandlerWithObjectsOfTheirOwn) {
  // A shared handler with an object of its own lets an alias differ in name, token or flag: evalm
  // runs the handler of eval but is unquoted, while eval is quoted. The words si, alors and fsi
  // lead to the handler of ifte, and pour, tantque and de to that of for.
  const std::vector<std::pair<const function_ref*, const function_ref*>> eval_pairs = {{&fn_if, &fn_ifte},
                                                                                       {&fn_si, &fn_ifte},
                                                                                       {&fn_alors, &fn_ifte},
                                                                                       {&fn_fsi, &fn_ifte},
                                                                                       {&fn_pour, &fn_for},
                                                                                       {&fn_tantque, &fn_for},
                                                                                       {&fn_de, &fn_for},
                                                                                       {&fn_et, &fn_and},
                                                                                       {&fn_ou, &fn_or},
                                                                                       {&fn_evalm, &fn_eval},
                                                                                       {&fn_purge, &fn_DelVar},
                                                                                       {&fn_expr, &fn_execute},
                                                                                       {&fn_convertir, &fn_convert},
                                                                                       {&fn_pelq_mode, &fn_maple_mode},
                                                                                       {&fn_geo3d, &fn_geo2d},
                                                                                       {&fn_spreadsheet, &fn_geo2d}};
  for (const auto& p : eval_pairs) {
    // Rules out that the alias is merely a second name for the same object, as fn_divide is for
    // fn_rpn_divide.
    EXPECT_NE(*p.first, *p.second) << p.first->name();
    // Without this a pair in which both objects are of another kind would pass, since both
    // handlers would be null.
    ASSERT_NE(eval_handler_of(*p.first), nullptr) << p.first->name();
    EXPECT_EQ(eval_handler_of(*p.first), eval_handler_of(*p.second)) << p.first->name();
  }
  // The same check for handlers without a context. div shares the handler of iquo, although its
  // word has the token T_MOD and its object prints as an infix operator.
  const std::vector<std::pair<const function_ref*, const function_ref*>> unary_pairs = {{&fn_non, &fn_not},
                                                                                        {&fn_div, &fn_iquo},
                                                                                        {&fn_bezout_entiers, &fn_iegcd},
                                                                                        {&fn_mods, &fn_smod},
                                                                                        {&fn_iratrecon, &fn_fracmod}};
  for (const auto& p : unary_pairs) {
    EXPECT_NE(*p.first, *p.second) << p.first->name();
    ASSERT_NE(unary_handler_of(*p.first), nullptr) << p.first->name();
    EXPECT_EQ(unary_handler_of(*p.first), unary_handler_of(*p.second)) << p.first->name();
  }
  // Kinds of a few rows: context-free handlers are unary objects.
  for (const function_ref* f : {&fn_id, &fn_minus, &fn_sq, &fn_not, &fn_unequal, &fn_equal, &fn_table, &fn_iquo,
                                &fn_check_type, &fn_return, &fn_interval, &fn_unit, &fn_rpn, &fn_NOP, &fn_size})
    EXPECT_NE(unary_handler_of(*f), nullptr) << f->name();
  // The eval kind for comparison. Moving a command from one kind to the other makes the cast in
  // the helper fail, so its reference has to move between these two lists as well.
  for (const function_ref* f : {&fn_inv, &fn_plus, &fn_times, &fn_pow, &fn_same, &fn_percent, &fn_program, &fn_Digits,
                                &fn_IFTE, &fn_diff, &fn_line})
    EXPECT_NE(eval_handler_of(*f), nullptr) << f->name();
}

TEST(CommandTable, PrintersAndNamesWithBlanks) {
  // The blanks are part of the name: looking for such an object under its bare spelling fails, as
  // the lookup of "&&" below shows.
  EXPECT_EQ(fn_and.name(), " && ");
  EXPECT_EQ(fn_or.name(), " || ");
  EXPECT_EQ(fn_xor.name(), " xor ");
  EXPECT_EQ(fn_interval.name(), " .. ");
  EXPECT_EQ(fn_set_minus.name(), " minus ");
  gen value;
  // The bare spelling is not entered, so this lookup answers with the token of a symbol and not
  // with fn_and.
  EXPECT_EQ(lexer_lookup_name("&&", value, nullptr), T_SYMBOL);

  // Compares the addresses of the printing functions; nothing is printed here. The samples come
  // from the arithmetic, the relations, the set and pointwise operators and the calculator's
  // keywords, so one printer serves operators of several tables.
  for (const function_ref* f : {&fn_plus, &fn_times, &fn_pow, &fn_less, &fn_xor, &fn_interval, &fn_union,
                                &fn_compose, &fn_colon, &fn_pipe, &fn_pointwise_pow, &fn_div})
    EXPECT_EQ(f->object->printer, &print_infix_operator) << f->name();
  // An equation of other than two operands prints as the call equal(...).
  EXPECT_EQ(fn_equal.object->printer, &equation_printer);
  // The row separator prints its sequence operands as lists first.
  EXPECT_EQ(fn_semicolon.object->printer, &print_semicolon);
  for (const function_ref* f :
       {&fn_less, &fn_greater, &fn_xor, &fn_equal, &fn_same, &fn_ampersand_pow, &fn_ampersand_times, &fn_percent,
        &fn_set_minus, &fn_pointwise_divide, &fn_pipe, &fn_div})
    EXPECT_EQ(f->object->tex_printer, &texprint_infix_operator) << f->name();
  // fn_plus has the infix printer for plain text but none for TeX: the two hooks are set
  // independently.
  EXPECT_EQ(fn_plus.object->tex_printer, nullptr);
  EXPECT_EQ(fn_ln.object->printer, nullptr);
  for (const function_ref* f : all_refs()) EXPECT_EQ(f->object->flag, 0) << f->name();
}

TEST(CommandTable, DerivativeDescriptorsThatNameOtherObjects) {
  // The descriptor is called with the index of an argument, counted from 1, and gives the function
  // that is the partial derivative with respect to it. For the identity that is the constant 1.
  EXPECT_EQ((*fn_id.object->derivative)(1), constant_one_function);
  EXPECT_EQ((*fn_minus.object->derivative)(1), fn_minus);
  // cosh' = sinh and, on the next line, |x|' = sign(x): the descriptor refers to an existing
  // command object instead of a function of its own.
  EXPECT_EQ((*fn_cosh.object->derivative)(1), fn_sinh);
  EXPECT_EQ((*fn_abs.object->derivative)(1), fn_sign);
  // The sign is piecewise constant, so its derivative counts as 0; the jump at 0 has no part in
  // the descriptor's answer.
  EXPECT_EQ((*fn_sign.object->derivative)(1), constant_zero_function);
  // floor, ceil and round are piecewise constant too. They use the very descriptor of sign: the
  // pointers are compared, not just the functions they give.
  for (const function_ref* f : {&fn_floor, &fn_ceil, &fn_round})
    EXPECT_EQ(f->object->derivative, fn_sign.object->derivative) << f->name();
  // A sum has derivative 1 in whichever argument is asked for; the index is checked up to 3,
  // beyond the two operands of a binary plus.
  for (int i = 1; i <= 3; ++i) EXPECT_EQ((*fn_plus.object->derivative)(i), constant_one_function);

  // The derivative of a product with respect to its second argument (index
  // 2, counted from 1): "*" applied after dropping that argument.
  const function_ref d2 = (*fn_times.object->derivative)(2);
  // composition and projection point into the object of d2, so d2 has to stay in scope until the
  // last check on them. The functions stand in the order of their application: entry 0 picks the
  // arguments, entry 1 multiplies them.
  const auto* composition = dynamic_cast<const unary_function_compose*>(d2.object);
  ASSERT_NE(composition, nullptr);
  ASSERT_EQ(composition->functions.size(), 2u);
  EXPECT_EQ(composition->functions[1], fn_times);
  const auto* projection = dynamic_cast<const unary_function_innerprod*>(composition->functions[0].object);
  ASSERT_NE(projection, nullptr);
  // Positions count from 0 and argument indices from 1, so index 2 skips position 1: of (a,b,c)
  // the arguments a and c remain, and their product a*c is the derivative with respect to b.
  EXPECT_EQ(projection->skipped_positions, std::vector<int>{1});

  // A descriptor without an own hook gets the default hook; floor, whose
  // expansion has no default, is left without one.
  EXPECT_EQ(fn_id.object->taylor, &taylor_default_hook);
  EXPECT_EQ(fn_quote.object->taylor, &taylor_default_hook);
  // Samples whose hook is the default one, among them pow with its two arguments. A function that
  // gets a hook of its own has to move from this list to the checks below.
  for (const function_ref* f : {&fn_pow, &fn_asinh, &fn_acosh, &fn_atanh, &fn_erfc, &fn_sin, &fn_cos, &fn_tan,
                                &fn_sinh, &fn_cosh, &fn_tanh, &fn_Eta})
    EXPECT_EQ(f->object->taylor, &taylor_default_hook) << f->name();
  for (const function_ref* f : {&fn_floor}) {
    // The derivative is there, so it is not for want of a descriptor that floor has no expansion
    // hook. Anything that calls the hook has to expect null here.
    EXPECT_NE(f->object->derivative, nullptr) << f->name();
    EXPECT_EQ(f->object->taylor, nullptr) << f->name();
  }
  // The own hooks.
  EXPECT_EQ(fn_sign.object->taylor, &taylor_sign);
  // Addresses are compared, so these checks tell which function is installed and not what it
  // computes. erf and erfs have two different hooks, while erfc is in the list of default ones
  // above.
  EXPECT_EQ(fn_abs.object->taylor, &taylor_abs);
  EXPECT_EQ(fn_erf.object->taylor, &taylor_erf);
  EXPECT_EQ(fn_erfs.object->taylor, &taylor_erfs);
  EXPECT_EQ(fn_exp.object->taylor, &taylor_exp);
  EXPECT_EQ(fn_atan.object->taylor, &taylor_atan);
  EXPECT_EQ(fn_asin.object->taylor, &taylor_asin);
  EXPECT_EQ(fn_acos.object->taylor, &taylor_acos);
  EXPECT_EQ(fn_Gamma.object->taylor, &taylor_Gamma);
  EXPECT_EQ(fn_Psi.object->taylor, &taylor_Psi);
  EXPECT_EQ(fn_Psi_minus_ln.object->taylor, &taylor_Psi_minus_ln);
  EXPECT_EQ(fn_lnGamma_minus.object->taylor, &taylor_lnGamma_minus);
  EXPECT_EQ(fn_Zeta.object->taylor, &taylor_Zeta);
  // Every function of this family has its derivative descriptor.
  for (const function_ref* f : {&fn_exp, &fn_sin, &fn_cos, &fn_tan, &fn_atan, &fn_sinh, &fn_cosh, &fn_tanh, &fn_Gamma,
                                &fn_Psi, &fn_Psi_minus_ln, &fn_lnGamma_minus, &fn_Zeta, &fn_Eta})
    EXPECT_NE(f->object->derivative, nullptr) << f->name();
  // The logarithms, the square root and sq have a derivative descriptor and
  // the default hook.
  for (const function_ref* f : {&fn_ln, &fn_log10, &fn_sqrt, &fn_sq}) {
    EXPECT_NE(f->object->derivative, nullptr) << f->name();
    EXPECT_EQ(f->object->taylor, &taylor_default_hook) << f->name();
  }
  // Applies the derivative with respect to the first argument to a point and prints the result, so
  // a wrong factor shows up, which comparing descriptors would not reveal. The call goes through
  // function_ref_call, without a context.
  const auto derivative_text = [](const function_ref& f, const gen& at) {
    return gen_print(function_ref_call((*f.object->derivative)(1), at, nullptr), nullptr);
  };
  // ln'(x) = 1/x gives 1/4 at 4.
  EXPECT_EQ(derivative_text(fn_ln, gen(4)), "1/4");
  // The letter y has no value, so the formula itself shows: the derivative of x^2 is 2x.
  EXPECT_EQ(derivative_text(fn_sq, letter_gen('y')), "2*y");
  // 1/(2*sqrt(4)) = 1/4, with sqrt(4) reduced to 2.
  EXPECT_EQ(derivative_text(fn_sqrt, gen(4)), "1/4");
  // 1/(x*ln(10)) at 2. The quotient is left as a chain of divisions, which reads from the left as
  // (1/2)/ln(10).
  EXPECT_EQ(derivative_text(fn_log10, gen(2)), "1/2/ln(10)");
  for (const function_ref* f : language_refs) EXPECT_EQ(f->object->derivative, nullptr) << f->name();
  // The three hooks that register an asymptotic form, in the order in which
  // their objects are built.
  ASSERT_EQ(asymptotic_rewrite_functions.size(), 3u);
  // This list and the list of forms run in parallel: the form at index i belongs to the function
  // at index i. The order is that in which the objects are built, so moving one of these
  // definitions before another changes the indices here.
  EXPECT_EQ(asymptotic_rewrite_functions[0], &fn_Gamma);
  EXPECT_EQ(asymptotic_rewrite_functions[1], &fn_Psi);
  EXPECT_EQ(asymptotic_rewrite_functions[2], &fn_erf);
  ASSERT_EQ(asymptotic_rewrite_forms.size(), 3u);
  // A hook that added to one list and not to the other would shift the pairs. Having an own hook
  // does not imply an entry: erfs, Zeta and exp have one and are in neither list.
  EXPECT_EQ(asymptotic_rewrite_forms[0], &gamma_asymptotic_form);
  EXPECT_EQ(asymptotic_rewrite_forms[1], &psi_asymptotic_form);
  EXPECT_EQ(asymptotic_rewrite_forms[2], &erf_asymptotic_form);
}

// The derivative functions held by the descriptors, at a point.
TEST(CommandTable, DerivativeFunctionsOfTheInverseAndErrorFunctions) {
  // Calls the derivative's object directly, where derivative_text in the test above goes through
  // function_ref_call. A function of two arguments takes them as one vector.
  const auto derivative_at = [](const function_ref& f, const gen& at) {
    return gen_print((*f.object->derivative)(1).object->call(at, nullptr), nullptr);
  };
  // 1/(1-x^2) at 3 is 1/(1-9).
  EXPECT_EQ(derivative_at(fn_atanh, gen(3)), "-1/8");
  // erfs and erfc have the same slope at 0, the opposite of that of erf, which is
  // 2/sqrt(pi)*exp(-x^2) with exp(0) = 1.
  EXPECT_EQ(derivative_at(fn_erfs, gen(0)), "-2/sqrt(pi)");
  EXPECT_EQ(derivative_at(fn_erf, gen(0)), "2/sqrt(pi)");
  EXPECT_EQ(derivative_at(fn_erfc, gen(0)), "-2/sqrt(pi)");
  // The derivative of a^b in a is b*a^(b-1): 3*2^2 = 12.
  EXPECT_EQ(derivative_at(fn_pow, gen_from_vecteur(vecteur{gen(2), gen(3)})), "12");
  // In b it is ln(a)*a^b: the power 2^3 is worked out to 8 and ln(2) stays exact.
  EXPECT_EQ(gen_print((*fn_pow.object->derivative)(2).object->call(gen_from_vecteur(vecteur{gen(2), gen(3)}), nullptr),
                      nullptr),
            "ln(2)*8");
}

// Integers by value, identifiers by their shared record.
bool same_atom(const gen& a, const gen& b) {
  if (a.type != b.type) return false;
  if (a.type == _SMALLINT_) return a.val == b.val;
  // Other types give false, even for equal values, so the function serves only for the small
  // integers and identifiers used as operands below. Because the shared record is compared, an
  // identifier of the same name with a record of its own would not pass for pi.
  return a.type == _IDNT && a.ref == b.ref;
}

TEST(CommandTable, ExactConstants) {
  // Two names for one object: the addresses are compared, so an equal copy would fail.
  EXPECT_EQ(&plus_infinity, &const_plus_infinity);
  EXPECT_EQ(&minus_infinity, &const_minus_infinity);
  EXPECT_EQ(&plus_one_half, &const_half);
  EXPECT_EQ(&minus_one_half, &const_minus_half);
  EXPECT_EQ(&half_pi, &const_half_pi);

  // Plus infinity is a plus node around the bare infinity symbol, not the symbol alone, and minus
  // infinity a minus node around it. The node checks are fatal because symb() is read right after
  // them.
  ASSERT_TRUE(gen_is_symbolic_of(const_plus_infinity, fn_plus));
  EXPECT_TRUE(gen_is_infinity_symbol(const_plus_infinity.symb().argument));
  ASSERT_TRUE(gen_is_symbolic_of(const_minus_infinity, fn_minus));
  EXPECT_TRUE(gen_is_infinity_symbol(const_minus_infinity.symb().argument));
  // The two halves are built differently: one half is a fraction, minus one half a minus node over
  // an inv node. Code that matches on the shape cannot expect one form for both.
  EXPECT_EQ(const_half.type, _FRAC);

  ASSERT_TRUE(gen_is_symbolic_of(const_minus_half, fn_minus));
  EXPECT_TRUE(gen_is_symbolic_of(const_minus_half.symb().argument, fn_inv));

  // a/b is the product node of a and inv(b) over a plain list.
  const auto expect_product = [](const gen& g, const gen& first, const gen& second_or_inverted, bool inverted) {
    // A fatal failure leaves the lambda alone, so the constants after a failing one are still
    // checked; it also requires the lambda to return nothing.
    ASSERT_TRUE(gen_is_symbolic_of(g, fn_times));
    const gen& arg = g.symb().argument;
    ASSERT_EQ(arg.type, _VECT);
    EXPECT_EQ(arg.subtype, VECT_LIST);
    ASSERT_EQ(arg.vect().size(), 2u);
    EXPECT_TRUE(same_atom(arg.vect()[0], first));
    const gen& second = arg.vect()[1];
    // In the inverted case the second operand is a node inv(b), and b is compared one level down:
    // pi/2 has the operands pi and inv(2), while 2*pi has 2 and pi.
    if (inverted) {
      ASSERT_TRUE(gen_is_symbolic_of(second, fn_inv));
      EXPECT_TRUE(same_atom(second.symb().argument, second_or_inverted));
    } else {
      EXPECT_TRUE(same_atom(second, second_or_inverted));
    }
  };
  expect_product(const_two_pi, gen(2), symbol_pi, false);
  expect_product(const_half_pi, symbol_pi, gen(2), true);
  // 180/pi is the product of 180 and inv(pi), and pi/180 that of pi and inv(180); neither is built
  // as the inverse of the other.
  expect_product(const_degrees_per_radian, gen(180), symbol_pi, true);
  expect_product(const_radians_per_degree, symbol_pi, gen(180), true);

  // The square-root constants: sqrt(3) and sqrt(2) as cmd_sqrt makes them,
  // quotients as product nodes, negations by the arithmetic, and 2 -+ sqrt(3)
  // as sum nodes over a plain list.
  EXPECT_TRUE(gen_equal(const_sqrt3, gen_pow(gen(3), const_half, nullptr)));
  EXPECT_TRUE(gen_equal(const_sqrt2, gen_pow(gen(2), const_half, nullptr)));
  // The printed text depends on how the node is built, not just on its value: the negated quotient
  // prints as -sqrt(3)/2 without parentheses, the negated root as -(sqrt(3)), and the negation of
  // 2-sqrt(3) as -2+sqrt(3), with the integer in front.
  const std::vector<std::pair<const gen*, const char*>> printed = {
      {&const_sqrt3_over_2, "sqrt(3)/2"},     {&const_sqrt2_over_2, "sqrt(2)/2"},
      {&const_sqrt3_over_3, "sqrt(3)/3"},     {&const_minus_sqrt3_over_2, "-sqrt(3)/2"},
      {&const_minus_sqrt2_over_2, "-sqrt(2)/2"}, {&const_minus_sqrt3_over_3, "-sqrt(3)/3"},
      {&const_minus_sqrt3, "-(sqrt(3))"},       {&const_minus_sqrt2, "-(sqrt(2))"},
      {&const_two_minus_sqrt3, "2-sqrt(3)"},  {&const_two_plus_sqrt3, "2+sqrt(3)"},
      {&const_sqrt3_minus_two, "-2+sqrt(3)"}, {&const_minus_two_minus_sqrt3, "-2-sqrt(3)"}};
  for (const auto& p : printed) EXPECT_EQ(gen_print(*p.first, nullptr), p.second);
  // The node is checked for the three positive quotients; for the negated ones the text above has
  // to do.
  for (const gen* g : {&const_sqrt3_over_2, &const_sqrt2_over_2, &const_sqrt3_over_3})
    EXPECT_TRUE(gen_is_symbolic_of(*g, fn_times));
  for (const gen* g : {&const_two_minus_sqrt3, &const_two_plus_sqrt3}) {
    ASSERT_TRUE(gen_is_symbolic_of(*g, fn_plus));
    EXPECT_EQ(g->symb().argument.subtype, VECT_LIST);
  }
}

TEST(CommandTable, OperatorLists) {
  const std::vector<function_ref> relations = {fn_equal,   fn_less,    fn_less_equal,
                                               fn_unequal, fn_greater, fn_greater_equal};
  // Compares length, members and order, so a relation inserted in another place fails as well.
  EXPECT_EQ(relation_operators, relations);
  // Arrays end with a null reference that function_ref_table_position stops at.
  const std::vector<std::pair<const std::vector<function_ref>*, std::size_t>> arrays = {
      {&real_valued_functions, 16},
      {&integrable_functions, 11},
      {&integrable_by_parts_functions, 9},
      {&conjugate_commuting_functions, 20}};
  for (const auto& a : arrays) {
    // The number given counts the functions; the null reference at the end makes the vector one
    // longer, so 16 functions give a size of 17. The check is fatal because back() and the loop
    // below rely on the size.
    ASSERT_EQ(a.first->size(), a.second + 1);
    EXPECT_TRUE(a.first->back().is_null());
    std::set<const unary_function_abstract*> members;
    // Stops before the null end, which would otherwise count as a member.
    for (std::size_t i = 0; i < a.second; ++i) members.insert((*a.first)[i].object);
    EXPECT_EQ(members.size(), a.second);  // each function once
  }
  // Fixes a few positions: index 5 lies inside an array of nine, 15 and 19 are the last functions
  // of arrays of 16 and 20. A function inserted before one of them shifts it.
  EXPECT_EQ(integrable_by_parts_functions[5], fn_acosh);
  EXPECT_EQ(real_valued_functions[15], fn_sign);
  EXPECT_EQ(conjugate_commuting_functions[19], fn_sqrt);
  // No null reference ends this list: it has 14 entries, and index 13, the last, is already
  // fn_atanh. A search that relies on a null to stop would run past its end.
  EXPECT_EQ(invertible_functions.size(), 14u);
  EXPECT_EQ(invertible_functions[13], fn_atanh);
  const std::vector<function_ref> six = {fn_sin, fn_cos, fn_tan, fn_sinh, fn_cosh, fn_tanh};
  EXPECT_EQ(trig_hyperbolic_functions, six);
  EXPECT_EQ(rounding_functions, (std::vector<function_ref>{fn_sign, fn_floor, fn_ceil, fn_round}));
  EXPECT_EQ(ceil_function_list, std::vector<function_ref>{fn_ceil});
  EXPECT_EQ(factorial_function_list, std::vector<function_ref>{fn_factorial});
  EXPECT_EQ(pow_function_list, std::vector<function_ref>{fn_pow});

  EXPECT_EQ(when_operator_list, std::vector<function_ref>{fn_when});
  EXPECT_EQ(piecewise_operator_list, std::vector<function_ref>{fn_piecewise});
  // The list of user operators and the current folder are process-wide, so these two checks hold
  // only as long as nothing earlier in the process has changed them.
  EXPECT_TRUE(user_operator_list.empty());
  EXPECT_TRUE(current_folder.type == _SMALLINT_ && current_folder.val == 0);
}

TEST(CommandTable, FunctionNameInLanguage) {
  // The null context stands for the process-wide settings here, so language and map are saved and
  // put back at the end for the tests that follow.
  const int saved_language = eval_context_language(nullptr);
  // A copy, whereas reverse on the next line refers to the map itself, so the entries added there
  // go into the map that function_name_in_language reads.
  keyword_reverse_map saved = keyword_reverse();
  auto& reverse = keyword_reverse();
  // The entry for language 3 goes in before those for language 1, so the expected "sinus" shows
  // that entries are picked by language and not for being first under the key. The second entry
  // for language 1 shows that the earlier of two is taken.
  reverse.emplace("sin", localized_text{3, "seno"});
  reverse.emplace("sin", localized_text{1, "sinus"});
  reverse.emplace("sin", localized_text{1, "sinus_bis"});

  // Language 0 gives the object's own name. The test sets no language before this check, so it
  // counts on 0 being in force when it starts.
  EXPECT_EQ(function_name_in_language(*fn_sin.object, nullptr), "sin");  // language 0
  eval_context_set_language(1, nullptr);
  EXPECT_EQ(function_name_in_language(*fn_sin.object, nullptr), "sinus");  // first of two
  EXPECT_EQ(function_name_in_language(*fn_cos.object, nullptr), "cos");    // no translation
  // Language 2 has no entry although languages 1 and 3 do: the fallback is the object's name, not
  // another translation.
  eval_context_set_language(2, nullptr);
  EXPECT_EQ(function_name_in_language(*fn_sin.object, nullptr), "sin");  // none for English
  eval_context_set_language(3, nullptr);
  EXPECT_EQ(function_name_in_language(*fn_sin.object, nullptr), "seno");

  // The checks above are not fatal, so these two lines are reached even after one of them fails.
  eval_context_set_language(saved_language, nullptr);
  reverse = saved;
}

// Calls every command's handler on 0 with no context: each returns a value
// or raises an engine error with a message, and none crashes.
TEST(CommandTable, EveryHandlerTakesZero) {
  // A set, because one object can be both in the name table and in a list. The lists are needed
  // besides the table since objects whose names are not entered, such as ifte or purge, have
  // handlers too.
  std::set<const unary_function_abstract*> objects;
  for (const auto& entry : builtin_name_table()) objects.insert(entry.second.func().object);
  for (const function_ref* f : all_refs()) objects.insert(f->object);
  for (const function_ref* f : library_command_refs()) objects.insert(f->object);
  for (const function_ref* f : stats_command_refs()) objects.insert(f->object);
  // Called in the order of their names, each in the same process-wide
  // state: a handler may switch debugging, the RPN mode or the syntax mode.
  std::set<std::pair<std::string, const unary_function_abstract*>> by_name;
  // Sorting by name repeats the same order from run to run, which sorting by address would not.
  // The address stays as the second part of the pair, so that two objects with one name, such as
  // the two called op, are both called.
  for (const unary_function_abstract* object : objects) by_name.emplace(object->name, object);
  // The state is saved once before the loop and put back after each command, so a command that
  // changes a mode does not affect the next one.
  const bool saved_rpn_mode = rpn_mode;
  const int saved_syntax_mode = eval_context_syntax_mode(nullptr);
  // printpow(0) switches the printer of powers to pow(a,b).
  const std::string saved_pow_name = fn_pow.object->name;
  // Both the name and the printer are kept, since the loop has to put both back on the shared
  // object that later tests print with.
  const node_printer saved_pow_printer = fn_pow.object->printer;
  const int saved_digits = eval_context_decimal_digits(nullptr);
  // epsilon(0) sets the tolerance that series of floating matrices stop at.
  const double saved_epsilon = eval_context_epsilon(nullptr);
  // As in the programs: no graphical front end, so the settings commands do
  // not signal one.
  const int saved_no_gui = no_gui_flag;
  no_gui_flag = 1;
  for (const auto& named : by_name) {
    // The call passes 0 and a null context, so the handlers work on the process-wide settings. A
    // crash would end the test program itself, so it needs no check of its own.
    const std::string text = error_text([&] { named.second->call(gen(0), nullptr); });
    // The text is checked for commands that return normally as well, so this counts on error_text
    // giving a non-empty text in that case too.
    EXPECT_FALSE(text.empty()) << named.first << " raised an error without a message";
    // The debugger's state is reset and not restored, as no copy of it was taken; what one
    // debugging command switched on would otherwise still be on for the commands after it.
    debug_state_reset(nullptr);
    rpn_mode = saved_rpn_mode;
    eval_context_syntax_mode(nullptr) = saved_syntax_mode;
    fn_pow.object->name = saved_pow_name;
    fn_pow.object->printer = saved_pow_printer;
    eval_context_decimal_digits(nullptr) = saved_digits;
    eval_context_epsilon(nullptr) = saved_epsilon;
  }
  no_gui_flag = saved_no_gui;
}

}  // namespace
}  // namespace zarn
