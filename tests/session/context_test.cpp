// Evaluation contexts and their settings record: defaults of a new record
// and of the process-wide fallbacks, the null-context rule of the accessors,
// child contexts, clones and shallow copies, histories, the context list,
// and the small operations kept with the context.
#include "session/context.h"

#include <gmp.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <set>
#include <string>

#include "platform/crt_rand.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {
namespace {

// ---------------------------------------------------------------------------
// Defaults

// One setting seen as a number, read through its getter.
struct setting_case {
  const char* name;
  // Called with a real context and with null, so one row checks both the record's own field and
  // the process-wide fallback.
  std::function<double(const eval_context*)> read;
  // Expected from a context just constructed, before any setter has run.
  double new_default;
  // Expected from the null context. It differs from new_default in three rows: factor_with_sqrt (1
  // against 0) and the spreadsheet evaluation row and column (-1 against 0).
  double process_default;
};

// T is deduced from the getter's return type, so getters of different field types fit one table.
// The getter is captured as a plain function pointer, and its result is converted to double: a
// flag reads as 0 or 1, and an int keeps its exact value.
template <class T>
std::function<double(const eval_context*)> reader(T& (*getter)(const eval_context*)) {
  return [getter](const eval_context* ctx) { return static_cast<double>(getter(ctx)); };
}

// The table is built on the first call and kept for the rest of the run; callers get a reference
// to it. Columns follow the order of setting_case: name, reader, value in a new record, value for
// the null context. A new setting needs one row here to be covered by the defaults test.
const std::vector<setting_case>& setting_cases() {
  static const std::vector<setting_case> cases = {
      {"syntax_mode", reader(eval_context_syntax_mode), 0, 0},
      {"decimal_digits", reader(eval_context_decimal_digits), 12, 12},
      {"scientific_format", reader(eval_context_scientific_format), 0, 0},
      {"integer_format", reader(eval_context_integer_format), 0, 0},
      {"latex_program_style", reader(eval_context_latex_program_style), 0, 0},
      {"reim_expand", reader(eval_context_reim_expand), 1, 1},
      {"ln_abs_antiderivative", reader(eval_context_ln_abs_antiderivative), 1, 1},
      {"abs_by_re_im", reader(eval_context_abs_by_re_im), 1, 1},
      {"complex_mode", reader(eval_context_complex_mode), 0, 0},
      {"complex_variables", reader(eval_context_complex_variables), 0, 0},
      {"increasing_power", reader(eval_context_increasing_power), 0, 0},
      {"approx_mode", reader(eval_context_approx_mode), 0, 0},
      {"angle_radian", reader(eval_context_angle_radian), 1, 1},
      {"variables_as_files", reader(eval_context_variables_as_files), 0, 0},
      {"bounded_function_counter", reader(eval_context_bounded_function_counter), 0, 0},
      {"series_flags", reader(eval_context_series_flags), 3, 3},
      {"local_values_lookup", reader(eval_context_local_values_lookup), 1, 1},
      {"default_graphic_attributes", reader(eval_context_default_graphic_attributes), 0, 0},
      {"epsilon", reader(eval_context_epsilon), 1e-10, 1e-10},
      {"proba_epsilon", reader(eval_context_proba_epsilon), 1e-15, 1e-15},
      {"factor_with_sqrt", reader(eval_context_factor_with_sqrt), 1, 0},
      {"auto_name_points", reader(eval_context_auto_name_points), 1, 1},
      {"interactive_echo", reader(eval_context_interactive_echo), 1, 1},
      {"show_axes", reader(eval_context_show_axes), 1, 1},
      {"spreadsheet_eval_row", reader(eval_context_spreadsheet_eval_row), -1, 0},
      {"spreadsheet_eval_column", reader(eval_context_spreadsheet_eval_column), -1, 0},
      {"spreadsheet_print_row", reader(eval_context_spreadsheet_print_row), 0, 0},
      {"spreadsheet_print_column", reader(eval_context_spreadsheet_print_column), 0, 0},
      {"all_trig_solutions", reader(eval_context_all_trig_solutions), 0, 0},
      {"ntl_on", reader(eval_context_ntl_on), 1, 1},
      {"program_eval_level", reader(eval_context_program_eval_level), 1, 1},
      {"eval_level", reader(eval_context_eval_level), 25, 25},
      {"random_seed", reader(eval_context_random_seed), 123457, 123457},
      {"language", reader(eval_context_language), 0, 0},
      {"rootof_eval_limit", reader(eval_context_rootof_eval_limit), 3, 3},
      {"sum_max_terms", reader(eval_context_sum_max_terms), 100000, 100000},
      {"last_eval_time", reader(eval_context_last_eval_time), 0, 0},
  };
  return cases;
}

// The null-context half reads process-wide state that other tests in this program also write. It
// holds because those tests put the fallbacks back before they end; a new test that changes a
// fallback has to do the same.
TEST(SettingsDefaults, NewRecordAndProcessWideFallbacks) {
  eval_context ctx;
  for (const setting_case& c : setting_cases()) {
    // The comparison is exact, with no tolerance. This works for values such as 1e-10 because both
    // sides are the same double, not the result of a calculation.
    EXPECT_EQ(c.read(&ctx), c.new_default) << c.name;
    EXPECT_EQ(c.read(nullptr), c.process_default) << c.name;
  }
  // The values that do not fit the numeric table are the same for a new record and for the
  // fallbacks, so one loop body checks both.
  const eval_context* const contexts[] = {&ctx, nullptr};
  for (const eval_context* context : contexts) {
    EXPECT_EQ(&eval_context_log_stream(context), &std::cerr);
    EXPECT_EQ(eval_context_float_format(context), "");
    EXPECT_TRUE(eval_context_function_name_stack(context).empty());
    const gen parsed = eval_context_parsed_result(context);
    EXPECT_EQ(parsed.type, _SMALLINT_);
    EXPECT_EQ(parsed.val, 0);
    // The turtle starts at (150, 150) heading along +x, pen down, visible,
    // size 10, colour 0; its history holds one copy of it.
    const turtle_state& t = eval_context_turtle(context);
    EXPECT_EQ(t.x, 150.0);
    EXPECT_EQ(t.y, 150.0);
    EXPECT_EQ(t.heading, 0.0);
    EXPECT_TRUE(t.visible && t.pen_down);
    EXPECT_EQ(t.size, 10);
    EXPECT_EQ(t.colour, 0);
    EXPECT_EQ(t.figure, 0);
    EXPECT_EQ(t.text, "");
    // Fatal on a wrong size, because the next check indexes the first element.
    ASSERT_EQ(eval_context_turtle_history(context).size(), 1u);
    EXPECT_EQ(eval_context_turtle_history(context)[0].size, 10);
    // The debugger may be used, nothing else is switched on.
    const debug_state* d = eval_context_debug_state(context);
    // Fatal on null, because the checks below read through the pointer.
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->debug_allowed);
    EXPECT_FALSE(d->debug_mode || d->sst_mode || d->sst_in_mode);
    EXPECT_EQ(d->current_instruction, 0);
    EXPECT_EQ(d->indentation, 0);
    EXPECT_TRUE(d->call_stack.empty() && d->breakpoints.empty() && d->watches.empty());
  }
  // Equal contents are not enough: the two must be separate objects, or debugging in one context
  // would show up in the null context.
  EXPECT_NE(eval_context_debug_state(&ctx), eval_context_debug_state(nullptr));
}

