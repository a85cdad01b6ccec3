// Marked inverses, reciprocals of exponentials and integer shifts.
#include "integration/shift_helpers.h"

#include <gtest/gtest.h>

#include "arith/arith.h"
#include "elementary/commands.h"
#include "poly/poly_convert.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

// Pins down by printed text and node type how a power with a negative exponent is built: a plain
// base such as y becomes an inverse wrapped in nop, while an exponential base keeps its power form
// and a positive exponent gets no wrapper.
TEST(ShiftHelpers, MarkedInversesAndReciprocals) {
  const gen marked = marked_power(list({y(), gen(-2)}));
  EXPECT_EQ(text(marked), "nop(1/(y^2))");
  // Text alone does not pin down the tree, so the node under nop is checked to be an fn_inv.
  EXPECT_TRUE(gen_is_symbolic_of(marked.symb().argument, fn_inv));
  EXPECT_EQ(text(marked_power(list({eval_parsed("exp(x)"), gen(-2)}))), "exp(x)^-2");
  EXPECT_EQ(text(marked_power(list({y(), gen(2)}))), "y^2");
  EXPECT_EQ(text(integration_reciprocal(eval_parsed("exp(x)"), nullptr)), "exp(-x)");
  const gen reciprocal = integration_reciprocal(x(), nullptr);
  EXPECT_TRUE(gen_is_symbolic_of(reciprocal, fn_inv) && gen_equal(reciprocal.symb().argument, x())) << text(reciprocal);
}

TEST(ShiftHelpers, IntegerShifts) {
  int d = 0;
  // Coefficients run from the highest power down: (x+1)^2 = x^2+2x+1 against x^2 gives d = (2-0)/2
  // = 1.
  EXPECT_TRUE(modpoly_is_integer_shift({gen(1), gen(2), gen(1)}, {gen(1), gen(0), gen(0)}, d));
  EXPECT_EQ(d, 1);
  // The shift is signed: (x-3)^2 = x^2-6x+9, so d = -6/2 = -3.
  EXPECT_TRUE(modpoly_is_integer_shift({gen(1), gen(-6), gen(9)}, {gen(1), gen(0), gen(0)}, d));
  EXPECT_EQ(d, -3);
  // s = 1 is not divisible by the degree 2.
  EXPECT_FALSE(modpoly_is_integer_shift({gen(1), gen(1), gen(0)}, {gen(1), gen(0), gen(0)}, d));
  // The same leading and next coefficients but another constant.
  EXPECT_FALSE(modpoly_is_integer_shift({gen(1), gen(2), gen(5)}, {gen(1), gen(0), gen(0)}, d));
  // Constants have no next coefficient to read a shift from, and the call must raise instead of
  // returning false.
  EXPECT_NE(error_text([&] { modpoly_is_integer_shift({gen(3)}, {gen(3)}, d); }), "<no error>");
  // x1 -> x1 + 2 in x1^2 - 1: x1^2 + 4 x1 + 3.
  const polynome p = polynome_from_coeffs_in_var(vecteur{gen(1), gen(0), gen(-1)}, 0, 1);
  EXPECT_EQ(text(polynome_coeffs_in_var(polynome_shift_first_var(p, gen(2)), 0)), "[1,4,3]");
}

}  // namespace
}  // namespace zarn
