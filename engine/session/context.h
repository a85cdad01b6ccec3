// Evaluation context and its settings record.
//
// A context holds the session's symbol table, its links in the chain of
// contexts, the settings record and the input and output histories. A
// top-level context owns its settings record; the child contexts that
// parameter binding creates share their parent's settings and histories but
// keep their own symbol table.
//
// Every settings accessor takes a context that may be null: a null context,
// or one without a settings record, reads and writes the process-wide
// fallback record instead. The server evaluates with the null context, so
// the fallbacks are its settings. Getters are named eval_context_FIELD and
// return a reference to the selected field; setters are named
// eval_context_set_FIELD, store the value in the same place and return it.
#pragma once

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "values/vecteur.h"

namespace zarn {

// The turtle of turtle graphics: a drawing cursor with a position, a
// heading (degrees, counterclockwise from +x), a pen and a colour. Copied
// by value.
struct turtle_state {
  double x = 150.0;
  double y = 150.0;
  double heading = 0.0;
  bool visible = true;
  bool pen_down = true;
  bool direct = false;  // the last arc turned counterclockwise
  int colour = 0;
  int size = 10;        // default step of the moves
  int figure = 0;       // what the recorded step draws besides the stroke
  std::string text;     // text written at this position
};

// Debugger and program-printing state; one per settings record.
struct debug_state {
  int indentation = 0;  // blanks of the current program-printing indentation
  vecteur call_stack;   // one [name, arguments ...] per active program call
  vecteur breakpoints;  // [program name, instruction number] pairs
  vecteur watches;
  bool debug_mode = false;
  bool sst_mode = false;
  bool sst_in_mode = false;
  bool debug_allowed = true;
  std::vector<int> saved_instruction_numbers;
  int current_instruction = 0;
  std::vector<std::vector<int>> saved_breakpoint_lists;
  std::vector<int> current_breakpoints;
  gen debug_info;       // the running program's body
  gen debug_input;      // the front end's command for the debugger loop
  gen debug_extra;
  gen bound_variables;  // the variable list of the most recent bind
  int debug_done = 0;
  gen spare_call_record;  // an emptied call record that nothing holds, for the next call
};

struct eval_settings {
  int syntax_mode = 0;  // 0 own syntax, 1 Maple, 2 MuPAD, 3 TI
  int decimal_digits = 12;
  int scientific_format = 0;
  int integer_format = 0;  // 8 octal, 16 hexadecimal, else decimal
  int latex_program_style = 0;
  bool reim_expand = true;
  bool ln_abs_antiderivative = true;
  bool abs_by_re_im = true;
  bool complex_mode = false;
  bool complex_variables = false;
  bool increasing_power = false;
  bool approx_mode = false;
  bool angle_radian = true;
  bool variables_as_files = false;
  int bounded_function_counter = 0;
  int series_flags = 3;
  bool local_values_lookup = true;
  int default_graphic_attributes = 0;
  double epsilon = 1e-10;
  double proba_epsilon = 1e-15;
  bool factor_with_sqrt = true;  // false in the process-wide fallbacks
  bool auto_name_points = true;
  bool interactive_echo = true;
  int show_axes = 1;
  int spreadsheet_eval_row = -1;     // 0 in the process-wide fallbacks
  int spreadsheet_eval_column = -1;  // 0 in the process-wide fallbacks
  int spreadsheet_print_row = 0;
  int spreadsheet_print_column = 0;
  bool all_trig_solutions = false;
  bool ntl_on = true;
  std::ostream* log_stream;  // not owned; null means the standard error stream
  std::unique_ptr<debug_state> debugger;
  gen parsed_result;  // where the grammar leaves the parsed value

  // Scanner and parser state.
  int lexer_last_was_identifier = 0;
  int lexer_delimiter_open = 0;
  int lexer_nesting_depth = 0;
  int lexer_line = 1;  // the scanner sets it to 1 at the start of each parse
  long lexer_pending_pointer = 0;
  int lexer_symbols_ready = 0;
  std::string lexer_text_buffer;
  std::string parse_context_name;
  std::string parse_error_message;
  int parse_error_line = 0;
  std::string parse_error_token;