TEST(SettingsDefaults, ProcessWideValues) {
  EXPECT_EQ(default_eval_level, 25);
  // Addresses are compared, not values: both names must refer to one object, so that a change made
  // through either name is seen through the other. The same holds for the file extension below.
  EXPECT_EQ(&secure_mode_flag, &secure_mode);
  EXPECT_EQ(&variables_file_extension, &variable_file_suffix);
  EXPECT_EQ(variables_file_extension, ".cas");
  EXPECT_EQ(configuration_file_name, "pelq.rc");
  EXPECT_EQ(debug_infolevel, 0);
  EXPECT_EQ(debugger_connection_state(), -1);
  // Position 0 is held by a null entry, so contexts are listed from position 1 on. Using at()
  // makes an empty list raise an exception instead of reading out of bounds.
  EXPECT_EQ(context_list().at(0), nullptr);
}

// ---------------------------------------------------------------------------
// Where the accessors read and write

TEST(SettingsAccessors, SettersStoreWhereTheGettersReadAndReturnTheValue) {
  eval_context ctx;
  // Kept so that the process-wide value can be put back once the null-context writes have been
  // checked.
  const int saved_digits = eval_context_decimal_digits(nullptr);
  EXPECT_EQ(eval_context_set_decimal_digits(20, &ctx), 20);
  EXPECT_EQ(eval_context_decimal_digits(&ctx), 20);
  EXPECT_EQ(eval_context_decimal_digits(nullptr), saved_digits);  // the fallback is untouched

  EXPECT_EQ(eval_context_set_decimal_digits(7, nullptr), 7);
  EXPECT_EQ(eval_context_decimal_digits(nullptr), 7);
  EXPECT_EQ(eval_context_decimal_digits(&ctx), 20);  // a context's own record is untouched
  // Every later null-context caller sees the change.
  eval_context other;
  // A new record starts from its own default of 12 although the fallback is 7 at this moment:
  // constructing a context does not take over the current fallbacks.
  EXPECT_EQ(eval_context_decimal_digits(&other), 12);
  EXPECT_EQ(eval_context_decimal_digits(nullptr), 7);
  // Assigns through the reference that the getter returns. Without this step the defaults test
  // would find 7 instead of 12 if it ran later.
  eval_context_decimal_digits(nullptr) = saved_digits;

  EXPECT_TRUE(eval_context_set_approx_mode(true, &ctx));
  EXPECT_TRUE(eval_context_approx_mode(&ctx));
  // The setter's result is the stored value, not a sign of success, so storing false gives false.
  EXPECT_FALSE(eval_context_set_approx_mode(false, &ctx));
  EXPECT_EQ(eval_context_set_epsilon(1e-3, &ctx), 1e-3);
  EXPECT_EQ(eval_context_epsilon(&ctx), 1e-3);
  // The getters give the field itself.
  eval_context_show_axes(&ctx) = 0;
  // Reading the field through the whole record shows that the write through the getter's reference
  // reached the record itself and not a copy.
  EXPECT_EQ(eval_context_settings(&ctx).show_axes, 0);
}

