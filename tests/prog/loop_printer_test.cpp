// Loops written in the four syntax modes: the exact texts, the rounds a
// translated loop runs once read back in its syntax, and the two rewrites
// of a loop step.
#include "prog/loop_printer.h"

#include <gtest/gtest.h>

#include <string>

#include "arith/eval.h"
#include "elementary/commands.h"
#include "prog/commands.h"
#include "session/context.h"
#include "test_util.h"
#include "values/construct.h"

namespace zarn {
namespace {

std::string print_in_mode(const gen& g, int mode) {
  eval_context ctx;
  eval_context_syntax_mode(&ctx) = mode;
  return gen_print(g, &ctx);
}

gen parse_loop_in_mode(const std::string& text, int mode) {
  eval_context ctx;
  eval_context_syntax_mode(&ctx) = mode;
  return gen_from_text(text, &ctx);
}

// Loops read in the own syntax and printed in Maple (1), MuPAD (2) and the
// calculator syntax (3).
TEST(LoopPrinter, TextsInEachSyntax) {
  struct loop_case {
    const char* loop;
    const char* maple;
    const char* mupad;
    const char* calculator;
  };
  const loop_case cases[] = {
      // A single instruction is written as the block of one instruction
      // that do ... od reads back.
      {"for (j:=1;j<=10;j++) s:=s+j;", "for j from 1 to 10+1/2 do  \ns:=s+j; \n od;",
       "for j from 1 to 10+1/2 do  \ns:=s+j; \n end_for;", "For j,1,10\n:s+j => s\n:EndFor"},
      // A strict test stops half a step short of its bound.
      {"for (j:=1;j<10;j++) {s:=s+j}", "for j from 1 to 10-1/2 do  \ns:=s+j; \n od;",
       "for j from 1 to 10-1/2 do  \ns:=s+j; \n end_for;", "For j,1,10-1/2\n:s+j => s\n:EndFor"},
      // Descending: Maple has no descending bound; MuPAD counts down.
      {"for (j:=10;j>0;j:=j-1) {s:=s+j}", "for j from 10 by -1 while j>0 do  \ns:=s+j; \n od;",
       "for j from 10 downto 0+1/2 do  \ns:=s+j; \n end_for;", "For j,10,0+1/2,-1\n:s+j => s\n:EndFor"},
      {"for (j:=10;j>=1;j:=j-3) {s:=s+j}", "for j from 10 by -3 while j>=1 do  \ns:=s+j; \n od;",
       "for j from 10 downto 1-3/2 step -3 do  \ns:=s+j; \n end_for;", "For j,10,1,-3\n:s+j => s\n:EndFor"},
      // A step of 2: no round falls on 10, which stays the bound.
      {"for (j:=1;j<=10;j:=j+2) {s:=s+j}", "for j from 1 to 10 by 2 do  \ns:=s+j; \n od;",
       "for j from 1 to 10 step 2 do  \ns:=s+j; \n end_for;", "For j,1,10,2\n:s+j => s\n:EndFor"},
      {"for (j:=0;j<10;j+=2) {s:=s+j}", "for j from 0 to 10-2/2 by 2 do  \ns:=s+j; \n od;",
       "for j from 0 to 10-2/2 step 2 do  \ns:=s+j; \n end_for;", "For j,0,10-2/2,2\n:s+j => s\n:EndFor"},
      // A symbolic bound: the non-strict test is its bound.
      {"for (j:=1;j<=n;j++) {s:=s+j}", "for j from 1 to n do  \ns:=s+j; \n od;",
       "for j from 1 to n do  \ns:=s+j; \n end_for;", "For j,1,n\n:s+j => s\n:EndFor"},
      // A symbolic step: its sign is not decided by algebra while printing
      // (a large polynomial step once took minutes), and it prints as
      // written (a normal form printed another step on each round trip).
      {"for (j:=1;j<=10;j:=j+(y^2+1)^3) {s:=s+j}", "for j from 1 to 10 by (y^2+1)^3 do  \ns:=s+j; \n od;",
       "for j from 1 to 10 step (y^2+1)^3 do  \ns:=s+j; \n end_for;", "For j,1,10,(y^2+1)^3\n:s+j => s\n:EndFor"},
      // A test that is not a comparison of the variable.
      {"for (j:=1;(j<5) && (j!=3);j++) {s:=s+j}", "for j from 1 while (j<5) and (j<>3) do  \ns:=s+j; \n od;",
       "for j from 1 while (j<5) and (j<>3) do  \ns:=s+j; \n end_for;",
       "For j,1,infinity\n:If not((j<5) and (j<>3))\n:  Exit \n:s+j => s\n:EndFor"},
      {"for (j:=1;2*j<=10;j++) {s:=s+j}", "for j from 1 while (2*j)<=10 do  \ns:=s+j; \n od;",
       "for j from 1 while (2*j)<=10 do  \ns:=s+j; \n end_for;",
       "For j,1,infinity\n:If not((2*j)<=10)\n:  Exit \n:s+j => s\n:EndFor"},
      // While loops.
      {"while (k<5) {k:=k+1}", "while k<5 do  \n  k:=k+1; \n od;", "while k<5 do  \n  k:=k+1; \n end_while;",
       "While k<5\n:  k+1 => k\n: EndWhile"},
      {"while (k==2) {k:=k+1}", "while k=2 do  \n  k:=k+1; \n od;", "while k=2 do  \n  k:=k+1; \n end_while;",
       "While k=2\n:  k+1 => k\n: EndWhile"},
      {"while (1) {k:=k+1}", "while 1 do  \n  k:=k+1; \n od;", "while 1 do  \n  k:=k+1; \n end_while;",
       "Loop\n:k+1 => k\n:EndLoop"},
      // No counted form. The calculator's For splices a sequence among its
      // head's parts.
      {"for (j:=(a,b);j<=3;j++) {s:=s+j}", "for j from a,b to 3 do  \ns:=s+j; \n od;",
       "for j from a,b to 3 do  \ns:=s+j; \n end_for;", "Maple/Mupad/TI For: unable to convert"},
      {"for (;j<=10;j++) {s:=s+j}", "Maple/Mupad/TI For: unable to convert", "Maple/Mupad/TI For: unable to convert",
       "Maple/Mupad/TI For: unable to convert"},
  };
  for (const loop_case& c : cases) {
    const gen loop = parse_loop_in_mode(c.loop, 0);
    EXPECT_EQ(print_in_mode(loop, 1), c.maple) << c.loop;
    EXPECT_EQ(print_in_mode(loop, 9), c.maple) << c.loop;
    EXPECT_EQ(print_in_mode(loop, 2), c.mupad) << c.loop;
    EXPECT_EQ(print_in_mode(loop, 3), c.calculator) << c.loop;
  }
  EXPECT_EQ(print_in_mode(parse_loop_in_mode("for (j:=1;j<=10;j++) s:=s+j;", 0), 0), "for (j:=1;j<=10;j++) s:=s+j; ");
  EXPECT_EQ(print_in_mode(gen_symbolic(fn_for, gen(3)), 1), "for(3)");
}

// The values of s and n after a loop that adds each round's value to s
// and counts the rounds in n.
std::string run_printed_loop(const gen& loop) {
  eval_context ctx;
  ctx.symbols["s"] = gen(0);
  ctx.symbols["n"] = gen(0);
  gen_eval(loop, eval_context_eval_level(&ctx), &ctx);
  return text(gen_eval(parse("[s,n]"), 1, &ctx));
}

// A loop printed in each syntax and read back in that syntax runs the same
// rounds as the loop it came from.
TEST(LoopPrinter, TranslatedLoopRunsTheSameRounds) {
  no_gui_flag = 1;
  const char* const loops[] = {
      "for (j:=1;j<=10;j++) {s:=s+j; n:=n+1}",       "for (j:=1;j<10;j++) {s:=s+j; n:=n+1}",
      "for (j:=0;j<10;j:=j+2) {s:=s+j; n:=n+1}",     "for (j:=1;j<10;j:=j+2) {s:=s+j; n:=n+1}",
      "for (j:=1;j<=10;j:=j+2) {s:=s+j; n:=n+1}",    "for (j:=0;j<10;j:=j+3) {s:=s+j; n:=n+1}",
      "for (j:=10;j>0;j--) {s:=s+j; n:=n+1}",        "for (j:=10;j>=1;j:=j-3) {s:=s+j; n:=n+1}",
      "for (j:=1;(j<5) && (j!=3);j++) {s:=s+j; n:=n+1}",
      "for (j:=1;j*j<50;j++) {s:=s+j; n:=n+1}",      "while (n<4) {s:=s+n; n:=n+1}",
      // A test that bounds no variable, counting down: toward -infinity.
      "for (j:=10;n<4;j:=j-3) {s:=s+j; n:=n+1}",
      // A bound the step runs away from: the reader takes the direction of
      // a bound's test from the step, so these stay tests.
      "for (j:=1;j>=0;j++) {s:=s+j; n:=n+1; if (n>3) break;}",
      "for (j:=5;j<=9;j:=j-2) {s:=s+j; n:=n+1; if (n>3) break;}",
  };
  for (const char* text : loops) {
    const gen loop = parse_loop_in_mode(text, 0);
    const std::string expected = run_printed_loop(loop);
    for (int mode : {0, 1, 2, 3}) {
      const std::string printed = print_in_mode(loop, mode);
      const gen back = parse_loop_in_mode(printed, mode);
      EXPECT_TRUE(gen_is_symbolic_of(back, fn_for)) << "mode " << mode << ": " << printed;
      EXPECT_EQ(run_printed_loop(back), expected) << "mode " << mode << ": " << printed;
    }
  }
}

TEST(LoopPrinter, StepRewrites) {
  struct rewrite_case {
    const char* step;
    const char* increment;
  };
  const rewrite_case cases[] = {
      {"j:=j+1", "j++"},           {"j:=j-1", "j--"},                {"j:=j+2", "j+=2"},
      {"j:=j+a+b", "j+=(a+b)"},    {"j:=j+1+1", "j+=(1+1)"},           {"j:=a+j", "j:=a+j"},
      {"j:=j*2", "j:=j*2"},         {"j:=k+1", "j:=k+1"},            {"j", "j"},
  };
  for (const rewrite_case& c : cases) EXPECT_EQ(text(for_step_to_increment(parse(c.step))), c.increment) << c.step;

  const gen j = parse("j");
  EXPECT_EQ(text(for_step_to_assignment(gen_symbolic(fn_increment, j))), "j:=j+1");
  EXPECT_EQ(text(for_step_to_assignment(gen_symbolic(fn_decrement, j))), "j:=j-1");
  EXPECT_EQ(text(for_step_to_assignment(gen_symbolic2(fn_increment, j, parse("k")))), "j:=j+k");
  EXPECT_EQ(text(for_step_to_assignment(gen_symbolic2(fn_decrement, j, gen(3)))), "j:=j-3");
  EXPECT_EQ(text(for_step_to_assignment(parse("j:=j*2"))), "j:=j*2");
  EXPECT_EQ(error_text([&] { for_step_to_assignment(gen_symbolic(fn_increment, parse("[j,1,2]"))); }),
            "Bad Argument Value");
  // Each rewrite undoes the other.
  for (const char* step : {"j:=j+1", "j:=j+(-1)", "j:=j+5"}) {
    const gen assignment = for_step_to_assignment(for_step_to_increment(parse(step)));
    EXPECT_EQ(text(for_step_to_increment(assignment)), text(for_step_to_increment(parse(step)))) << step;
  }
}

// The calculator's For takes a step the sign test does not find positive
// as counting down. The test's algebra on a large power (a binomial of
// thousands of terms, a tower of squares of a number) took minutes while
// a text was read or printed: such a step is decided by its numeric value.
TEST(LoopPrinter, CalculatorStepSignKeepsItsAlgebraSmall) {
  std::string squares = "9";
  for (int level = 0; level < 40; ++level) squares = "(" + squares + ")^2";
  struct sign_case {
    std::string step;
    bool negative;
  };
  const sign_case cases[] = {
      {"-2", true},
      {"1/2", false},
      {"-sqrt(2)", true},
      {"y", true},
      {"\"a\"", true},
      // Small steps keep the algebra: y^2+1 is positive for a real y.
      {"(y^2+1)^3", false},
      {"(y^2+1)^100", false},
      // Larger ones have no numeric value: not found positive.
      {"(y^2+1)^5000", true},
      {"(((y+9)^20)^20)^20", true},
      {"y*9^100000000", true},
      // A number too large for the algebra: its numeric value decides.
      {squares, false},
      {"-" + squares, true},
  };
  eval_context ctx;
  for (const sign_case& c : cases)
    EXPECT_EQ(calculator_step_is_negative(parse_loop_in_mode(c.step, 0), &ctx), c.negative) << c.step;
}

// The loop evaluator increments in place: the loop's value and its
// variable's values are those of the assignments it stands for.
TEST(LoopPrinter, LoopsRunWithIncrements) {
  no_gui_flag = 1;
  eval_context ctx;
  ctx.symbols["s"] = gen(0);
  EXPECT_EQ(text(gen_eval(parse("for (j:=1;j<=4;j:=j+1) {s:=s+j}"), 25, &ctx)), "10");
  EXPECT_EQ(text(gen_eval(parse("for (j:=10;j>6;j:=j-1) {s:=s-1}"), 25, &ctx)), "6");
  EXPECT_EQ(text(gen_eval(parse("s"), 1, &ctx)), "6");
}

}  // namespace
}  // namespace zarn
