#include <gtest/gtest.h>

#include "elementary/command_table.h"
#include "plot/graphic.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/operator_table.h"

namespace zarn {
namespace {

gen pnt_object(const gen& geometry) {
  return gen_symbolic(fn_pnt, gen_from_vecteur(vecteur_of2(geometry, gen(0)), VECT_PNT));
}

TEST(GraphicTest, GraphicObjectOperatorsHoldPntAndEndWithNull) {
  EXPECT_EQ(function_ref_table_position(graphic_object_operators, fn_pnt), 1);
  EXPECT_EQ(function_ref_table_position(graphic_object_operators, fn_plus), 0);
  EXPECT_TRUE(is_graphic_object_operator(fn_pnt));
  EXPECT_FALSE(is_graphic_object_operator(fn_line));
  EXPECT_FALSE(is_graphic_object_operator(function_ref()));
}

TEST(GraphicTest, GraphicObjectsAreNodesOfGraphicCommands) {
  const gen point = gen_from_complex_int(1, 2);
  EXPECT_TRUE(gen_is_graphic_object(pnt_object(point)));
  // Whatever its argument looks like.
  EXPECT_TRUE(gen_is_graphic_object(gen_symbolic(fn_pnt, gen(3))));
  EXPECT_FALSE(gen_is_graphic_object(gen_symbolic(fn_plus, pnt_object(point))));
  EXPECT_FALSE(gen_is_graphic_object(gen_from_vecteur(vecteur_of2(point, gen(0)), VECT_PNT)));
  EXPECT_FALSE(gen_is_graphic_object(letter_gen('x')));
  EXPECT_FALSE(gen_is_graphic_object(gen(0)));
}

}  // namespace
}  // namespace zarn