TEST(SettingsAccessors, AContextWithoutSettingsBehavesLikeTheNullContext) {
  eval_context ctx;
  // The record is detached, not released; this pointer is what keeps it reachable while ctx has
  // none.
  eval_settings* own = ctx.settings;
  ctx.settings = nullptr;
  // Comparing addresses shows that the very same fallback object is used. Equal values would prove
  // little, since most defaults are alike in both places.
  EXPECT_EQ(&eval_context_settings(&ctx), &eval_context_settings(nullptr));
  EXPECT_EQ(&eval_context_epsilon(&ctx), &eval_context_epsilon(nullptr));
  EXPECT_EQ(&eval_context_function_name_stack(&ctx), &eval_context_function_name_stack(nullptr));
  EXPECT_EQ(eval_context_debug_state(&ctx), eval_context_debug_state(nullptr));
  EXPECT_EQ(&eval_context_lexer_line(&ctx), &eval_context_lexer_line(nullptr));
  // The value 0 is the process-wide one; a new record would give -1. The next check works the same
  // way, with false where a new record has true.
  EXPECT_EQ(eval_context_spreadsheet_eval_row(&ctx), 0);
  EXPECT_FALSE(eval_context_factor_with_sqrt(&ctx));
  // The histories do not depend on the settings record.
  EXPECT_EQ(eval_context_input_history(&ctx), &ctx.input_history);
  // Given back before ctx is destroyed, so that the record has its owner again when the destructor
  // runs.
  ctx.settings = own;
}

