// The control constructs run without a context, as the server runs them:
// the instruction numbering, the loop variable made local, errors caught
// by try_catch and the bindings released when an error passes.
#include "prog/control.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "arith/eval.h"
#include "prog/commands.h"
#include "session/context.h"
#include "values/identifier.h"
#include "values/print.h"
#include "values/read_number.h"
#include "values/vecteur.h"

namespace zarn {
namespace {

// The value of the text evaluated at the default level.
gen evaluated(const std::string& text) { return gen_eval(gen_from_text(text, nullptr), 25, nullptr); }
int& instruction() { return eval_context_debug_state(nullptr)->current_instruction; }

// Every instruction keeps one number whatever branch runs: each construct
// advances the counter by the same amount on every path.
TEST(Control, InstructionNumberingDoesNotDependOnThePathTaken) {
  no_gui_flag = 1;
  struct numbering_case {
    const char* text;
    int advance;
  };
  const numbering_case cases[] = {
      // A test of single-instruction branches: its two branches (the test
      // adds nothing of its own) plus one for the branch run.
      {"ifte(1,2,3)", 2},
      {"ifte(0,2,3)", 2},
      // A block of three instructions: three.
      {"bloc([1,2,3])", 3},
      // A loop leaves the counter past its body once, however many rounds ran.
      {"for(cq:=1;cq<=3;cq++){5}", 1},
      {"for(cq:=1;cq<=0;cq++){5}", 1},
  };
  for (const numbering_case& c : cases) {
    const int before = instruction();
    evaluated(c.text);
    EXPECT_EQ(instruction() - before, c.advance) << c.text;
  }
}

// A loop whose test and increments are computed on immediate integers
// numbers its instructions and leaves the bindings and the call record as
// the same loop does on values of other kinds, which the general
// evaluation runs: the rounds are the same, only the values differ.
TEST(Control, CountedLoopsKeepTheBookkeepingOfTheGeneralPath) {
  no_gui_flag = 1;
  struct loop_pair {
    const char* immediate;
    const char* general;
  };
  const loop_pair pairs[] = {
      {"cs:=0; for(cq:=1;cq<=3;cq++){ cs:=cs+1; 5 }", "cs:=0.0; for(cq:=1.0;cq<=3;cq++){ cs:=cs+1.0; 5 }"},
      {"cs:=9; for(cq:=9;cq>0;cq-=4){ cs-=2; if (cq==5) continue; 5 }",
       "cs:=9.0; for(cq:=9.0;cq>0;cq-=4){ cs-=2; if (cq==5) continue; 5 }"},
      {"cs:=0; for(cq:=1;cq<=8;cq++){ if (cq>3) break; cs+=cq }",
       "cs:=0; for(cq:=1/2;cq<=8;cq++){ if (cq>3) break; cs+=cq }"},
      {"cj:=0; cs:=0; while(cj<4){ cj:=cj+1; cs:=cs+cj }", "cj:=0.0; cs:=0; while(cj<4){ cj:=cj+1; cs:=cs+cj }"},
  };
  debug_state& d = *eval_context_debug_state(nullptr);
  for (const loop_pair& p : pairs) {
    const int level_before = local_binding_level;
    const int before = instruction();
    evaluated(p.immediate);
    const int immediate_advance = instruction() - before;
    EXPECT_GT(immediate_advance, 0) << p.immediate;
    EXPECT_EQ(local_binding_level, level_before) << p.immediate;
    EXPECT_TRUE(d.call_stack.empty()) << p.immediate;
    const int middle = instruction();
    evaluated(p.general);
    EXPECT_EQ(instruction() - middle, immediate_advance) << p.general;
    EXPECT_EQ(local_binding_level, level_before) << p.general;
    EXPECT_TRUE(d.call_stack.empty()) << p.general;
  }
  // The loop variables were local to the loops.
  EXPECT_EQ(gen_print(evaluated("cq"), nullptr), "cq");
}

}  // namespace
}  // namespace zarn
