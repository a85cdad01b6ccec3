// The loop-exit and return markers, unwrapping of returned values, the case
// statement and the markers' printed forms.
#include "prog/markers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arith/eval.h"
#include "prog/commands.h"
#include "prog/program_builders.h"
#include "session/context.h"
#include "test_util.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/print.h"
#include "values/read_number.h"
#include "values/vecteur.h"

namespace zarn {
namespace {

gen seq1(const gen& x) { return gen_from_vecteur(vecteur_of1(x), VECT_SEQUENCE); }
gen break_node() { return gen_symbolic(fn_break, gen(0)); }
gen return_node(const gen& x) { return gen_symbolic(fn_return, x); }

TEST(Markers, HandlersGiveMarkersWhateverTheArgument) {
  for (const gen& arg : {gen(0), gen(7), parse("x+1")}) {
    const gen b = cmd_break(arg);
    ASSERT_TRUE(gen_is_break_marker(b));
    EXPECT_EQ(b.symb().argument.type, _SMALLINT_);
    EXPECT_EQ(b.symb().argument.val, 0);
    const gen c = cmd_continue(arg);
    ASSERT_TRUE(gen_is_continue_marker(c));
    EXPECT_EQ(c.symb().argument.val, 0);
    EXPECT_FALSE(gen_is_break_marker(c));
  }
}

TEST(Markers, UnwrapReturn) {
  struct row {
    const char* what;
    gen value;
    bool returned;
    std::string out;
  };
  const std::vector<row> rows = {
      {"plain value", gen(7), false, "7"},
      {"return marker", return_node(gen(7)), true, "7"},
      {"nested markers", return_node(return_node(gen(5))), true, "5"},
      {"one-element sequence", seq1(return_node(gen(7))), true, "7"},
      {"sequence of a plain value", seq1(gen(3)), false, "3"},
      {"marker of a sequence", return_node(seq1(gen(4))), true, "4"},
      // return takes everything after it: it is grouped before another element.
      {"two-element sequence", gen_from_vecteur(vecteur_of2(return_node(gen(1)), gen(2)), VECT_SEQUENCE), false,
       "(return(1)),2"},
      {"one-element list", gen_from_vecteur(vecteur_of1(return_node(gen(1))), VECT_LIST), false, "[return(1)]"},
  };
  for (const row& r : rows) {
    gen out = gen(-1);
    EXPECT_EQ(unwrap_return(r.value, out), r.returned) << r.what;
    EXPECT_EQ(gen_print(out, nullptr), r.out) << r.what;
  }
  // The output may be the value being unwrapped.
  gen g = return_node(return_node(gen(9)));
  EXPECT_TRUE(unwrap_return(g, g));
  EXPECT_EQ(gen_print(g, nullptr), "9");
}

TEST(Markers, ThrowRaisesThePrintedArgument) {
  eval_context ctx;
  EXPECT_EQ(error_text([&] { cmd_throw(gen_from_string("oops"), &ctx); }), "\"oops\" Error: Bad Argument Value");
  EXPECT_EQ(error_text([&] { cmd_throw(return_node(gen(5)), &ctx); }), "return(5) Error: Bad Argument Value");
  // The text is printed in the context's syntax mode.
  eval_context_syntax_mode(&ctx) = 1;
  EXPECT_EQ(error_text([&] { cmd_throw(return_node(gen(5)), &ctx); }), "RETURN(5) Error: Bad Argument Value");
}

// Evaluates case[selector, branches] through the evaluator, as a parsed
// switch statement is.
gen run_case(const gen& selector, const vecteur& branches, eval_context* ctx) {
  return gen_eval(case_make(selector, gen_from_vecteur(branches)), eval_context_eval_level(ctx), ctx);
}

TEST(Markers, CaseRunsEveryMatchingBranchThenTheDefault) {
  eval_context ctx;
  // Selector 2: both branches of 2 run, then the default.
  EXPECT_EQ(gen_print(run_case(gen(2), {gen(1), gen(10), gen(2), gen(20), gen(2), gen(30), gen(99)}, &ctx), &ctx),
            "99");
  // Without a default the last matching branch gives the value.
  EXPECT_EQ(gen_print(run_case(gen(2), {gen(1), gen(10), gen(2), gen(20), gen(3), gen(30)}, &ctx), &ctx), "20");
  // No branch matches: undef.
  EXPECT_EQ(gen_print(run_case(gen(5), {gen(1), gen(10)}, &ctx), &ctx), "undef");
  // Only a default.
  EXPECT_EQ(gen_print(run_case(gen(5), {parse("1+2")}, &ctx), &ctx), "3");
  // The selector and the case values are evaluated.
  EXPECT_EQ(gen_print(run_case(parse("1+1"), {parse("3-1"), gen(20), gen(99)}, &ctx), &ctx), "99");
}

TEST(Markers, CaseStopsAtBreakAndReturn) {
  eval_context ctx;
  // break as the first branch run gives undef.
  EXPECT_EQ(gen_print(run_case(gen(1), {gen(1), break_node(), gen(99)}, &ctx), &ctx), "undef");
  // break in a later branch gives the value of the branch run before it,
  // and the default does not run.
  EXPECT_EQ(gen_print(run_case(gen(2), {gen(2), gen(20), gen(2), break_node(), gen(99)}, &ctx), &ctx), "20");
  // A return marker stops the statement and is its value.
  const gen r = run_case(gen(2), {gen(2), return_node(gen(7)), gen(2), gen(30), gen(99)}, &ctx);
  ASSERT_TRUE(gen_is_return_marker(r));
  EXPECT_EQ(gen_print(r, &ctx), "return(7)");
  // continue does not stop it.
  EXPECT_EQ(gen_print(run_case(gen(2), {gen(2), gen_symbolic(fn_continue, gen(0)), gen(99)}, &ctx), &ctx), "99");
}

TEST(Markers, MalformedCaseIsItsOwnNode) {
  eval_context ctx;
  for (const char* text : {"x", "[1,2,3]", "[1,2]"}) {
    const gen arg = parse(text);
    const gen r = cmd_case(arg, &ctx);
    ASSERT_TRUE(gen_is_symbolic_of(r, fn_case)) << text;
    EXPECT_EQ(gen_print(r.symb().argument, &ctx), gen_print(arg, &ctx)) << text;
  }
}

TEST(Markers, PrintedForms) {
  struct row {
    int mode;
    const char* break_text;
    const char* continue_text;
    const char* return_text;
  };
  const std::vector<row> rows = {
      {0, "break", "continue", "return(x+1)"},
      {1, "break", "continue", "RETURN(x+1)"},
      {2, "break", "continue", "return(x+1)"},
      {3, "Exit ", "Cycle ", "Return x+1"},
      {9, "break", "continue", "RETURN(x+1)"},
  };
  const gen x_plus_1 = parse("x+1");
  for (const row& r : rows) {
    eval_context ctx;
    eval_context_syntax_mode(&ctx) = r.mode;
    // The argument of break and continue is not printed.
    EXPECT_EQ(gen_print(gen_symbolic(fn_break, gen(3)), &ctx), r.break_text) << r.mode;
    EXPECT_EQ(gen_print(gen_symbolic(fn_continue, x_plus_1), &ctx), r.continue_text) << r.mode;
    EXPECT_EQ(gen_print(return_node(x_plus_1), &ctx), r.return_text) << r.mode;
  }
}

}  // namespace
}  // namespace zarn