  int program_eval_level = 1;  // 0: max(1, eval_level)
  int eval_level;              // default_eval_level when the record is made
  int random_seed = 123457;
  int language = 0;  // 1 French, 2 English, 3 Spanish, 0 none
  // Names of the commands being evaluated, innermost last (error prefix).
  std::vector<const std::string*> function_name_stack;
  int rootof_eval_limit = 3;
  int sum_max_terms = 100000;
  turtle_state turtle;
  std::string float_format;
  std::vector<turtle_state> turtle_history;  // starts with the initial state
  double last_eval_time = 0.0;

  eval_settings();
  ~eval_settings();
  eval_settings(const eval_settings&) = delete;
  eval_settings& operator=(const eval_settings&) = delete;
};

// Copies every setting of from into to except the log stream, the debugger
// state, the parsed-result slot, the scanner state, the function-name stack
// and the last evaluation time.
void eval_settings_copy(eval_settings& to, const eval_settings& from);

struct eval_context {
  std::map<std::string, gen> symbols;  // values kept unevaluated
  eval_context* top;                   // the top-level context (itself for one)
  eval_context* parent;                // null for a top-level context
  eval_settings* settings;
  int reserved_word = 0;
  // Identifiers not to evaluate in this context; an empty vector of the
  // context's own at construction, shared with children.
  vecteur* quoted_names;
  // The histories of a top-level context. Children have no histories of
  // their own: eval_context_input_history and eval_context_output_history
  // give the top-level context's.
  vecteur input_history;
  vecteur output_history;

  // A top-level context with its own settings record, registered in
  // context_list().
  eval_context();
  // A child context sharing the parent's settings, quoted names and
  // histories, with an empty symbol table of its own.
  explicit eval_context(eval_context* parent_context);
  // A top-level context releases its settings record and leaves
  // context_list(); a child releases nothing but its own symbol table.
  ~eval_context();
  eval_context(const eval_context&) = delete;
  eval_context& operator=(const eval_context&) = delete;

