// The settings commands called directly: the integer-setting rule, the mode
// switches, epsilon, the session setup list and its reading back, the
// digits, the seed, and the printers of setting commands and nodisp.
#include "prog/settings_commands.h"

#include <gtest/gtest.h>

#include <array>
#include <ctime>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/crt_rand.h"
#include "prog/commands.h"
#include "session/context.h"
#include "session/session_archive.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/print.h"
#include "values/read_number.h"
#include "values/vecteur.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

// Calls the setting handlers directly with built values and checks both what they return and what
// the context or the process-wide variables hold afterwards. An empty sequence from no_argument()
// is how a handler is asked to read a setting instead of storing one, and error_of turns a refusal
// into text that can be compared. The tests run on the Settings fixture, which gives each of them
// a new context. The process-wide values outlive a test, so the fixture copies four of them before
// it and puts them back after it. Within a test the order of calls matters, because a read checks
// what an earlier call stored.
gen no_argument() { return gen_from_vecteur(vecteur(), VECT_SEQUENCE); }
// Drops the handler's result and keeps only the message. A handler that accepts the argument
// yields "no error", so a missing refusal shows up as a plain text mismatch. Exceptions not
// derived from runtime_error pass through and fail the test.
std::string error_of(gen (*handler)(const gen&, const eval_context*), const gen& x, const eval_context* ctx) {
  try {
    handler(x, ctx);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "no error";
}

// Saves and restores the process-wide settings the commands touch.
class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    no_gui_flag = 1;
    // TearDown reads these back by index, so the order here and there must stay the same.
    saved_ = {threads, max_recursion_level, debug_infolevel, default_eval_level};
  }
  void TearDown() override {
    threads = saved_[0];
    max_recursion_level = saved_[1];
    debug_infolevel = saved_[2];
    default_eval_level = saved_[3];
    // Not restored from a copy: each test leaves secure mode on, and one that stores formats has
    // to switch it off itself.
    secure_mode = true;
  }
  std::array<int, 4> saved_{};
  eval_context ctx;
};

TEST_F(Settings, IntegerFormatsTruncateStoreAndReadBack) {
  // Needed before any format call, since both format commands throw in secure mode even when they
  // only read.
  secure_mode = false;
  const gen r = cmd_integer_format(gen(16.7), &ctx);
  ASSERT_EQ(r.type, _SMALLINT_);
  EXPECT_EQ(r.val, 16);
  EXPECT_EQ(eval_context_integer_format(&ctx), 16);
  EXPECT_EQ(cmd_integer_format(no_argument(), &ctx).val, 16);
  // Truncation goes toward zero: 16.7 gave 16, and -2.9 gives -2 rather than -3.
  EXPECT_EQ(cmd_scientific_format(gen(-2.9), &ctx).val, -2);
  // A name is no number, so the call reads; the -2 is what the line before stored.
  EXPECT_EQ(cmd_scientific_format(parse("x"), &ctx).val, -2);
  // A double beyond the integers is a read request, not an overflow.
  EXPECT_EQ(cmd_scientific_format(gen(1e300), &ctx).val, -2);
}

TEST_F(Settings, FormatsAreRefusedInSecureModeEvenForReading) {
  secure_mode = true;
  for (auto handler : {cmd_integer_format, cmd_scientific_format}) {
    EXPECT_EQ(error_of(handler, gen(8), &ctx), "Running in secure mode Error: Bad Argument Value");
    EXPECT_EQ(error_of(handler, no_argument(), &ctx), "Running in secure mode Error: Bad Argument Value");
  }
  // The 8 passed above was not stored: the context still has its initial 0.
  EXPECT_EQ(eval_context_integer_format(&ctx), 0);
}

