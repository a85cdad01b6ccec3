#include "session/context.h"

#include <iostream>

namespace zarn {

eval_context* default_context = nullptr;
bool secure_mode = true;
int front_end_flag = 0;
std::string variable_file_suffix = ".cas";

namespace {

struct default_state {
  eval_settings settings;
  vecteur input_history;
  vecteur output_history;
};

default_state& defaults() {
  static default_state state;
  return state;
}

}  // namespace

eval_context::eval_context()
    : top(this), parent(nullptr), settings(new eval_settings), owns_settings_(true) {}

eval_context::eval_context(eval_context* parent_context)
    : top(parent_context->top),
      parent(parent_context),
      settings(parent_context->settings),
      owns_settings_(false) {}

eval_context::~eval_context() {
  if (owns_settings_) delete settings;
}

eval_settings& eval_context_settings(const eval_context* ctx) {
  if (ctx && ctx->settings) return *ctx->settings;
  return defaults().settings;
}

std::vector<const std::string*>& eval_context_function_name_stack(const eval_context* ctx) {
  return eval_context_settings(ctx).function_name_stack;
}
double& eval_context_epsilon(const eval_context* ctx) { return eval_context_settings(ctx).epsilon; }
int& eval_context_syntax_mode(const eval_context* ctx) { return eval_context_settings(ctx).syntax_mode; }
int& eval_context_decimal_digits(const eval_context* ctx) { return eval_context_settings(ctx).decimal_digits; }
int& eval_context_eval_level(const eval_context* ctx) { return eval_context_settings(ctx).eval_level; }
int& eval_context_language(const eval_context* ctx) { return eval_context_settings(ctx).language; }
void eval_context_set_language(int language, eval_context* ctx) { eval_context_settings(ctx).language = language; }
int& eval_context_integer_format(const eval_context* ctx) { return eval_context_settings(ctx).integer_format; }
int& eval_context_scientific_format(const eval_context* ctx) { return eval_context_settings(ctx).scientific_format; }
std::string& eval_context_float_format(const eval_context* ctx) { return eval_context_settings(ctx).float_format; }
int& eval_context_spreadsheet_print_row(const eval_context* ctx) {
  return eval_context_settings(ctx).spreadsheet_print_row;
}
int& eval_context_spreadsheet_print_column(const eval_context* ctx) {
  return eval_context_settings(ctx).spreadsheet_print_column;
}
bool& eval_context_local_values_lookup(const eval_context* ctx) {
  return eval_context_settings(ctx).local_values_lookup;
}
void eval_context_set_local_values_lookup(bool on, eval_context* ctx) {
  eval_context_settings(ctx).local_values_lookup = on;
}
bool& eval_context_variables_as_files(const eval_context* ctx) {
  return eval_context_settings(ctx).variables_as_files;
}
bool& eval_context_complex_variables(const eval_context* ctx) {
  return eval_context_settings(ctx).complex_variables;
}
bool& eval_context_complex_mode(const eval_context* ctx) { return eval_context_settings(ctx).complex_mode; }
int& eval_context_lexer_last_was_identifier(const eval_context* ctx) {
  return eval_context_settings(ctx).lexer_last_was_identifier;
}
int& eval_context_lexer_delimiter_open(const eval_context* ctx) {
  return eval_context_settings(ctx).lexer_delimiter_open;
}
int& eval_context_lexer_nesting_depth(const eval_context* ctx) {
  return eval_context_settings(ctx).lexer_nesting_depth;
}
int& eval_context_lexer_line(const eval_context* ctx) { return eval_context_settings(ctx).lexer_line; }
long& eval_context_lexer_pending_pointer(const eval_context* ctx) {
  return eval_context_settings(ctx).lexer_pending_pointer;
}
int& eval_context_lexer_symbols_ready(const eval_context* ctx) {
  return eval_context_settings(ctx).lexer_symbols_ready;
}
int& eval_context_parse_error_line(const eval_context* ctx) { return eval_context_settings(ctx).parse_error_line; }
int eval_context_set_lexer_last_was_identifier(int value, const eval_context* ctx) {
  return eval_context_settings(ctx).lexer_last_was_identifier = value;
}
int eval_context_set_lexer_delimiter_open(int value, const eval_context* ctx) {
  return eval_context_settings(ctx).lexer_delimiter_open = value;
}
int eval_context_set_lexer_nesting_depth(int value, const eval_context* ctx) {
  return eval_context_settings(ctx).lexer_nesting_depth = value;
}
int eval_context_set_lexer_line(int value, const eval_context* ctx) {
  return eval_context_settings(ctx).lexer_line = value;
}
long eval_context_set_lexer_pending_pointer(long value, const eval_context* ctx) {
  return eval_context_settings(ctx).lexer_pending_pointer = value;
}
int eval_context_set_lexer_symbols_ready(int value, const eval_context* ctx) {
  return eval_context_settings(ctx).lexer_symbols_ready = value;
}
int eval_context_set_parse_error_line(int value, const eval_context* ctx) {
  return eval_context_settings(ctx).parse_error_line = value;
}
void eval_context_increment_lexer_line(const eval_context* ctx) { ++eval_context_settings(ctx).lexer_line; }
std::string eval_context_lexer_text_buffer(const eval_context* ctx) {
  return eval_context_settings(ctx).lexer_text_buffer;
}
std::string eval_context_parse_context_name(const eval_context* ctx) {
  return eval_context_settings(ctx).parse_context_name;
}
std::string eval_context_parse_error_message(const eval_context* ctx) {
  return eval_context_settings(ctx).parse_error_message;
}
std::string eval_context_parse_error_token(const eval_context* ctx) {
  return eval_context_settings(ctx).parse_error_token;
}
void eval_context_set_lexer_text_buffer(const std::string& text, const eval_context* ctx) {
  eval_context_settings(ctx).lexer_text_buffer = text;
}
void eval_context_set_parse_context_name(const std::string& text, const eval_context* ctx) {
  eval_context_settings(ctx).parse_context_name = text;
}
void eval_context_set_parse_error_message(const std::string& text, const eval_context* ctx) {
  eval_context_settings(ctx).parse_error_message = text;
}
void eval_context_set_parse_error_token(const std::string& text, const eval_context* ctx) {
  eval_context_settings(ctx).parse_error_token = text;
}
void eval_context_append_lexer_text(const std::string& text, const eval_context* ctx) {
  eval_context_settings(ctx).lexer_text_buffer += text;
}
void eval_context_append_lexer_char(char c, const eval_context* ctx) {
  eval_context_settings(ctx).lexer_text_buffer += c;
}
gen eval_context_parsed_result(const eval_context* ctx) { return eval_context_settings(ctx).parsed_result; }
void eval_context_set_parsed_result(const gen& value, const eval_context* ctx) {
  eval_context_settings(ctx).parsed_result = value;
}

vecteur* eval_context_input_history(const eval_context* ctx) {
  if (ctx) return &const_cast<eval_context*>(ctx)->input_history;
  return &defaults().input_history;
}

vecteur* eval_context_output_history(const eval_context* ctx) {
  if (ctx) return &const_cast<eval_context*>(ctx)->output_history;
  return &defaults().output_history;
}

std::ostream& eval_context_log_stream(const eval_context* ctx) {
  std::ostream* log = eval_context_settings(ctx).log_stream;
  return log ? *log : std::cout;
}

}  // namespace zarn
