#include <gtest/gtest.h>

#include "plot/display_commands.h"
#include "plot/graphic.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/print.h"
#include "elementary/sto.h"
#include "values/identifier.h"

namespace zarn {
namespace {

gen seq(const vecteur& v) { return gen_from_vecteur(v, VECT_SEQUENCE); }

gen object(const gen& geometry) { return pnt_make(geometry, gen(0), nullptr); }

// legend evaluates its arguments once: an object stored in a variable
// reaches it as it is (its geometry is not evaluated again).
gen stored(const char* name, const gen& value, const eval_context* ctx) {
  const gen id = gen_from_identifier(identifier_from_string(name));
  const int saved = no_gui_flag;
  no_gui_flag = 1;  // as the front ends set it: no graphical front end is told of the store
  sto_assign(value, id, ctx);
  no_gui_flag = saved;
  return id;
}

TEST(Legend, AnchorsAtTheCentreOfACircleAndTheMiddleOfAPair) {
  eval_context ctx;
  const gen text = gen_from_string("s");
  const gen circle = object(circle_make(gen(0), gen(2), gen(0), gen(3)));
  EXPECT_EQ(gen_print(cmd_legend(seq({stored("legend_test_circle", circle, &ctx), text}), &ctx), &ctx), "pnt(pnt[1,234881024,\"s\"])");
  const gen segment = object(gen_from_vecteur(vecteur_of2(gen(0), gen_from_complex_int(2, 4)), VECT_GROUP));
  EXPECT_EQ(gen_print(cmd_legend(seq({segment, text}), &ctx), &ctx), "pnt(pnt[1+2*i,234881024,\"s\"])");
  // The point shape asked for is replaced, not added into the quadrant bits.
  gen shape(0x2000000 | 1);  // point_losange + red, an attribute constant
  shape.subtype = SMALLINT_DISPLAY;
  const gen r = cmd_legend(seq({gen(1), text, shape}), &ctx);
  EXPECT_EQ(gen_print(r, &ctx), "pnt(pnt[1," + std::to_string(0xE000000 | 1) + ",\"s\"])");
}

TEST(Legend, HandMadeGeometriesOfAnyShapeAreAnchorsAsTheyAre) {
  eval_context ctx;
  const gen text = gen_from_string("t");
  const gen shapes[] = {
      gen_symbolic(fn_circle, gen(5)),
      gen_symbolic(fn_circle, gen_from_vecteur(vecteur(), VECT_PNT)),
      gen_symbolic(fn_curve, gen_from_vecteur(vecteur{gen_from_vecteur(vecteur{gen(1), gen(2)})}, VECT_GROUP)),
      gen_symbolic(fn_curve, gen(3)),
      gen_symbolic(fn_pnt, gen(7)),
      gen_symbolic(fn_pnt, gen_from_vecteur(vecteur(), VECT_PNT)),
  };
  for (const gen& s : shapes) {
    const gen r = cmd_legend(seq({stored("legend_test_shape", s, &ctx), text}), &ctx);
    EXPECT_TRUE(gen_is_symbolic_of(r, fn_pnt)) << gen_print(s, &ctx);
  }
}

TEST(Legend, DigitsAreBackAfterTheItemsAreRead) {
  eval_context ctx;
  eval_context_decimal_digits(&ctx) = 7;
  const gen r = cmd_legend(seq({gen(1), gen(1.0 / 3)}), &ctx);
  EXPECT_EQ(eval_context_decimal_digits(&ctx), 7);
  EXPECT_EQ(gen_print(r.symb().argument.vect()[2], &ctx), "\"0.333\"");
}

TEST(Display, WrongShapedObjectsNeverReadPastAnEnd) {
  eval_context ctx;
  const gen red = gen(1);
  // A pnt without attribute slot gets one; a pnt whose argument is no list
  // stays the call.
  const gen bare = gen_symbolic(fn_pnt, gen_from_vecteur(vecteur(), VECT_PNT));
  EXPECT_EQ(gen_print(cmd_display(seq({bare, red}), &ctx), &ctx), "pnt(pnt[0,1])");
  const gen odd = gen_symbolic(fn_pnt, gen(7));
  EXPECT_TRUE(gen_is_symbolic_of(cmd_display(seq({odd, red}), &ctx), fn_color));
  // Nested lists keep their kinds.
  const gen nested = gen_from_vecteur(vecteur{gen_from_vecteur(vecteur{odd}, VECT_GROUP), gen(2)});
  const gen r = cmd_display(seq({nested, red}), &ctx);
  ASSERT_EQ(r.type, _VECT);
  EXPECT_EQ(r.vect()[0].subtype, VECT_GROUP);
  // The default word is returned and set.
  EXPECT_EQ(cmd_display(gen(9), &ctx).val, 0);
  EXPECT_EQ(cmd_display(seq({}), &ctx).val, 9);
  EXPECT_EQ(eval_context_default_graphic_attributes(&ctx), 9);
}

}  // namespace
}  // namespace zarn