 private:
  friend void eval_context_shallow_copy(eval_context* to, const eval_context* from);
  bool owns_settings_;
  vecteur own_quoted_names_;
};

// The process-wide context pointer passed by entry points without a context
// argument. Nothing installs one, so it stays null.
extern eval_context* default_context;

// Every context built as a top-level context, in construction order, after
// a null entry 0. Destruction removes the context's entry.
std::vector<eval_context*>& context_list();

// Reconstructs *ctx in place as a new top-level context (storage that holds
// no live context), and destroys one built that way.
void eval_context_construct(eval_context* ctx);
void eval_context_destroy(eval_context* ctx);
// A new heap top-level context: its settings are a copy of from's (of the
// process-wide fallbacks when from is null, the turtle, its history and
// the float format then keeping their defaults) and its symbol table a copy
// of from's; the histories start empty.
eval_context* eval_context_clone(const eval_context* from);
// A new heap top-level context whose settings are a copy of from's, with an
// empty symbol table and histories.
eval_context* eval_context_clone_settings(const eval_context* from);
// Makes *to a copy of *from sharing its settings, quoted names and
// histories (the symbol table is copied); the caller then gives it its own
// symbol table and links. Settings that *to owned are released first.
void eval_context_shallow_copy(eval_context* to, const eval_context* from);

// The settings record of ctx, or the process-wide fallbacks for a null
// context or one without settings.
// The fallbacks' record once it is built (null before the first use), and
// the out-of-line path that builds it: the accessors below are inline and
// read a setting with a test and a load.
extern eval_settings* fallback_settings_record;
eval_settings& eval_context_fallback_settings();
inline eval_settings& eval_context_settings(const eval_context* ctx) {
  if (ctx && ctx->settings) return *ctx->settings;
  eval_settings* fallback = fallback_settings_record;
  return fallback ? *fallback : eval_context_fallback_settings();
}

// Getter and setter of every plain setting.
inline int& eval_context_syntax_mode(const eval_context* ctx) { return eval_context_settings(ctx).syntax_mode; }
int eval_context_set_syntax_mode(int value, const eval_context* ctx);
// "pelq", "maple", "mupad", "ti" for the syntax modes 0 to 3, else the
// number: the name under which messages show a syntax mode.
std::string syntax_mode_name(int mode);
int& eval_context_decimal_digits(const eval_context* ctx);
int eval_context_set_decimal_digits(int value, const eval_context* ctx);
int& eval_context_scientific_format(const eval_context* ctx);
int eval_context_set_scientific_format(int value, const eval_context* ctx);
int& eval_context_integer_format(const eval_context* ctx);
int eval_context_set_integer_format(int value, const eval_context* ctx);
bool& eval_context_reim_expand(const eval_context* ctx);
bool eval_context_set_reim_expand(bool value, const eval_context* ctx);
bool& eval_context_ln_abs_antiderivative(const eval_context* ctx);
bool eval_context_set_ln_abs_antiderivative(bool value, const eval_context* ctx);
bool& eval_context_abs_by_re_im(const eval_context* ctx);
bool eval_context_set_abs_by_re_im(bool value, const eval_context* ctx);
bool& eval_context_complex_mode(const eval_context* ctx);
bool eval_context_set_complex_mode(bool value, const eval_context* ctx);
bool& eval_context_complex_variables(const eval_context* ctx);
bool eval_context_set_complex_variables(bool value, const eval_context* ctx);
bool& eval_context_increasing_power(const eval_context* ctx);
bool eval_context_set_increasing_power(bool value, const eval_context* ctx);
bool& eval_context_approx_mode(const eval_context* ctx);
bool eval_context_set_approx_mode(bool value, const eval_context* ctx);
bool& eval_context_angle_radian(const eval_context* ctx);
bool eval_context_set_angle_radian(bool value, const eval_context* ctx);
inline bool& eval_context_variables_as_files(const eval_context* ctx) { return eval_context_settings(ctx).variables_as_files; }
bool eval_context_set_variables_as_files(bool value, const eval_context* ctx);
int& eval_context_bounded_function_counter(const eval_context* ctx);
int eval_context_set_bounded_function_counter(int value, const eval_context* ctx);
int& eval_context_series_flags(const eval_context* ctx);
int eval_context_set_series_flags(int value, const eval_context* ctx);
inline bool& eval_context_local_values_lookup(const eval_context* ctx) { return eval_context_settings(ctx).local_values_lookup; }
bool eval_context_set_local_values_lookup(bool value, const eval_context* ctx);
int& eval_context_default_graphic_attributes(const eval_context* ctx);
int eval_context_set_default_graphic_attributes(int value, const eval_context* ctx);
double& eval_context_epsilon(const eval_context* ctx);
double eval_context_set_epsilon(double value, const eval_context* ctx);
bool& eval_context_factor_with_sqrt(const eval_context* ctx);
bool eval_context_set_factor_with_sqrt(bool value, const eval_context* ctx);
bool& eval_context_auto_name_points(const eval_context* ctx);
bool eval_context_set_auto_name_points(bool value, const eval_context* ctx);

// Switches the context's automatic naming of points off for its life
// (while an assigned value is evaluated, which the assignment names
// itself, or while points are built in bulk) and back on afterwards, also
// when the work raises.
class auto_name_points_off {
 public:
  explicit auto_name_points_off(const eval_context* ctx)
      : setting_(eval_context_settings(ctx).auto_name_points), was_on_(setting_) {
    setting_ = false;
  }
  ~auto_name_points_off() {
    if (was_on_) setting_ = true;
  }
  auto_name_points_off(const auto_name_points_off&) = delete;
  auto_name_points_off& operator=(const auto_name_points_off&) = delete;

