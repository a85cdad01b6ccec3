// The row operations computed two ways: each has an inverse that gives the
// matrix back (a swap undone by the same swap, adding k times a row undone
// by adding -k times it, a row scaled by k then by 1/k), and none changes
// its argument. subMat over random corners agrees with picking the rows and
// columns one by one, and never leaves the matrix.
#include "linalg/matrix_editing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "linalg/matrix_rows.h"
#include "prog/commands.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/construct.h"

namespace zarn {
namespace {

gen random_matrix(std::mt19937& rng, int rows, int cols) {
  std::uniform_int_distribution<int> value(-9, 9);
  vecteur m;
  for (int i = 0; i < rows; ++i) {
    vecteur row;
    for (int j = 0; j < cols; ++j) row.push_back(gen(value(rng)));
    m.push_back(list(row));
  }
  return list(m);
}

TEST(RowOperations, UndoneByTheirInverses) {
  std::mt19937 rng(5211);
  std::uniform_int_distribution<int> size(1, 5), factor(-4, 4);
  for (int round = 0; round < 40; ++round) {
    const int rows = size(rng), cols = size(rng);
    const gen m = random_matrix(rng, rows, cols);
    const std::string before = text(m);
    std::uniform_int_distribution<int> row(0, rows - 1);
    const gen r = gen(row(rng)), s = gen(row(rng));
    int k = factor(rng);
    if (k == 0) k = 2;
    const gen swapped = cmd_rowSwap(seq({m, r, s}), nullptr);
    EXPECT_EQ(text(cmd_rowSwap(seq({swapped, r, s}), nullptr)), before);
    if (r.val != s.val) {
      const gen added = cmd_mRowAdd(seq({gen(k), m, r, s}), nullptr);
      EXPECT_EQ(text(cmd_mRowAdd(seq({gen(-k), added, r, s}), nullptr)), before);
      // rowAdd is mRowAdd with the factor 1.
      EXPECT_EQ(text(cmd_rowAdd(seq({m, r, s}), nullptr)), text(cmd_mRowAdd(seq({gen(1), m, r, s}), nullptr)));
    }
    const gen scaled = cmd_mRow(seq({gen(k), m, r}), nullptr);
    EXPECT_EQ(text(cmd_mRow(seq({eval_parsed("1/(" + std::to_string(k) + ")"), scaled, r}), nullptr)), before);
    EXPECT_EQ(text(m), before);
  }
}

TEST(SubMat, AgreesWithPickingRowsAndColumns) {
  std::mt19937 rng(5212);
  std::uniform_int_distribution<int> size(1, 5), corner(-2, 6);
  for (int round = 0; round < 200; ++round) {
    const int rows = size(rng), cols = size(rng);
    const gen m = random_matrix(rng, rows, cols);
    const int r0 = corner(rng), c0 = corner(rng), r1 = corner(rng), c1 = corner(rng);
    const gen args = seq({m, gen(r0), gen(c0), gen(r1), gen(c1)});
    // Corners are clamped to the matrix; an end before its start takes the
    // start's row or column alone.
    const int first_row = std::max(r0, 0), first_col = std::max(c0, 0);
    if (first_row >= rows || first_col >= cols) {
      EXPECT_EQ(error_text([&] { cmd_subMat(args, nullptr); }), "Bad Argument Value");
      continue;
    }
    const int last_row = std::max(std::min(r1, rows - 1), first_row);
    const int last_col = std::max(std::min(c1, cols - 1), first_col);
    vecteur expected;
    for (int i = first_row; i <= last_row; ++i) {
      vecteur row;
      for (int j = first_col; j <= last_col; ++j) row.push_back(m.vect()[i].vect()[j]);
      expected.push_back(list(row));
    }
    EXPECT_EQ(text(cmd_subMat(args, nullptr)), text(expected)) << text(args);
  }
}

// border then delcols of the last column gives the matrix back; delrows of
// the rows one at a time from the end empties it.
TEST(MatrixRows, BorderAndDeleteAreInverse) {
  std::mt19937 rng(5213);
  std::uniform_int_distribution<int> size(1, 4), value(-9, 9);
  for (int round = 0; round < 30; ++round) {
    const int rows = size(rng), cols = size(rng);
    const gen m = random_matrix(rng, rows, cols);
    vecteur column;
    for (int i = 0; i < rows; ++i) column.push_back(gen(value(rng)));
    const gen bordered = cmd_border(seq({m, list(column)}));
    const gen last = gen_symbolic2(fn_interval, gen(cols), gen(cols));
    EXPECT_EQ(text(cmd_delcols(seq({bordered, last}), nullptr)), text(m));
    EXPECT_EQ(text(cmd_col(seq({bordered, gen(cols)}), nullptr)), text(column));
    gen rest = m;
    for (int i = rows - 1; i >= 0; --i)
      rest = cmd_delrows(seq({rest, gen_symbolic2(fn_interval, gen(i), gen(i))}), nullptr);
    EXPECT_EQ(text(rest), "[]");
  }
}

}  // namespace
}  // namespace zarn