TEST_F(Settings, NtlOnReturnsTheArgumentAndReadsTheBoolean) {
  // The return value is the argument, 5, although the setting is a boolean; the read two lines
  // below gives it as 1.
  EXPECT_EQ(cmd_ntl_on(gen(5), &ctx).val, 5);
  EXPECT_TRUE(eval_context_ntl_on(&ctx));
  EXPECT_EQ(cmd_ntl_on(no_argument(), &ctx).val, 1);
  EXPECT_EQ(cmd_ntl_on(gen(0), &ctx).val, 0);
  EXPECT_EQ(cmd_ntl_on(no_argument(), &ctx).val, 0);
}

TEST_F(Settings, SyntaxModeIsStoredWithoutCheck) {
  // Setting the mode returns the warning text, so the stored number has to be checked through the
  // context or with an empty call. Going back to 0 returns a string as well.
  const gen r = cmd_maple_mode(gen(7), &ctx);
  ASSERT_EQ(r.type, _STRING);
  EXPECT_EQ(r.str(), "Warning: some commands like subs might change arguments order");
  EXPECT_EQ(eval_context_syntax_mode(&ctx), 7);
  EXPECT_EQ(cmd_maple_mode(no_argument(), &ctx).val, 7);
  EXPECT_EQ(cmd_maple_mode(gen(0), &ctx).type, _STRING);
  EXPECT_EQ(eval_context_syntax_mode(&ctx), 0);
}

TEST_F(Settings, SyntaxModeNames) {
  const struct {
    int mode;
    // A mode without a name, such as 9 or -1, is given as its decimal text.
    const char* name;
  } cases[] = {{0, "pelq"}, {1, "maple"}, {2, "mupad"}, {3, "ti"}, {9, "9"}, {-1, "-1"}};
  for (const auto& c : cases) EXPECT_EQ(syntax_mode_name(c.mode), c.name) << c.mode;
}

TEST_F(Settings, SrandSeedsTheGeneratorAndTheContext) {
  EXPECT_EQ(cmd_srand(gen(5), &ctx).val, 5);
  EXPECT_EQ(eval_context_random_seed(&ctx), 5);
  // The command has just seeded with 5. Seeding crt_rand directly with 5 and getting the same
  // first draw shows that the command feeds this very generator, not only the context's copy of
  // the seed.
  const int first = crt_rand();
  crt_srand(5);
  EXPECT_EQ(crt_rand(), first);

  // Without an argument the seed is the current time. The clock may tick during the call, so the
  // result is held between two readings instead of being compared with one.
  const long before = static_cast<long>(std::time(nullptr));
  const gen now = cmd_srand(no_argument(), &ctx);
  const long after = static_cast<long>(std::time(nullptr));
  ASSERT_EQ(now.type, _SMALLINT_);
  EXPECT_GE(now.val, before);
  EXPECT_LE(now.val, after);
  EXPECT_EQ(eval_context_random_seed(&ctx), now.val);
}

TEST_F(Settings, SwitchesReturnTheTruncatedArgument) {
  // 0.7 truncates to 0, so the switch goes off; a test against zero would have turned it on.
  EXPECT_EQ(cmd_approx_mode(gen(0.7), &ctx).val, 0);
  EXPECT_FALSE(eval_context_approx_mode(&ctx));
  EXPECT_EQ(cmd_approx_mode(gen(1), &ctx).val, 1);
  EXPECT_EQ(cmd_approx_mode(no_argument(), &ctx).val, 1);
  EXPECT_EQ(cmd_angle_radian(gen(5), &ctx).val, 5);
  EXPECT_TRUE(eval_context_angle_radian(&ctx));
  EXPECT_EQ(cmd_complex_mode(gen(2), &ctx).val, 2);
  // Reading gives the stored boolean, 1, not the 2 that was passed and returned just before.
  EXPECT_EQ(cmd_complex_mode(parse("y"), &ctx).val, 1);
  // The return value and the stored value differ here. The argument comes back as given, -3 or 0,
  // while threads takes the absolute value with a minimum of 1, so 3 and then 1. The later read
  // shows the stored 1.
  EXPECT_EQ(cmd_threads(gen(-3), &ctx).val, -3);
  EXPECT_EQ(threads, 3);
  EXPECT_EQ(cmd_threads(gen(0), &ctx).val, 0);
  EXPECT_EQ(threads, 1);
  EXPECT_EQ(cmd_threads(parse("x"), &ctx).val, 1);
}

