// Commands that read and change the session settings: the number formats,
// the syntax mode, the digits, epsilon and the mode switches, the random
// seed, the capability flags and the spreadsheet cursor; the session setup
// list that restores all settings at once (cas_setup), and the printers of
// these commands.
//
// The setting commands follow one pattern: called with an integer (a double
// is truncated first) they set and return their argument; called with
// anything else, a call without argument included, they report the current
// value and change nothing.
#pragma once

#include <string>

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// Process-wide capability flags, changed by their two commands only.
extern int threads_allowed_flag;   // 0 at start
extern int mpzclass_allowed_flag;  // 1 at start
// Process-wide settings shared by every context: the thread count (at least
// 1) and the limit of active program calls.
extern int threads;              // 1 at start
extern int max_recursion_level;  // 50 at start

// Number formats and the number-theory switch. integer_format and
// scientific_format fail in secure mode, even when only reading.
gen cmd_integer_format(const gen& x, const eval_context* ctx);
gen cmd_scientific_format(const gen& x, const eval_context* ctx);
gen cmd_ntl_on(const gen& x, const eval_context* ctx);
// maple_mode and pelq_mode: an integer becomes the syntax mode (no range
// check) and the result is a warning string; anything else reads the mode.
gen cmd_maple_mode(const gen& x, const eval_context* ctx);
// srand(n) seeds the generator with n; srand() with the current time, which
// it returns.
gen cmd_srand(const gen& x, const eval_context* ctx);
// The capability flags: 1 when x is not zero, else 0.
gen cmd_threads_allowed(const gen& x, const eval_context* ctx);
gen cmd_mpzclass_allowed(const gen& x, const eval_context* ctx);
// Row and column of the spreadsheet cell being evaluated.
gen cmd_Row(const gen& x, const eval_context* ctx);
gen cmd_Col(const gen& x, const eval_context* ctx);
// Window-only commands: interactive gives 0; inputform logs and returns
// "inputform may be used in a window environment only".
gen cmd_interactive(const gen& x, const eval_context* ctx);
gen cmd_inputform(const gen& x, const eval_context* ctx);
// nodisp: the string "Done" whatever the argument.
gen cmd_nodisp(const gen& x);

// Mode switches: threads (kept at least 1), approx_mode, complex_variables,
// angle_radian, complex_mode, all_trig_solutions. They return the argument
// after truncation, not the stored value.
gen cmd_threads(const gen& x, const eval_context* ctx);
gen cmd_approx_mode(const gen& x, const eval_context* ctx);
gen cmd_complex_variables(const gen& x, const eval_context* ctx);
gen cmd_angle_radian(const gen& x, const eval_context* ctx);
gen cmd_complex_mode(const gen& x, const eval_context* ctx);
gen cmd_all_trig_solutions(const gen& x, const eval_context* ctx);
// epsilon and proba_epsilon: a value with a numeric value stores its
// absolute value and is returned as a double with its sign; anything else
// reads the setting as a double.
gen cmd_epsilon(const gen& x, const eval_context* ctx);
gen cmd_proba_epsilon(const gen& x, const eval_context* ctx);

// The session setup list of the current settings is built by
// eval_context_settings_vecteur (session/session_archive.h), defined with
// these commands: [approx_mode, complex_variables, complex_mode,
// angle_radian, scientific_format + 16*integer_format, [epsilon,
// proba_epsilon], decimal_digits, [threads, max_recursion_level,
// debug_infolevel, default_eval_level], increasing_power,
// factor_with_sqrt, all_trig_solutions].
// Applies a session setup list (at least 7 items, else Bad Argument Value
// before anything changes); items of unexpected shape are skipped.
void cas_setup_apply(const vecteur& items, const eval_context* ctx);
// cas_setup(list): applies the list and returns it.
gen cmd_cas_setup(const gen& args, const eval_context* ctx);
// Digits(n) sets the digits and returns the whole setup list; Digits()
// returns the digits.
gen cmd_Digits(const gen& x, const eval_context* ctx);
// Tells a graphical front end of the new settings (never in this system's
// programs, which set no_gui_flag).
void signal_settings_change(const eval_context* ctx);

// Stores max(|n|, 1) as the digits of ctx and returns it; more digits than
// a binary precision can hold (600000000) is a Bad Argument Value.
int set_decimal_digits(int n, const eval_context* ctx);

// Printers (argument, command name, context). A setting command prints as
// its name alone without argument, else as name := argument when that
// reads back (see setting_prints_as_assignment), else as name(argument);
// nodisp in the Maple and MuPAD syntaxes as the argument ended by ":".
bool setting_prints_as_assignment(const gen& x, const std::string& name, const eval_context* ctx);
std::string print_setting(const gen& x, const std::string& name, const eval_context* ctx);
std::string print_nodisp(const gen& x, const std::string& name, const eval_context* ctx);

}  // namespace zarn