TEST(SettingsAccessors, LogStream) {
  eval_context ctx;
  // The context stores this stream's address and does not copy the stream, so the stream has to
  // live as long as anything logs through ctx.
  std::ostringstream log;
  EXPECT_EQ(eval_context_set_log_stream(&log, &ctx), &log);
  eval_context_log_stream(&ctx) << "line";
  EXPECT_EQ(log.str(), "line");
  EXPECT_EQ(&eval_context_log_stream(nullptr), &std::cerr);
  // A record holding no stream writes to the standard error stream.
  eval_context_set_log_stream(nullptr, &ctx);
  EXPECT_EQ(&eval_context_log_stream(&ctx), &std::cerr);
}

TEST(SettingsAccessors, CopyLeavesOutThePerSessionState) {
  eval_settings from;
  from.decimal_digits = 30;
  from.factor_with_sqrt = false;
  from.random_seed = 5;
  from.float_format = "f3";
  from.turtle.x = 10;
  // A new record already holds one turtle in its history, so this makes two, the size expected in
  // the copy.
  from.turtle_history.push_back(from.turtle);
  std::ostringstream log;
  from.log_stream = &log;
  from.parsed_result = gen(9);
  from.lexer_line = 40;
  from.last_eval_time = 2.5;
  const std::string name = "cmd";
  // The stack holds pointers to names, not strings, so the name must outlive any use of the entry.
  from.function_name_stack.push_back(&name);
  from.debugger->debug_mode = true;

  eval_settings to;
  // The destination comes first, the source second.
  eval_settings_copy(to, from);
  EXPECT_EQ(to.decimal_digits, 30);
  EXPECT_FALSE(to.factor_with_sqrt);
  EXPECT_EQ(to.random_seed, 5);
  EXPECT_EQ(to.float_format, "f3");
  EXPECT_EQ(to.turtle.x, 10);
  EXPECT_EQ(to.turtle_history.size(), 2u);
  // Not copied:
  EXPECT_EQ(to.log_stream, &std::cerr);
  EXPECT_EQ(to.parsed_result.val, 0);
  EXPECT_EQ(to.lexer_line, 1);
  EXPECT_EQ(to.last_eval_time, 0.0);
  EXPECT_TRUE(to.function_name_stack.empty());
  EXPECT_FALSE(to.debugger->debug_mode);
  // Each record has its own debugger object. Copying the pointer instead would let a debugging
  // session in one record switch modes in the other.
  EXPECT_NE(to.debugger.get(), from.debugger.get());
}

// ---------------------------------------------------------------------------
// Contexts

TEST(Contexts, ChildrenShareSettingsAndHistoriesButNotSymbols) {
  eval_context top;
  top.symbols["a"] = gen(1);
  top.input_history.push_back(gen(5));
  {
    // A child takes the settings pointer and the quoted names of its parent but starts with an
    // empty symbol table. The histories are reached through the top-level context, not through the
    // child's own fields.
    eval_context child(&top);
    EXPECT_EQ(child.parent, &top);
    EXPECT_EQ(child.top, &top);
    EXPECT_EQ(child.settings, top.settings);
    EXPECT_EQ(child.quoted_names, top.quoted_names);
    EXPECT_TRUE(child.symbols.empty());
    EXPECT_EQ(eval_context_input_history(&child), eval_context_input_history(&top));
    EXPECT_EQ(eval_context_output_history(&child), eval_context_output_history(&top));
    EXPECT_EQ(eval_context_debug_state(&child), eval_context_debug_state(&top));
    // A grandchild still reaches the top level.
    eval_context grandchild(&child);
    // The top pointer skips the child in between, so the histories are found in one step however
    // deep the nesting is.
    EXPECT_EQ(grandchild.top, &top);
    EXPECT_EQ(eval_context_input_history(&grandchild), &top.input_history);

    // Written through the child but stored in the shared record, so the value 33 is still found
    // through the parent after the child is gone.
    eval_context_set_decimal_digits(33, &child);
    // Lands in the output history of the top-level context, which is why one entry with the value
    // 6 is found there later.
    eval_context_output_history(&child)->push_back(gen(6));
    // Goes to the child's own table: the parent's symbol of the same name keeps the value 1.
    child.symbols["a"] = gen(2);
  }
  // Destroying the children left the parent's settings and histories intact.
  EXPECT_EQ(eval_context_decimal_digits(&top), 33);
  ASSERT_EQ(top.input_history.size(), 1u);
  ASSERT_EQ(top.output_history.size(), 1u);
  EXPECT_EQ(top.output_history[0].val, 6);
  EXPECT_EQ(top.symbols["a"].val, 1);
  // Reads through the debugger pointer once the children are gone, so the record they shared must
  // still be alive.
  EXPECT_EQ(eval_context_debug_state(&top)->debug_allowed, true);
}

