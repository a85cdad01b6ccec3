// The numerator and denominator split of an expression, the printers of
// the two subs nodes and the derivative descriptor of the product.
#include <gtest/gtest.h>

#include <string>

#include "arith/mul.h"
#include "elementary/commands.h"
#include "elementary/operators.h"
#include "elementary/subst_commands.h"
#include "prog/commands.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/function.h"
#include "values/identifier.h"
#include "values/print.h"
#include "values/vecteur.h"
#include "arith/fraction_pair.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

TEST(NumDenFactors, SplitsByShape) {
  const gen x = letter_gen('x'), y = letter_gen('y'), z = letter_gen('z');
  const struct {
    gen e;
    std::string num, den;
  } cases[] = {
      {product({gen(2), x, symb_inv(y)}), "[2,x]", "[y]"},
      {gen_from_fraction(fraction(gen(6), gen(35))), "[6]", "[35]"},
      {symb_neg(product({x, symb_inv(y)})), "[-x]", "[y]"},
      // Factors are not split further.
      {product({x, product({y, symb_inv(z)})}), "[x,y/z]", "[]"},
      {gen(7), "[7]", "[]"},
      {symb_inv(product({x, symb_inv(y)})), "[y]", "[x]"},
      {gen_symbolic2(fn_divide, product({x, symb_inv(y)}), z), "[x]", "[y,z]"},
      // A negated reciprocal keeps e = num / den with the numerator -1.
      {symb_neg(symb_inv(y)), "[-1]", "[y]"},
  };
  for (const auto& c : cases) {
    vecteur num{gen(99)}, den{gen(98)};  // cleared first
    gen_num_den_factors(c.e, num, den);
    EXPECT_EQ(text(num), c.num) << gen_print(c.e, nullptr);
    EXPECT_EQ(text(den), c.den) << gen_print(c.e, nullptr);
  }
}

TEST(SubsPrinters, ArgumentOrderOfTheSyntaxMode) {
  const gen x = letter_gen('x');
  const gen e = gen_symbolic(fn_plus, list({x, gen(1)}));
  const gen eq1 = gen_make_equation(x, gen(2)), eq2 = gen_make_equation(letter_gen('y'), gen(3));
  eval_context standard, maple;
  eval_context_syntax_mode(&maple) = 1;

  // Node arguments are sequences. The Maple form holds its expression last.
  const gen maple_args = gen_from_vecteur({eq1, eq2, e}, VECT_SEQUENCE);
  EXPECT_EQ(print_subs_maple(maple_args, "subs", &standard), "subs(x+1,x=2,y=3)");
  EXPECT_EQ(print_subs_maple(maple_args, "subs", &maple), "subs(x=2,y=3,x+1)");
  // The other form holds it first.
  const gen args = gen_from_vecteur({e, eq1}, VECT_SEQUENCE);
  EXPECT_EQ(print_subs(args, "subs", &maple), "subs(x=2,x+1)");
  EXPECT_EQ(print_subs(args, "subs", &standard), "subs(x+1,x=2)");
  EXPECT_EQ(print_subs(gen_from_vecteur({e, eq1, eq2}, VECT_SEQUENCE), "subs", &maple), "subs(x+1,x=2,y=3)");

  EXPECT_EQ(fn_subs.object->printer, &print_subs);
  EXPECT_EQ(fn_maple_subs.object->printer, &print_subs_maple);
}

TEST(ProductDerivative, DropsTheArgumentAtTheIndex) {
  const gen a = letter_gen('a'), b = letter_gen('b'), c = letter_gen('c');
  const partial_derivative& d = *fn_times.object->derivative;
  // Arguments are counted from 1, as for every derivative descriptor.
  EXPECT_EQ(gen_print(function_ref_call(d(2), list({a, b, c}), nullptr), nullptr), "a*c");
  EXPECT_EQ(gen_print(function_ref_call(d(1), list({a, b}), nullptr), nullptr), "b");
  EXPECT_EQ(gen_print(function_ref_call(d(3), list({a, b, c}), nullptr), nullptr), "a*b");
  // The empty product.
  EXPECT_EQ(gen_print(function_ref_call(d(1), list({a}), nullptr), nullptr), "1");

  // Each call makes its own object with its own counter.
  const function_ref first = d(1), second = d(1);
  EXPECT_NE(first.object, second.object);
  ASSERT_NE(first.counter, nullptr);
  EXPECT_EQ(*first.counter, 1);
}

}  // namespace
}  // namespace zarn
