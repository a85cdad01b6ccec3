// Solving helpers and solutions shown as equations.
#include <gtest/gtest.h>

#include <cmath>

#include "arith/arith.h"
#include "elementary/commands.h"
#include "session/context.h"
#include "solve/helpers.h"
#include "solve/solutions.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/construct.h"
#include "values/identifier.h"

namespace zarn {
namespace {

// One floating-point leaf at any depth is enough: in a symbolic argument, in either part of a
// complex number, or two lists down as with 0.5. Exact complex and modular numbers do not count.
TEST(SolveHelpers, ApproximateNumbersInsideValues) {
  EXPECT_TRUE(gen_has_approx(parse("1+2.0*x")));
  EXPECT_FALSE(gen_has_approx(gauss(1, 2)));
  EXPECT_TRUE(gen_has_approx(complex(gen(1), gen(2.5))));
  EXPECT_FALSE(gen_has_approx(modular(gen(3), gen(7))));
  EXPECT_FALSE(gen_has_approx(parse("x^2+sin(x)")));
  EXPECT_TRUE(gen_has_approx(list({x(), list({gen(0.5)})})));
  EXPECT_TRUE(vecteur_has_approx({gen(1), gen(2.0)}));
}

// The modulus comes back through the second argument. In x^2+(3 mod 7)*x the search finds nothing
// in the power, then reaches 7 inside the product.
TEST(SolveHelpers, ModulusFoundDepthFirst) {
  gen p;
  EXPECT_TRUE(find_modulus(sum({power(x(), gen(2)), product({modular(gen(3), gen(7)), x()})}), p));
  EXPECT_EQ(text(p), "7");
  gen q(0);
  // A fraction is not searched: the numerator is 1 mod 5, yet the answer is false.
  EXPECT_FALSE(find_modulus(frac(modular(gen(1), gen(5)), gen(2)), q));
  EXPECT_FALSE(find_modulus(parse("x^2+1"), q));
}

TEST(SolveHelpers, EquationsBecomeDifferences) {
  const gen a = var("a"), b = var("b"), c = var("c"), d = var("d");
  EXPECT_EQ(text(equation_to_difference(gen_make_equation(a, b))), "a-b");
  EXPECT_EQ(text(equation_to_difference(gen_symbolic2(fn_same, a, b))), "a-b");
  // Only = and == become differences; an inequality comes back unchanged.
  const gen less = gen_symbolic2(fn_less, a, b);
  EXPECT_TRUE(gen_equal(equation_to_difference(less), less));
  // Containers are rewritten at every depth and must keep their subtype, here a sequence holding a
  // set.
  const gen nested = list({gen_make_equation(a, b), list({gen_make_equation(c, d)}, VECT_SET)}, VECT_SEQUENCE);
  const gen out = equations_to_differences(nested);
  EXPECT_EQ(out.subtype, VECT_SEQUENCE);
  EXPECT_EQ(out.vect()[1].subtype, VECT_SET);
  // Rewrapping the elements in a plain list makes the outer level print with bare brackets,
  // whatever its subtype.
  EXPECT_EQ(text(list(out.vect())), "[a-b,set[c-d]]");
}

TEST(SolveHelpers, ConjunctionsFlattened) {
  const gen a = var("a"), b = var("b"), c = var("c"), d = var("d");
  const gen nested = gen_symbolic2(fn_and, gen_symbolic2(fn_and, a, b), c);
  EXPECT_EQ(text(split_by_operator_to_list(nested, fn_and)), "[a,b,c]");
  // Without the operator at its top, a value comes back as itself, not as a list of one.
  EXPECT_TRUE(gen_equal(split_by_operator_to_list(a, fn_and), a));
  // Splitting by "or" splices a and b into the outer list, while the conjunction of c and d
  // becomes a nested list.
  const gen mixed = list({gen_symbolic2(fn_or, a, b), gen_symbolic2(fn_and, c, d)});
  EXPECT_EQ(text(split_by_operator_to_list(mixed, fn_or)), "[a,b,[c,d]]");
}

// Both checks need IEEE comparisons; compiling with finite-math-only options could break them.
TEST(SolveHelpers, NanComparesUnequalToItself) {
  const double n = nan_double();
  EXPECT_TRUE(std::isnan(n));
  EXPECT_FALSE(n == n);
}

TEST(SolutionsAsEquations, ContainerFollowsTheSyntaxMode) {
  eval_context ctx;
  const gen sols = list({gen(1), gen(2)});
  const gen pairs = list({list({gen(1), gen(2)}), list({gen(3), gen(4)})});
  const gen xy = list({x(), y()});
  // In a new context, one unknown gives bare values, while several give a list of equations per
  // solution.
  EXPECT_EQ(gen_print(solutions_as_equations(sols, x(), &ctx), &ctx), "1,2");
  EXPECT_EQ(gen_print(solutions_as_equations(pairs, xy, &ctx), &ctx), "[x=1,y=2],[x=3,y=4]");
  EXPECT_EQ(text(solutions_as_equations(list({}), x(), &ctx)), "[]");
  // The mode is set in ctx itself, so each later call depends on the last assignment above it.
  eval_context_syntax_mode(&ctx) = 2;
  EXPECT_EQ(solutions_as_equations(sols, x(), &ctx).subtype, VECT_SET);
  eval_context_syntax_mode(&ctx) = 3;
  const gen either = solutions_as_equations(sols, x(), &ctx);
  ASSERT_TRUE(gen_is_symbolic_of(either, fn_or));
  // Here even a single unknown is written out as x=1, x=2, the operands of one "or".
  EXPECT_EQ(text(either.symb().argument), "[x=1,x=2]");
  // An inequation still holds the unknown and stays as it is.
  const gen ineq = list({gen_symbolic2(fn_greater, x(), gen(2))});
  EXPECT_EQ(text(solutions_as_equations(ineq, x(), &ctx).symb().argument), "[x>2]");
  // Still in mode 3: the tuple [1,2] becomes an "and" node inside the "or".
  const gen both = solutions_as_equations(list({list({gen(1), gen(2)})}), xy, &ctx);
  ASSERT_TRUE(gen_is_symbolic_of(both.symb().argument.vect()[0], fn_and));
  // No solutions give an empty list in this mode too, not an "or" without operands.
  EXPECT_EQ(text(solutions_as_equations(list({}), x(), &ctx)), "[]");
  // A solution of the wrong length for the unknowns.
  EXPECT_EQ(error_text([&] { solution_as_equations(list({gen(1)}), xy, &ctx); }), "Bad Argument Value");
}

}  // namespace
}  // namespace zarn
