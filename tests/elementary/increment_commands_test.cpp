// The increment family: the slot changed with and without a context, the
// store gate in front of it, the errors and the printers.
#include "elementary/increment_commands.h"

#include <gtest/gtest.h>

#include "elementary/commands.h"
#include "session/context.h"
#include "test_util.h"
#include "values/identifier.h"
#include "values/payloads.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {
namespace {

// Builds the two-element argument of the increment family: the target first, then the amount.
gen pair(const gen& a, const gen& b) { return gen_from_vecteur(vecteur_of2(a, b)); }

TEST(Increment, WithoutContextTheGlobalOrTheInnermostLocalValueChanges) {
  identifier id = identifier_with_value("incr_free", gen(6));
  // The value made from id shares its record, which is why the updates below can be read back
  // through id.rec.
  const gen x = gen_from_identifier(id);
  EXPECT_EQ(gen_print(cmd_divcrement(pair(x, gen(4)), nullptr), nullptr), "3/2");
  EXPECT_EQ(gen_print(*id.rec->value, nullptr), "3/2");
  // The local value 5 now hides the global 3/2. Multiplying by 3 therefore puts 15 in the last
  // local slot and leaves the global as it was.
  identifier_push_local(id, local_binding_level - 1, gen(5));
  EXPECT_EQ(gen_print(cmd_multcrement(pair(x, gen(3)), nullptr), nullptr), "15");
  EXPECT_EQ(gen_print(id.rec->local_values.back(), nullptr), "15");
  EXPECT_EQ(gen_print(*id.rec->value, nullptr), "3/2");
  // A target marked global changes the global value.
  gen global = x;
  // The mark bypasses the local value 15, which is still present: the bare target steps by 1, so
  // the global goes from 3/2 to 1/2.
  global.subtype = IDNT_GLOBAL;
  EXPECT_EQ(gen_print(cmd_decrement(global, nullptr), nullptr), "1/2");
  id.rec->local_values.clear();
}

// The same unassigned name fails with different messages with and without a context. A target of
// the wrong kind is a type error, while a missing value is a value error.
TEST(Increment, Errors) {
  const gen unassigned = gen_from_identifier(identifier_from_string("incr_unassigned"));
  EXPECT_EQ(error_text([&] { cmd_increment(unassigned, nullptr); }),
            "Non assigned variable Error: Bad Argument Value");
  eval_context ctx;
  EXPECT_EQ(error_text([&] { cmd_increment(unassigned, &ctx); }), "Increment Error: Bad Argument Value");
  EXPECT_EQ(error_text([&] { cmd_increment(gen(3), &ctx); }), "Increment Error: Bad Argument Type");
  EXPECT_EQ(error_text([&] { cmd_increment(gen_from_vecteur({gen(1), gen(2), gen(3)}), &ctx); }),
            "Bad Argument Type");
  // pi holds a value without a context: the gate keeps it.
  EXPECT_EQ(error_text([&] { cmd_increment(symbol_pi, nullptr); }), "pi: reserved word Error: Bad Argument Value");
  eval_context other;
  // A raw pointer to another context, stored as the value of v, acts as a lock: the gate refuses
  // the update and prints the pointer in its message. The expected text is built with the printer
  // because the pointer holds the address of a local object.
  const gen lock(_RAWPTR_, 4, new ref_rawptr(&other));
  ctx.symbols["v"] = lock;
  const gen v = gen_from_identifier(identifier_from_string("v"));
  EXPECT_EQ(error_text([&] { cmd_increment(v, &ctx); }),
            "v is locked by thread " + gen_print(lock, &ctx) + " Error: Bad Argument Type");
}

// Three nested contexts, with k in the middle table and g in the outermost. Updates made from the
// innermost one give k = 1+2 = 3 and g = 10+1 = 11.
TEST(Increment, ContextChainIsSearchedOutwardToTheTopLevelTable) {
  eval_context top;
  eval_context child(&top);
  eval_context grandchild(&child);
  child.symbols["k"] = gen(1);
  top.symbols["g"] = gen(10);
  const gen k = gen_from_identifier(identifier_from_string("k"));
  const gen g = gen_from_identifier(identifier_from_string("g"));
  cmd_increment(pair(k, gen(2)), &grandchild);
  cmd_increment(g, &grandchild);
  EXPECT_EQ(gen_print(child.symbols["k"], nullptr), "3");
  EXPECT_EQ(gen_print(top.symbols["g"], nullptr), "11");
  // An update writes to the table where the name was found; no shadowing copy may appear in the
  // calling context.
  EXPECT_TRUE(grandchild.symbols.empty());
}

TEST(Increment, Printers) {
  const gen x = gen_from_identifier(identifier_from_string("x"));
  // A sum as the amount shows that the printers add parentheses where precedence needs them.
  const gen sum = gen_symbolic2(fn_plus, gen_from_identifier(identifier_from_string("a")),
                                gen_from_identifier(identifier_from_string("b")));
  struct printed {
    const function_ref& f;
    gen args;
    const char* own;
    const char* maple;
  };
  const printed cases[] = {
      {fn_increment, pair(x, gen(2)), "x+=2", "x:=x+2"},
      {fn_increment, x, "x++", "x:=x+1"},
      {fn_decrement, pair(x, gen(2)), "x-=2", "x:=x-2"},
      {fn_decrement, x, "x--", "x:=x-1"},
      {fn_multcrement, pair(x, sum), "x*=(a+b)", "x:=x*(a+b)"},  // x*=a+b reads as (x*=a)+b
      {fn_divcrement, pair(x, gen(-2)), "x/=-2", "x:=x/-2"},
  };
  eval_context ctx;
  for (const printed& c : cases) {
    const gen node = gen_symbolic(c.f, c.args);
    // The mode is set before each print because it belongs to the context, not the node. After the
    // loop ctx stays in mode 1, so the last check below prints in that mode.
    eval_context_syntax_mode(&ctx) = 0;
    EXPECT_EQ(gen_print(node, &ctx), c.own);
    eval_context_syntax_mode(&ctx) = 1;
    EXPECT_EQ(gen_print(node, &ctx), c.maple);
  }
  // One operand in a list is no update: it prints as the call.
  EXPECT_EQ(gen_print(gen_symbolic(fn_increment, gen_from_vecteur({x})), &ctx), "increment([x])");
}

}  // namespace
}  // namespace zarn
