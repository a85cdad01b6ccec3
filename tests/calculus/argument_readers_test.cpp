// Readers of arguments that keep the variables symbolic.
#include <gtest/gtest.h>

#include "arith/arith.h"
#include "calculus/argument_readers.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/numbers.h"
#include "values/identifier.h"

namespace zarn {
namespace {

TEST(ArgumentReaders, VariablesOfTheVariablesArgument) {
  vecteur vars;
  gen variables = list({x(), y()});
  vars_of_spec(variables, vars, nullptr);
  EXPECT_EQ(text(list(vars)), "[x,y]");
  gen mixed = list({x(), gen(2)});
  vars_of_spec(mixed, vars, nullptr);
  EXPECT_EQ(text(list(vars)), "[x,2]");
  gen single = y();
  vars_of_spec(single, vars, nullptr);
  EXPECT_EQ(text(list(vars)), "[y]");
}

TEST(ArgumentReaders, QuotedIdentifiersEvaluateToThemselves) {
  // Without a context the identifiers' own flags hold them; they are
  // released afterwards.
  identifier t = identifier_with_value("t_reader_test", gen(3));
  const gen tv = gen_from_identifier(t);
  const vecteur values{power(tv, gen(2)), tv, gen_add(y(), gen(1))};
  EXPECT_EQ(text(list(eval_with_quoted_vars(values, {tv}, nullptr))), "[t_reader_test^2,t_reader_test,y+1]");
  EXPECT_EQ(t.rec->quoted, 0);
  EXPECT_EQ(text(gen_eval(tv, 1, nullptr)), "3");
  // An equation var = range names its left side.
  EXPECT_EQ(text(list(eval_with_quoted_vars({tv}, {gen_make_equation(tv, gen(1))}, nullptr))), "[t_reader_test]");
  // A value whose evaluation fails stays as it is; the others go on.
  const gen failing = gen_symbolic(fn_inv, str("a"));
  const vecteur out = eval_with_quoted_vars({failing, tv}, {}, nullptr);
  EXPECT_TRUE(same(out[0], failing));
  EXPECT_EQ(text(out[1]), "3");
  identifier_unassign(t);
}

TEST(ArgumentReaders, ExpressionAndVariables) {
  EXPECT_EQ(text(list(eval_args_keep_vars(eval_parsed("x^2"), nullptr))), "[x^2,x]");
  EXPECT_EQ(text(list(eval_args_keep_vars(seq({eval_parsed("x^2")}), nullptr))), "[x^2,x]");
  EXPECT_EQ(text(list(eval_args_keep_vars(seq({eval_parsed("y^2"), y(), gen(2)}), nullptr))), "[y^2,y,2]");
  EXPECT_EQ(error_text([] { eval_args_keep_vars(seq({}), nullptr); }), "Bad Argument Value");
  // With a context the names are held on its list, which is emptied again.
  eval_context ctx;
  const int saved_no_gui = no_gui_flag;
  no_gui_flag = 1;  // as the front ends set it: no graphical front end is told of stores
  eval_text("z:=5", &ctx);
  no_gui_flag = saved_no_gui;
  EXPECT_EQ(gen_print(list(eval_args_keep_vars(seq({eval_parsed("z+1"), z()}), &ctx)), &ctx), "[z+1,z]");
  EXPECT_TRUE(ctx.quoted_names->empty());
  EXPECT_EQ(eval_text("z", &ctx), "5");
}

}  // namespace
}  // namespace zarn
