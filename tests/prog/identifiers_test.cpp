// The walks that collect identifiers and declarations, the program check's
// scan, and the unit notation read and printed back.
#include "prog/identifiers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "elementary/commands.h"
#include "elementary/elementary_builders.h"
#include "prog/commands.h"
#include "prog/program_builders.h"
#include "session/context.h"
#include "test_util.h"
#include "units/unit_notation.h"
#include "value_builders.h"
#include "values/construct.h"
#include "values/identifier.h"

namespace zarn {
namespace {

gen local_node(const vecteur& declarations, const gen& body) {
  return gen_symbolic2(fn_local, gen_from_vecteur(declarations, VECT_SEQUENCE), body);
}

TEST(Identifiers, ProgramDefaultsAreSkippedOnlyByTheExpressionWalk) {
  const gen w = var("w");
  const gen program = program_node_make(
      list({seq({x(), y()}), seq({gen(0), z()}), sum({x(), y(), w})}));
  EXPECT_EQ(text(expression_identifiers(program)), "[x,y,w]");
  vecteur all;
  collect_identifiers_all(program, all);
  EXPECT_EQ(text(all), "[x,y,z,w]");
  // Names already listed are not added again; constants add nothing.
  vecteur some{w};
  collect_identifiers(sum({w, gen(3), x()}), some);
  EXPECT_EQ(text(some), "[w,x]");
  EXPECT_EQ(text(expression_identifiers(gen(5))), "[]");
  EXPECT_EQ(text(cmd_has(seq({sum({power(x(), gen(2)), y()}), y()}))), "2");
  EXPECT_EQ(text(cmd_has(x())), "has(x)");
}

TEST(Identifiers, DeclarationsOfLocalBlocks) {
  const gen a = var("a"), b = var("b"), c = var("c");
  const gen typed = gen_symbolic2(fn_check_type, gen(2), b);
  const gen initialised = gen_symbolic2(fn_sto, gen(1), c);
  EXPECT_EQ(text(strip_declarations(vecteur{a, typed, initialised})), "[a,b,c]");
  // local a, b then, inside its body, local c: all three in order.
  const gen inner = local_node(vecteur{initialised}, sum({a, c}));
  const gen body = bloc_make(list({local_node(vecteur{a, typed}, list({inner, b}))}));
  vecteur locals;
  collect_local_variables(body, locals, nullptr);
  EXPECT_EQ(text(locals), "[a,b,c]");
}

TEST(Identifiers, ProgramCheckScan) {
  const gen a = var("a"), g = var("g"), u = var("u");
  // a = 1 is an equation written for an assignment; 1 = a is not; the name
  // of a called function is not a global; locals and parameters are
  // declared.
  const gen body = list({gen_make_equation(a, gen(1)), gen_make_equation(gen(1), a), symb_of(g, u),
                         local_node(vecteur{y()}, sum({y(), z()})), x()});
  vecteur equations, globals;
  collect_global_names(body, vecteur{x()}, equations, globals);
  EXPECT_EQ(text(equations), "[a=1]");
  EXPECT_EQ(text(globals), "[u,z]");
  EXPECT_EQ(indent_and_join_lines({"a;", "b;"}), "  a;  b;");
  EXPECT_EQ(indent_and_join_lines({}), "");
}

TEST(Identifiers, LocalBindings) {
  eval_context ctx;
  eval_context child(&ctx);
  child.symbols["x"] = gen(1);
  const vecteur names{x(), gen(3), y()};
  EXPECT_EQ(text(identifiers_without_local_binding(names, &child)), "[y]");
  // Without a context, the identifiers' own stacks of local values count.
  EXPECT_EQ(text(identifiers_without_local_binding(names, nullptr)), "[x,y]");
}

TEST(UnitNotation, UnitsAreHeldUnderscoredAndPrintedAsTyped) {
  const gen m = var("m"), s = var("s");
  const gen speed = make_unit_value(gen(3), symbolic_quotient_make(m, s), nullptr);
  ASSERT_TRUE(gen_is_symbolic_of(speed, fn_unit));
  EXPECT_EQ(text(expression_identifiers(speed)), "[_m,_s]");
  EXPECT_EQ(text(speed), "3_(m/s)");
  EXPECT_EQ(text(make_unit_value(gen(3), m, nullptr)), "3_m");
  EXPECT_EQ(text(make_unit_value(sum({x(), gen(1)}), power(m, gen(2)), nullptr)), "(x+1)_m^2");
  EXPECT_EQ(text(make_unit_value(gen(3), var("cm"), nullptr)), "3_(cm)");
  EXPECT_EQ(error_text([] { print_unit_value(gen(3), "_", nullptr); }), "Bad Argument Value");
  // Printed, read and printed again: the same text.
  for (const char* typed : {"3_m", "3_(m/s)", "3_m^2", "(x+1)_m", "2.5_(cm)"})
    EXPECT_EQ(text(parse(text(parse(typed)))), typed);
}

}  // namespace
}  // namespace zarn
