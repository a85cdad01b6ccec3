// tablefunc, inter, the qualified names a::b and breakpoint.
#include "prog/function_table.h"

#include <gtest/gtest.h>

#include <string>

#include "arith/eval.h"
#include "linalg/commands.h"
#include "plot/graphic.h"
#include "prog/debugger_commands.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/print.h"
#include "values/read_number.h"

namespace zarn {
namespace {

std::string function_table_run(const std::string& input, eval_context* ctx) {
  try {
    return gen_print(gen_eval(gen_from_text(input, ctx), eval_context_eval_level(ctx), ctx), ctx);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
}

const gen& template_cell(const gen& table, int row, int column) { return table.vect()[row].vect()[column]; }

// A formula: a node of the operator's name that evaluation leaves alone.
void expect_formula(const gen& g, const std::string& op) {
  ASSERT_EQ(g.type, _SYMB);
  EXPECT_EQ(g.subtype, SYMB_SPREADSHEET_FORMULA);
  EXPECT_EQ(g.symb().operation.name(), op);
}

TEST(TableFunc, DefaultTemplate) {
  eval_context ctx;
  const gen t = cmd_tablefunc(gen_from_text("sin(x)", &ctx), &ctx);
  ASSERT_EQ(t.type, _VECT);
  ASSERT_EQ(t.vect().size(), 4u);
  for (const gen& row : t.vect()) ASSERT_TRUE(row.type == _VECT && row.vect().size() == 2);
  // The default variable is the x the user types, not another of its name.
  ASSERT_EQ(template_cell(t, 0, 0).type, _IDNT);
  EXPECT_EQ(&template_cell(t, 0, 0).idnt(), &gen_from_text("x", &ctx).idnt());
  EXPECT_EQ(gen_print(template_cell(t, 0, 1), &ctx), "sin(x)");
  // From the plot window -5 .. 5.
  ASSERT_EQ(template_cell(t, 1, 0).type, _DOUBLE_);
  EXPECT_EQ(template_cell(t, 1, 0).dbl, (current_plot_window().xmax - current_plot_window().xmin) / 10);
  ASSERT_EQ(template_cell(t, 2, 0).type, _DOUBLE_);
  EXPECT_EQ(template_cell(t, 2, 0).dbl, current_plot_window().xmin);
  expect_formula(template_cell(t, 1, 1), "plotfunc");
  expect_formula(template_cell(t, 2, 1), "evalf");
  expect_formula(template_cell(t, 3, 0), "+");
  EXPECT_EQ(gen_print(template_cell(t, 2, 1), &ctx), gen_print(template_cell(t, 3, 1), &ctx));
  // The plot is over start .. end in the variable of row 0, the value
  // substitutes the number on its left for that variable.
  const gen& plot_args = template_cell(t, 1, 1).symb().argument;
  ASSERT_EQ(plot_args.type, _VECT);
  EXPECT_EQ(gen_print(plot_args.vect()[0], &ctx), gen_print(cmd_cell(gen_from_text("[[-1],[0]]", &ctx)), &ctx));
  const gen expected_range = gen_from_text("cell([[-1],[-1]]) = (-5.0 .. 5.0)", &ctx);
  EXPECT_EQ(gen_print(plot_args.vect()[1], &ctx), gen_print(expected_range, &ctx));
  const gen value = gen_from_text("evalf(subst(cell([0,[0]]), cell([0,[-1]]), cell([[0],[-1]])))", &ctx);
  EXPECT_EQ(gen_print(template_cell(t, 2, 1), &ctx), "=" + gen_print(value, &ctx));
  const gen next = gen_from_text("cell([[-1],[0]]) + cell([1,[0]])", &ctx);
  EXPECT_EQ(gen_print(template_cell(t, 3, 0), &ctx), "=" + gen_print(next, &ctx));
}

TEST(TableFunc, GivenVariableAndRange) {
  eval_context ctx;
  const gen t = cmd_tablefunc(gen_from_text("t^2, t, 0, 0.5, 3", &ctx), &ctx);
  EXPECT_EQ(gen_print(t.vect()[0], &ctx), "[t,t^2]");
  EXPECT_EQ(gen_print(template_cell(t, 1, 0), &ctx), "0.5");
  EXPECT_EQ(gen_print(template_cell(t, 2, 0), &ctx), "0");
  EXPECT_EQ(gen_print(template_cell(t, 1, 1).symb().argument.vect()[1], &ctx),
            gen_print(gen_from_text("cell([[-1],[-1]]) = (0 .. 3)", &ctx), &ctx));
  // Missing arguments take their defaults.
  const gen partial = cmd_tablefunc(gen_from_text("t^2, t, 1", &ctx), &ctx);
  EXPECT_EQ(gen_print(template_cell(partial, 2, 0), &ctx), "1");
  EXPECT_EQ(template_cell(partial, 1, 0).type, _DOUBLE_);
  EXPECT_EQ(function_table_run("tablefunc([])", &ctx), "tablefunc Too few arguments: ");
}

TEST(QualifiedNames, Lookups) {
  eval_context ctx;
  // As in the programs: no graphical front end to tell of the assignment.
  const int saved = no_gui_flag;
  no_gui_flag = 1;
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"L := [[k, 5], [j, 7]]; L::j; L::k; L::m", "[[k,5],[j,7]],7,5,m"},
      // Neither a built-in name nor a list: the node stays.
      {"a::b", "a::b "},
      // A node on the right is evaluated, a function value is the result.
      {"a::(1+1)", "2"},
      {"a::sin", "'sin'"},
  };
  for (const auto& c : cases) EXPECT_EQ(function_table_run(c.first, &ctx), c.second) << c.first;
  no_gui_flag = saved;
  // The argument is the pair of the two sides.
  EXPECT_EQ(error_text([&] { cmd_double_deux_points(seq({gen(1), gen(2), gen(3)}), &ctx); }), "Bad Argument Value");
}

TEST(Breakpoint, ReturnsItsArgumentWithoutADebugger) {
  eval_context ctx;
  const int saved = no_gui_flag;
  no_gui_flag = 1;
  EXPECT_EQ(function_table_run("breakpoint(f, 3)", &ctx), "f,3");
  EXPECT_EQ(function_table_run("breakpoint(2)", &ctx), "2");
  EXPECT_TRUE(eval_context_debug_state(&ctx)->breakpoints.empty());
  no_gui_flag = saved;
}

TEST(Breakpoint, AddsToTheListWithAFrontEnd) {
  eval_context ctx;
  const int saved = no_gui_flag;
  no_gui_flag = 0;
  debug_state& d = *eval_context_debug_state(&ctx);
  EXPECT_EQ(text(cmd_breakpoint(seq({var("f"), gen(3)}), &ctx)), "[[f,3]]");
  EXPECT_EQ(text(cmd_breakpoint(seq({var("f"), gen(3)}), &ctx)), "[[f,3]]");  // once only
  EXPECT_TRUE(d.current_breakpoints.empty());
  // In the program that runs now, the line is a breakpoint at once.
  d.call_stack.push_back(list({var("g"), gen(1)}));
  EXPECT_EQ(text(cmd_breakpoint(seq({var("g"), gen(2)}), &ctx)), "[[f,3],[g,2]]");
  EXPECT_EQ(d.current_breakpoints, std::vector<int>{2});
  EXPECT_EQ(text(cmd_breakpoint(gen(2), &ctx)), "0");
  EXPECT_EQ(text(cmd_breakpoint(seq({gen(1), gen(2)}), &ctx)), "0");
  no_gui_flag = saved;
}

TEST(WatchAdd, AddsOnceAndGivesTheValue) {
  eval_context ctx;
  EXPECT_EQ(text(watch_add(var("a"), &ctx)), "a");
  EXPECT_EQ(text(watch_add(var("b"), &ctx)), "b");
  EXPECT_EQ(text(watch_add(var("a"), &ctx)), "a");
  EXPECT_EQ(text(list(eval_context_debug_state(&ctx)->watches)), "[a,b]");
}

TEST(Inter, GroupsTheMeetingsAndAppliesTheAttributes) {
  eval_context ctx;
  EXPECT_EQ(function_table_run("inter(line(-2,2),circle(0,1),color=red)", &ctx), "group[pnt(pnt[1,1]),pnt(pnt[-1,1])]");
  // Two points have no rule: the unevaluated node.
  EXPECT_EQ(function_table_run("inter(1,2)", &ctx), "group[pnt(pnt[inter(1,2),0])]");
  EXPECT_EQ(function_table_run("inter(1,2,3)", &ctx), "inter Invalid dimension");
}

}  // namespace
}  // namespace zarn
