// The differentiation commands.
#include <gtest/gtest.h>

#include "arith/arith.h"
#include "calculus/commands.h"
#include "calculus/diff_commands.h"
#include "prog/commands.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/numbers.h"
#include "values/function.h"

namespace zarn {
namespace {

// The text of an input evaluated in ctx, as the front ends evaluate it.
std::string run(const std::string& input, const eval_context* ctx = nullptr) {
  return error_text([&] { throw std::runtime_error(eval_text(input, ctx)); });
}

TEST(DiffCommand, ArgumentForms) {
  const struct {
    const char* input;
    const char* result;
  } rows[] = {
      {"diff(x^3)", "3*x^2"},
      {"diff(x^3,x)", "3*x^2"},
      {"diff(x^3,x,1)", "3*x^2"},
      {"diff(x^3,x,2)", "6*x"},
      {"diff(x^2*y^2,x,y)", "4*x*y"},
      // A sequence of variables is normalised after each step; an order is
      // not.
      {"diff(x^3*y,x$2)", "6*x*y"},
      {"diff(x^3*y,x,x)", "6*x*y"},
      {"diff(x^2+y^2,[x,y])", "[2*x,2*y]"},
      {"diff(x^2*y^3,[x,y],[1,2])", "12*x*y"},
      {"diff(f(x),x,3)", "diff(f(x),x,3)"},
      {"diff([x^2,x^3],x)", "[2*x,3*x^2]"},
      {"diff(poly1[1,2,3])", "poly1[2,2]"},
      {"deriver(x^3,x)", "3*x^2"},
      {"grad(x^2+y^2,[x,y])", "[2*x,2*y]"},
  };
  for (const auto& r : rows) EXPECT_EQ(run(r.input), r.result) << r.input;
  EXPECT_EQ(text(cmd_diff(list({gen(1), gen(2), gen(3)}, VECT_POLY1), nullptr)), "poly1[2,2]");
  EXPECT_EQ(cmd_diff(list({gen(1), gen(2), gen(3)}, VECT_POLY1), nullptr).subtype, VECT_POLY1);
  EXPECT_EQ(error_text([] { cmd_diff(seq({}), nullptr); }), "Bad Argument Value");
  EXPECT_EQ(error_text([] { cmd_grad(eval_parsed("x^2"), nullptr); }), "Bad Argument Value");
  EXPECT_EQ(run("grad(x^2)"), "grad Bad Argument Value");
}

TEST(FunctionDiff, ProgramsAndRepeatedApplications) {
  const gen d = cmd_function_diff(eval_parsed("sin"), nullptr);
  ASSERT_TRUE(gen_is_symbolic_of(d, fn_program));
  // A program of one parameter whose body is cos of it.
  EXPECT_EQ(text(gen_apply(d, gen(0), nullptr)), "1");
  EXPECT_EQ(text(gen_apply(d, y(), nullptr)), "cos(y)");
  EXPECT_EQ(run("function_diff(x->x^3)(2)"), "12");
  EXPECT_EQ(run("fonction_derivee(exp)(0)"), "1");
  // A function without derivative: the node, then repeated compositions.
  const gen f = var("f");
  const gen once = cmd_function_diff(f, nullptr);
  EXPECT_TRUE(gen_is_symbolic_of(once, fn_function_diff));
  const gen twice = cmd_function_diff(once, nullptr);
  // (function_diff@@2)(f), the command printed as a function value.
  EXPECT_EQ(text(twice), "('function_diff'@@2)(f)");
  EXPECT_EQ(text(cmd_function_diff(twice, nullptr)), "('function_diff'@@3)(f)");
}

// A writer of the parts that shows their printed text.
std::string plain(const gen& g, const eval_context*) { return gen_print(g, nullptr); }

TEST(DiffLatex, VariablesAndOrders) {
  EXPECT_EQ(diff_latex_text(seq({eval_parsed("f(x)"), x()}), plain, nullptr),
            "\\frac{\\partial \\left(f(x)\\right)}{\\partial x}");
  // The order shows on both sides.
  EXPECT_EQ(diff_latex_text(seq({eval_parsed("f(x)"), x(), gen(3)}), plain, nullptr),
            "\\frac{\\partial^{3} \\left(f(x)\\right)}{\\partial x^{3}}");
  EXPECT_EQ(diff_latex_text(seq({eval_parsed("g(x,y)"), list({x(), y()}), ints({1, 2})}), plain, nullptr),
            "\\frac{\\partial^{3} \\left(g(x,y)\\right)}{\\partial x \\partial y^{2}}");
  EXPECT_EQ(diff_latex_text(eval_parsed("f(x)"), plain, nullptr), "f(x)'");
  EXPECT_EQ(fn_diff.object->tex_printer, &texprint_diff);
  // The printer of diff nodes writes its parts with the LaTeX writer.
  EXPECT_EQ(texprint_diff(seq({eval_parsed("sin(x)"), x()}), "diff", nullptr),
            "\\frac{\\partial \\left(\\sin\\left(x\\right)\\right)}{\\partial x}");
}

TEST(CalculusCommands, Registration) {
  EXPECT_EQ(fn_diff.quoted, 1);
  EXPECT_EQ(fn_grad.quoted, 1);
  EXPECT_EQ(fn_function_diff.quoted, 0);
  EXPECT_EQ(fn_fonction_derivee.quoted, 0);
  EXPECT_EQ(fn_multisubst.name(), "multisubst");
  for (const char* name : {"deriver", "substituer", "multisubst", "simplify", "combine", "resoudre", "limite"}) {
    EXPECT_NE(parse(name).type, _IDNT) << name;
  }
  EXPECT_EQ(run("resoudre(x=1,x)"), "[1]");
  EXPECT_EQ(run("substituer(x^2,x=3)"), "9");
  EXPECT_EQ(run("integrer(x,x)"), "x^2/2");
}

}  // namespace
}  // namespace zarn
