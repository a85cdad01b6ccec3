// Row means, variances and sorted rows of matrices, the positions lists of
// the permutation commands and the lists of doubles.
#include "stats/matrix_row_statistics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "linalg/rref_modular.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

vecteur rows(const char* text) { return eval_parsed(text).vect(); }

std::string shown(const vecteur& v) { return text(gen_from_vecteur(v)); }

TEST(MatrixRowStatistics, MeansOfRowsAndColumns) {
  EXPECT_EQ(shown(matrix_row_means(rows("[[1,2],[3]]"), false)), "[3/2,3]");
  EXPECT_EQ(shown(matrix_row_means(rows("[[1,2],[3,4]]"), true)), "[2,3]");
  EXPECT_EQ(shown(matrix_row_means(rows("[[],5]"), false)), "[undef,5]");
  EXPECT_EQ(shown(matrix_row_means(rows("[[a,b]]"), false)), "[(a+b)/2]");
}

TEST(MatrixRowStatistics, VariancesByKind) {
  const vecteur m = rows("[[1,2,3,4]]");
  EXPECT_EQ(shown(matrix_row_variances(m, false, 3)), "[5/4]");
  // Exact square roots of 5/3 and 5/4, compared by value (the square root
  // of a fraction is not always written reduced).
  const struct {
    int kind;
    double expected;
  } roots[] = {{2, std::sqrt(5.0 / 3)}, {1, std::sqrt(5.0 / 4)}};
  for (const auto& c : roots) {
    const vecteur v = matrix_row_variances(m, false, c.kind);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_NE(v[0].type, _DOUBLE_) << c.kind;
    EXPECT_NEAR(numeric_value(v[0]), c.expected, 1e-12) << c.kind;
  }
  EXPECT_EQ(shown(matrix_row_variances(rows("[[],5]"), false, 1)), "[undef,0]");
  // Columns [1,3] and [2,6]: variances 1 and 4.
  EXPECT_EQ(shown(matrix_row_variances(rows("[[1,2],[3,6]]"), true, 3)), "[1,4]");
}

// Doubles with a large common part: the sum of squares minus n times the
// squared mean lost every digit (-4.0 for the variance, 2.0*i for the
// standard deviation).
TEST(MatrixRowStatistics, VarianceOfDoublesWithALargeOffsetKeepsItsDigits) {
  const vecteur m = rows("[[100000001.1, 100000002.0, 100000003.0]]");
  const double d1 = 1.1 - 6.1 / 3, d2 = 2.0 - 6.1 / 3, d3 = 3.0 - 6.1 / 3;
  const double squares = d1 * d1 + d2 * d2 + d3 * d3;
  EXPECT_NEAR(numeric_value(matrix_row_variances(m, false, 3)[0]), squares / 3, 1e-7);
  EXPECT_NEAR(numeric_value(matrix_row_variances(m, false, 1)[0]), std::sqrt(squares / 3), 1e-7);
  EXPECT_NEAR(numeric_value(matrix_row_variances(m, false, 2)[0]), std::sqrt(squares / 2), 1e-7);
}

TEST(MatrixRowStatistics, SortedRowsOfDoubles) {
  // A class [low, centre, high] counts by its centre.
  const vecteur sorted = matrix_rows_sorted(rows("[[3,1/2,[0,1,9],2],[],7]"), false);
  EXPECT_EQ(shown(sorted), "[[0.5,1.0,2.0,3.0],[],7]");
  EXPECT_EQ(sorted[0].vect()[0].type, _DOUBLE_);
  EXPECT_EQ(shown(matrix_rows_sorted(rows("[[4,1],[2,3]]"), true)), "[[2.0,4.0],[1.0,3.0]]");
  // A symbol does not count as 0.0: no median is decided by it.
  EXPECT_EQ(error_text([] { matrix_rows_sorted(rows("[[3,x,2]]"), false); }), "Bad Argument Value");
}

TEST(MatrixRowStatistics, PositionsAreOneBasedOutsideTheOwnSyntax) {
  EXPECT_EQ(shown(permutation_to_vecteur({0, 2, 1}, nullptr)), "[0,2,1]");
  EXPECT_TRUE(permutation_to_vecteur({}, nullptr).empty());
  for (int mode : {1, 2, 3}) {
    const int saved = eval_context_syntax_mode(nullptr);
    eval_context_syntax_mode(nullptr) = mode;
    const std::string shifted = shown(permutation_to_vecteur({0, 2, 1}, nullptr));
    eval_context_syntax_mode(nullptr) = saved;
    EXPECT_EQ(shifted, "[1,3,2]") << "mode " << mode;
  }
}

TEST(MatrixRowStatistics, ListsOfDoubles) {
  EXPECT_EQ(shown(doubles_to_vecteur({1.5, -2})), "[1.5,-2.0]");
  const vecteur m = double_rows_to_matrix({{1, 2}, {}});
  EXPECT_EQ(shown(m), "[[1.0,2.0],[]]");
  EXPECT_EQ(m[0].subtype, VECT_LIST);
}

TEST(HadamardBound, ProductOfRowSquaredNorms) {
  EXPECT_EQ(text(hadamard_bound_squared(rows("[[1,2],[3,4]]"))), "125");
  EXPECT_EQ(text(hadamard_bound_squared(vecteur{})), "1");
  EXPECT_EQ(text(row_squared_norm(gen(-3))), "9");
  // No conjugation: the squares of i are -1.
  EXPECT_EQ(text(row_squared_norm(eval_parsed("[i,i,1]"))), "-1");
}

}  // namespace
}  // namespace zarn