TEST_F(Settings, EpsilonKeepsTheAbsoluteValueAndReturnsTheSignedDouble) {
  const gen r = cmd_epsilon(gen(-1e-8), &ctx);
  ASSERT_EQ(r.type, _DOUBLE_);
  EXPECT_EQ(r.dbl, -1e-8);
  EXPECT_EQ(eval_context_epsilon(&ctx), 1e-8);
  const gen read = cmd_epsilon(parse("x"), &ctx);
  ASSERT_EQ(read.type, _DOUBLE_);
  EXPECT_EQ(read.dbl, 1e-8);
  // The quotient is not a double, yet it counts as a value and is converted, unlike the name x
  // above, which only reads.
  cmd_epsilon(parse("1/1000"), &ctx);
  EXPECT_DOUBLE_EQ(eval_context_epsilon(&ctx), 0.001);
  cmd_proba_epsilon(gen(-0.25), &ctx);
  EXPECT_EQ(eval_context_proba_epsilon(&ctx), 0.25);
}

TEST_F(Settings, SetupListReflectsTheSettings) {
  secure_mode = false;
  cmd_approx_mode(gen(1), &ctx);
  cmd_integer_format(gen(8), &ctx);
  cmd_scientific_format(gen(1), &ctx);
  const vecteur v = eval_context_settings_vecteur(&ctx);
  ASSERT_EQ(v.size(), 11u);
  EXPECT_EQ(v[0].val, 1);
  // One item packs both formats as 16 * integer format + scientific format: 16 * 8 + 1 = 129.
  EXPECT_EQ(v[4].val, 129);
  // Item 7 is itself a list of the four process-wide values, in the order that the fixture saves
  // them.
  EXPECT_EQ(gen_print(v[7], nullptr), "[" + std::to_string(threads) + "," + std::to_string(max_recursion_level) +
                                          "," + std::to_string(debug_infolevel) + "," +
                                          std::to_string(default_eval_level) + "]");
}

TEST_F(Settings, SetupListOfSevenItemsLeavesTheProcessWideValues) {
  // The item 35 unpacks as 35 % 16 = 3 for the scientific format and 35 / 16 = 2 for the integer
  // format. The sixth item may be a pair, epsilon then the probability epsilon. Without an eighth
  // item the process-wide values stay as they were.
  cas_setup_apply(vecteur{gen(0), gen(0), gen(0), gen(1), gen(35), list(vecteur{gen(1e-9), gen(1e-14)}), gen(14)},
                  &ctx);
  EXPECT_EQ(eval_context_scientific_format(&ctx), 3);
  EXPECT_EQ(eval_context_integer_format(&ctx), 2);
  EXPECT_EQ(eval_context_epsilon(&ctx), 1e-9);
  EXPECT_EQ(eval_context_proba_epsilon(&ctx), 1e-14);
  EXPECT_EQ(eval_context_decimal_digits(&ctx), 14);
  EXPECT_EQ(threads, saved_[0]);
  EXPECT_EQ(default_eval_level, saved_[3]);

  // C++ division truncates toward zero, so -35 gives -35 % 16 = -3 and -35 / 16 = -2. A single
  // number as sixth item sets epsilon alone, by absolute value, and -6.5 digits become 6.
  cas_setup_apply(vecteur{gen(0), gen(0), gen(0), gen(1), gen(-35), gen(-1e-7), gen(-6.5)}, &ctx);
  EXPECT_EQ(eval_context_scientific_format(&ctx), -3);
  EXPECT_EQ(eval_context_integer_format(&ctx), -2);
  EXPECT_EQ(eval_context_epsilon(&ctx), 1e-7);
  EXPECT_EQ(eval_context_decimal_digits(&ctx), 6);
}

