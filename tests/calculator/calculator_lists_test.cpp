// The calculator's list and matrix commands: the row echelon form checked
// against the reduced form (seeded random matrices), running sums undone
// by running differences, random polynomials of the asked degree, and the
// plot window saved and restored.
#include "calculator/calculator_lists.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "arith/add.h"
#include "arith/equal.h"
#include "arith/eval.h"
#include "arith/mul.h"
#include "arith/vector_ops.h"
#include "linalg/determinant.h"
#include "normal/normal.h"
#include "plot/graphic.h"
#include "plot/plot_window.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/construct.h"
#include "values/numbers.h"

namespace zarn {
namespace {

// The printed value of the text evaluated with the process-wide settings,
// or the text of its error (which then names the command).
std::string result(const std::string& input) {
  try {
    return gen_print(gen_eval(parse(input), eval_context_eval_level(nullptr), nullptr), nullptr);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
}

TEST(CalculatorLists, Cases) {
  const std::pair<const char*, const char*> cases[] = {
      {"mat2list([[1,2],[3,4]])", "[1,2,3,4]"},
      {"mat2list([1,[2]])", "[1,[2]]"},
      {"mat2list(3)", "mat2list Bad Argument Value"},
      {"deltalist([1,4,9])", "[3,5]"},
      {"deltalist([x,x^2])", "[x^2-x]"},
      {"deltalist([1])", "deltalist Invalid dimension"},
      {"deltalist([])", "deltalist Invalid dimension"},
      {"deltalist(5)", "deltalist Bad Argument Value"},
      {"list2mat([1,2,3,4,5],2)", "[[1,2],[3,4],[5,0]]"},
      {"list2mat([1,2,3,4],2.9)", "[[1,2],[3,4]]"},
      {"list2mat([1,2,3],0)", "[[1],[2],[3]]"},
      {"list2mat([1,2,3],-4)", "[[1],[2],[3]]"},
      {"list2mat([1,2,3])", "[[1,2,3]]"},
      {"list2mat([1,2],x)", "[[[1,2],x]]"},
      {"list2mat([],3)", "[]"},
      {"list2mat([1],1e300)", "list2mat Invalid dimension"},
      {"list2mat(1)", "list2mat Bad Argument Value"},
      {"cumSum([1,2,3])", "[1,3,6]"},
      {"cumSum([\"a\",\"b\"])", "[\"a\",\"ab\"]"},
      {"cumSum([])", "0"},
      {"cumSum([[1,2],[3,4]])", "[[1,2],[4,6]]"},
      {"cumSum(7)", "cumSum Bad Argument Value"},
      {"getNum(3/4*x/(y+1))", "3*x"},
      {"getDenom(3/4*x/(y+1))", "4*(y+1)"},
      {"getNum(x)", "x"},
      {"getDenom(x)", "1"},
      {"ref([[2,4,6],[1,1,1]])", "[[1,2,3],[0,1,2]]"},
      {"ref([[1,2,3],[0,0,5]])", "[[1,2,3],[0,0,1]]"},
      {"ref([[1,2,3],[0,0,5],[0,0,0]])", "[[1,2,3],[0,0,1],[0,0,0]]"},
      {"ref([1,2])", "ref Bad Argument Value"},
      {"randPoly(y,z)", "randPoly Bad Argument Value"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(result(input), expected) << input;
}

vecteur random_matrix(std::mt19937& rng, int rows, int columns) {
  std::uniform_int_distribution<int> entry(-4, 4), zero(0, 3);
  vecteur m;
  for (int r = 0; r < rows; ++r) {
    vecteur row;
    for (int c = 0; c < columns; ++c) row.push_back(zero(rng) == 0 ? gen(0) : gen(entry(rng)));
    m.push_back(gen_from_vecteur(row));
  }
  // A row that repeats another, so that some matrices lose rank.
  if (rows > 1 && zero(rng) == 0) m[rows - 1] = m[0];
  return m;
}

// ref of a random matrix is an echelon form (leading entries 1, moving right
// from row to row, zero rows last) with the same reduced form as the matrix.
TEST(CalculatorLists, RowEchelonFormHasTheReducedFormOfItsMatrix) {
  std::mt19937 rng(64);
  eval_context ctx;
  for (int round = 0; round < 60; ++round) {
    const int rows = 1 + round % 4, columns = 1 + (round / 4) % 5;
    const gen m = gen_from_vecteur(random_matrix(rng, rows, columns));
    const gen r = cmd_ref(m, &ctx);
    ASSERT_TRUE(gen_is_matrix(r)) << text(m);
    const bool augmented = columns == rows + 1;
    int last_lead = -1;
    for (const gen& row : r.vect()) {
      const vecteur& entries = row.vect();
      int lead = 0;
      const int searched = augmented ? columns - 1 : columns;
      while (lead < searched && gen_is_zero(entries[lead])) ++lead;
      if (lead == searched) {
        last_lead = columns;
        continue;
      }
      EXPECT_TRUE(gen_is_one(entries[lead])) << text(m) << " -> " << text(r);
      EXPECT_GT(lead, last_lead) << text(m) << " -> " << text(r);
      last_lead = lead;
    }
    EXPECT_EQ(text(cmd_rref(r, &ctx)), text(cmd_rref(m, &ctx))) << text(m) << " -> " << text(r);
  }
}

// deltalist undoes cumSum but for the first element, on integers,
// fractions and polynomials; the last running sum is the sum of all.
TEST(CalculatorLists, RunningSumsUndoneByDifferences) {
  std::mt19937 rng(1219);
  std::uniform_int_distribution<int> value(-20, 20), den(1, 6), kind(0, 2), length(2, 9);
  eval_context ctx;
  for (int round = 0; round < 50; ++round) {
    vecteur v;
    const int n = length(rng);
    for (int i = 0; i < n; ++i) {
      switch (kind(rng)) {
        case 0: v.push_back(gen(value(rng))); break;
        case 1: v.push_back(gen_eval(ratio(value(rng), den(rng)), 1, nullptr)); break;
        default: v.push_back(gen_add(gen_mul(gen(value(rng)), x()), gen(value(rng)))); break;
      }
    }
    const gen list = gen_from_vecteur(v);
    const gen sums = cmd_cumSum(list);
    ASSERT_EQ(sums.vect().size(), v.size());
    gen total(0);
    for (const gen& e : v) total = gen_add(total, e);
    EXPECT_TRUE(gen_is_zero(cmd_normal(gen_sub(sums.vect().back(), total), &ctx))) << text(list);
    const gen differences = cmd_deltalist(sums);
    ASSERT_EQ(differences.vect().size(), v.size() - 1);
    for (std::size_t i = 1; i < v.size(); ++i)
      EXPECT_TRUE(gen_is_zero(cmd_normal(gen_sub(differences.vect()[i - 1], v[i]), &ctx)))
          << text(list) << " -> " << text(differences);
  }
  // The subtype of the argument stays.
  EXPECT_EQ(cmd_cumSum(gen_from_vecteur(vecteur{gen(1), gen(2)}, VECT_SEQUENCE)).subtype, VECT_SEQUENCE);
  EXPECT_EQ(cmd_deltalist(gen_from_vecteur(vecteur{gen(1), gen(2)}, VECT_SEQUENCE)).subtype, VECT_SEQUENCE);
}

// randPoly gives a polynomial of the asked degree in the asked variable,
// with integer coefficients from -100 to 99 and a non-zero leading one.
TEST(CalculatorLists, RandomPolynomials) {
  eval_context ctx;
  const gen y = var("y");
  struct poly_case {
    gen args;
    gen variable;
    int degree;
  };
  const poly_case cases[] = {
      {seq({y, gen(3)}), y, 3},           {seq({gen(3), y}), y, 3}, {gen(-2), x(), 2},
      {y, y, 100},                         {gen_from_vecteur(vecteur(), VECT_SEQUENCE), x(), 100},
      {seq({gen(0), y}), y, 0},           {seq({gen(5), y, gen(9)}), y, 5},
  };
  for (const poly_case& c : cases) {
    for (int round = 0; round < 5; ++round) {
      const gen p = cmd_randPoly(c.args);
      const gen coefficients = eval_parsed("coeffs(" + text(p) + "," + text(c.variable) + ")", &ctx);
      ASSERT_EQ(coefficients.type, _VECT) << text(p);
      ASSERT_EQ(static_cast<int>(coefficients.vect().size()), c.degree + 1) << text(c.args) << " -> " << text(p);
      EXPECT_FALSE(gen_is_zero(coefficients.vect().front())) << text(p);
      for (const gen& k : coefficients.vect()) {
        ASSERT_EQ(k.type, _SMALLINT_) << text(p);
        EXPECT_GE(k.val, -100);
        EXPECT_LE(k.val, 99);
      }
    }
  }
}

TEST(CalculatorLists, ZoomStoAndZoomRclRestoreTheWindow) {
  eval_context ctx;
  const plot_window_record saved = current_plot_window();
  const int saved_axes = eval_context_show_axes(&ctx);
  stored_zoom_window().clear();
  // Nothing stored yet: the window command refuses the empty list.
  EXPECT_THROW(cmd_ZoomRcl(gen(0), &ctx), std::runtime_error);
  cmd_xyztrange(gen_from_vecteur(vecteur{gen(-1), gen(2), gen(-3), gen(4), gen(-5), gen(6), gen(-7), gen(8),
                                         gen(-9), gen(10), gen(-11), gen(12)}),
                &ctx);
  eval_context_set_show_axes(0, &ctx);
  const gen stored = cmd_ZoomSto(gen(0), &ctx);
  EXPECT_EQ(text(stored), "[-1.0,2.0,-3.0,4.0,-5.0,6.0,-7.0,8.0,-9.0,10.0,-11.0,12.0,0]");
  cmd_xyztrange(gen_from_vecteur(vecteur{gen(0), gen(1), gen(0), gen(1)}), &ctx);
  eval_context_set_show_axes(1, &ctx);
  EXPECT_EQ(text(cmd_ZoomRcl(gen(0), &ctx)), text(stored));
  const plot_window_record& w = current_plot_window();
  EXPECT_EQ(w.xmin, -1.0);
  EXPECT_EQ(w.ymax, 4.0);
  EXPECT_EQ(w.tmax, 8.0);
  EXPECT_EQ(w.window_ymax, 12.0);
  EXPECT_EQ(eval_context_show_axes(&ctx), 0);
  // A list of more than twelve values is used instead of the stored one.
  vecteur given = stored.vect();
  given[0] = gen(-2);
  given[12] = gen(1);
  cmd_ZoomRcl(gen_from_vecteur(given, VECT_SEQUENCE), &ctx);
  EXPECT_EQ(current_plot_window().xmin, -2.0);
  EXPECT_EQ(eval_context_show_axes(&ctx), 1);
  current_plot_window() = saved;
  eval_context_set_show_axes(saved_axes, &ctx);
  stored_zoom_window().clear();
}

}  // namespace
}  // namespace zarn
