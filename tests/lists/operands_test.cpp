// op and subsop: putting back each operand (and the head) that op gives
// rebuilds the value, in the own and the Maple numbering; the kinds that
// subsop gives back; malformed rules; the printers of both argument orders.
#include "lists/operands.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "arith/equal.h"
#include "arith/eval.h"
#include "prog/commands.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/construct.h"

namespace zarn {
namespace {

class Operands : public ::testing::Test {
 protected:
  eval_context ctx;
};

// subsop(e, i = op(e, i)) is e for every index i of e, the head's index
// included; the rebuilt node is compared unevaluated.
TEST_F(Operands, SubstitutingEachOperandByItselfGivesTheValueBack) {
  const char* values[] = {"x^y", "x+2*y+z", "[a,[b,c],d]", "floor(x)", "f(a,b)", "[[1,2],[3,4]]", "x<y"};
  for (int mode : {0, 1}) {
    eval_context_syntax_mode(&ctx) = mode;
    const int base = mode == 0 ? 0 : 1;
    for (const char* value : values) {
      const gen e = gen_eval(parse(value, &ctx), 1, &ctx);
      const std::size_t n = gen_to_vecteur(e.type == _SYMB ? e.symb().argument : e).size();
      const int first = e.type == _SYMB ? base - 1 : base;
      for (int i = first; i < base + static_cast<int>(n); ++i) {
        const gen operand = op_core(e, gen(i), &ctx);
        const gen rebuilt = subsop_dispatch(e, vecteur_of1(gen_make_equation(gen(i), operand)), &ctx);
        EXPECT_TRUE(gen_equal(rebuilt, e)) << value << " operand " << i << " in mode " << mode << ": "
                                           << text(rebuilt);
      }
      // Every operand, one past the last refused.
      EXPECT_EQ(error_text([&] { op_core(e, gen(base + static_cast<int>(n)), &ctx); }), "Invalid dimension");
    }
  }
}

TEST_F(Operands, KindsThatComeBack) {
  // A sequence, set or matrix comes back as a plain list.
  for (short subtype : {VECT_SEQUENCE, VECT_SET, VECT_MATRIX}) {
    const gen g = subsop_dispatch(list({x(), y()}, subtype), vecteur_of1(gen_make_equation(gen(0), z())), &ctx);
    ASSERT_EQ(g.type, _VECT);
    EXPECT_EQ(g.subtype, VECT_LIST);
    EXPECT_EQ(text(g), "[z,y]");
  }
  // A head replaced by a function value rebuilds the node unevaluated.
  const gen plus = subsop_dispatch(power(gen(2), gen(3)),
                                   vecteur_of1(gen_make_equation(gen(-1), gen_from_function_ref(fn_plus, 2))), &ctx);
  EXPECT_TRUE(gen_is_symbolic_of(plus, fn_plus));
  EXPECT_EQ(text(plus), "2+3");
  // A value that is no list and no node comes back whatever the rules.
  EXPECT_EQ(text(subsop_dispatch(gen(7), vecteur_of1(gen(5)), &ctx)), "7");
}

TEST_F(Operands, MalformedRulesAreLoggedAndSkipped) {
  std::ostringstream log;
  std::ostream* old = eval_context_settings(&ctx).log_stream;  // the setter gives the new stream
  eval_context_set_log_stream(&log, &ctx);
  const gen g = subsop_dispatch(list({x(), y()}), vecteur{gen(5), gen_make_equation(gen(1), z())}, &ctx);
  eval_context_set_log_stream(old, &ctx);
  EXPECT_EQ(text(g), "[x,z]");
  EXPECT_EQ(log.str(), "Unknown subsop rule 5\n");
}

TEST_F(Operands, PrintersFollowTheSyntaxOfThePrinting) {
  const gen own = gen_symbolic(fn_op, seq({power(x(), y()), gen(1)}));
  const gen maple = gen_symbolic(fn_maple_op, seq({gen(1), power(x(), y())}));
  eval_context_syntax_mode(&ctx) = 0;
  EXPECT_EQ(gen_print(own, &ctx), "op(x^y,1)");
  EXPECT_EQ(gen_print(maple, &ctx), "op(x^y,1)");
  eval_context_syntax_mode(&ctx) = 1;
  EXPECT_EQ(gen_print(own, &ctx), "op(1,x^y)");
  EXPECT_EQ(gen_print(maple, &ctx), "op(1,x^y)");
  // An own-order subsop with several rules is printed unchanged.
  const gen rules = gen_symbolic(fn_subsop, seq({list({x(), y()}), gen_make_equation(gen(0), z()),
                                                 gen_make_equation(gen(1), z())}));
  EXPECT_EQ(gen_print(rules, &ctx), "subsop([x,y],0=z,1=z)");
}

}  // namespace
}  // namespace zarn