TEST(Contexts, TheNullContextHasProcessWideHistories) {
  vecteur* in = eval_context_input_history(nullptr);
  vecteur* out = eval_context_output_history(nullptr);
  // Repeated calls must give the same object; a history made anew at each call would lose what was
  // pushed.
  EXPECT_EQ(in, eval_context_input_history(nullptr));
  EXPECT_EQ(out, eval_context_output_history(nullptr));
  EXPECT_NE(in, out);
  eval_context ctx;
  EXPECT_NE(eval_context_input_history(&ctx), in);
  // The size is compared with its starting value, since code run earlier may have left entries in
  // this process-wide history.
  const std::size_t before = in->size();
  in->push_back(gen(1));
  EXPECT_EQ(eval_context_input_history(nullptr)->size(), before + 1);
  EXPECT_TRUE(eval_context_input_history(&ctx)->empty());
  // Takes the entry out again, so later users of the null context find the history as it was.
  in->pop_back();
}

TEST(Contexts, ContextListFollowsConstructionAndDestruction) {
  // A copy, not a reference: the list itself changes with each top-level context made or deleted
  // below.
  const std::vector<eval_context*> before = context_list();
  // Made with new so that the order of destruction can be chosen. Deleting the older one first
  // checks removal from the middle of the list, not just from its end.
  eval_context* first = new eval_context;
  eval_context* second = new eval_context;
  ASSERT_EQ(context_list().size(), before.size() + 2);
  EXPECT_EQ(context_list()[before.size()], first);
  EXPECT_EQ(context_list()[before.size() + 1], second);
  {
    eval_context child(second);  // children are not listed
    EXPECT_EQ(context_list().size(), before.size() + 2);
  }
  delete first;
  // After the first deletion the second context moves up one place, with no gap left where the
  // first one was.
  std::vector<eval_context*> expected = before;
  expected.push_back(second);
  EXPECT_EQ(context_list(), expected);
  delete second;
  EXPECT_EQ(context_list(), before);
  EXPECT_EQ(context_list()[0], nullptr);
}

TEST(Contexts, ConstructAndDestroyInPlace) {
  // Raw bytes of the right size and alignment. No constructor runs for them, so the context exists
  // only between the construct and destroy calls below.
  alignas(eval_context) unsigned char storage[sizeof(eval_context)];
  eval_context* ctx = reinterpret_cast<eval_context*>(storage);
  // Counted before construction, since constructing a top-level context adds it to the list.
  const std::size_t listed = context_list().size();
  eval_context_construct(ctx);
  EXPECT_EQ(ctx->top, ctx);
  EXPECT_EQ(ctx->parent, nullptr);
  EXPECT_EQ(ctx->reserved_word, 0);
  ASSERT_NE(ctx->quoted_names, nullptr);
  EXPECT_TRUE(ctx->quoted_names->empty());
  EXPECT_EQ(eval_context_decimal_digits(ctx), 12);
  EXPECT_EQ(context_list().back(), ctx);
  // Has to be called by hand, because the byte array has no destructor that would do it. Left out,
  // the list would keep a pointer into this function's stack after it returns.
  eval_context_destroy(ctx);
  EXPECT_EQ(context_list().size(), listed);
}

