// The command table of the programming language: builds the 151 command
// objects in their fixed order and registers them.
#include "prog/commands.h"
#include "platform/startup_code.h"

#include "files/command_files.h"
#include "lists/elementwise_lists.h"
#include "session/findhelp.h"
#include "prog/function_table.h"
#include "prog/identifiers.h"
#include "lists/list_commands.h"
#include "prog/loop_printer.h"
#include "lists/operands.h"
#include "lists/sequence_builders.h"
#include "lists/set_commands.h"
#include "calculus/tableseq.h"
#include "units/unit_conversion.h"
#include "units/unit_notation.h"
#include "prog/user_operator.h"
#include "input/tokens.h"
#include "prog/program_builders.h"
#include "prog/conditional.h"
#include "prog/construct_printers.h"
#include "prog/control.h"
#include "prog/convert.h"
#include "prog/debugger_commands.h"
#include "prog/debugger_loop.h"
#include "prog/folders.h"
#include "prog/history_commands.h"
#include "prog/markers.h"
#include "prog/modules.h"
#include "prog/printers.h"
#include "prog/program.h"
#include "prog/program_printer.h"
#include "prog/purge_commands.h"
#include "files/session_files.h"
#include "prog/random_commands.h"
#include "prog/settings_commands.h"
#include "prog/small_commands.h"
#include "units/unit_simplify.h"
#include "calculus/simplify.h"
#include "units/units.h"
#include "prog/where_command.h"
#include "prog/window_stubs.h"
#include "values/errors.h"
#include "values/function.h"

