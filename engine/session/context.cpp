/*
 * Holds the evaluation contexts, their settings records and the process-wide fallbacks used for a
 * null context. A top-level context owns its record and is entered in the context list; a child
 * borrows the record and quoted names of its parent and uses the histories of its top level. The
 * accessors go through the settings record of the given context, so a change made through a child
 * is seen by its parent. The rest are small helpers for random draws, list searches and debugger
 * notices.
 */
#include "session/context.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <new>

#include "arith/add.h"
#include "arith/iquo.h"
#include "arith/mul.h"
#include "platform/crt_rand.h"
#include "prog/protected_eval.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

eval_context* default_context = nullptr;
// Copied into a settings record when it is built and again by eval_context_reset_eval_level.
// Changing it leaves existing records as they are until such a reset.
int default_eval_level = 25;
bool secure_mode = true;

void require_not_secure_mode() {
  if (secure_mode) raise_bad_argument_value_msg("Running in secure mode");
}
// A second name for the same variable: a write through either one is seen through both.
bool& secure_mode_flag = secure_mode;
int front_end_flag = 0;
int no_gui_flag = 0;
int debug_infolevel = 0;
std::string variable_file_suffix = ".cas";
std::string& variables_file_extension = variable_file_suffix;
std::string configuration_file_name = "pelq.rc";

// Null until fallbacks() has run once, which fills it in.
eval_settings* fallback_settings_record = nullptr;

namespace {

// The process-wide fallbacks: the settings of the null context and its
// histories. Built on first use and kept to the end of the process, so that
// contexts and values destroyed late during exit can still reach them.
struct process_state {
  eval_settings settings;
  vecteur input_history;
  vecteur output_history;