TEST(Contexts, ClonesCopySettingsAndSymbols) {
  eval_context from;
  from.symbols["v"] = gen(4);
  from.input_history.push_back(gen(1));
  eval_context_set_decimal_digits(21, &from);
  eval_context_float_format(&from) = "e4";
  std::ostringstream log;
  eval_context_set_log_stream(&log, &from);

  // The clone is a heap object that the caller deletes. It is a top-level context of its own with
  // a separate settings record, unlike a child, which shares its parent's.
  eval_context* clone = eval_context_clone(&from);
  EXPECT_EQ(clone->top, clone);
  EXPECT_NE(clone->settings, from.settings);
  EXPECT_EQ(eval_context_decimal_digits(clone), 21);
  EXPECT_EQ(eval_context_float_format(clone), "e4");
  // The log stream is among the fields a settings copy leaves out, so the clone falls back to the
  // standard error stream although the source logs elsewhere.
  EXPECT_EQ(&eval_context_log_stream(clone), &std::cerr);
  EXPECT_EQ(clone->symbols.at("v").val, 4);
  EXPECT_TRUE(eval_context_input_history(clone)->empty());
  delete clone;

  // Copies the settings as the full clone does but leaves the symbol table empty.
  eval_context* settings_only = eval_context_clone_settings(&from);
  EXPECT_EQ(eval_context_decimal_digits(settings_only), 21);
  EXPECT_TRUE(settings_only->symbols.empty());
  delete settings_only;

  // From the null context: the fallbacks, less the turtle, its history and
  // the float format.
  const std::string saved_format = eval_context_float_format(nullptr);
  // This and the turtle position are moved away from their defaults first; otherwise a copy and an
  // omission would look the same in the clone.
  eval_context_float_format(nullptr) = "g5";
  eval_context_turtle(nullptr).x = 7;
  eval_context* from_null = eval_context_clone(nullptr);
  // False is the process-wide value, while a new record has true, so this shows that the fallbacks
  // were copied. The evaluation row below shows the same with 0 instead of -1.
  EXPECT_FALSE(eval_context_factor_with_sqrt(from_null));
  EXPECT_EQ(eval_context_spreadsheet_eval_row(from_null), 0);
  EXPECT_EQ(eval_context_float_format(from_null), "");
  EXPECT_EQ(eval_context_turtle(from_null).x, 150.0);
  EXPECT_TRUE(from_null->symbols.empty());
  delete from_null;
  eval_context_float_format(nullptr) = saved_format;
  // The turtle is put back to its starting position, not to a saved value, so a changed default
  // has to be changed here too.
  eval_context_turtle(nullptr).x = 150.0;
}

TEST(Contexts, AShallowCopySharesAndOwnsNothing) {
  // Declared before the copy, so it is destroyed after it: the copy points into this context for
  // its whole life.
  eval_context from;
  from.symbols["s"] = gen(2);
  eval_context to;  // its own record is released by the copy
  eval_context_shallow_copy(&to, &from);
  EXPECT_EQ(to.settings, from.settings);
  // The copy's top is the source and not the copy itself, so history lookups end in the source's
  // fields.
  EXPECT_EQ(to.top, &from);
  EXPECT_EQ(to.quoted_names, from.quoted_names);
  EXPECT_EQ(eval_context_input_history(&to), &from.input_history);
  EXPECT_EQ(to.symbols.at("s").val, 2);
  // Made into a child as parameter binding does: a table of its own.
  to.symbols.clear();
  to.parent = &from;
  // Writes through the copy to the shared record, which is why the source reads 2 afterwards.
  eval_context_set_language(2, &to);
  EXPECT_EQ(eval_context_language(&from), 2);
  // Destroying `to` (at the end of the scope, before `from`) must not free
  // the shared record: the sanitizer build would report it.
}

