// print, multistring and the removal of surrounding quotes.
#include "elementary/text_commands.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "elementary/commands.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/vecteur.h"
#include "value_builders.h"

namespace zarn {
namespace {

// Strings are joined by a newline, and the first value of another type ends the text with that
// newline left at its end: "ab", 3, "cd" gives "ab" and a newline. A list that starts with 3 gives
// the empty string. A lone argument takes another route: its printed form plus a newline, whatever
// its type.
TEST(Multistring, JoinsStringsUpToTheFirstOtherValue) {
  struct row {
    gen argument;
    std::string text;
  };
  const row rows[] = {
      {gen_from_vecteur(vecteur_of2(str("ab"), str("cd"))), "ab\ncd"},
      {gen_from_vecteur(vecteur{str("ab"), gen(3), str("cd")}), "ab\n"},
      {gen_from_vecteur(vecteur{gen(3), str("ab")}), ""},
      {gen_from_vecteur(vecteur()), ""},
      {gen_from_vecteur(vecteur_of1(str("")), VECT_SEQUENCE), ""},
      {str("ab"), "ab\n"},
      {gen(12), "12\n"},
      {gen_symbolic(fn_factorial, gen_from_identifier(identifier_from_string("x"))), "factorial(x)\n"},
  };
  for (const row& r : rows) {
    const gen result = cmd_multistring(r.argument, nullptr);
    ASSERT_EQ(result.type, _STRING);
    EXPECT_EQ(result.str(), r.text);
  }
}

TEST(StripSurroundingQuotes, OnlyAPairOfEnclosingQuotesGoes) {
  EXPECT_EQ(strip_surrounding_quotes("\"abc\""), "abc");
  EXPECT_EQ(strip_surrounding_quotes("\"a\""), "a");
  // Something must stand between the quotes: two quotes alone are kept, while one letter between
  // them is enough for the pair to go.
  EXPECT_EQ(strip_surrounding_quotes("\"\""), "\"\"");
  EXPECT_EQ(strip_surrounding_quotes("\"abc"), "\"abc");
  EXPECT_EQ(strip_surrounding_quotes("abc\""), "abc\"");
  EXPECT_EQ(strip_surrounding_quotes(""), "");
  EXPECT_EQ(strip_surrounding_quotes("a\"b\"c"), "a\"b\"c");
}

class PrintCommand : public ::testing::Test {
 protected:
  // debug_infolevel outlives the fixture, so its value is saved here and put back in TearDown,
  // which also runs after a failed assertion.
  void SetUp() override {
    eval_context_set_log_stream(&log, &ctx);
    saved_debug_level = debug_infolevel;
  }
  void TearDown() override { debug_infolevel = saved_debug_level; }

  eval_context ctx;
  std::ostringstream log;
  int saved_debug_level = 0;
};

TEST_F(PrintCommand, NamesAnIdentifierBeforeItsValue) {
  ctx.symbols["print_test_x"] = gen(5);
  const gen x = gen_from_identifier(identifier_from_string("print_test_x"));
  const gen answer = cmd_print(x, &ctx);
  EXPECT_EQ(log.str(), "print_test_x:5\n");
  EXPECT_EQ(answer.type, _SMALLINT_);
  EXPECT_EQ(answer.val, 0);
}

TEST_F(PrintCommand, EvaluatesItsUnevaluatedArgument) {
  cmd_print(gen_symbolic2(fn_plus, gen(2), gen(3)), &ctx);
  EXPECT_EQ(log.str(), "5\n");
}

TEST_F(PrintCommand, ReportsALocalBindingOnlyWhenTracing) {
  identifier id = identifier_from_string("print_test_local");
  // The local value 7, pushed with the number 3, stands beside the context's 8. Both calls print
  // 8, and the tracing line reports the 3, not the 7.
  identifier_push_local(id, 3, gen(7));
  ctx.symbols["print_test_local"] = gen(8);
  const gen x = gen_from_identifier(id);
  cmd_print(x, &ctx);
  EXPECT_EQ(log.str(), "print_test_local:8\n");
  // Emptied so that the next comparison sees only what the second call writes.
  log.str("");
  debug_infolevel = 1;
  cmd_print(x, &ctx);
  EXPECT_EQ(log.str(), "Local var protected 3\nprint_test_local:8\n");
  id.rec->local_values.clear();
}

}  // namespace
}  // namespace zarn