  // The null context starts from the defaults of a new record, with these three fields set
  // explicitly.
  process_state() {
    settings.factor_with_sqrt = false;
    settings.spreadsheet_eval_row = 0;
    settings.spreadsheet_eval_column = 0;
  }
};

process_state& fallbacks() {
  static process_state* state = new process_state;
  // Set on every call, so that the pointer is valid as soon as anything has reached the fallbacks.
  fallback_settings_record = &state->settings;
  return *state;
}

void register_context(eval_context* ctx) { context_list().push_back(ctx); }

// Removes the last entry equal to ctx, never entry 0.
void unregister_context(const eval_context* ctx) {
  // The loop runs from the end down to index 1. With 3 entries it looks at 2, then 1, and stops
  // before entry 0, the null context. Nothing happens when ctx is not in the list.
  std::vector<eval_context*>& list = context_list();
  for (std::size_t i = list.size(); i-- > 1;) {
    if (list[i] == ctx) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

// The context whose histories ctx uses: children use their top level's.
const eval_context* history_owner(const eval_context* ctx) { return ctx->top ? ctx->top : ctx; }

}  // namespace

// The list starts with a null pointer as entry 0 and is not destroyed at exit, so that contexts
// destroyed late can still remove themselves.
std::vector<eval_context*>& context_list() {
  static std::vector<eval_context*>* list = new std::vector<eval_context*>{nullptr};
  return *list;
}

// ---------------------------------------------------------------------------
// Settings record

eval_settings::eval_settings()
    : log_stream(&std::cerr),
      debugger(new debug_state),
      parsed_result(0),
      eval_level(default_eval_level),
      turtle_history(1, turtle) {}

eval_settings::~eval_settings() = default;

// Copies the settings field by field. The log stream, the debugger state, the last evaluation
// time, the parsed result and the scanner and parser state are left out, so the target keeps its
// own. A new setting must be added here, or clones will not carry it.
void eval_settings_copy(eval_settings& to, const eval_settings& from) {
  to.syntax_mode = from.syntax_mode;
  to.decimal_digits = from.decimal_digits;
  to.scientific_format = from.scientific_format;
  to.integer_format = from.integer_format;
  to.latex_program_style = from.latex_program_style;
  to.reim_expand = from.reim_expand;
  to.ln_abs_antiderivative = from.ln_abs_antiderivative;
  to.abs_by_re_im = from.abs_by_re_im;
  to.complex_mode = from.complex_mode;
  to.complex_variables = from.complex_variables;
  to.increasing_power = from.increasing_power;
  to.approx_mode = from.approx_mode;
  to.angle_radian = from.angle_radian;
  to.variables_as_files = from.variables_as_files;
  to.bounded_function_counter = from.bounded_function_counter;
  to.series_flags = from.series_flags;
  to.local_values_lookup = from.local_values_lookup;
  to.default_graphic_attributes = from.default_graphic_attributes;
  to.epsilon = from.epsilon;
  to.proba_epsilon = from.proba_epsilon;
  to.factor_with_sqrt = from.factor_with_sqrt;
  to.auto_name_points = from.auto_name_points;
  to.interactive_echo = from.interactive_echo;
  to.show_axes = from.show_axes;
  to.spreadsheet_eval_row = from.spreadsheet_eval_row;
  to.spreadsheet_eval_column = from.spreadsheet_eval_column;
  to.spreadsheet_print_row = from.spreadsheet_print_row;
  to.spreadsheet_print_column = from.spreadsheet_print_column;
  to.all_trig_solutions = from.all_trig_solutions;
  to.ntl_on = from.ntl_on;
  to.program_eval_level = from.program_eval_level;
  to.eval_level = from.eval_level;
  // With the seed copied, the clone's next draws repeat those the source would give from this
  // point.
  to.random_seed = from.random_seed;
  to.language = from.language;
  to.rootof_eval_limit = from.rootof_eval_limit;
  to.sum_max_terms = from.sum_max_terms;
  to.turtle = from.turtle;
  to.float_format = from.float_format;
  to.turtle_history = from.turtle_history;
}

// ---------------------------------------------------------------------------
// Contexts

eval_context::eval_context()
    : top(this),
      parent(nullptr),
      settings(new eval_settings),
      quoted_names(&own_quoted_names_),
      owns_settings_(true) {
  // Only this constructor enters a context in the list; the child constructor below does not.
  register_context(this);
}

// A child copies the settings and quoted-name pointers, so the context that owns them must outlive
// it. The top is taken from the parent, so a grandchild points straight at the top level rather
// than at its parent. Histories and symbols are not copied.
eval_context::eval_context(eval_context* parent_context)
    : top(parent_context->top ? parent_context->top : parent_context),
      parent(parent_context),
      settings(parent_context->settings),
      reserved_word(parent_context->reserved_word),
      quoted_names(parent_context->quoted_names),
      owns_settings_(false) {}

eval_context::~eval_context() {
  // Borrowed records are left to their owner. Without this test a child would delete the settings
  // its parent still uses.
  if (owns_settings_) delete settings;
  // A child is never registered; a context that a shallow copy turned into
  // a child still leaves the list, so that it never holds a dead address.
  unregister_context(this);
}

// Builds a context in storage the caller supplies, which must be large enough and suitably
// aligned. eval_context_destroy ends its life without freeing that storage.
void eval_context_construct(eval_context* ctx) { new (ctx) eval_context(); }

void eval_context_destroy(eval_context* ctx) {
  // A null pointer or a context with a parent is left untouched.
  if (!ctx || ctx->parent) return;
  ctx->~eval_context();
}

// Returns a new top-level context that the caller must delete. It has its own settings record,
// empty quoted names of its own and new histories, even when the source is a child, since its
// parent stays null.
eval_context* eval_context_clone(const eval_context* from) {
  eval_context* ctx = new eval_context;
  if (from && from->settings) {
    eval_settings_copy(*ctx->settings, *from->settings);
  } else {
    // The fallbacks give every copied setting except the turtle, its
    // history and the float format, which keep a new record's defaults.
    const turtle_state turtle = ctx->settings->turtle;
    // These copies must be taken before eval_settings_copy, which overwrites all three fields.
    const std::vector<turtle_state> history = ctx->settings->turtle_history;
    const std::string format = ctx->settings->float_format;
    eval_settings_copy(*ctx->settings, fallbacks().settings);
    ctx->settings->turtle = turtle;
    ctx->settings->turtle_history = history;
    ctx->settings->float_format = format;
  }
  if (from) ctx->symbols = from->symbols;
  return ctx;
}

// Unlike eval_context_clone, this takes over no symbols and keeps none of the new record's turtle
// or float format defaults. The caller must delete the result.
eval_context* eval_context_clone_settings(const eval_context* from) {
  eval_context* ctx = new eval_context;
  eval_settings_copy(*ctx->settings, eval_context_settings(from));
  return ctx;
}

void eval_context_shallow_copy(eval_context* to, const eval_context* from) {
  // Copying a context onto itself would clear its ownership flag below, and its record would then
  // not be deleted.
  if (to == from) return;
  // The record *to owned would otherwise be lost when its pointer is
  // overwritten.
  if (to->owns_settings_ && to->settings != from->settings) delete to->settings;
  to->symbols = from->symbols;
  // History lookups follow top, so from here on they reach the histories of the source's top
  // level. The histories stored in the target itself are not changed.
  to->top = from->top ? from->top : const_cast<eval_context*>(from);
  to->parent = from->parent;
  to->settings = from->settings;
  to->reserved_word = from->reserved_word;
  to->quoted_names = from->quoted_names;
  // The record now belongs to someone else, so its owner must outlive this context.
  to->owns_settings_ = false;
}

// The result can be modified although ctx is const. An entry added through a grandchild lands in
// the history of the top-level context.
vecteur* eval_context_input_history(const eval_context* ctx) {
  if (!ctx) return &fallbacks().input_history;
  return &const_cast<eval_context*>(history_owner(ctx))->input_history;
}

vecteur* eval_context_output_history(const eval_context* ctx) {
  if (!ctx) return &fallbacks().output_history;
  return &const_cast<eval_context*>(history_owner(ctx))->output_history;
}

// ---------------------------------------------------------------------------
// Accessors

eval_settings& eval_context_fallback_settings() { return fallbacks().settings; }

// Defines a setter alone; ZARN_SETTER(int, eval_level) gives eval_context_set_eval_level. The
// setter returns the value as stored.
#define ZARN_SETTER(type, field)                                                \
  type eval_context_set_##field(type value, const eval_context* ctx) {          \
    return eval_context_settings(ctx).field = value;                            \
  }
// Defines a setter and an accessor returning a reference, so callers can also assign through it. A
// const context is no obstacle, because the record is reached through a pointer. The field
// argument must be the exact member name, since it is pasted into the function names and used to
// reach the member.
#define ZARN_SETTING_ACCESSORS(type, field)                                                         \
  type& eval_context_##field(const eval_context* ctx) { return eval_context_settings(ctx).field; } \
  type eval_context_set_##field(type value, const eval_context* ctx) {                             \
    return eval_context_settings(ctx).field = value;                                               \
  }