// ---------------------------------------------------------------------------
// Operations kept with the context

TEST(ContextOperations, ResetEvalLevel) {
  eval_context ctx;
  // This and the next two lines move the state away from what a reset gives, so that a reset doing
  // nothing would be noticed.
  eval_context_eval_level(&ctx) = 3;
  eval_context_local_values_lookup(&ctx) = false;
  local_binding_level = 4;
  EXPECT_TRUE(eval_context_reset_eval_level(&ctx));
  EXPECT_EQ(eval_context_eval_level(&ctx), default_eval_level);
  EXPECT_TRUE(eval_context_local_values_lookup(&ctx));
  EXPECT_EQ(local_binding_level, 4);  // only the null context resets it

  const int saved_default = default_eval_level;
  // With 9 instead of the usual 25, the check below proves that a reset reads this variable when
  // called and does not use a fixed number.
  default_eval_level = 9;
  eval_context_eval_level(nullptr) = 2;
  eval_context_local_values_lookup(nullptr) = false;
  EXPECT_TRUE(eval_context_reset_eval_level(nullptr));
  EXPECT_EQ(eval_context_eval_level(nullptr), 9);
  EXPECT_TRUE(eval_context_local_values_lookup(nullptr));
  EXPECT_EQ(local_binding_level, 0);
  default_eval_level = saved_default;
  // The reset has left the fallback at 9. The local lookup flag needs no such step, as the reset
  // already set it to its default, true.
  eval_context_eval_level(nullptr) = saved_default;
}

// The seed setting is the generator's state: the first draw after a seed is
// the C library's draw after srand(seed), the next ones continue the same
// generator, and the state, not the 15-bit draw, is stored back.
TEST(ContextOperations, RandomDrawContinuesTheGeneratorFromTheSeed) {
  eval_context ctx;
  const int seed = 4321;
  eval_context_set_random_seed(seed, &ctx);
  // The reference draws come straight from the C library generator and are both taken before
  // random_draw is first called, so the expected sequence is undisturbed.
  crt_srand(seed);
  const int r1 = crt_rand();
  const int r2 = crt_rand();
  EXPECT_EQ(random_draw(&ctx), r1);
  EXPECT_EQ(random_draw(&ctx), r2);
  // After two draws the setting holds the generator's state, which has more bits than the draw
  // returned; equality would mean the draw had been stored.
  EXPECT_NE(eval_context_random_seed(&ctx), r2);
  EXPECT_NE(r1, r2);
  EXPECT_GE(r1, 0);
  EXPECT_LE(r1, crt_rand_max);
  // Storing the draw back as the seed fell into a cycle of a few hundred
  // draws; the generator's own sequence takes almost every 15-bit value.
  std::set<int> seen;
  // With 32768 possible values, 100000 even draws would leave about 5 percent unseen, so some
  // 31200 different ones are expected. The limit of 30000 leaves a margin, while a short cycle
  // would stay far below it.
  for (int k = 0; k < 100000; ++k) seen.insert(random_draw(&ctx));
  EXPECT_GT(seen.size(), 30000u);
  // The null context draws from the process-wide seed.
  const int saved = eval_context_random_seed(nullptr);
  eval_context_set_random_seed(seed, nullptr);
  // The same seed gives the same first draw whichever record holds it.
  EXPECT_EQ(random_draw(nullptr), r1);
  eval_context_set_random_seed(saved, nullptr);
}

