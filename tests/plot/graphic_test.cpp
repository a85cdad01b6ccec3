#include <gtest/gtest.h>

#include "elementary/command_table.h"
#include "plot/graphic.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/operator_table.h"
#include "values/print.h"
#include "values/read_number.h"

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

TEST(GraphicTest, SpaceGraphicObjects) {
  const gen space_point = gen_from_vecteur({gen(1), gen(2), gen(3)}, VECT_POINT);
  const gen triple = gen_from_vecteur({gen(1), gen(2), gen(3)});
  const gen triangle = gen_from_vecteur({gen(0), gen(1), gen_from_complex_int(0, 1)});
  const gen points3 = gen_from_vecteur({triple, triple}, VECT_GROUP);
  const gen points2 = gen_from_vecteur({gen(1), gen_from_complex_int(1, 1)}, VECT_GROUP);
  const gen curve3 = gen_symbolic(fn_curve, gen_from_vecteur({letter_gen('t'), points3}));
  const gen curve2 = gen_symbolic(fn_curve, gen_from_vecteur({letter_gen('t'), points2}));
  const gen surface = gen_symbolic(fn_hypersurface, gen_from_vecteur({gen(0), gen(0), gen(0)}));
  const std::pair<gen, bool> cases[] = {
      {pnt_object(space_point), true},
      {pnt_object(gen_from_vecteur({triple}, VECT_POLYEDRE)), true},
      {pnt_object(triple), true},
      {pnt_object(triangle), false},  // a complex vertex: plane
      {pnt_object(curve3), true},
      {pnt_object(curve2), false},
      {pnt_object(surface), true},
      {pnt_object(gen_from_complex_int(1, 2)), false},
      // A list is judged by its last element.
      {gen_from_vecteur({pnt_object(space_point), pnt_object(gen(1))}), false},
      {gen_from_vecteur({pnt_object(gen(1)), pnt_object(space_point)}), true},
      {gen_from_vecteur({}), false},
      {space_point, false},  // not a graphic object
  };
  for (const auto& c : cases) EXPECT_EQ(gen_is_3d_graphic(c.first), c.second) << gen_print(c.first, nullptr);
}

// The geometry objects are registered under their names.
TEST(GraphicTest, GeometryObjectsAreCommands) {
  for (const function_ref* f : {&fn_curve, &fn_circle, &fn_hypersurface, &fn_segment, &fn_half_line}) {
    ASSERT_FALSE(f->is_null());
    EXPECT_EQ(gen_from_text(f->name(), nullptr).type, _FUNCTION) << f->name();
  }
}

}  // namespace
}  // namespace zarn