ZARN_SETTER(int, syntax_mode)
ZARN_SETTING_ACCESSORS(int, decimal_digits)
ZARN_SETTING_ACCESSORS(int, scientific_format)
ZARN_SETTING_ACCESSORS(int, integer_format)
ZARN_SETTING_ACCESSORS(bool, reim_expand)
ZARN_SETTING_ACCESSORS(bool, ln_abs_antiderivative)
ZARN_SETTING_ACCESSORS(bool, abs_by_re_im)
ZARN_SETTING_ACCESSORS(bool, complex_mode)
ZARN_SETTING_ACCESSORS(bool, complex_variables)
ZARN_SETTING_ACCESSORS(bool, increasing_power)
ZARN_SETTING_ACCESSORS(bool, approx_mode)
ZARN_SETTING_ACCESSORS(bool, angle_radian)
ZARN_SETTER(bool, variables_as_files)
ZARN_SETTING_ACCESSORS(int, bounded_function_counter)
ZARN_SETTING_ACCESSORS(int, series_flags)
ZARN_SETTER(bool, local_values_lookup)
ZARN_SETTING_ACCESSORS(int, default_graphic_attributes)
ZARN_SETTING_ACCESSORS(double, epsilon)
ZARN_SETTING_ACCESSORS(bool, factor_with_sqrt)
ZARN_SETTING_ACCESSORS(bool, auto_name_points)
ZARN_SETTING_ACCESSORS(bool, interactive_echo)
ZARN_SETTING_ACCESSORS(int, show_axes)
ZARN_SETTING_ACCESSORS(int, spreadsheet_eval_row)
ZARN_SETTING_ACCESSORS(int, spreadsheet_eval_column)
ZARN_SETTING_ACCESSORS(int, spreadsheet_print_row)
ZARN_SETTING_ACCESSORS(int, spreadsheet_print_column)
ZARN_SETTING_ACCESSORS(bool, all_trig_solutions)
ZARN_SETTING_ACCESSORS(bool, ntl_on)
ZARN_SETTER(int, program_eval_level)
ZARN_SETTER(int, eval_level)
ZARN_SETTING_ACCESSORS(int, random_seed)
ZARN_SETTING_ACCESSORS(int, language)
ZARN_SETTING_ACCESSORS(int, rootof_eval_limit)
#undef ZARN_SETTING_ACCESSORS
#undef ZARN_SETTER

int& eval_context_latex_program_style(const eval_context* ctx) {
  return eval_context_settings(ctx).latex_program_style;
}
double& eval_context_proba_epsilon(const eval_context* ctx) { return eval_context_settings(ctx).proba_epsilon; }
int& eval_context_sum_max_terms(const eval_context* ctx) { return eval_context_settings(ctx).sum_max_terms; }
double& eval_context_last_eval_time(const eval_context* ctx) { return eval_context_settings(ctx).last_eval_time; }
turtle_state& eval_context_turtle(const eval_context* ctx) { return eval_context_settings(ctx).turtle; }
std::vector<turtle_state>& eval_context_turtle_history(const eval_context* ctx) {
  return eval_context_settings(ctx).turtle_history;
}
std::string& eval_context_float_format(const eval_context* ctx) { return eval_context_settings(ctx).float_format; }

