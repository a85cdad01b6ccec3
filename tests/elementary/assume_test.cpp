// Range records of assume: half-lines cutting or united with a stored
// range, and the records the command stores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arith/eval.h"
#include "elementary/assume_commands.h"
#include "session/context.h"
#include "test_util.h"
#include "values/identifier.h"
#include "values/print.h"
#include "values/read_number.h"
#include "values/vecteur.h"

namespace zarn {
namespace {

struct bound_step {
  int bound;
  int kind;  // -2 <, -1 <=, 2 >, 1 >=
  bool unite;
};

// The record left by the steps, applied in order to the empty pair [[], []]
// that stands for a variable without an assumption.
std::string range_after(const std::vector<bound_step>& steps) {
  gen record = gen_from_vecteur(vecteur_of2(gen_from_vecteur(vecteur()), gen_from_vecteur(vecteur())));
  for (const bound_step& s : steps) record = assumption_add_bound(record, gen(s.bound), s.kind, s.unite, nullptr);
  return gen_print(record, nullptr);
}

TEST(AssumptionAddBound, CutsAndUnitesRanges) {
  const std::string plus_inf = "+(infinity)";
  const struct {
    const char* what;
    std::vector<bound_step> steps;
    std::string expected;
  } cases[] = {
      {"x>0", {{0, 2, false}}, "assume[DOM_FLOAT,[line[0," + plus_inf + "]],[0]]"},
      {"x<=3", {{3, -1, false}}, "assume[DOM_FLOAT,[line[-infinity,3]],[]]"},
      {"x>=1 && x<5", {{1, 1, false}, {5, -2, false}}, "assume[DOM_FLOAT,[line[1,5]],[5]]"},
      {"x>=1 && x>3", {{1, 1, false}, {3, 2, false}}, "assume[DOM_FLOAT,[line[3," + plus_inf + "]],[3]]"},
      // A half-line that misses the range leaves no interval.
      {"x>2 && x<1", {{2, 2, false}, {1, -2, false}}, "assume[DOM_FLOAT,[],[2,1]]"},
      {"x<0 || x>1",
       {{0, -2, false}, {1, 2, true}},
       "assume[DOM_FLOAT,[line[-infinity,0],line[1," + plus_inf + "]],[0,1]]"},
      // Both bounds stay excluded in the other order too.
      {"x>1 || x<0",
       {{1, 2, false}, {0, -2, true}},
       "assume[DOM_FLOAT,[line[1," + plus_inf + "],line[-infinity,0]],[1,0]]"},
      // A point that the united half-line covers is no longer excluded.
      {"x>0 || x<1",
       {{0, 2, false}, {1, -2, true}},
       "assume[DOM_FLOAT,[line[0," + plus_inf + "],line[-infinity,1]],[1]]"},
      {"x<0 || x>=0",
       {{0, -2, false}, {0, 1, true}},
       "assume[DOM_FLOAT,[line[-infinity,0],line[0," + plus_inf + "]],[]]"},
      {"x>0 || x<=0",
       {{0, 2, false}, {0, -1, true}},
       "assume[DOM_FLOAT,[line[0," + plus_inf + "],line[-infinity,0]],[]]"},
  };
  for (const auto& c : cases) EXPECT_EQ(range_after(c.steps), c.expected) << c.what;
}

TEST(AssumptionAddBound, Errors) {
  // [0, +infinity] cut by x < i: a complex bound has no place on the line.
  gen record = assumption_add_bound(gen(0), gen(0), 2, false, nullptr);
  EXPECT_EQ(error_text([&] { assumption_add_bound(record, imaginary_unit, -2, false, nullptr); }),
            "Unable to check sign: (i)>0");
  // A stored interval that is not a pair of subtype 6.
  const gen malformed = gen_from_vecteur(
      {gen(1), gen_from_vecteur(vecteur_of1(gen_from_vecteur(vecteur_of1(gen(0)), 6))), gen_from_vecteur(vecteur())},
      VECT_ASSUME);
  EXPECT_EQ(error_text([&] { assumption_add_bound(malformed, gen(1), 2, false, nullptr); }), "Bad Argument Value");
}

// The front ends run without a graphical front end to tell of stores.
class AssumeCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_no_gui_ = no_gui_flag;
    no_gui_flag = 1;
  }
  void TearDown() override { no_gui_flag = saved_no_gui_; }

