// The calculator's matrix commands: norms, joins, simult and the stored
// decompositions, with seeded random matrices checked two ways (simult
// against the inverse, colNorm against rowNorm of the transpose, q*r and
// l*u against the matrix).
#include "calculator/calculator_matrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "arith/eval.h"
#include "session/context.h"
#include "test_util.h"

namespace zarn {
namespace {

using matrix_handler = gen (*)(const gen&, const eval_context*);

// The arguments are evaluated before the handler runs, and "A,B" reaches it as one value holding
// both items. An error comes back as its message, so a table can list failures and results as the
// same kind of expected text.
std::string matrix_call(matrix_handler h, const std::string& args, const eval_context* ctx = nullptr) {
  try {
    return text(h(eval_parsed(args, ctx), ctx));
  } catch (const std::runtime_error& e) {
    return e.what();
  }
}

// For QR and LU, whose argument arrives unevaluated.
std::string matrix_call_quoted(matrix_handler h, const std::string& args, const eval_context* ctx) {
  try {
    // Only parsing happens here, so a name such as q still reaches the handler as a name on a
    // second call, when it already holds a factor from the first. Evaluating it would put that
    // matrix where the handler needs a target to store into.
    return text(h(parse(args, ctx), ctx));
  } catch (const std::runtime_error& e) {
    return e.what();
  }
}

// A name with no value evaluates to itself, so getting "qq" back for qq shows that nothing was
// assigned to it.
std::string value_of(const std::string& name, const eval_context* ctx) { return text(eval_parsed(name, ctx)); }

// A seeded random n x m integer matrix with entries in [-r, r].
std::vector<std::vector<int>> random_matrix(std::mt19937& rng, int n, int m, int r) {
  // Both bounds are included. The standard does not fix how the distribution maps generator
  // output, so a seed repeats the same matrices only with the same standard library.
  std::uniform_int_distribution<int> entry(-r, r);
  std::vector<std::vector<int>> a(n, std::vector<int>(m));
  for (auto& row : a)
    for (int& e : row) e = entry(rng);
  return a;
}

// Writes the matrix as the calculator reads it: {{1,2},{3,4}} becomes "[[1,2],[3,4]]". A separator
// goes before each row or entry except the first.
std::string matrix_text(const std::vector<std::vector<int>>& a) {
  std::string s = "[";
  for (std::size_t i = 0; i < a.size(); ++i) {
    s += i ? ",[" : "[";
    for (std::size_t j = 0; j < a[i].size(); ++j) s += (j ? "," : "") + std::to_string(a[i][j]);
    s += "]";
  }
  return s + "]";
}

struct matrix_case {
  matrix_handler handler;
  const char* args;
  const char* expected;
};

TEST(CalculatorMatrix, NormsJoinsAndSystems) {
  // For [[1,-2],[3,4]] the absolute row sums are 3 and 7 and the column sums 4 and 6, hence norms
  // 7 and 6. The first simult solution checks by hand: -4+2*9/2=5 and 3*(-4)+4*9/2=6. One float
  // entry in A turns that answer into floats.
  const std::vector<matrix_case> cases = {
      {cmd_unitV, "[3,4]", "[3/5,4/5]"},
      {cmd_unitV, "[1,1]", "[1/(sqrt(2)),1/(sqrt(2))]"},
      // The zero vector has no direction.
      {cmd_unitV, "[0,0]", "Division of [0,0] by 0"},
      {cmd_rowNorm, "[[1,-2],[3,4]]", "7"},
      {cmd_colNorm, "[[1,-2],[3,4]]", "6"},
      {cmd_rowNorm, "[[1,-2,3]]", "6"},
      {cmd_colNorm, "[[1,-2,3]]", "3"},
      // Undecidable comparisons stay symbolic.
      {cmd_rowNorm, "[[a,b],[1,2]]", "max(abs(a)+abs(b),3)"},
      {cmd_rowNorm, "[1,2]", "Bad Argument Type"},
      {cmd_colNorm, "[1,2]", "Bad Argument Type"},
      {cmd_rowNorm, "5", "Bad Argument Type"},
      {cmd_augment, "[[1],[2]],[[3],[4]]", "[[1,3],[2,4]]"},
      {cmd_semi_augment, "[[1],[2]],[[3],[4]]", "[[1],[2],[3],[4]]"},
      {cmd_augment, "[[1],[2]],[[3]]", "[[1],[2],[3]]"},
      {cmd_semi_augment, "[[1],[2]],[[3]]", "[[1],[2],[3]]"},
      {cmd_augment, "[1,2],[3]", "[1,2,3]"},
      {cmd_simult, "[[1,2],[3,4]],[[5],[6]]", "[[-4],[9/2]]"},
      {cmd_simult, "[[1,2],[3,4]],[[5,1],[6,0]]", "[[-4,-2],[9/2,3/2]]"},
      {cmd_simult, "[[a,1],[1,a]],[[1],[0]]", "[[-a/(-a^2+1)],[1/(-a^2+1)]]"},
      {cmd_simult, "[[1.0,2],[3,4]],[[5],[6]]", "[[-4.0],[4.5]]"},
      {cmd_simult, "[[1,2]],[[5]]", "Bad Argument Value"},
      {cmd_simult, "[[1,2],[3,4]],[5,6]", "Bad Argument Value"},
      // B must have one row per equation.
      {cmd_simult, "[[1,2],[3,4]],[[5]]", "Bad Argument Value"},
      {cmd_simult, "[[1,2],[3,4]],[[5],[6]],[[7],[8]]", "Bad Argument Value"},
      // A singular system has no unique solution block.
      {cmd_simult, "[[1,1],[1,1]],[[1],[2]]", "Singular matrix Error: Bad Argument Value"},
      {cmd_simult, "[[1,2],[2,4]],[[1],[2]]", "Singular matrix Error: Bad Argument Value"},
  };
  // No context is passed, so the symbolic rows rely on a and b having no value in the null
  // context.
  for (const matrix_case& c : cases) EXPECT_EQ(matrix_call(c.handler, c.args), c.expected) << c.args;
}

TEST(CalculatorMatrix, QrStoresBothFactors) {
  eval_context ctx;
  // The first column (3,4) has length 5 and q takes it with a minus sign, giving -5; the second
  // column then gives -4 and a remainder of length 3. Flipping a column of q with its row of r
  // would give the same product, so this text also fixes the signs.
  EXPECT_EQ(matrix_call_quoted(cmd_QR, "[[3,0],[4,5]],q,r", &ctx), "[[-5.0,-4.0],[0,3.0]]");
  EXPECT_EQ(value_of("r", &ctx), "[[-5.0,-4.0],[0,3.0]]");
  EXPECT_EQ(value_of("q*r", &ctx), "[[3.0,0.0],[4.0,5.0]]");
  // A fourth item is ignored.
  const std::string returned = matrix_call_quoted(cmd_QR, "[[1,2],[3,4]],q,r,7", &ctx);
  EXPECT_EQ(returned, value_of("r", &ctx));
  EXPECT_LT(numeric_value(eval_parsed("max(abs(q*r-[[1,2],[3,4]]))", &ctx)), 1e-12);
  // The matrix item is evaluated, the names are not.
  eval_parsed("m:=[[2,1],[1,3]]", &ctx);
  EXPECT_NE(matrix_call_quoted(cmd_QR, "m,q,r", &ctx), "m");
  for (const char* bad : {"[[3,0],[4,5]],q", "[[3,0],[4,5]],q,2", "[[1,2]],qq,rr", "[1,2],qq,rr",
                          "[[3,0],[4,5]],qq,rr,1,2"})
    EXPECT_EQ(matrix_call_quoted(cmd_QR, bad, &ctx), "Bad Argument Type") << bad;
  // A symbolic entry passes the shape checks and fails later with a message of its own.
  EXPECT_EQ(matrix_call_quoted(cmd_QR, "[[a,0],[4,5]],qq,rr", &ctx), "Non numeric entry Error: Bad Argument Value");
  // Nothing was stored by the refused calls.
  EXPECT_EQ(value_of("qq", &ctx), "qq");
  EXPECT_EQ(value_of("rr", &ctx), "rr");
}

TEST(CalculatorMatrix, LuStoresThePermutationAsAMatrix) {
  for (const int syntax : {0, 3}) {
    eval_context ctx;
    eval_context_syntax_mode(&ctx) = syntax;
    // The zero in the top left corner forces a row swap, so p is the swap matrix and p*A is the
    // identity, which leaves l and u as identities.
    EXPECT_EQ(matrix_call_quoted(cmd_LU, "[[0,1],[1,0]],l,u,p", &ctx), "[[0,1],[1,0]]") << syntax;
    EXPECT_EQ(value_of("[l,u]", &ctx), "[[[1,0],[0,1]],[[1,0],[0,1]]]") << syntax;
    // A fifth item is ignored.
    EXPECT_EQ(matrix_call_quoted(cmd_LU, "[[1,2],[3,4]],l,u,p,9", &ctx), "[[1,0],[0,1]]") << syntax;
    // Here 1 stays the pivot although 3 is larger: the multiplier is 3/1=3 and the last entry
    // 4-3*2=-2, with p the identity.
    EXPECT_EQ(value_of("[l,u]", &ctx), "[[[1,0],[3,1]],[[1,2],[0,-2]]]") << syntax;
    for (const char* bad : {"[[1,2],[3,4]],l2,u2", "[[1,2],[3,4]],l2,u2,3", "[[1,2]],l2,u2,p2", "7,l2,u2,p2"})
      EXPECT_EQ(matrix_call_quoted(cmd_LU, bad, &ctx), "Bad Argument Type") << bad;
    EXPECT_EQ(value_of("[l2,u2,p2]", &ctx), "[l2,u2,p2]");
  }
}

TEST(CalculatorMatrix, SimultIsTheInverseTimesTheRightHandSides) {
  std::mt19937 rng(64);
  int solved = 0;
  for (int round = 0; round < 12; ++round) {
    // Sizes 2 to 4 combine with one or two right-hand sides, each pair coming up twice in twelve
    // rounds.
    const int n = 2 + round % 3, m = 1 + round % 2;
    const std::string A = matrix_text(random_matrix(rng, n, n, 6));
    const std::string B = matrix_text(random_matrix(rng, n, m, 9));
    if (text(eval_parsed("det(" + A + ")")) == "0") {
      EXPECT_EQ(matrix_call(cmd_simult, A + "," + B), "Singular matrix Error: Bad Argument Value") << A;
      continue;
    }
    // Integer input keeps both sides exact, so their printed forms can be compared without a
    // tolerance.
    EXPECT_EQ(matrix_call(cmd_simult, A + "," + B), text(eval_parsed("inv(" + A + ")*" + B))) << A << " " << B;
    ++solved;
  }
  // At least nine rounds must reach the comparison; otherwise a run of singular matrices could
  // pass while checking little.
  EXPECT_GT(solved, 8);
}

TEST(CalculatorMatrix, ColumnNormIsTheRowNormOfTheTranspose) {
  std::mt19937 rng(7);
  // Sizes start at 1 because the column loop below reads a[0].
  std::uniform_int_distribution<int> size(1, 5);
  for (int round = 0; round < 12; ++round) {
    const auto a = random_matrix(rng, size(rng), size(rng), 20);
    const std::string A = matrix_text(a);
    int rows = 0, cols = 0;
    for (const auto& row : a) {
      int sum = 0;
      for (int e : row) sum += std::abs(e);
      rows = std::max(rows, sum);
    }
    for (std::size_t j = 0; j < a[0].size(); ++j) {
      int sum = 0;
      for (const auto& row : a) sum += std::abs(row[j]);
      cols = std::max(cols, sum);
    }
    EXPECT_EQ(matrix_call(cmd_rowNorm, A), std::to_string(rows)) << A;
    EXPECT_EQ(matrix_call(cmd_colNorm, A), std::to_string(cols)) << A;
    EXPECT_EQ(matrix_call(cmd_colNorm, A), matrix_call(cmd_rowNorm, "tran(" + A + ")")) << A;
  }
}

// The largest absolute entry of the matrix difference a - b.
double largest_difference(const std::string& a, const std::string& b, const eval_context* ctx) {
  // The parentheses make the minus apply to the whole of b, even when it is a sum.
  return numeric_value(eval_parsed("max(abs(evalf(" + a + "-(" + b + "))))", ctx));
}

TEST(CalculatorMatrix, StoredFactorsGiveTheMatrixBack) {
  std::mt19937 rng(19);
  eval_context ctx;
  for (int round = 0; round < 10; ++round) {
    const int n = 2 + round % 3;
    const std::string A = matrix_text(random_matrix(rng, n, n, 9));
    if (text(eval_parsed("det(" + A + ")", &ctx)) == "0") continue;
    // QR: q*r = A up to rounding, q orthogonal, r upper triangular.
    matrix_call_quoted(cmd_QR, A + ",q,r", &ctx);
    EXPECT_LT(largest_difference("q*r", A, &ctx), 1e-10) << A;
    // The product alone would also accept q=A with r the identity, so orthogonality and the zeros
    // below the diagonal of r are checked too. Those zeros must print as exact 0, not as a
    // rounding residue.
    EXPECT_LT(largest_difference("tran(q)*q", "idn(" + std::to_string(n) + ")", &ctx), 1e-10) << A;
    const gen r = eval_parsed("r", &ctx);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < i; ++j) EXPECT_EQ(text(r.vect()[i].vect()[j]), "0") << A;
    // LU, exact: p*A = l*u exactly; with floats up to rounding.
    matrix_call_quoted(cmd_LU, A + ",l,u,p", &ctx);
    EXPECT_EQ(text(eval_parsed("p*" + A + "-l*u", &ctx)), text(eval_parsed("0*idn(" + std::to_string(n) + ")")))
        << A;
    // This overwrites the exact l, u and p, so the check below uses the floating factors against
    // the integer A.
    matrix_call_quoted(cmd_LU, "evalf(" + A + "),l,u,p", &ctx);
    EXPECT_LT(largest_difference("p*" + A, "l*u", &ctx), 1e-10) << A;
  }
}

}  // namespace
}  // namespace zarn
