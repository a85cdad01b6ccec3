// The command table of the programming language: the language constructs
// (programs, blocks, tests, loops, local variables, error handling), the
// debugger commands, list and expression commands, settings, files and
// folders, units, syntax translators and the calculator's window and dialog
// commands.
//
// Each command is a static object built once by register_language_commands()
// and reached through its global function_ref. The evaluator and the loop,
// block and program code recognise a construct by comparing object pointers
// with these references, never by name. The comment after each reference
// gives the name and how it is registered: quoted commands receive their
// argument unevaluated; "not entered" names are not in the scanner's name
// table (the grammar or the code builds their nodes); the others are entered
// as ordinary command names unless a token is given.
#pragma once

#include <vector>

#include "prog/rpn_operators.h"
#include "values/function_ref.h"
#include "values/gen.h"

namespace zarn {

// Programs, blocks and control.
extern function_ref fn_check_type;  // "check_type"; not entered
extern function_ref fn_nop;         // "nop"
extern function_ref fn_program;     // "program"; quoted, not entered
extern function_ref fn_bloc;        // "bloc"; quoted, not entered
extern function_ref fn_ifte;        // "ifte"; quoted, not entered
extern function_ref fn_evalb;       // "evalb"; quoted
extern function_ref fn_if;          // "if"; quoted, not entered
extern function_ref fn_when;        // "when"; quoted
extern function_ref fn_for;         // "for"; quoted, not entered
extern function_ref fn_local;       // "local"; quoted, not entered
extern function_ref fn_return;      // "return"; not entered
extern function_ref fn_try_catch;   // "try_catch"; quoted, not entered
extern function_ref fn_case;        // "case"; quoted, not entered
extern function_ref fn_comment;     // "comment"; not entered
extern function_ref fn_throw;       // "throw"; not entered
extern function_ref fn_break;       // "break"; not entered
extern function_ref fn_continue;    // "continue"; not entered
extern function_ref fn_label;       // "label"; not entered
extern function_ref fn_goto;        // "goto"; not entered
extern function_ref fn_pipe;        // "|"; quoted, not entered
extern function_ref fn_piecewise;   // "piecewise"; quoted

// Debugger.
extern function_ref fn_kill;          // "kill"
extern function_ref fn_halt;          // "halt"; quoted
extern function_ref fn_debug;         // "debug"; quoted
extern function_ref fn_sst_in;        // "sst_in"; quoted
extern function_ref fn_sst;           // "sst"; quoted
extern function_ref fn_cont;          // "cont"; quoted
extern function_ref fn_watch;         // "watch"; quoted
extern function_ref fn_rmwatch;       // "rmwatch"; quoted
extern function_ref fn_breakpoint;    // "breakpoint"; quoted
extern function_ref fn_rmbreakpoint;  // "rmbreakpoint"

// Expressions, lists and tables.
extern function_ref fn_type;          // "type"
extern function_ref fn_op;            // "op" (op(expression, index))
extern function_ref fn_maple_op;      // "op" (op(index, expression), syntax mode 1); not entered
extern function_ref fn_sommet;        // "sommet"
extern function_ref fn_maple_subsop;  // "subsop" (expression last, syntax mode 1); quoted, not entered
extern function_ref fn_subsop;        // "subsop" (expression first); quoted, not entered
extern function_ref fn_append;        // "append"
extern function_ref fn_prepend;       // "prepend"
extern function_ref fn_contains;      // "contains"
extern function_ref fn_select;        // "select"
extern function_ref fn_remove;        // "remove"
extern function_ref fn_concat;        // "concat"
extern function_ref fn_option;        // "option"; not entered
extern function_ref fn_char;          // "char"
extern function_ref fn_asc;           // "asc"
extern function_ref fn_map;           // "map"
extern function_ref fn_apply;         // "apply"
extern function_ref fn_makelist;      // "makelist"
extern function_ref fn_makemat;       // "makemat"
extern function_ref fn_args;          // "args"; not entered
extern function_ref fn_lname;         // "lname"
extern function_ref fn_has;           // "has"
extern function_ref fn_sort;          // "sort"
extern function_ref fn_member;        // "member"; quoted
extern function_ref fn_tablefunc;     // "tablefunc"
extern function_ref fn_tableseq;      // "tableseq"; quoted
extern function_ref fn_unapply;       // "unapply"; quoted
extern function_ref fn_makevector;    // "makevector"
extern function_ref fn_makesuite;     // "makesuite"
extern function_ref fn_matrix;        // "matrix"
extern function_ref fn_expr;          // "expr"
extern function_ref fn_execute;       // "execute"
extern function_ref fn_string;        // "string"
extern function_ref fn_part;          // "part"
extern function_ref fn_simplifier;    // "simplifier"
extern function_ref fn_regrouper;     // "regrouper"
extern function_ref fn_root;          // "root"; not entered

// Operators.
extern function_ref fn_interval;            // " .. "; not entered
extern function_ref fn_union;               // " union "; not entered
extern function_ref fn_intersect;           // " intersect "; not entered
extern function_ref fn_inter;               // "inter"; not entered
extern function_ref fn_set_minus;           // " minus "; not entered
extern function_ref fn_dollar;              // "$"; quoted, not entered
extern function_ref fn_compose;             // "@"; not entered
extern function_ref fn_compose_power;       // "@@"; not entered
extern function_ref fn_backquote;           // "backquote"; not entered
extern function_ref fn_double_deux_points;  // "double_deux_points"; quoted, not entered
extern function_ref fn_virgule;             // "virgule"; not entered
extern function_ref fn_colon;               // ":"; not entered
extern function_ref fn_pointwise_times;     // ".*"; not entered
extern function_ref fn_pointwise_divide;    // "./"; not entered
extern function_ref fn_pointwise_pow;       // ".^"; not entered
extern function_ref fn_ti_percent;          // "%" (the calculator's postfix percent); not entered
extern function_ref fn_hash;                // "#"; not entered
extern function_ref fn_semicolon;           // ";"; not entered
extern function_ref fn_user_operator;       // "user_operator"; not entered

// Settings and modes.
extern function_ref fn_rand;                // "rand"
extern function_ref fn_srand;               // "srand"; not entered
extern function_ref fn_scientific_format;   // "scientific_format"; not entered
extern function_ref fn_integer_format;      // "integer_format"
extern function_ref fn_pelq_mode;           // "pelq_mode"
extern function_ref fn_maple_mode;          // "maple_mode"
extern function_ref fn_all_trig_solutions;  // "all_trig_solutions"; not entered
extern function_ref fn_ntl_on;              // "ntl_on"; not entered
extern function_ref fn_complex_mode;        // "complex_mode"; not entered
extern function_ref fn_angle_radian;        // "angle_radian"; not entered
extern function_ref fn_epsilon;             // "epsilon"; not entered
extern function_ref fn_proba_epsilon;       // "proba_epsilon"; not entered
extern function_ref fn_complex_variables;   // "complex_variables"; not entered
extern function_ref fn_approx_mode;         // "approx_mode"; not entered
extern function_ref fn_threads;             // "threads"; not entered
extern function_ref fn_cas_setup;           // "cas_setup"
extern function_ref fn_Digits;              // "Digits"; not entered
extern function_ref fn_nodisp;              // "nodisp"
extern function_ref fn_threads_allowed;     // "threads_allowed"
extern function_ref fn_mpzclass_allowed;    // "mpzclass_allowed"

// Files, folders, help, history and modules.
extern function_ref fn_pwd;           // "pwd"
extern function_ref fn_cd;            // "cd"
extern function_ref fn_insmod;        // "insmod"
extern function_ref fn_rmmod;         // "rmmod"
extern function_ref fn_lsmod;         // "lsmod"
extern function_ref fn_ans;           // "ans"
extern function_ref fn_quest;         // "quest"
extern function_ref fn_read;          // "read"; not entered
extern function_ref fn_write;         // "write"; quoted
extern function_ref fn_save_history;  // "save_history"
extern function_ref fn_findhelp;      // "findhelp"; quoted
extern function_ref fn_DelVar;        // "DelVar"; quoted, not entered
extern function_ref fn_SetFold;       // "SetFold"; quoted, token 333

// Syntax translation and conversion.
extern function_ref fn_maple2mupad;  // "maple2mupad"; quoted
extern function_ref fn_maple2pelq;   // "maple2pelq"; quoted
extern function_ref fn_mupad2maple;  // "mupad2maple"; quoted
extern function_ref fn_mupad2pelq;   // "mupad2pelq"; quoted
extern function_ref fn_convert;      // "convert"
extern function_ref fn_convertir;    // "convertir"
extern function_ref fn_maple_lib;    // "maple_lib"; not entered

// Units.
extern function_ref fn_mksa;       // "mksa"
extern function_ref fn_ufactor;    // "ufactor"
extern function_ref fn_usimplify;  // "usimplify"
extern function_ref fn_unit;       // "_"; not entered

// Window and dialog commands.
extern function_ref fn_inputform;      // "inputform"; quoted
extern function_ref fn_choosebox;      // "choosebox"; quoted
extern function_ref fn_output;         // "output"; quoted
extern function_ref fn_Text;           // "Text"; quoted, not entered
extern function_ref fn_Title;          // "Title"; quoted, not entered
extern function_ref fn_Request;        // "Request"; quoted, not entered
extern function_ref fn_DropDown;       // "DropDown"; quoted, not entered
extern function_ref fn_Popup;          // "Popup"; quoted, not entered
extern function_ref fn_Dialog;         // "Dialog"; quoted, not entered
extern function_ref fn_Pause;          // "Pause"; not entered
extern function_ref fn_Row;            // "Row"; not entered
extern function_ref fn_Col;            // "Col"; not entered
extern function_ref fn_interactive;    // "interactive"; quoted
extern function_ref fn_widget_size;    // "widget_size"
extern function_ref fn_keyboard;       // "keyboard"
extern function_ref fn_current_sheet;  // "current_sheet"; quoted
extern function_ref fn_window_switch;  // "window_switch"; not entered
extern function_ref fn_geo2d;          // "geo2d"
extern function_ref fn_geo3d;          // "geo3d"
extern function_ref fn_spreadsheet;    // "spreadsheet"
// The quotient operator "/" is the RPN file's: there is one "/" object.
inline function_ref& fn_divide = fn_rpn_divide;

// Handlers that other command tables register under further names of their
// own (the French keywords of tests and loops, the RPN purge). Each such
// name has an object and a reference of its own in its table.
gen cmd_ifte(const gen& args, const eval_context* ctx);
gen cmd_for(const gen& args, const eval_context* ctx);
gen cmd_purge(const gen& args, const eval_context* ctx);

// The operators the user defines at run time (user_operator appends to it
// and looks names up in it); empty after start-up.
extern std::vector<function_ref> user_operator_list;

// One-element lists used by the rewriting between when, piecewise and the
// sign form.
extern std::vector<function_ref> when_operator_list;       // [when]
extern std::vector<function_ref> piecewise_operator_list;  // [piecewise]

// Builds the 151 commands in their fixed order and registers them, sets the
// current folder to 0 and builds the lists above. Runs after the elementary
// functions' table.
void register_language_commands();

}  // namespace zarn