// One step computes x*x + k modulo n. The cases go through small integers, big integers checked
// against GMP, and the generic remainder: there (2+i) squared plus 1 is 4+4i, which reduces modulo
// 5 to -1-i.
TEST(ContextOperations, PollardRhoStep) {
  // 2*2 + 1 = 5 is already below the modulus and comes back unchanged.
  EXPECT_EQ(pollard_rho_step(gen(2), gen(1), gen(8051)).val, 5);
  // 677*677 + 1 = 458330, and 458330 - 56*8051 = 7474. The product still fits an int, so the
  // expected value can be written in plain C++.
  EXPECT_EQ(pollard_rho_step(gen(677), gen(1), gen(8051)).val, (677 * 677 + 1) % 8051);
  // Beyond machine integers: compared with GMP.
  mpz_t zx, zn, expected;
  // About 1.2e20, too large for 64 bits. Its square, about 1.5e40, is far above the modulus of
  // about 1e24, so the reduction really takes place.
  mpz_init_set_str(zx, "123456789012345678901", 10);
  mpz_init_set_str(zn, "1000000000000000000000007", 10);
  mpz_init(expected);
  mpz_mul(expected, zx, zx);
  mpz_add_ui(expected, expected, 3);
  // All operands are positive, so truncated division gives the ordinary remainder between 0 and
  // the modulus.
  mpz_tdiv_r(expected, expected, zn);
  const gen r = pollard_rho_step(gen_from_mpz(zx), gen(3), gen_from_mpz(zn));
  // Fatal on another type, because the comparison below reads the result as a GMP integer.
  ASSERT_EQ(r.type, _BIGINT);
  EXPECT_EQ(mpz_cmp(gen_mpz(r), expected), 0);
  // mpz_clears takes a variable number of arguments and stops at the null pointer, which therefore
  // must stay last.
  mpz_clears(zx, zn, expected, nullptr);
  // The generic remainder: Gaussian integers, a zero modulus, and the
  // remainder's error for other values.
  EXPECT_EQ(text(pollard_rho_step(gen_from_complex_int(2, 1), gen(1), gen(5))), text(gen_from_complex_int(-1, -1)));
  // With a zero modulus nothing is reduced: the plain value 3*3 + 1 = 10 comes back.
  EXPECT_EQ(pollard_rho_step(gen(3), gen(1), gen(0)).val, 10);
  // A floating-point operand is refused with an error instead of being rounded.
  EXPECT_EQ(error_text([] { pollard_rho_step(gen(1.5), gen(1), gen(7)); }), "% Error: Bad Argument Type");
}

TEST(ContextOperations, SearchAndClassificationHelpers) {
  // All three hold 0, so a search that compared contents instead of addresses would give wrong
  // positions.
  int a = 0, b = 0, c = 0;
  // The final null ends the search; the function is given no length, so a list without it would be
  // read past its end.
  const void* list[] = {&a, &b, nullptr};
  // Positions count from 1, which leaves 0 free to mean that the pointer was not found.
  EXPECT_EQ(null_terminated_list_position(list, &a), 1);
  EXPECT_EQ(null_terminated_list_position(list, &b), 2);
  EXPECT_EQ(null_terminated_list_position(list, &c), 0);
  const void* empty[] = {nullptr};
  EXPECT_EQ(null_terminated_list_position(empty, &a), 0);

  // With duplicates the first one counts: 7 stands at positions 2 and 3, and 2 is returned.
  EXPECT_EQ(word_vector_position({4, 7, 7}, 7), 2);
  EXPECT_EQ(word_vector_position({4, 7, 7}, 4), 1);
  EXPECT_EQ(word_vector_position({4, 7, 7}, 5), 0);
  // An empty vector gives 0, the same answer as for a value that is absent.
  EXPECT_EQ(word_vector_position({}, 0), 0);

  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // NaN and infinity are kept apart: NaN is undefined but not infinite, and an infinity is the
  // reverse.
  EXPECT_TRUE(double_is_undef(nan));
  EXPECT_FALSE(double_is_undef(inf));
  EXPECT_FALSE(double_is_undef(0.0));
  EXPECT_TRUE(double_is_infinite(inf));
  EXPECT_TRUE(double_is_infinite(-inf));
  EXPECT_FALSE(double_is_infinite(nan));
  // Large but finite: the largest double is about 1.8e308.
  EXPECT_FALSE(double_is_infinite(1e308));
}

}  // namespace
}  // namespace zarn
