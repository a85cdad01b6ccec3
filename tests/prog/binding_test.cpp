// Binding of values to program parameters and local variables, with and
// without a context, and the release of every binding.
#include "prog/binding.h"

#include <gtest/gtest.h>

#include <string>

#include "arith/eval.h"
#include "values/construct.h"
#include "values/read_number.h"
#include "prog/commands.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/identifier.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {
namespace {

TEST(Binding, WithoutContextPushesAndLeaveRestores) {
  const int level = local_binding_level;
  const vecteur vars{parse("bu"), parse("bv")};
  const eval_context* ctx = nullptr;
  const int saved = zarn::bind(vecteur{gen(2), gen(3)}, vars, ctx);
  EXPECT_EQ(saved, level);
  EXPECT_EQ(local_binding_level, level + 1);
  EXPECT_EQ(ctx, nullptr);
  EXPECT_EQ(eval_text("bu*bv", nullptr), "6");
  // A nested binding hides the outer one until it is left.
  const eval_context* inner_ctx = nullptr;
  const int inner = zarn::bind(vecteur{gen(10)}, vecteur{parse("bu")}, inner_ctx);
  EXPECT_EQ(eval_text("bu+bv", nullptr), "13");
  EXPECT_EQ(zarn::leave(inner, vecteur{parse("bu")}, inner_ctx), 1);
  EXPECT_EQ(eval_text("bu+bv", nullptr), "5");
  EXPECT_EQ(zarn::leave(saved, vars, ctx), 1);
  EXPECT_EQ(local_binding_level, level);
  EXPECT_EQ(eval_text("bu+bv", nullptr), "bu+bv");
  EXPECT_TRUE(parse("bu").idnt().local_values.empty());
}

TEST(Binding, WithContextUsesAChildContext) {
  eval_context top;
  const eval_context* ctx = &top;
  const vecteur vars{parse("cx")};
  const int level = local_binding_level;
  zarn::bind(vecteur{gen(7)}, vars, ctx);
  ASSERT_NE(ctx, &top);
  EXPECT_EQ(ctx->parent, &top);
  EXPECT_EQ(ctx->settings, top.settings);
  EXPECT_EQ(local_binding_level, level);
  EXPECT_EQ(eval_text("cx+1", ctx), "8");
  EXPECT_EQ(zarn::leave(level, vars, ctx), 1);
  EXPECT_EQ(ctx, &top);
  EXPECT_EQ(eval_text("cx+1", ctx), "cx+1");
  // The top-level context is not a child: leave gives 0 and keeps it.
  EXPECT_EQ(zarn::leave(level, vars, ctx), 0);
  EXPECT_EQ(ctx, &top);
}

TEST(Binding, BoundVariablesAreRecorded) {
  const eval_context* ctx = nullptr;
  const vecteur vars{parse("dx"), parse("dy")};
  const int saved = zarn::bind(vecteur{gen(1), gen(2)}, vars, ctx);
  EXPECT_EQ(gen_print(eval_context_debug_state(nullptr)->bound_variables, nullptr), "[dx,dy]");
  zarn::leave(saved, vars, ctx);
}

// Given as a value too, a plain list of the variables is recorded as it is
// (shared); a sequence, or a list that does not hold the variables, is
// recorded as bind records it: a new plain list.
TEST(Binding, BoundVariablesGivenAsAValue) {
  const eval_context* ctx = nullptr;
  const gen as_list = list({parse("fx"), parse("fy")});
  const gen as_sequence = list({parse("fx"), parse("fy")}, VECT_SEQUENCE);
  gen& recorded = eval_context_debug_state(nullptr)->bound_variables;
  for (const gen* value : {&as_list, &as_sequence}) {
    const vecteur& vars = value->vect();
    const int saved = zarn::bind(vecteur{gen(1), gen(2)}, vars, *value, ctx);
    EXPECT_EQ(text(recorded), "[fx,fy]");
    EXPECT_EQ(recorded.subtype, VECT_LIST);
    EXPECT_EQ(recorded.ref == value->ref, value == &as_list);
    EXPECT_EQ(eval_text("fx+fy", ctx), "3");
    zarn::leave(saved, vars, ctx);
  }
  const vecteur other{parse("fx"), parse("fy")};
  const int saved = zarn::bind(vecteur{gen(1), gen(2)}, other, as_list, ctx);
  EXPECT_NE(recorded.ref, as_list.ref);
  EXPECT_EQ(text(recorded), "[fx,fy]");
  zarn::leave(saved, other, ctx);
  EXPECT_EQ(eval_text("fx+fy", ctx), "fx+fy");
  // A recorded list that someone else holds is replaced, not changed.
  const gen kept = recorded;
  const vecteur third{parse("fz")};
  const int saved_third = zarn::bind(vecteur{gen(5)}, third, gen(0), ctx);
  EXPECT_EQ(text(kept), "[fx,fy]");
  EXPECT_EQ(text(recorded), "[fz]");
  EXPECT_EQ(recorded.subtype, VECT_LIST);
  EXPECT_EQ(recorded.ref_count(), 1);
  zarn::leave(saved_third, third, ctx);
}

TEST(Binding, FailuresHaveTheirMessagesAndLeaveNothingBound) {
  struct failing_case {
    vecteur values;
    vecteur vars;
    std::string message;
  };
  const failing_case cases[] = {
      {{gen(1)}, {parse("ex"), parse("ey")}, "[1] size() != [ex,ey] Error: Bad Argument Value"},
      {{gen(1), gen(2)}, {parse("ex"), parse("i")}, "Not bindablei Error: Bad Argument Value"},
      {{gen(1), gen(2)}, {parse("ex"), gen_from_function_ref(fn_bloc, 0)}, "Reserved word:'bloc' Error: Bad Argument Value"},
      {{gen(1), parse("2.5")},
       {parse("ex"), parse("ey::integer")},
       "Argument should be of type DOM_INT Error: Bad Argument Type"},
  };
  for (const failing_case& c : cases) {
    SCOPED_TRACE(c.message);
    const int level = local_binding_level;
    const eval_context* ctx = nullptr;
    EXPECT_EQ(error_text([&] { zarn::bind(c.values, c.vars, ctx); }), c.message);
    EXPECT_EQ(local_binding_level, level);
    EXPECT_TRUE(parse("ex").idnt().local_values.empty());
    EXPECT_EQ(eval_text("ex", nullptr), "ex");
    // With a context the child is released and the caller's context kept.
    eval_context top;
    const eval_context* c_ctx = &top;
    EXPECT_EQ(error_text([&] { zarn::bind(c.values, c.vars, c_ctx); }), c.message);
    EXPECT_EQ(c_ctx, &top);
  }
}

TEST(Binding, TypedParametersBindTheirVariable) {
  const eval_context* ctx = nullptr;
  const vecteur vars{parse("fx::integer")};
  const int saved = zarn::bind(vecteur{gen(4)}, vars, ctx);
  EXPECT_EQ(eval_text("fx^2", nullptr), "16");
  zarn::leave(saved, vars, ctx);
  EXPECT_EQ(eval_text("fx", nullptr), "fx");
}

TEST(Binding, LeaveRefusesAVariableThatIsNotAnIdentifier) {
  const eval_context* ctx = nullptr;
  const int level = local_binding_level;
  EXPECT_EQ(error_text([&] { zarn::leave(level, vecteur{gen(3)}, ctx); }), "prog/leave Error: Bad Argument Value");
}

}  // namespace
}  // namespace zarn
