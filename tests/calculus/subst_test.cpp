// Substitution, multisubst and the rewriting engine.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "arith/arith.h"
#include "calculus/commands.h"
#include "calculus/rewrite.h"
#include "calculus/subst.h"
#include "elementary/exp_command.h"
#include "integration/commands.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/numbers.h"

namespace zarn {
namespace {

TEST(Subst, SingleSubstitutionAppliesTheOperatorsAgain) {
  const gen e = eval_parsed("x^2+1");
  EXPECT_EQ(text(subst(e, x(), gen(3), false, nullptr)), "10");
  // Quoted: the rebuilt nodes stay unevaluated.
  const gen quoted = subst_quoted(e, x(), gen(3), nullptr);
  ASSERT_TRUE(gen_is_symbolic_of(quoted, fn_plus));
  EXPECT_EQ(text(quoted), "3^2+1");
  // A list as the value of one variable.
  EXPECT_EQ(text(subst(x(), x(), ints({1, 2}), false, nullptr)), "[1,2]");
  // Sub-expressions are variables too.
  EXPECT_EQ(text(subst(eval_parsed("sin(x)^2+sin(x)"), eval_parsed("sin(x)"), y(), false, nullptr)), "y^2+y");
  // An unchanged list comes back as the same payload.
  const gen v = list({y(), eval_parsed("sin(y)")});
  EXPECT_EQ(subst(v, x(), gen(1), false, nullptr).ref, v.ref);
  // A power matches the exponential it stands for: a number, a name or an
  // expression as the base, or an exponential (the listed exp holds no
  // logarithm then).
  EXPECT_EQ(text(subst(eval_parsed("2^y+1"), cmd_exp(eval_parsed("y*ln(2)"), nullptr), z(), false, nullptr)), "z+1");
  for (const auto& row : std::vector<std::pair<const char*, const char*>>{
           {"x^y+1", "y*ln(x)"}, {"(x^2+1)^y+1", "y*ln(x^2+1)"}, {"exp(2)^y+1", "2*y"}, {"e^y+1", "y"}}) {
    EXPECT_EQ(text(subst(eval_parsed(row.first), cmd_exp(eval_parsed(row.second), nullptr), z(), false, nullptr)),
              "z+1")
        << row.first;
  }
  // Quoted, the power stays as written: renaming does no algebra.
  EXPECT_EQ(text(subst_quoted(eval_parsed("2^y+1"), cmd_exp(eval_parsed("y*ln(2)"), nullptr), z(), nullptr)),
            "2^y+1");
  // Values that hold no expression.
  EXPECT_EQ(error_text([] { subst(poly1({{gen(1), 1}}), x(), gen(1), false, nullptr); }), "Bad Argument Type");
  EXPECT_TRUE(same(subst(gen(5), x(), gen(1), false, nullptr), gen(5)));
}

TEST(Subst, SimultaneousSubstitution) {
  // Every variable replaced at once: x and y are exchanged.
  EXPECT_EQ(text(subst(eval_parsed("x-2*y"), list({x(), y()}), list({y(), x()}), false, nullptr)), "y-2*x");
  EXPECT_EQ(error_text([] { subst(x(), list({x(), y()}), list({gen(1)}), false, nullptr); }), "Invalid dimension");
  EXPECT_EQ(error_text([] { subst(x(), list({x()}), gen(1), false, nullptr); }), "Invalid dimension");
  // The nodes are rebuilt unevaluated.
  const gen s = subst_vecteur(eval_parsed("x+y"), {x(), y()}, {gen(1), gen(2)}, false, nullptr);
  EXPECT_TRUE(gen_is_symbolic_of(s, fn_plus));
  // Missing values: the variables map to themselves.
  EXPECT_EQ(text(subst_vecteur(eval_parsed("x+y"), {x(), y()}, {gen(1)}, false, nullptr)), "1+y");
  EXPECT_EQ(text(list(subst_in_vecteur_vars({x(), y(), z()}, {x(), z()}, {gen(1), gen(3)}, false, nullptr))), "[1,y,3]");
  EXPECT_EQ(text(list(subst_in_vecteur({eval_parsed("x^2"), y()}, x(), gen(2), false, nullptr))), "[4,y]");
}

TEST(Subst, ChangeOfVariableInIntegralsAndDerivatives) {
  const gen t = var("t");
  // diff(f(x), x) at x = 2t: the chain rule.
  const gen d = gen_symbolic(fn_diff, seq({eval_parsed("f(x)"), x()}));
  EXPECT_EQ(text(subst(d, x(), gen_mul(gen(2), t), false, nullptr)), "diff(f(2*t),t)/2");
  // Another derivative node: the arguments substituted.
  const gen d2 = gen_symbolic(fn_diff, seq({eval_parsed("f(x)"), x(), gen(2)}));
  EXPECT_EQ(text(subst(d2, x(), gen_mul(gen(2), t), false, nullptr)), "diff(f(2*t),2*t,2)");
  // A value without identifiers cannot be a change of variable.
  EXPECT_EQ(error_text([&] { subst(d, x(), gen(2), false, nullptr); }), "Bad Argument Value");
  // The integrand times the derivative of the new variable.
  const gen i = gen_symbolic(fn_integrate, seq({eval_parsed("f(x)"), x()}));
  EXPECT_EQ(text(subst(i, x(), power(t, gen(2)), false, nullptr)), "integrate(f(t^2)*2*t,t)");
  // The bounds are solved for the new variable, with the equation solver.
  const gen bounded = gen_symbolic(fn_integrate, seq({eval_parsed("f(x)"), x(), gen(0), gen(1)}));
  EXPECT_EQ(text(subst(bounded, x(), power(t, gen(2)), false, nullptr)), "integrate(f(t^2)*2*t,t,0,1)");
  // The integration variable is not the one substituted.
  const gen in_y = gen_symbolic(fn_integrate, seq({eval_parsed("x*y"), y(), gen(0), gen(1)}));
  EXPECT_EQ(text(subst(in_y, x(), gen(3), false, nullptr)), "integrate(3*y,y,0,1)");
}

TEST(Subst, SeriesCoefficientsInNormalForm) {
  const series_vector s{{eval_parsed("x-y"), gen(0)}, {eval_parsed("(x^2-1)/(x-1)"), gen(1)}, {symbol_undef, gen(2)}};
  const series_vector r = subst_in_series(s, x(), y(), false, nullptr);
  // The first coefficient vanishes and its term is dropped.
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(text(r[0].coeff), "y+1");
  EXPECT_EQ(text(r[0].exponent), "1");
  EXPECT_TRUE(gen_is_undef(r[1].coeff));
}

TEST(Multisubst, OneResultPerValue) {
  const auto multisubst = [](const char* e, const gen& values) {
    return text(cmd_multisubst(list({eval_parsed(e), x(), values}), nullptr));
  };
  EXPECT_EQ(multisubst("x^2", ints({1, 2, 3})), "[1,4,9]");
  EXPECT_EQ(multisubst("5", ints({1, 2})), "[5,5]");
  EXPECT_EQ(multisubst("[x,y]", ints({1, 2})), "[[1,y],[2,y]]");
  EXPECT_EQ(multisubst("sin(x)/(x+1)", list({gen(0), var("t")})), "[0,sin(t)/(t+1)]");
  EXPECT_EQ(multisubst("x^2", list({})), "[]");
  EXPECT_EQ(text(list(multisubst_vecteur(frac(x(), gen(2)), x(), {gen(4)}, nullptr))), "[2]");
  EXPECT_EQ(error_text([] { cmd_multisubst(list({x(), x()}), nullptr); }), "Invalid dimension");
  EXPECT_EQ(error_text([] { cmd_multisubst(list({x(), x(), gen(2)}), nullptr); }), "Bad Argument Value");
  EXPECT_EQ(error_text([] { cmd_multisubst(list({poly1({{gen(1), 1}}), x(), ints({1})}), nullptr); }),
            "Bad Argument Type");
}

gen three(const gen&, const eval_context*) { return gen(3); }
gen plus_one(const gen& a) { return gen_add(a, gen(1)); }

TEST(Rewrite, OneBottomUpPass) {
  const gen e = eval_parsed("2*exp(x)");
  // The nodes above a rewritten node are applied again, or kept unevaluated
  // with quote set.
  EXPECT_EQ(text(rewrite_by_operator_table(e, {fn_exp}, {three}, false, nullptr)), "6");
  const gen quoted = rewrite_by_operator_table(e, {fn_exp}, {three}, true, nullptr);
  EXPECT_TRUE(gen_is_symbolic_of(quoted, fn_times));
  EXPECT_EQ(text(quoted), "2*3");
  // An empty table gives the value itself.
  EXPECT_EQ(rewrite_by_operator_table(e, {}, {}, false, nullptr).ref, e.ref);
  // The rule's result is not walked again; the argument is rewritten first.
  EXPECT_EQ(text(rewrite_by_operator_table_plain(eval_parsed("exp(exp(x))"), {fn_exp}, {plus_one}, true, nullptr)),
            "x+1+1");
  // Lists keep their subtype.
  EXPECT_EQ(rewrite_by_operator_table(list({e}, VECT_SET), {fn_exp}, {three}, false, nullptr).subtype, VECT_SET);
}

TEST(Rewrite, CollectingNodes) {
  const vecteur found = gen_collect_nodes_of_op(eval_parsed("sin(sin(x))+sin(y)"), fn_sin);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(text(list(found)), text(list(gen_collect_nodes_of_op(eval_parsed("sin(y)+sin(sin(x))"), fn_sin))));
  EXPECT_TRUE(gen_collect_nodes_of_op(eval_parsed("x+1"), fn_sin).empty());
  // Each node once, in the total order of values.
  const vecteur both = gen_collect_nodes_of_ops(eval_parsed("[sin(x),cos(x),sin(x)]"), {fn_sin, fn_cos});
  ASSERT_EQ(both.size(), 2u);
  EXPECT_TRUE(gen_order_less(both[0], both[1]));
  EXPECT_NE(vecteur_position(both, eval_parsed("sin(x)")), 0);
  EXPECT_NE(vecteur_position(both, eval_parsed("cos(x)")), 0);
}

TEST(Rewrite, SortedPairsAndPositions) {
  vecteur vars{y(), x()}, values{gen(1)};
  subst_sort_pairs(vars, values);
  EXPECT_EQ(text(list(vars)), "[x,y]");
  // y gets 1, x (no value given) maps to itself.
  EXPECT_EQ(text(list(values)), "[x,1]");
  EXPECT_EQ(sorted_position(vars, y()), 2);
  EXPECT_EQ(sorted_position(vars, x()), 1);
  EXPECT_EQ(sorted_position(vars, z()), 0);
  EXPECT_EQ(sorted_position({}, z()), 0);
  // A list equal to the variables is replaced by the values as a whole.
  const vecteur swapped{y(), x()};
  EXPECT_EQ(text(list(subst_sorted_vecteur(vars, vars, swapped, false, nullptr))), "[y,x]");
  EXPECT_EQ(text(subst_sorted(eval_parsed("[x,y,x*y]"), vars, swapped, false, nullptr)), "[y,x,y*x]");
  EXPECT_EQ(text(symbolic_argument_or_self(eval_parsed("sin(x)"))), "x");
  EXPECT_EQ(text(symbolic_argument_or_self(gen(2))), "2");
}

// One variable, applied or quoted; lists keep their subtype and share the
// parts that do not change.
TEST(Subst, OneVariableAppliedOrQuoted) {
  const gen e = parse("x^2+y");
  EXPECT_EQ(text(subst(e, x(), gen(3), false, nullptr)), "9+y");
  EXPECT_EQ(text(subst(e, x(), gen(3), true, nullptr)), "3^2+y");
  EXPECT_EQ(text(subst(e, var("subst_absent"), gen(3), false, nullptr)), "x^2+y");
  EXPECT_EQ(text(subst(x(), x(), y(), false, nullptr)), "y");
}

TEST(Subst, ListsKeepTheirSubtypeAndShareWhatDoesNotChange) {
  const gen inner = list({y(), z()});
  const gen outer = gen_from_vecteur(vecteur{x(), inner, gen(5)}, VECT_SET);
  const gen r = subst(outer, x(), gen(7), true, nullptr);
  ASSERT_EQ(r.type, _VECT);
  EXPECT_EQ(r.subtype, VECT_SET);
  ASSERT_EQ(r.vect().size(), 3u);
  EXPECT_EQ(text(r.vect()[0]), "7");
  EXPECT_EQ(r.vect()[1].ref, inner.ref);  // shared, not copied
  EXPECT_EQ(r.ref_count(), 1);
  // Nothing to replace: the value itself.
  const gen same = subst(outer, var("subst_absent"), gen(7), true, nullptr);
  EXPECT_EQ(same.ref, outer.ref);
  // A replaced element deep down rebuilds the lists above it only.
  const gen nested = list({list({gen(1), list({x()})}), inner});
  const gen rn = subst(nested, x(), gen(2), true, nullptr);
  EXPECT_EQ(text(rn), "[[1,[2]],[y,z]]");
  EXPECT_EQ(rn.vect()[1].ref, inner.ref);
  EXPECT_EQ(text(nested), "[[1,[x]],[y,z]]");
}

TEST(Subst, SeveralVariablesAtOnce) {
  const gen e = parse("x+2*y");
  EXPECT_EQ(text(subst_vecteur(e, vecteur{x(), y()}, vecteur{y(), x()}, true, nullptr)), "y+2*x");
  // Lists of variables: the rebuilt nodes are left as they are.
  EXPECT_EQ(text(subst(e, list({x(), y()}), list({gen(1), gen(2)}), false, nullptr)), "1+2*2");
  EXPECT_EQ(text(subst_vecteur(e, vecteur(), vecteur(), true, nullptr)), "x+2*y");
}

}  // namespace
}  // namespace zarn