 private:
  int saved_no_gui_ = 0;
};

// Runs the inputs one after the other in one context, as a session does.
std::string run(eval_context& ctx, const std::string& input) {
  try {
    return gen_print(gen_eval(gen_from_text(input, &ctx), eval_context_eval_level(&ctx), &ctx), &ctx);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
}

std::string stored(const eval_context& ctx, const std::string& name) {
  const auto it = ctx.symbols.find(name);
  return it == ctx.symbols.end() ? "<none>" : gen_print(it->second, nullptr);
}

TEST_F(AssumeCommand, StoresTheRecordAsTheValue) {
  const std::string plus_inf = "+(infinity)";
  const struct {
    std::vector<std::string> inputs;  // the last one's result is checked
    std::string result;
    std::string variable;
    std::string record;
  } cases[] = {
      {{"assume(x>0)"}, "x", "x", "assume[DOM_FLOAT,[line[0," + plus_inf + "]],[0]]"},
      {{"assume(x>=1 && x<5)"}, "x", "x", "assume[DOM_FLOAT,[line[1,5]],[5]]"},
      {{"assume(x<0 || x>1)"}, "x", "x", "assume[DOM_FLOAT,[line[-infinity,0],line[1," + plus_inf + "]],[0,1]]"},
      {{"assume(x>1 || x<0)"}, "x", "x", "assume[DOM_FLOAT,[line[1," + plus_inf + "],line[-infinity,0]],[1,0]]"},
      // A later assume cuts the stored range.
      {{"assume(x>0)", "assume(x<=3)"}, "x", "x", "assume[DOM_FLOAT,[line[0,3]],[0]]"},
      // The bound is evaluated.
      {{"b:=4", "assume(x<b)"}, "x", "x", "assume[DOM_FLOAT,[line[-infinity,4]],[4]]"},
      {{"assume(x,DOM_INT)"}, "DOM_INT", "x", "assume[DOM_INT]"},
      {{"assume(x,DOM_FLOAT)"}, "DOM_FLOAT", "x", "assume[DOM_FLOAT]"},
      {{"assume(a=2)"}, "parameter(a,-5.0,5.0,2,0)", "a", "assume[DOM_int,2]"},
      {{"assume(a=[2,0,10])"}, "parameter(a,0.0,10.0,2.0,0.1)", "a", "assume[DOM_FLOAT,2.0]"},
      {{"assume(a=[2,0,10,0.5])"}, "parameter(a,0.0,10.0,2.0,0.5)", "a", "assume[DOM_FLOAT,2.0]"},
      {{"assume(a:=3)"}, "parameter(a,-5.0,5.0,3,0)", "a", "assume[DOM_int,3]"},
      // Nothing is stored when the condition is refused.
      {{"assume(x>0 || y<1)"}, "assume Bad Argument Value", "y", "<none>"},
      {{"assume(x!=0)"}, "assume Bad Argument Value", "x", "<none>"},
  };
  for (const auto& c : cases) {
    eval_context ctx;
    std::string result;
    for (const std::string& input : c.inputs) result = run(ctx, input);
    EXPECT_EQ(result, c.result) << c.inputs.back();
    EXPECT_EQ(stored(ctx, c.variable), c.record) << c.inputs.back();
  }
}

TEST_F(AssumeCommand, UndecidedComparisonLeavesTheRangeUnchanged) {
  eval_context ctx;
  run(ctx, "assume(x>0)");
  const std::string before = stored(ctx, "x");
  EXPECT_EQ(run(ctx, "assume(x<i)"), "Unable to check sign: (i)>0");
  EXPECT_EQ(stored(ctx, "x"), before);
}

}  // namespace
}  // namespace zarn
