// Loops and tests printed with the French program words: the exact texts,
// and the rounds a printed loop runs once read back, against the loop it
// was printed from (seeded random bounds, steps and tests).
#include "prog/french_printers.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "arith/eval.h"
#include "calculator/commands.h"
#include "elementary/commands.h"
#include "prog/commands.h"
#include "session/context.h"
#include "test_util.h"
#include "values/construct.h"
#include "values/identifier.h"

namespace zarn {
namespace {

gen parse_in_mode(const std::string& text, int mode) {
  eval_context ctx;
  eval_context_syntax_mode(&ctx) = mode;
  return gen_from_text(text, &ctx);
}

// The four items of the loop a text of the own syntax reads as.
gen loop_items(const std::string& text) {
  const gen loop = parse_in_mode(text, 0);
  EXPECT_TRUE(gen_is_symbolic_of(loop, fn_for)) << text;
  return loop.symb().argument;
}

std::string french_loop(const gen& items, int mode) {
  eval_context ctx;
  eval_context_syntax_mode(&ctx) = mode;
  return print_french_loop(items, "pour", &ctx);
}

TEST(FrenchLoopPrinter, Texts) {
  struct loop_case {
    const char* loop;
    int mode;
    const char* french;
  };
  const loop_case cases[] = {
      {"for (k:=1;k<=n;k:=k+1) b;", 0, "pour k de 1 jusque n faire  \nb; \n fpour;"},
      {"for (k:=1;k<=n;k:=k+2) b;", 0, "pour k de 1 jusque n by 2 faire  \nb; \n fpour;"},
      // A strict test ends half a step inside its bound.
      {"for (k:=1;k<n;k:=k+1) b;", 0, "pour k de 1 jusque n-1/2 faire  \nb; \n fpour;"},
      {"for (k:=1;k<n;k:=k+3) b;", 0, "pour k de 1 jusque n-3/2 by 3 faire  \nb; \n fpour;"},
      // No round falls on 10: the bound is exact.
      {"for (k:=1;k<10;k:=k+2) b;", 0, "pour k de 1 jusque 10 by 2 faire  \nb; \n fpour;"},
      // Counting down: a bound in the MuPAD syntax only, a test elsewhere.
      {"for (k:=5;k>=1;k:=k-1) b;", 0, "pour k de 5 by -1 tantque k>=1 faire  \nb; \n fpour;"},
      {"for (k:=5;k>=1;k:=k-1) b;", 2, "pour k de 5 downto 1 faire  \nb; \n fpour;"},
      // The calculator syntax breaks its lines with "\n:".
      {"for (k:=5;k>=1;k:=k-1) b;", 3, "pour k de 5 by -1 tantque k>=1 faire \n:b;\n: fpour;"},
      // A bound the step runs away from stays a test.
      {"for (k:=1;k<=9;k:=k-2) b;", 0, "pour k de 1 by -2 tantque k<=9 faire  \nb; \n fpour;"},
      {"for (k:=1;k*k<50;k:=k+1) b;", 0, "pour k de 1 tantque (k*k)<50 faire  \nb; \n fpour;"},
      {"for (k:=1;k<=4;k:=k+1) {a:=a+k;b:=b*k;}", 0, "pour k de 1 jusque 4 faire  \na:=a+k; \nb:=b*k; \n fpour;"},
      {"while (a==b) c;", 0, "tantque a=b faire  \n  c; \n ftantque;"},
      // The step stores into another variable: the form of the own syntax.
      {"for (k:=1;k<=n;j:=j+1) b;", 0, "pour (k:=1;k<=n;j:=j+1) b; "},
  };
  for (const loop_case& c : cases) EXPECT_EQ(french_loop(loop_items(c.loop), c.mode), c.french) << c.loop;
  EXPECT_EQ(french_loop(gen_from_vecteur(vecteur{gen(1), gen(2), gen(3)}), 0), "pour([1,2,3])");
  EXPECT_EQ(french_loop(gen(3), 0), "pour(3)");
}

TEST(FrenchTestPrinter, Texts) {
  eval_context ctx;
  const gen a = gen_from_identifier(identifier_from_string("a"));
  const gen x = gen_from_identifier(identifier_from_string("x"));
  const gen y = gen_from_identifier(identifier_from_string("y"));
  const gen test = parse("a==1");
  EXPECT_EQ(ti_si_printer(gen_from_vecteur(vecteur{test, x, y}), "si", &ctx), "si a=1 alors x sinon y \nfsi");
  // Blocks are written one instruction per line, indented.
  const gen branches = parse("if (a==1) {x:=1; y:=2;} else {y:=3;}");
  ASSERT_TRUE(gen_is_symbolic_of(branches, fn_ifte));
  const std::string printed = ti_si_printer(branches.symb().argument, "si", &ctx);
  EXPECT_EQ(printed, "si a=1 alors  \n  x:=1; \n  y:=2 sinon  \n  y:=3 \nfsi");
  // Read back, the text runs the branch the test chooses.
  for (int value : {1, 2}) {
    eval_context run;
    run.symbols["a"] = gen(value);
    gen_eval(parse(printed), 25, &run);
    EXPECT_EQ(text(gen_eval(parse("[x,y]"), 1, &run)), value == 1 ? "[1,2]" : "[x,3]");
  }
  EXPECT_EQ(ti_si_printer(gen_from_vecteur(vecteur{a, x}, VECT_SEQUENCE), "si", &ctx), "sialorssinon([a,x])");
  // The node of si prints through the printer, whatever the syntax mode.
  eval_context maple;
  eval_context_syntax_mode(&maple) = 1;
  EXPECT_EQ(gen_print(gen_symbolic(fn_si, gen_from_vecteur(vecteur{test, x, y})), &maple),
            "si a=1 alors x sinon y \nfsi");
}

// The values of t and c after a loop that adds each round's value to t and
// counts the rounds in c, with m = 7; the loop stops after 40 rounds in
// any case.
std::string run_loop(const gen& loop) {
  eval_context ctx;
  ctx.symbols["t"] = gen(0);
  ctx.symbols["c"] = gen(0);
  ctx.symbols["m"] = gen(7);
  gen_eval(loop, eval_context_eval_level(&ctx), &ctx);
  return text(gen_eval(parse("[t,c]"), 1, &ctx));
}

// A loop printed in French and read back runs the same rounds as the loop
// it was printed from, in the own syntax and in MuPAD's (where a
// decreasing test becomes a downto bound).
TEST(FrenchLoopPrinter, PrintedLoopRunsTheSameRounds) {
  no_gui_flag = 1;
  std::mt19937 rng(20261219);
  std::uniform_int_distribution<int> value(-6, 12);
  const char* const tests[] = {"<", "<=", ">", ">="};
  const int steps[] = {1, 2, -1, -2, 3};
  const std::string body = "{t:=t+k; c:=c+1; if (c>=40) break;}";
  std::vector<std::string> loops;
  for (int round = 0; round < 40; ++round) {
    const int start = value(rng), bound = value(rng);
    const int step = steps[round % 5];
    const std::string test = tests[(round / 5) % 4];
    loops.push_back("for (k:=" + std::to_string(start) + ";k" + test + std::to_string(bound) + ";k:=k+(" +
                    std::to_string(step) + ")) " + body);
  }
  // Symbolic bounds, assigned when the loop runs, and while loops.
  loops.push_back("for (k:=1;k<m;k:=k+1) " + body);
  loops.push_back("for (k:=1;k<m;k:=k+2) " + body);
  loops.push_back("for (k:=m;k>=1;k:=k-1) " + body);
  loops.push_back("while (c<5) {t:=t+c; c:=c+1;}");
  loops.push_back("while (t!=10) {t:=t+2; c:=c+1;}");
  for (const std::string& source : loops) {
    const gen items = loop_items(source);
    const std::string expected = run_loop(gen_symbolic(fn_for, items));
    for (int mode : {0, 2}) {
      const std::string printed = french_loop(items, mode);
      const gen back = parse_in_mode(printed, mode);
      EXPECT_EQ(run_loop(back), expected) << "mode " << mode << ": " << printed;
    }
  }
}

}  // namespace
}  // namespace zarn
