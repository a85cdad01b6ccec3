// Evaluation context and its settings record.
//
// A context holds the session's symbol table, its links in the chain of
// contexts, the settings record and the input and output histories. Every
// settings accessor takes a context that may be null and then reads or
// writes the process-wide default record.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "values/vecteur.h"

namespace zarn {

struct eval_settings {
  double epsilon = 1e-10;
  int syntax_mode = 0;  // 0 own syntax, 1 Maple, 2 MuPAD, 3 TI
  int decimal_digits = 12;
  int eval_level = 25;
  int language = 0;  // 1 French, 2 English, 3 Spanish, 0 none
  int integer_format = 0;
  int scientific_format = 0;
  std::string float_format;
  int spreadsheet_print_row = 0;
  int spreadsheet_print_column = 0;
  bool auto_name_points = true;
  bool local_values_lookup = true;
  bool variables_as_files = false;
  bool complex_variables = false;
  bool complex_mode = false;
  bool reim_expand = true;
  bool abs_by_re_im = true;
  bool ln_abs_antiderivative = true;
  bool approx_mode = false;

  // Names of the commands being evaluated, innermost last (error prefix).
  std::vector<const std::string*> function_name_stack;

  // Scanner state kept between the scanner and the grammar.
  int lexer_last_was_identifier = 0;
  int lexer_delimiter_open = 0;
  int lexer_nesting_depth = 0;
  int lexer_line = 1;
  long lexer_pending_pointer = 0;
  int lexer_symbols_ready = 0;
  int parse_error_line = 0;
  std::string lexer_text_buffer;
  std::string parse_context_name;
  std::string parse_error_message;
  std::string parse_error_token;
  gen parsed_result;

  std::ostream* log_stream = nullptr;  // null: the console stream
};

struct eval_context {
  std::map<std::string, gen> symbols;  // values kept unevaluated
  eval_context* top;                   // the top-level context (itself for one)
  eval_context* parent;                // null for a top-level context
  vecteur* quoted_names = nullptr;     // identifiers not to evaluate here
  eval_settings* settings;
  vecteur input_history;
  vecteur output_history;

  // A top-level context with its own settings record.
  eval_context();
  // A child context (as `bind` creates) sharing the parent's settings.
  explicit eval_context(eval_context* parent_context);
  ~eval_context();
  eval_context(const eval_context&) = delete;
  eval_context& operator=(const eval_context&) = delete;

 private:
  bool owns_settings_;
};

// The process-wide context pointer passed by entry points without a context
// argument. Nothing installs one, so it stays null.
extern eval_context* default_context;

// The settings record of ctx, or the process-wide defaults for a null
// context or one without settings.
eval_settings& eval_context_settings(const eval_context* ctx);

std::vector<const std::string*>& eval_context_function_name_stack(const eval_context* ctx);
double& eval_context_epsilon(const eval_context* ctx);
int& eval_context_syntax_mode(const eval_context* ctx);
int& eval_context_decimal_digits(const eval_context* ctx);
int& eval_context_eval_level(const eval_context* ctx);
int& eval_context_language(const eval_context* ctx);
void eval_context_set_language(int language, eval_context* ctx);
int& eval_context_integer_format(const eval_context* ctx);
int& eval_context_scientific_format(const eval_context* ctx);
std::string& eval_context_float_format(const eval_context* ctx);
// Row and column of the spreadsheet cell being printed (read by the printer
// of cell references, set around each cell by the spreadsheet printer).
int& eval_context_spreadsheet_print_row(const eval_context* ctx);
int& eval_context_spreadsheet_print_column(const eval_context* ctx);
bool& eval_context_local_values_lookup(const eval_context* ctx);
void eval_context_set_local_values_lookup(bool on, eval_context* ctx);
bool& eval_context_variables_as_files(const eval_context* ctx);
bool& eval_context_complex_variables(const eval_context* ctx);
bool& eval_context_complex_mode(const eval_context* ctx);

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

vecteur* eval_context_input_history(const eval_context* ctx);
vecteur* eval_context_output_history(const eval_context* ctx);
std::ostream& eval_context_log_stream(const eval_context* ctx);

// Process-wide front-end state.
extern bool secure_mode;          // true until a front end clears it
extern int front_end_flag;
extern std::string variable_file_suffix;  // ".cas"

}  // namespace zarn