std::ostream& eval_context_log_stream(const eval_context* ctx) {
  // A null stream is allowed and sends the log to the standard error stream, so callers need no
  // test.
  std::ostream* log = eval_context_settings(ctx).log_stream;
  return log ? *log : std::cerr;
}

std::ostream* eval_context_set_log_stream(std::ostream* stream, const eval_context* ctx) {
  // Only the pointer is kept. The caller must keep the stream alive until another one is installed
  // or the record is gone.
  return eval_context_settings(ctx).log_stream = stream;
}


// The scanner and parser state lives in the settings record, so a context and its children share
// one state. A parse started through a child changes what its parent sees. Clones keep the state
// of a new record, since eval_settings_copy leaves these fields out.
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
// This and the three getters after it return copies, so changing the result has no effect on the
// record. Use the setters or the append functions for that.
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
// Both append functions extend the buffer in place; eval_context_set_lexer_text_buffer with an
// empty text starts it afresh.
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

// ---------------------------------------------------------------------------
// Operations on the context

bool eval_context_reset_eval_level(const eval_context* ctx) {
  // Assigns through the reference, so contexts sharing this record are reset with it.
  eval_context_eval_level(ctx) = default_eval_level;
  // The process-wide binding level is reset for the null context only; a reset of another context
  // leaves it alone.
  if (!ctx) local_binding_level = 0;
  eval_context_local_values_lookup(ctx) = true;
  return true;
}

// The seed setting holds the generator's whole 32-bit state, so the
// sequence depends on the seed setting only. The first draw after a seed s
// is the one the C library generator gives after srand(s). The state moves
// on by the generator's own step: storing the 15-bit draw back as the seed
// made every sequence fall into a cycle of a few hundred draws (random
// matrices with repeated rows, repeated evaluation points).
int random_draw(const eval_context* ctx) {
  // A reference into the record, so the assignment below is what moves the sequence on for the
  // next call.
  int& seed = eval_context_random_seed(ctx);
  // Going through unsigned keeps a negative seed within 32 bits: -1 becomes 4294967295, even where
  // long has 64 bits.
  unsigned long state = static_cast<unsigned>(seed);
  const int draw = crt_rand_next(state);
  // Cuts the state to 32 bits before storing it, since unsigned long may be wider.
  seed = static_cast<int>(static_cast<unsigned>(state));
  return draw;
}

// One step of x*x + c modulo n. With c = 1 and n = 15, 2 gives 5, and 5 gives 26 mod 15 = 11.
gen pollard_rho_step(const gen& x, const gen& c, const gen& n) { return gen_irem(gen_add(gen_mul(x, x), c), n); }

// Positions count from 1, so that 0 can mean "not found". The list must end with a null pointer,
// the only thing that stops the search; a null item therefore gives 0.
int null_terminated_list_position(const void* const* list, const void* item) {
  for (int i = 0; list[i]; ++i)
    if (list[i] == item) return i + 1;
  return 0;
}

// Gives the first match, counted from 1: 7 in {4, 7, 7} gives 2. An absent value or an empty
// vector gives 0.
int word_vector_position(const std::vector<int>& v, int value) {
  for (std::size_t i = 0; i < v.size(); ++i)
    if (v[i] == value) return static_cast<int>(i) + 1;
  return 0;
}

bool double_is_undef(double d) { return std::isnan(d); }
bool double_is_infinite(double d) { return std::isinf(d); }

gen protected_eval_copy(const gen& e, int level, eval_context* ctx) { return protected_eval(e, level, ctx); }

namespace {

// Not owned: the front end must stay alive while it is installed. Installing null removes it, and
// the functions below then do nothing or report -1.
const debugger_front_end* installed_front_end = nullptr;

}  // namespace

void set_debugger_front_end(const debugger_front_end* front_end) { installed_front_end = front_end; }

// -1 stands for "no front end"; otherwise the front end's own answer is passed on.
int debugger_connection_state() { return installed_front_end ? installed_front_end->connection_state() : -1; }

void debugger_notify(int code) {
  if (installed_front_end) installed_front_end->notify(code);
}

void debugger_pause(int milliseconds) {
  if (installed_front_end) installed_front_end->pause(milliseconds);
}

std::string syntax_mode_name(int mode) {
  switch (mode) {
    case 0: return "pelq";
    case 1: return "maple";
    case 2: return "mupad";
    case 3: return "ti";
    // An unlisted mode is given as its number, so 7 becomes "7".
    default: return std::to_string(mode);
  }
}

}  // namespace zarn