TEST_F(Settings, SetupListProcessWideItemIsClamped) {
  // The eighth item holds threads, recursion level, debug level and evaluation level. Zero is
  // raised to 1 for threads, recursion and evaluation, while the debug level may be 0, so -5 ends
  // there.
  const vecteur items{gen(0), gen(0), gen(0), gen(1), gen(0), gen(1e-10), gen(12),
                      list(vecteur{gen(0), gen(0), gen(-5), gen(0)})};
  cas_setup_apply(items, &ctx);
  EXPECT_EQ(threads, 1);
  EXPECT_EQ(max_recursion_level, 1);
  EXPECT_EQ(debug_infolevel, 0);
  EXPECT_EQ(default_eval_level, 1);
}

TEST_F(Settings, SetupFlagsReadDoublesTwoWays) {
  // approx_mode truncates a double (0.5 is off); the others compare it with
  // zero (0.5 is on). The last three items are the optional switches.
  eval_context_factor_with_sqrt(&ctx) = false;
  cas_setup_apply(vecteur{gen(0.5), gen(0.5), gen(0.5), gen(0), gen(0), gen(1e-10), gen(12), gen(0), gen(1),
                          gen(0.5), gen(1)},
                  &ctx);
  EXPECT_FALSE(eval_context_approx_mode(&ctx));
  EXPECT_TRUE(eval_context_complex_variables(&ctx));
  EXPECT_TRUE(eval_context_complex_mode(&ctx));
  EXPECT_FALSE(eval_context_angle_radian(&ctx));
  EXPECT_TRUE(eval_context_increasing_power(&ctx));
  // Cleared before the call, so only the list can have turned it on.
  EXPECT_TRUE(eval_context_factor_with_sqrt(&ctx));
  EXPECT_TRUE(eval_context_all_trig_solutions(&ctx));
}

TEST_F(Settings, ShortSetupListChangesNothing) {
  // One item short of the seven that are required. Its first and last items differ from the
  // initial settings, so a partial application would show in the checks below.
  const gen six = list(vecteur{gen(1), gen(1), gen(1), gen(0), gen(0), gen(1e-3)});
  EXPECT_EQ(error_of(cmd_cas_setup, six, &ctx), "Bad Argument Value");
  EXPECT_EQ(error_of(cmd_cas_setup, gen(3), &ctx), "Bad Argument Value");
  EXPECT_FALSE(eval_context_approx_mode(&ctx));
  EXPECT_EQ(eval_context_epsilon(&ctx), 1e-10);
}

TEST_F(Settings, SetupListIsLoggedWhenVerbose) {
  std::ostringstream log;
  eval_context_set_log_stream(&log, &ctx);
  cas_setup_apply(vecteur{gen(0), gen(0), gen(0), gen(1), gen(0), gen(1e-10), gen(12)}, &ctx);
  EXPECT_EQ(log.str(), "");
  debug_infolevel = 1;
  // A list of seven items does not touch the debug level, so the 1 set above still holds during
  // this call and the list is logged.
  cas_setup_apply(vecteur{gen(0), gen(0), gen(0), gen(1), gen(0), gen(1e-10), gen(12)}, &ctx);
  EXPECT_EQ(log.str(), "Cas_setup Vector [0,0,0,1,0,1e-10,12]\n\r");
  // The stream is local while the context belongs to the fixture and lives longer, so the pointer
  // must be cleared before the stream goes away.
  eval_context_set_log_stream(nullptr, &ctx);
}

TEST_F(Settings, DigitsSetsThenGivesTheWholeList) {
  // Setting the digits returns the whole setup list, with the digits at index 6, whereas an empty
  // call returns just the number.
  const gen r = cmd_Digits(gen(20.7), &ctx);
  ASSERT_EQ(r.type, _VECT);
  ASSERT_EQ(r.vect().size(), 11u);
  EXPECT_EQ(r.vect()[6].val, 20);
  EXPECT_EQ(eval_context_decimal_digits(&ctx), 20);
  cmd_Digits(gen(-5), &ctx);
  EXPECT_EQ(cmd_Digits(no_argument(), &ctx).val, 5);
  cmd_Digits(gen(0), &ctx);
  EXPECT_EQ(eval_context_decimal_digits(&ctx), 1);
}

