// User-defined operators: registration, reading and printing.
#include "prog/user_operator.h"

#include <gtest/gtest.h>

#include <string>

#include "arith/eval.h"
#include "input/name_table.h"
#include "prog/commands.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/function.h"
#include "values/print.h"
#include "values/read_number.h"

namespace zarn {
namespace {

// Each test reads and evaluates as the front ends do, with no graphical
// front end to tell of a new operator.
struct UserOperator : ::testing::Test {
  eval_context ctx;
  int saved_no_gui = no_gui_flag;
  void SetUp() override { no_gui_flag = 1; }
  void TearDown() override { no_gui_flag = saved_no_gui; }

  std::string run(const std::string& input) {
    try {
      return gen_print(gen_eval(gen_from_text(input, &ctx), eval_context_eval_level(&ctx), &ctx), &ctx);
    } catch (const std::runtime_error& e) {
      return e.what();
    }
  }
};

TEST_F(UserOperator, BinaryOperatorReadsAndPrintsInfix) {
  EXPECT_EQ(run("user_operator(\"opr\", (x, y) -> x*y + x + y, Binary)"), "1");
  const gen read = gen_from_text("a opr b", &ctx);
  ASSERT_EQ(read.type, _SYMB);
  EXPECT_EQ(read.symb().operation.name(), "opr");
  EXPECT_NE(dynamic_cast<const unary_function_user*>(read.symb().operation.object), nullptr);
  EXPECT_EQ(gen_print(read, &ctx), "a opr b");
  EXPECT_EQ(run("2 opr 3"), "11");
  // It binds as a product does, and prints so that it reads back.
  EXPECT_EQ(run("2 opr 3 + 1"), "12");
  for (const char* text : {"a*(b opr c)", "(a opr b) opr c", "a opr (b opr c)", "(a+b) opr c", "a+(b opr c)"}) {
    const gen g = gen_from_text(text, &ctx);
    EXPECT_EQ(gen_print(g, &ctx), text);
    EXPECT_EQ(gen_print(gen_from_text(gen_print(g, &ctx), &ctx), &ctx), text);
  }
}

TEST_F(UserOperator, RepeatedRedefinedAndBuiltIn) {
  const std::size_t before = user_operator_list.size();
  EXPECT_EQ(run("user_operator(\"opm\", (x, y) -> x - y, Binary)"), "1");
  // The same function again: accepted, nothing changes.
  EXPECT_EQ(run("user_operator(\"opm\", (x, y) -> x - y, Binary)"), "1");
  // Another function under the name: refused, the first one stays.
  EXPECT_EQ(run("user_operator(\"opm\", (x, y) -> x + y, Binary)"), "0");
  EXPECT_EQ(run("7 opm 2"), "5");
  EXPECT_EQ(user_operator_list.size(), before + 1);
  // A built-in name is refused and leaves the table as it was.
  const gen sin_before = builtin_name_table().at("sin");
  EXPECT_EQ(run("user_operator(\"sin\", (x, y) -> x - y, Binary)"), "0");
  EXPECT_EQ(user_operator_list.size(), before + 1);
  EXPECT_EQ(builtin_name_table().at("sin").func(), sin_before.func());
  EXPECT_EQ(run("sin(0)"), "0");
}

TEST_F(UserOperator, PrefixAndPostfix) {
  EXPECT_EQ(run("user_operator(\"twice\", x -> 2*x, Prefix)"), "1");
  EXPECT_EQ(run("twice 5"), "10");
  EXPECT_EQ(gen_print(gen_from_text("twice a", &ctx), &ctx), "twice(a)");
  EXPECT_EQ(run("user_operator(\"sqd\", x -> x^2, Postfix)"), "1");
  EXPECT_EQ(run("3 sqd"), "9");
  EXPECT_EQ(gen_print(gen_from_text("a sqd", &ctx), &ctx), "sqd(a)");
}

TEST_F(UserOperator, RefusedArguments) {
  const std::size_t before = user_operator_list.size();
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"user_operator(opq, (x, y) -> x - y, Binary)", "\"Operator name must be of type string\""},
      {"user_operator(\"opq\", (x, y) -> x - y, Nary)", "0"},
      {"user_operator(\"opq\", (x, y) -> x - y, Delete)", "0"},
      {"user_operator(\"opq\", (x, y) -> x - y, u)", "0"},
      {"user_operator(\"opq\", (x, y) -> x - y, 1/2)", "0"},
      // A token code that no operator rule reads (here the code of numbers).
      {"user_operator(\"opq\", (x, y) -> x - y, 258)", "0"},
      {"user_operator(\"opq\", (x, y) -> x - y)", "user_operator Bad Argument Value"},
      {"user_operator(\"opq\")", "user_operator Bad Argument Value"},
  };
  for (const auto& c : cases) EXPECT_EQ(run(c.first), c.second) << c.first;
  EXPECT_EQ(user_operator_list.size(), before);
  EXPECT_EQ(builtin_name_table().count("opq"), 0u);
}

TEST_F(UserOperator, IntegerKindIsTheTokenCode) {
  // 276 is the code of the product: the name reads between two operands.
  EXPECT_EQ(run("user_operator(\"minus_op\", (x, y) -> x - y, 276)"), "1");
  EXPECT_EQ(run("9 minus_op 4"), "5");
  EXPECT_EQ(gen_print(gen_from_text("a minus_op b", &ctx), &ctx), "a minus_op b");
}

// The parser declares the operator as soon as it reads the call, from the
// unevaluated arguments; the evaluated call then sets the function.
TEST_F(UserOperator, DeclaredByTheParserThenConfirmed) {
  const std::size_t before = user_operator_list.size();
  EXPECT_EQ(run("f := (x, y) -> x^y; user_operator(\"opp\", f, Binary); 2 opp 5"), " (x,y)->x^y,1,32");
  // The operator keeps the function f had: a new f does not change it,
  // and the name is taken.
  EXPECT_EQ(run("f := (x, y) -> x + y; 2 opp 5"), " (x,y)->x+y,32");
  EXPECT_EQ(run("user_operator(\"opp\", f, Binary)"), "0");
  EXPECT_EQ(user_operator_list.size(), before + 1);
  // A call that fails is reported when it is evaluated, and the text
  // around it is still read.
  EXPECT_EQ(run("user_operator(\"opz\"); 3"), "user_operator Bad Argument Value");
  EXPECT_EQ(run("1; user_operator(opz, 1, Binary)"), "1,\"Operator name must be of type string\"");
}

}  // namespace
}  // namespace zarn