namespace zarn {

// Fills the process-wide fn_ references through which code names a language command, such as
// fn_ifte or fn_local, without looking it up by text. One startup function assigns them: it wraps
// a handler, a name and sometimes printers in a static object, turns the object's address into a
// reference and stores it here. The references hold nothing useful until that function has passed
// their line, and the operator lists below are filled from them at its end. The same pass also
// starts the unit tables and resets the user operators, the current folder and the module table,
// so it sets up session state as well as commands.
function_ref fn_check_type, fn_type, fn_nop, fn_program, fn_bloc, fn_ifte, fn_evalb, fn_if, fn_when, fn_for, fn_local,
    fn_return, fn_try_catch, fn_op, fn_maple_op, fn_sommet, fn_maple_subsop, fn_subsop, fn_append, fn_prepend,
    fn_contains, fn_select, fn_remove, fn_concat, fn_option, fn_case, fn_rand, fn_srand, fn_char, fn_asc, fn_map,
    fn_apply, fn_makelist, fn_interval, fn_comment, fn_throw, fn_union, fn_intersect, fn_inter, fn_set_minus, fn_dollar,
    fn_makemat, fn_compose, fn_compose_power, fn_args, fn_lname, fn_has, fn_kill, fn_halt, fn_debug, fn_sst_in, fn_sst,
    fn_cont, fn_watch, fn_rmwatch, fn_breakpoint, fn_rmbreakpoint, fn_backquote, fn_double_deux_points, fn_maple2mupad,
    fn_maple2pelq, fn_mupad2maple, fn_mupad2pelq, fn_virgule, fn_pwd, fn_cd, fn_scientific_format, fn_integer_format,
    fn_pelq_mode, fn_maple_mode, fn_all_trig_solutions, fn_ntl_on, fn_complex_mode, fn_angle_radian, fn_epsilon,
    fn_proba_epsilon, fn_complex_variables, fn_approx_mode, fn_threads, fn_cas_setup, fn_Digits, fn_insmod, fn_rmmod,
    fn_lsmod, fn_sort, fn_ans, fn_quest, fn_convert, fn_convertir, fn_colon, fn_read, fn_write, fn_save_history,
    fn_findhelp, fn_member, fn_tablefunc, fn_tableseq, fn_nodisp, fn_unapply, fn_makevector, fn_makesuite, fn_matrix,
    fn_break, fn_continue, fn_label, fn_goto, fn_pipe, fn_inputform, fn_choosebox, fn_output, fn_Text, fn_Title,
    fn_Request, fn_DropDown, fn_Popup, fn_Dialog, fn_expr, fn_execute, fn_string, fn_part, fn_Pause, fn_DelVar, fn_Row,
    fn_Col, fn_pointwise_times, fn_pointwise_divide, fn_pointwise_pow, fn_ti_percent, fn_hash, fn_interactive,
    fn_semicolon, fn_widget_size, fn_keyboard, fn_current_sheet, fn_maple_lib, fn_window_switch, fn_simplifier,
    fn_regrouper, fn_mksa, fn_ufactor, fn_usimplify, fn_unit, fn_root, fn_user_operator, fn_SetFold, fn_piecewise,
    fn_geo2d, fn_geo3d, fn_spreadsheet, fn_threads_allowed, fn_mpzclass_allowed;

// Starts empty and is emptied again by every run of register_language_commands, so entries added
// earlier do not survive a second registration.
std::vector<function_ref> user_operator_list;
// Holds a copy of fn_when once registration has ended. Before that it is empty, and a search
// through it finds nothing.
std::vector<function_ref> when_operator_list;
// The counterpart of when_operator_list with fn_piecewise as its one element. The position matters
// to whoever pairs this list with a list of rewrite functions: entry 0 here goes with entry 0
// there.
std::vector<function_ref> piecewise_operator_list;

// Each command object is a function-local static because the fn_ references outlive this call; an
// automatic object would be destroyed on return while its address stayed in use. A second call
// does not construct the objects again, but it repeats the assignments, registrations and resets.
// The globals above must already be constructed when this runs, or their own initialization could
// overwrite what is stored here. The lists are written without any lock, so the call has to finish
// before other threads read them.
ZARN_STARTUP_CODE void register_language_commands() {
  // The name check_type also appears in parameter declarations: bind accepts check_type(type, x),
  // checks the value against type and then binds x. The longer constructor form used here adds a
  // text printer, a texprint_ printer or nullptr, and a final 0.
  static const unary_function_unary check_type_object(cmd_check_type, "check_type", print_check_type, nullptr, 0);
  // function_ref_from_static receives the object's address and nothing else. Commands built this
  // way therefore state no quoting flag here, unlike those that go through function_ref_register.
  fn_check_type = function_ref_from_static(&check_type_object);
  static const unary_function_unary type_object(cmd_type, "type");
  // The first number is the quoting flag. With 0 the arguments are evaluated before the handler
  // sees them; with 1 the handler receives them as written and must evaluate what it needs itself.
  // Changing the flag without changing the handler leads to arguments evaluated twice or not at
  // all.
  fn_type = function_ref_register(&type_object, 0, 1);
  static const unary_function_unary nop_object(cmd_nop, "nop");
  fn_nop = function_ref_register(&nop_object, 0, 1);
  // Quoted, because a program is made of parameter names and a body that must stay unevaluated
  // until a call supplies values. Were the arguments evaluated first, a parameter x that currently
  // holds 5 would arrive as 5, and bind refuses that as not bindable.
  static const unary_function_eval program_object(cmd_program, "program", print_program, texprint_program, 0);
  fn_program = function_ref_register(&program_object, 1, 0);
  // Quoted so that the instructions of the block reach the handler as instructions. Evaluated as
  // ordinary arguments, they would all have run before the handler could control their order or
  // stop early.
  static const unary_function_eval bloc_object(cmd_bloc, "bloc", print_bloc, nullptr, 0);
  fn_bloc = function_ref_register(&bloc_object, 1, 0);
  // Quoted so that only the chosen branch needs to be evaluated. With x equal to 0, ifte(x==0, 1,
  // 1/x) would otherwise compute 1/x before the test had any say.
  static const unary_function_eval ifte_object(cmd_ifte, "ifte", print_ifte, nullptr, 0);
  fn_ifte = function_ref_register(&ifte_object, 1, 0);
  static const unary_function_eval evalb_object(cmd_evalb, "evalb");
  fn_evalb = function_ref_register(&evalb_object, 1, 1);
  // Shares handler and printer with ifte but is an object of its own with its own name. Code that
  // treats conditionals specially has to consider both fn_if and fn_ifte, while a change to
  // cmd_ifte affects both commands.
  static const unary_function_eval if_object(cmd_ifte, "if", print_ifte, nullptr, 0);
  fn_if = function_ref_register(&if_object, 1, 0);
  // Quoted for the same reason as ifte, but with a separate handler and printer and with 1 as the
  // second registration number. The reference made here is copied into when_operator_list at the
  // end of the function.
  static const unary_function_eval when_object(cmd_when, "when", print_when, nullptr, 0);
  fn_when = function_ref_register(&when_object, 1, 1);
  // Quoted because the condition, the step and the body have to be evaluated again on each turn.
  // Arguments evaluated beforehand would give the loop a fixed condition and a body that had
  // already run once.
  static const unary_function_eval for_object(cmd_for, "for", print_for, nullptr, 0);
  fn_for = function_ref_register(&for_object, 1, 0);
  // Quoted so that the declared variables arrive as identifiers or typed declarations, the forms
  // that bind accepts. A variable that already has a value would otherwise be replaced by that
  // value, and the block could not bind it.
  static const unary_function_eval local_object(cmd_local, "local", print_local, nullptr, 0);
  fn_local = function_ref_register(&local_object, 1, 0);
  static const unary_function_unary return_object(cmd_return, "return", print_return, nullptr, 0);
  fn_return = function_ref_from_static(&return_object);
  // Quoting is what makes catching possible: the protected instructions must be evaluated inside
  // the handler. If they were evaluated as arguments, an error would be raised before
  // cmd_try_catch was entered.
  static const unary_function_eval try_catch_object(cmd_try_catch, "try_catch", print_try_catch, nullptr, 0);
  fn_try_catch = function_ref_register(&try_catch_object, 1, 0);
  // Of the two objects named op, this is the one that passes through function_ref_register. Its
  // arguments are evaluated first.
  static const unary_function_eval op_object(cmd_op, "op", print_swapped_pair_in_maple, nullptr, 0);
  fn_op = function_ref_register(&op_object, 0, 1);
  // Carries the same name as op_object but a different handler and printer, and is reachable here
  // through fn_maple_op alone. The name does not tell the two apart, so code that must distinguish
  // them has to compare the references.
  static const unary_function_eval maple_op_object(cmd_op_maple, "op", print_maple_order_args, nullptr, 0);
  fn_maple_op = function_ref_from_static(&maple_op_object);
  static const unary_function_unary sommet_object(cmd_sommet, "sommet");
  fn_sommet = function_ref_register(&sommet_object, 0, 1);
  // Both objects named subsop are registered, this one first and with the same numbers as the
  // other. Keep their relative order when editing, since the two registrations differ only in the
  // object they pass.
  static const unary_function_eval maple_subsop_object(cmd_subsop_maple, "subsop", print_maple_order_args, nullptr,
                                                         0);
  // Quoted: the handler evaluates the sides of each rule apart, so that a
  // rule i = NULL keeps its empty right side.
  fn_maple_subsop = function_ref_register(&maple_subsop_object, 1, 0);
  // Quoted like its namesake above, so cmd_subsop also receives its replacement rules unevaluated.
  // The printer is the one op uses, while the maple_ variants of op and subsop share
  // print_maple_order_args.
  static const unary_function_eval subsop_object(cmd_subsop, "subsop", print_swapped_pair_in_maple, nullptr, 0);
  fn_subsop = function_ref_register(&subsop_object, 1, 0);
  static const unary_function_unary append_object(cmd_append, "append");
  fn_append = function_ref_register(&append_object, 0, 1);
  static const unary_function_unary prepend_object(cmd_prepend, "prepend");
  fn_prepend = function_ref_register(&prepend_object, 0, 1);
  static const unary_function_unary contains_object(cmd_contains, "contains");
  fn_contains = function_ref_register(&contains_object, 0, 1);
  static const unary_function_eval select_object(cmd_select, "select");
  fn_select = function_ref_register(&select_object, 0, 1);
  static const unary_function_eval remove_object(cmd_remove, "remove");
  fn_remove = function_ref_register(&remove_object, 0, 1);
  static const unary_function_eval concat_object(cmd_concat, "concat");
  fn_concat = function_ref_register(&concat_object, 0, 1);
  static const unary_function_unary option_object(cmd_option, "option");
  fn_option = function_ref_from_static(&option_object);
  // Quoted like ifte, so that the branches which are not selected need not be evaluated.
  static const unary_function_eval case_object(cmd_case, "case", print_case, nullptr, 0);
  fn_case = function_ref_register(&case_object, 1, 0);
  static const unary_function_eval rand_object(cmd_rand, "rand");
  fn_rand = function_ref_register(&rand_object, 0, 1);
  static const unary_function_eval srand_object(cmd_srand, "srand");
  fn_srand = function_ref_from_static(&srand_object);
  static const unary_function_unary char_object(cmd_char, "char");
  fn_char = function_ref_register(&char_object, 0, 1);
  static const unary_function_unary asc_object(cmd_asc, "asc");
  fn_asc = function_ref_register(&asc_object, 0, 1);
  static const unary_function_eval map_object(cmd_map, "map");
  fn_map = function_ref_register(&map_object, 0, 1);
  static const unary_function_eval apply_object(cmd_apply, "apply");
  fn_apply = function_ref_register(&apply_object, 0, 1);
  static const unary_function_eval makelist_object(cmd_makelist, "makelist");
  fn_makelist = function_ref_register(&makelist_object, 0, 1);
  // The blanks around the two dots belong to the name itself, as they do for union, intersect and
  // minus below. A comparison with the bare operator text does not match this string, and removing
  // the blanks changes the name that the infix printers are given.
  static const unary_function_unary interval_object(cmd_interval, " .. ", print_infix_operator, texprint_infix_operator,
                                                    0);
  fn_interval = function_ref_from_static(&interval_object);
  static const unary_function_eval comment_object(cmd_comment, "comment", print_comment, nullptr, 0);
  fn_comment = function_ref_from_static(&comment_object);
  static const unary_function_eval throw_object(cmd_throw, "throw");
  fn_throw = function_ref_from_static(&throw_object);
  static const unary_function_eval union_object(cmd_union, " union ", print_infix_operator, texprint_infix_operator, 0);
  fn_union = function_ref_from_static(&union_object);
  static const unary_function_eval intersect_object(cmd_intersect, " intersect ", print_infix_operator,
                                                    texprint_infix_operator, 0);
  fn_intersect = function_ref_from_static(&intersect_object);
  // Has a handler of its own, separate from cmd_intersect, and no infix printer. Unlike if and
  // ifte, inter and intersect are not two names for one handler.
  static const unary_function_eval inter_object(cmd_inter, "inter");
  fn_inter = function_ref_from_static(&inter_object);
  static const unary_function_unary set_minus_object(cmd_minus, " minus ", print_infix_operator,
                                                     texprint_infix_operator, 0);
  fn_set_minus = function_ref_from_static(&set_minus_object);
  // Quoted so that an index variable in the operands can still be seen as a name. If the variable
  // already held a value, evaluation beforehand would put that value in its place.
  static const unary_function_eval dollar_object(cmd_dollar, "$", print_dollar, texprint_dollar, 0);
  fn_dollar = function_ref_register(&dollar_object, 1, 0);
  static const unary_function_eval makemat_object(cmd_makemat, "makemat");
  fn_makemat = function_ref_register(&makemat_object, 0, 1);
  static const unary_function_unary compose_object(cmd_compose, "@", print_infix_operator, texprint_infix_operator, 0);
  fn_compose = function_ref_from_static(&compose_object);
  static const unary_function_unary compose_power_object(cmd_compose_power, "@@", print_infix_operator,
                                                         texprint_infix_operator, 0);
  fn_compose_power = function_ref_from_static(&compose_power_object);
  static const unary_function_eval args_object(cmd_args, "args");
  fn_args = function_ref_from_static(&args_object);
  static const unary_function_unary lname_object(cmd_lname, "lname");
  fn_lname = function_ref_register(&lname_object, 0, 1);
  static const unary_function_unary has_object(cmd_has, "has");
  fn_has = function_ref_register(&has_object, 0, 1);
  static const unary_function_eval kill_object(cmd_kill, "kill");
  fn_kill = function_ref_register(&kill_object, 0, 1);
  // From halt to breakpoint the debugger commands are registered as quoted, so what they are given
  // reaches the handler as typed. For watch this keeps the expression itself instead of the value
  // it has at that moment.
  static const unary_function_eval halt_object(cmd_halt, "halt");
  fn_halt = function_ref_register(&halt_object, 1, 1);
  static const unary_function_eval debug_object(cmd_debug, "debug");
  fn_debug = function_ref_register(&debug_object, 1, 1);
  static const unary_function_eval sst_in_object(cmd_sst_in, "sst_in");
  fn_sst_in = function_ref_register(&sst_in_object, 1, 1);
  static const unary_function_eval sst_object(cmd_sst, "sst");
  fn_sst = function_ref_register(&sst_object, 1, 1);
  static const unary_function_eval cont_object(cmd_cont, "cont");
  fn_cont = function_ref_register(&cont_object, 1, 1);
  static const unary_function_eval watch_object(cmd_watch, "watch");
  fn_watch = function_ref_register(&watch_object, 1, 1);
  static const unary_function_eval rmwatch_object(cmd_rmwatch, "rmwatch");
  fn_rmwatch = function_ref_register(&rmwatch_object, 1, 1);
  static const unary_function_eval breakpoint_object(cmd_breakpoint, "breakpoint");
  fn_breakpoint = function_ref_register(&breakpoint_object, 1, 1);
  // Registered with quoting flag 0, unlike breakpoint and rmwatch: its arguments are evaluated
  // before cmd_rmbreakpoint sees them.
  static const unary_function_eval rmbreakpoint_object(cmd_rmbreakpoint, "rmbreakpoint");
  fn_rmbreakpoint = function_ref_register(&rmbreakpoint_object, 0, 1);
  static const unary_function_unary backquote_object(cmd_backquote, "backquote", print_backquote, nullptr, 0);
  fn_backquote = function_ref_from_static(&backquote_object);
  // Quoted, so the handler gets both operands as written. The command has its own printer and no
  // texprint_ printer.
  static const unary_function_eval double_deux_points_object(cmd_double_deux_points, "double_deux_points",
                                                              print_double_deux_points, nullptr, 0);
  fn_double_deux_points = function_ref_register(&double_deux_points_object, 1, 0);
  // The four dialect converters from here to mupad2pelq are quoted because they work on an
  // expression as it was written. Evaluation first would leave only the result of a program or
  // formula to convert.
  static const unary_function_eval maple2mupad_object(cmd_maple2mupad, "maple2mupad");
  fn_maple2mupad = function_ref_register(&maple2mupad_object, 1, 1);
  static const unary_function_eval maple2pelq_object(cmd_maple2pelq, "maple2pelq");
  fn_maple2pelq = function_ref_register(&maple2pelq_object, 1, 1);
  static const unary_function_eval mupad2maple_object(cmd_mupad2maple, "mupad2maple");
  fn_mupad2maple = function_ref_register(&mupad2maple_object, 1, 1);
  static const unary_function_eval mupad2pelq_object(cmd_mupad2pelq, "mupad2pelq");
  fn_mupad2pelq = function_ref_register(&mupad2pelq_object, 1, 1);
  static const unary_function_eval virgule_object(cmd_virgule, "virgule", print_virgule, nullptr, 0);
  fn_virgule = function_ref_from_static(&virgule_object);
  static const unary_function_eval pwd_object(cmd_pwd, "pwd");
  fn_pwd = function_ref_register(&pwd_object, 0, 1);
  static const unary_function_eval cd_object(cmd_cd, "cd");
  fn_cd = function_ref_register(&cd_object, 0, 1);
  // The settings that use print_setting share that one printer, so a change to it alters how all
  // of them are written. Among them only integer_format goes through function_ref_register; the
  // others are built from their static object alone.
  static const unary_function_eval scientific_format_object(cmd_scientific_format, "scientific_format", print_setting, nullptr, 0);
  fn_scientific_format = function_ref_from_static(&scientific_format_object);
  static const unary_function_eval integer_format_object(cmd_integer_format, "integer_format", print_setting, nullptr, 0);
  fn_integer_format = function_ref_register(&integer_format_object, 0, 1);
  // Uses the handler of maple_mode under a second name. The handler belongs to both commands, so
  // new behaviour for one of them needs a handler of its own.
  static const unary_function_eval pelq_mode_object(cmd_maple_mode, "pelq_mode");
  fn_pelq_mode = function_ref_register(&pelq_mode_object, 0, 1);
  static const unary_function_eval maple_mode_object(cmd_maple_mode, "maple_mode");
  fn_maple_mode = function_ref_register(&maple_mode_object, 0, 1);
  static const unary_function_eval all_trig_solutions_object(cmd_all_trig_solutions, "all_trig_solutions", print_setting, nullptr, 0);
  fn_all_trig_solutions = function_ref_from_static(&all_trig_solutions_object);
  static const unary_function_eval ntl_on_object(cmd_ntl_on, "ntl_on", print_setting, nullptr, 0);
  fn_ntl_on = function_ref_from_static(&ntl_on_object);
  static const unary_function_eval complex_mode_object(cmd_complex_mode, "complex_mode", print_setting, nullptr, 0);
  fn_complex_mode = function_ref_from_static(&complex_mode_object);
  static const unary_function_eval angle_radian_object(cmd_angle_radian, "angle_radian", print_setting, nullptr, 0);
  fn_angle_radian = function_ref_from_static(&angle_radian_object);
  static const unary_function_eval epsilon_object(cmd_epsilon, "epsilon", print_setting, nullptr, 0);
  fn_epsilon = function_ref_from_static(&epsilon_object);
  static const unary_function_eval proba_epsilon_object(cmd_proba_epsilon, "proba_epsilon", print_setting, nullptr, 0);
  fn_proba_epsilon = function_ref_from_static(&proba_epsilon_object);
  static const unary_function_eval complex_variables_object(cmd_complex_variables, "complex_variables", print_setting, nullptr, 0);
  fn_complex_variables = function_ref_from_static(&complex_variables_object);
  static const unary_function_eval approx_mode_object(cmd_approx_mode, "approx_mode", print_setting, nullptr, 0);
  fn_approx_mode = function_ref_from_static(&approx_mode_object);
  static const unary_function_eval threads_object(cmd_threads, "threads", print_setting, nullptr, 0);
  fn_threads = function_ref_from_static(&threads_object);
  static const unary_function_eval cas_setup_object(cmd_cas_setup, "cas_setup");
  fn_cas_setup = function_ref_register(&cas_setup_object, 0, 1);
  static const unary_function_eval Digits_object(cmd_Digits, "Digits", print_setting, nullptr, 0);
  fn_Digits = function_ref_from_static(&Digits_object);
  static const unary_function_eval insmod_object(cmd_insmod, "insmod");
  fn_insmod = function_ref_register(&insmod_object, 0, 1);
  static const unary_function_eval rmmod_object(cmd_rmmod, "rmmod");
  fn_rmmod = function_ref_register(&rmmod_object, 0, 1);
  static const unary_function_eval lsmod_object(cmd_lsmod, "lsmod");
  fn_lsmod = function_ref_register(&lsmod_object, 0, 1);
  static const unary_function_eval sort_object(cmd_sort, "sort");
  fn_sort = function_ref_register(&sort_object, 0, 1);
  static const unary_function_eval ans_object(cmd_ans, "ans");
  fn_ans = function_ref_register(&ans_object, 0, 1);
  static const unary_function_eval quest_object(cmd_quest, "quest");
  fn_quest = function_ref_register(&quest_object, 0, 1);
  static const unary_function_eval convert_object(cmd_convert, "convert");
  fn_convert = function_ref_register(&convert_object, 0, 1);
  // A second name for cmd_convert. It is a separate object with a separate reference, so a test
  // for fn_convert that is also meant to cover convertir has to mention both.
  static const unary_function_eval convertir_object(cmd_convert, "convertir");
  fn_convertir = function_ref_register(&convertir_object, 0, 1);
  static const unary_function_unary colon_object(cmd_colon, ":", print_infix_operator, texprint_infix_operator, 0);
  fn_colon = function_ref_from_static(&colon_object);
  static const unary_function_eval read_object(cmd_read, "read");
  fn_read = function_ref_from_static(&read_object);
  static const unary_function_eval write_object(cmd_write, "write");
  fn_write = function_ref_register(&write_object, 1, 1);
  static const unary_function_eval save_history_object(cmd_save_history, "save_history");
  fn_save_history = function_ref_register(&save_history_object, 0, 1);
  static const unary_function_eval findhelp_object(cmd_findhelp, "findhelp");
  fn_findhelp = function_ref_register(&findhelp_object, 1, 1);
  static const unary_function_eval member_object(cmd_member, "member");
  fn_member = function_ref_register(&member_object, 1, 1);
  static const unary_function_eval tablefunc_object(cmd_tablefunc, "tablefunc");
  fn_tablefunc = function_ref_register(&tablefunc_object, 0, 1);
  // Quoted, whereas tablefunc just above is not: cmd_tableseq receives its expression and
  // variables unevaluated and must do the evaluation itself.
  static const unary_function_eval tableseq_object(cmd_tableseq, "tableseq");
  fn_tableseq = function_ref_register(&tableseq_object, 1, 1);
  static const unary_function_unary nodisp_object(cmd_nodisp, "nodisp", print_nodisp, nullptr, 0);
  fn_nodisp = function_ref_register(&nodisp_object, 0, 1);
  // Quoted so that the variables to abstract over arrive as names. In unapply(x^2, x) with x
  // holding 3, evaluated arguments would be 9 and 3, leaving no variable to make a function of.
  static const unary_function_eval unapply_object(cmd_unapply, "unapply");
  fn_unapply = function_ref_register(&unapply_object, 1, 1);
  static const unary_function_unary makevector_object(cmd_makevector, "makevector");
  fn_makevector = function_ref_register(&makevector_object, 0, 1);
  static const unary_function_unary makesuite_object(cmd_makesuite, "makesuite");
  fn_makesuite = function_ref_register(&makesuite_object, 0, 1);
  static const unary_function_eval matrix_object(cmd_matrix, "matrix");
  fn_matrix = function_ref_register(&matrix_object, 0, 1);
  // The jump instructions break, continue, label and goto have their own text printers and are
  // built without registration numbers. Other code recognises them through the references set
  // here.
  static const unary_function_unary break_object(cmd_break, "break", print_break, nullptr, 0);
  fn_break = function_ref_from_static(&break_object);
  static const unary_function_unary continue_object(cmd_continue, "continue", print_continue, nullptr, 0);
  fn_continue = function_ref_from_static(&continue_object);
  static const unary_function_unary label_object(cmd_label, "label", print_label, nullptr, 0);
  fn_label = function_ref_from_static(&label_object);
  static const unary_function_unary goto_object(cmd_goto, "goto", print_goto, nullptr, 0);
  fn_goto = function_ref_from_static(&goto_object);
  // The bar is quoted because its right side names variables to be given temporary values. For
  // x^2|x=3 with x already holding 5, evaluating first would replace x by 5 on the left and lose
  // the name that 3 is meant for.
  static const unary_function_eval pipe_object(cmd_where, "|", print_infix_operator, texprint_infix_operator, 0);
  fn_pipe = function_ref_register(&pipe_object, 1, 0);
  static const unary_function_eval inputform_object(cmd_inputform, "inputform", print_inputform, nullptr, 0);
  fn_inputform = function_ref_register(&inputform_object, 1, 1);
  static const unary_function_eval choosebox_object(cmd_choosebox, "choosebox");
  fn_choosebox = function_ref_register(&choosebox_object, 1, 1);
  static const unary_function_eval output_object(cmd_output, "output");
  fn_output = function_ref_register(&output_object, 1, 1);
  // Text, Title, Request, DropDown and Popup are quoted and share prefix_instruction_printer;
  // Dialog is quoted as well but needs print_dialog. Since their arguments come in unevaluated,
  // variables named in them, for example to receive an input, are still names when the handler
  // runs.
  static const unary_function_eval Text_object(cmd_Text, "Text", prefix_instruction_printer, nullptr, 0);
  fn_Text = function_ref_register(&Text_object, 1, 0);
  static const unary_function_eval Title_object(cmd_Title, "Title", prefix_instruction_printer, nullptr, 0);
  fn_Title = function_ref_register(&Title_object, 1, 0);
  static const unary_function_eval Request_object(cmd_Request, "Request", prefix_instruction_printer, nullptr, 0);
  fn_Request = function_ref_register(&Request_object, 1, 0);
  static const unary_function_eval DropDown_object(cmd_DropDown, "DropDown", prefix_instruction_printer, nullptr, 0);
  fn_DropDown = function_ref_register(&DropDown_object, 1, 0);
  static const unary_function_eval Popup_object(cmd_Popup, "Popup", prefix_instruction_printer, nullptr, 0);
  fn_Popup = function_ref_register(&Popup_object, 1, 0);
  static const unary_function_eval Dialog_object(cmd_Dialog, "Dialog", print_dialog, nullptr, 0);
  fn_Dialog = function_ref_register(&Dialog_object, 1, 0);
  // The names expr and execute lead to the same handler with the same flags. Arguments are
  // evaluated first, so a variable that holds a string passes the string on, not its own name.
  static const unary_function_eval expr_object(cmd_execute, "expr");
  fn_expr = function_ref_register(&expr_object, 0, 1);
  static const unary_function_eval execute_object(cmd_execute, "execute");
  fn_execute = function_ref_register(&execute_object, 0, 1);
  static const unary_function_eval string_object(cmd_string, "string");
  fn_string = function_ref_register(&string_object, 0, 1);
  static const unary_function_eval part_object(cmd_part, "part");
  fn_part = function_ref_register(&part_object, 0, 1);
  static const unary_function_eval Pause_object(cmd_Pause, "Pause", prefix_instruction_printer, nullptr, 0);
  fn_Pause = function_ref_from_static(&Pause_object);
  // Uses the purge handler under another name. It is quoted because a variable has to be
  // identified by name: if x held 5, evaluation would pass 5 and the handler could not tell which
  // variable was meant.
  static const unary_function_eval DelVar_object(cmd_purge, "DelVar", prefix_instruction_printer, nullptr, 0);
  fn_DelVar = function_ref_register(&DelVar_object, 1, 0);
  static const unary_function_eval Row_object(cmd_Row, "Row", prefix_instruction_printer, nullptr, 0);
  fn_Row = function_ref_from_static(&Row_object);
  static const unary_function_eval Col_object(cmd_Col, "Col", prefix_instruction_printer, nullptr, 0);
  fn_Col = function_ref_from_static(&Col_object);
  // The pointwise operators share the infix printers, but not the object class: the times and
  // divide objects are unary_function_unary, the power object is unary_function_eval. The class
  // has to accept the handler's signature, so giving a handler other parameters may mean changing
  // the class here too.
  static const unary_function_unary pointwise_times_object(cmd_dot_multiply, ".*", print_infix_operator,
                                                           texprint_infix_operator, 0);
  fn_pointwise_times = function_ref_from_static(&pointwise_times_object);
  static const unary_function_unary pointwise_divide_object(cmd_dot_divide, "./", print_infix_operator,
                                                            texprint_infix_operator, 0);
  fn_pointwise_divide = function_ref_from_static(&pointwise_divide_object);
  static const unary_function_eval pointwise_pow_object(cmd_dot_power, ".^", print_infix_operator,
                                                        texprint_infix_operator, 0);
  fn_pointwise_pow = function_ref_from_static(&pointwise_pow_object);
  static const unary_function_unary ti_percent_object(cmd_percent, "%", print_percent, nullptr, 0);
  fn_ti_percent = function_ref_from_static(&ti_percent_object);
  static const unary_function_eval hash_object(cmd_hash, "#");
  fn_hash = function_ref_from_static(&hash_object);
  static const unary_function_eval interactive_object(cmd_interactive, "interactive");
  fn_interactive = function_ref_register(&interactive_object, 1, 1);
  // Mixes printers: text output goes through print_semicolon, while the texprint_ side uses the
  // general infix printer. A change to the text form of the separator does not carry over to the
  // other one.
  static const unary_function_unary semicolon_object(cmd_semicolon, ";", print_semicolon, texprint_infix_operator, 0);
  fn_semicolon = function_ref_from_static(&semicolon_object);
  static const unary_function_unary widget_size_object(cmd_widget_size, "widget_size");
  fn_widget_size = function_ref_register(&widget_size_object, 0, 1);
  static const unary_function_unary keyboard_object(cmd_keyboard, "keyboard");
  fn_keyboard = function_ref_register(&keyboard_object, 0, 1);
  static const unary_function_eval current_sheet_object(cmd_current_sheet, "current_sheet");
  fn_current_sheet = function_ref_register(&current_sheet_object, 1, 1);
  static const unary_function_unary maple_lib_object(cmd_maple_lib, "maple_lib", print_maple_lib, nullptr, 0);
  fn_maple_lib = function_ref_from_static(&maple_lib_object);
  static const unary_function_unary window_switch_object(cmd_window_switch, "window_switch");
  fn_window_switch = function_ref_from_static(&window_switch_object);
  // The name simplifier is bound to cmd_simplify, so what this command does is changed in that
  // handler, not in one named after the command.
  static const unary_function_eval simplifier_object(cmd_simplify, "simplifier");
  fn_simplifier = function_ref_register(&simplifier_object, 0, 1);
  static const unary_function_eval regrouper_object(cmd_regrouper, "regrouper");
  fn_regrouper = function_ref_register(&regrouper_object, 0, 1);
  // Runs in the middle of the table, before the unit commands are built. On the first pass
  // fn_mksa, fn_ufactor, fn_usimplify and fn_unit are still unset at this point, so code reached
  // from here must not rely on them.
  units_startup();
  static const unary_function_eval mksa_object(cmd_mksa, "mksa");
  fn_mksa = function_ref_register(&mksa_object, 0, 1);
  static const unary_function_eval ufactor_object(cmd_ufactor, "ufactor");
  fn_ufactor = function_ref_register(&ufactor_object, 0, 1);
  static const unary_function_eval usimplify_object(cmd_usimplify, "usimplify");
  fn_usimplify = function_ref_register(&usimplify_object, 0, 1);
  static const unary_function_unary unit_object(cmd_unit, "_", print_unit_value, nullptr, 0);
  fn_unit = function_ref_from_static(&unit_object);
  // Placed after the assignment of fn_unit, so the unit operator is available to this call. Moving
  // it above that line would have it run with an unset reference on the first pass. The references
  // assigned below, from fn_root on, are not ready yet.
  physical_constants_startup();
  static const unary_function_eval root_object(cmd_root, "root");
  fn_root = function_ref_from_static(&root_object);
  // Drops operators left from an earlier pass, so that registering again begins without
  // user-defined ones. Only the list is emptied here; the handler that user_operator calls is
  // attached just below.
  user_operator_list.clear();
  static const unary_function_eval user_operator_object(cmd_user_operator, "user_operator");
  fn_user_operator = function_ref_from_static(&user_operator_object);
  // Puts the current folder back to the integer 0, which is not an identifier and so names no
  // folder. A folder selected before a repeated registration is forgotten.
  current_folder = gen(0);
  static const unary_function_eval SetFold_object(cmd_SetFold, "SetFold", prefix_instruction_printer, nullptr, 0);
  // Quoted, so a folder is passed by name and not by the value of that name. This is the one
  // registration that gives T_RETURN where the others give 0 or 1.
  fn_SetFold = function_ref_register(&SetFold_object, 1, T_RETURN);
  // Quoted so that the pieces whose conditions do not hold need not be evaluated, as with when.
  // The reference is copied into piecewise_operator_list below.
  static const unary_function_eval piecewise_object(cmd_piecewise, "piecewise");
  fn_piecewise = function_ref_register(&piecewise_object, 1, 1);
  // The names geo2d, geo3d and spreadsheet share one handler and the same flags. They differ only
  // in name and object, so it is the reference that tells one from another.
  static const unary_function_eval geo2d_object(cmd_identity, "geo2d");
  fn_geo2d = function_ref_register(&geo2d_object, 0, 1);
  static const unary_function_eval geo3d_object(cmd_identity, "geo3d");
  fn_geo3d = function_ref_register(&geo3d_object, 0, 1);
  static const unary_function_eval spreadsheet_object(cmd_identity, "spreadsheet");
  fn_spreadsheet = function_ref_register(&spreadsheet_object, 0, 1);
  // This command and mpzclass_allowed each have a handler of their own and take evaluated
  // arguments. They are the last objects built, and the steps that follow rely on references set
  // further up.
  static const unary_function_eval threads_allowed_object(cmd_threads_allowed, "threads_allowed");
  fn_threads_allowed = function_ref_register(&threads_allowed_object, 0, 1);
  static const unary_function_eval mpzclass_allowed_object(cmd_mpzclass_allowed, "mpzclass_allowed");
  fn_mpzclass_allowed = function_ref_register(&mpzclass_allowed_object, 0, 1);

  // Stands at the end because the vector stores a copy of fn_when: filled before fn_when was
  // assigned, it would keep the unset reference. Assigning the whole list, instead of appending,
  // keeps it at one element when registration is repeated.
  when_operator_list = {fn_when};
  // Follows the same rule as the list above, with fn_piecewise assigned shortly before. If a
  // command is added to either list, its partner list of rewrite functions must grow at the same
  // position.
  piecewise_operator_list = {fn_piecewise};
  // The rewrite functions paired with these lists (when to piecewise,
  // piecewise to when, when by assumption) come with the conditional
  // rewriting commands.
  module_table().clear();
}

}  // namespace zarn
