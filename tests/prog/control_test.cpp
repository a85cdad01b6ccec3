// The control constructs run without a context, as the server runs them:
// the instruction numbering, the loop variable made local, errors caught
// by try_catch and the bindings released when an error passes.
#include "prog/control.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "arith/eval.h"
#include "prog/command_table.h"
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

}  // namespace
}  // namespace zarn
