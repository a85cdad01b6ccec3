// Indexing nodes: what the grammar builds in each syntax mode and how the
// nodes print back.
#include "elementary/at_command.h"

#include <gtest/gtest.h>

#include "elementary/commands.h"
#include "session/context.h"
#include "values/identifier.h"
#include "values/print.h"
#include "values/read_number.h"
#include "values/vecteur.h"
#include "value_builders.h"

namespace zarn {
namespace {

// The parsed text printed in the own syntax, whatever mode it was read in.
std::string parsed_in_mode(const std::string& text, int mode) {
  eval_context ctx;
  eval_context_syntax_mode(&ctx) = mode;
  const gen parsed = gen_from_text(text, &ctx);
  eval_context_syntax_mode(&ctx) = 0;
  EXPECT_TRUE(gen_is_symbolic_of(parsed, fn_at)) << text;
  return gen_print(parsed, &ctx);
}

TEST(AtNodes, OneBasedModesShiftTheParsedIndexDown) {
  EXPECT_EQ(parsed_in_mode("a[2]", 0), "a[2]");
  for (int mode : {1, 2, 3}) {
    EXPECT_EQ(parsed_in_mode("a[2]", mode), "a[1]") << mode;
    EXPECT_EQ(parsed_in_mode("a[1,2]", mode), "a[0,1]") << mode;
    EXPECT_EQ(parsed_in_mode("a[k]", mode), "a[k-1]") << mode;
  }
}

TEST(AtNodes, PrintedIndexCountsFromOneOutsideTheOwnSyntax) {
  const gen m_index = gen_from_vecteur({gen(0), gen(1)});
  struct printed {
    gen node;
    const char* own;
    const char* maple;
  };
  const printed cases[] = {
      {gen_symbolic2(fn_at, var("l"), gen(2)), "l[2]", "l[3]"},
      {gen_symbolic2(fn_at, var("m"), m_index), "m[[0,1]]", "m[[1,2]]"},
      {gen_symbolic2(fn_at, gen_symbolic2(fn_plus, var("a"), var("b")), gen(0)), "(a+b)[0]", "(a+b)[1]"},
      {gen_symbolic(fn_at, var("l")), "at(l)", "at(l)"},
  };
  eval_context ctx;
  for (const printed& c : cases) {
    eval_context_syntax_mode(&ctx) = 0;
    EXPECT_EQ(gen_print(c.node, &ctx), c.own);
    eval_context_syntax_mode(&ctx) = 1;
    EXPECT_EQ(gen_print(c.node, &ctx), c.maple);
  }
  // What is typed in a one-based mode prints back as typed.
  eval_context_syntax_mode(&ctx) = 1;
  EXPECT_EQ(gen_print(gen_from_text("l[3]", &ctx), &ctx), "l[3]");
}

}  // namespace
}  // namespace zarn