TEST_F(Settings, DecimalDigitsAreAtLeastOneAndBounded) {
  EXPECT_EQ(set_decimal_digits(-3, &ctx), 3);
  EXPECT_EQ(set_decimal_digits(0, &ctx), 1);
  EXPECT_EQ(eval_context_decimal_digits(&ctx), 1);
  // The refusal comes before the store: the value 1 from the line above is still there afterwards.
  EXPECT_THROW(set_decimal_digits(2000000000, &ctx), std::runtime_error);
  EXPECT_EQ(eval_context_decimal_digits(&ctx), 1);
}

TEST_F(Settings, CapabilityFlagsAndCursor) {
  // The flag is kept as 0 or 1, so 7 comes back as 1.
  EXPECT_EQ(cmd_threads_allowed(gen(7), &ctx).val, 1);
  EXPECT_EQ(threads_allowed_flag, 1);
  EXPECT_EQ(cmd_threads_allowed(gen(0), &ctx).val, 0);
  EXPECT_EQ(cmd_mpzclass_allowed(gen(0), nullptr).val, 0);
  EXPECT_EQ(cmd_mpzclass_allowed(gen(1), nullptr).val, 1);
  eval_context_spreadsheet_eval_row(&ctx) = 4;
  eval_context_spreadsheet_eval_column(&ctx) = 2;
  // The argument 9 is ignored; row and column come from the spreadsheet position in the context.
  EXPECT_EQ(cmd_Row(gen(9), &ctx).val, 4);
  EXPECT_EQ(cmd_Col(gen(9), &ctx).val, 2);
  EXPECT_EQ(cmd_interactive(parse("x"), &ctx).val, 0);
}

TEST_F(Settings, InputformLogsOneLine) {
  std::ostringstream log;
  eval_context_set_log_stream(&log, &ctx);
  const gen r = cmd_inputform(gen(1), &ctx);
  // Detached before the assertions, because a failing ASSERT_EQ leaves the function at once.
  eval_context_set_log_stream(nullptr, &ctx);
  EXPECT_EQ(log.str(), "inputform may be used in a window environment only\n");
  ASSERT_EQ(r.type, _STRING);
  EXPECT_EQ(r.str(), "inputform may be used in a window environment only");
}

TEST_F(Settings, SettingCommandsPrintAsAssignments) {
  // The nodes are built and printed without being evaluated, so no setting changes. An argument
  // gives the assignment form, an empty sequence the bare name.
  EXPECT_EQ(gen_print(gen_symbolic(fn_Digits, gen(12)), &ctx), "Digits := 12");
  EXPECT_EQ(gen_print(gen_symbolic(fn_epsilon, no_argument()), &ctx), "epsilon");
  EXPECT_EQ(print_setting(gen_from_vecteur(vecteur()), "threads", &ctx), "threads");
}

TEST_F(Settings, NodispPrintsWithAColonInMapleAndMupad) {
  const gen node = gen_symbolic(fn_nodisp, parse("x+1"));
  const struct {
    int mode;
    const char* printed;
  } cases[] = {{0, "nodisp(x+1)"}, {1, "x+1:"}, {2, "x+1:"}, {9, "x+1:"}, {3, "nodisp(x+1)"}};
  for (const auto& c : cases) {
    // Written through the returned reference. The same node is printed in each mode, so its form
    // depends on the context at printing time, not on when it was built.
    eval_context_syntax_mode(&ctx) = c.mode;
    EXPECT_EQ(gen_print(node, &ctx), c.printed) << c.mode;
  }
  EXPECT_EQ(cmd_nodisp(parse("x")).str(), "Done");
}

}  // namespace
}  // namespace zarn