 private:
  bool& setting_;
  bool was_on_;
};

bool& eval_context_interactive_echo(const eval_context* ctx);
bool eval_context_set_interactive_echo(bool value, const eval_context* ctx);
int& eval_context_show_axes(const eval_context* ctx);
int eval_context_set_show_axes(int value, const eval_context* ctx);
int& eval_context_spreadsheet_eval_row(const eval_context* ctx);
int eval_context_set_spreadsheet_eval_row(int value, const eval_context* ctx);
int& eval_context_spreadsheet_eval_column(const eval_context* ctx);
int eval_context_set_spreadsheet_eval_column(int value, const eval_context* ctx);
// Row and column of the spreadsheet cell being printed (read by the printer
// of cell references, set around each cell by the spreadsheet printer).
int& eval_context_spreadsheet_print_row(const eval_context* ctx);
int eval_context_set_spreadsheet_print_row(int value, const eval_context* ctx);
int& eval_context_spreadsheet_print_column(const eval_context* ctx);
int eval_context_set_spreadsheet_print_column(int value, const eval_context* ctx);
bool& eval_context_all_trig_solutions(const eval_context* ctx);
bool eval_context_set_all_trig_solutions(bool value, const eval_context* ctx);
bool& eval_context_ntl_on(const eval_context* ctx);
bool eval_context_set_ntl_on(bool value, const eval_context* ctx);
inline int& eval_context_program_eval_level(const eval_context* ctx) { return eval_context_settings(ctx).program_eval_level; }
int eval_context_set_program_eval_level(int value, const eval_context* ctx);
inline int& eval_context_eval_level(const eval_context* ctx) { return eval_context_settings(ctx).eval_level; }
int eval_context_set_eval_level(int value, const eval_context* ctx);
int& eval_context_random_seed(const eval_context* ctx);
int eval_context_set_random_seed(int value, const eval_context* ctx);
int& eval_context_language(const eval_context* ctx);
int eval_context_set_language(int value, const eval_context* ctx);
int& eval_context_rootof_eval_limit(const eval_context* ctx);
int eval_context_set_rootof_eval_limit(int value, const eval_context* ctx);

// Settings read and written through the getter only.
int& eval_context_latex_program_style(const eval_context* ctx);
double& eval_context_proba_epsilon(const eval_context* ctx);
int& eval_context_sum_max_terms(const eval_context* ctx);
double& eval_context_last_eval_time(const eval_context* ctx);
inline std::vector<const std::string*>& eval_context_function_name_stack(const eval_context* ctx) {
  return eval_context_settings(ctx).function_name_stack;
}
turtle_state& eval_context_turtle(const eval_context* ctx);
std::vector<turtle_state>& eval_context_turtle_history(const eval_context* ctx);
std::string& eval_context_float_format(const eval_context* ctx);

// The log stream; the standard error stream when none is set.
std::ostream& eval_context_log_stream(const eval_context* ctx);
std::ostream* eval_context_set_log_stream(std::ostream* stream, const eval_context* ctx);
// The debugger state of the settings record (the process-wide one without
// a context).
inline debug_state* eval_context_debug_state(const eval_context* ctx) {
  return eval_context_settings(ctx).debugger.get();
}

// Scanner state kept in the settings record (the process-wide record for a
// null context). The reference accessors give the field itself; the setters
// store the value and return it; the string getters return a copy.
int& eval_context_lexer_last_was_identifier(const eval_context* ctx);
int& eval_context_lexer_delimiter_open(const eval_context* ctx);
int& eval_context_lexer_nesting_depth(const eval_context* ctx);
int& eval_context_lexer_line(const eval_context* ctx);
long& eval_context_lexer_pending_pointer(const eval_context* ctx);
int& eval_context_lexer_symbols_ready(const eval_context* ctx);
int& eval_context_parse_error_line(const eval_context* ctx);
int eval_context_set_lexer_last_was_identifier(int value, const eval_context* ctx);
int eval_context_set_lexer_delimiter_open(int value, const eval_context* ctx);
int eval_context_set_lexer_nesting_depth(int value, const eval_context* ctx);
int eval_context_set_lexer_line(int value, const eval_context* ctx);
long eval_context_set_lexer_pending_pointer(long value, const eval_context* ctx);
int eval_context_set_lexer_symbols_ready(int value, const eval_context* ctx);
int eval_context_set_parse_error_line(int value, const eval_context* ctx);
void eval_context_increment_lexer_line(const eval_context* ctx);
std::string eval_context_lexer_text_buffer(const eval_context* ctx);
std::string eval_context_parse_context_name(const eval_context* ctx);
std::string eval_context_parse_error_message(const eval_context* ctx);
std::string eval_context_parse_error_token(const eval_context* ctx);
void eval_context_set_lexer_text_buffer(const std::string& text, const eval_context* ctx);
void eval_context_set_parse_context_name(const std::string& text, const eval_context* ctx);
void eval_context_set_parse_error_message(const std::string& text, const eval_context* ctx);
void eval_context_set_parse_error_token(const std::string& text, const eval_context* ctx);
void eval_context_append_lexer_text(const std::string& text, const eval_context* ctx);
void eval_context_append_lexer_char(char c, const eval_context* ctx);
// The value the grammar left in the settings record.
gen eval_context_parsed_result(const eval_context* ctx);
void eval_context_set_parsed_result(const gen& value, const eval_context* ctx);

// The histories of ctx (of its top-level context for a child), or the
// process-wide ones for the null context. They do not depend on the
// settings record.
vecteur* eval_context_input_history(const eval_context* ctx);
vecteur* eval_context_output_history(const eval_context* ctx);

// Sets the eval_level setting to default_eval_level (for the null context
// also binding_level to 0), switches local_values_lookup on; returns true.
bool eval_context_reset_eval_level(const eval_context* ctx);
// Seeds the C-library generator with the random_seed setting, draws one
// value in 0 .. 32767, stores it as the new seed and returns it.
int random_draw(const eval_context* ctx);
// (x*x + c) remainder n (gen_irem: integers, Gaussian integers; "% Error:
// Bad Argument Type" for other values): one step of Pollard's rho
// factorisation.
gen pollard_rho_step(const gen& x, const gen& c, const gen& n);

// The 1-based position of item in a list of pointers ended by a null entry,
// 0 when absent.
int null_terminated_list_position(const void* const* list, const void* item);
// The 1-based position of the first element equal to value, 0 when absent.
int word_vector_position(const std::vector<int>& v, int value);
// A NaN (prints and archives as undef); plus or minus infinity.
bool double_is_undef(double d);
bool double_is_infinite(double d);
// The same as protected_eval.
gen protected_eval_copy(const gen& e, int level, eval_context* ctx);

// Hooks for a graphical debugger front end, which this system does not
// have: the connection query answers -1 (never connected; 1 would mean a
// command of the front end is ready); the notification (called with 2 when
// the debugger starts waiting) and the pause between two queries do
// nothing.
int debugger_connection_state();
void debugger_notify(int code);
void debugger_pause(int milliseconds);
// The three hooks as one replaceable set. Neither program installs one;
// tests install a scripted front end to drive the debugger loop. Installing
// null brings back the inert hooks above.
struct debugger_front_end {
  int (*connection_state)();
  void (*notify)(int code);
  void (*pause)(int milliseconds);
};
void set_debugger_front_end(const debugger_front_end* front_end);

// Process-wide front-end state.
extern int default_eval_level;  // level of the server's evaluations (25)
extern bool secure_mode;        // true until a front end clears it
extern bool& secure_mode_flag;  // the same flag
// Fails with "Running in secure mode Error: Bad Argument Value" while the
// secure flag is set: the guard of every file and directory operation.
void require_not_secure_mode();
extern int front_end_flag;
extern int no_gui_flag;         // set by the server: no graphical front end
extern int debug_infolevel;     // verbosity of the engine's trace messages
extern std::string variable_file_suffix;        // ".cas"
extern std::string& variables_file_extension;  // the same text
extern std::string configuration_file_name;    // "pelq.rc"

}  // namespace zarn
