// delrows, delcols and border, with the positions of both syntax modes.
#include "linalg/matrix_rows.h"

#include <gtest/gtest.h>

#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

// Runs row and column deletion through a table of inputs, comparing the printed matrix or the
// error message with one expected string. Positions in the table are zero-based and inclusive, so
// 1..1 drops just the middle of three rows. The command wrappers are then tried in syntax mode 1,
// where positions count from 1.
TEST(MatrixRowsColumns, DeleteRanges) {
  const struct {
    const char* input;
    bool columns;
    const char* expected;
  } cases[] = {
      {"([[1,2],[3,4],[5,6]],1..1)", false, "[[1,2],[5,6]]"},
      {"([[1,2],[3,4],[5,6]],0..2)", false, "[]"},
      {"([[1,2,3]],0..1)", true, "[[3]]"},
      {"([[1,2,3],[4,5,6]],1..2)", true, "[[1],[4]]"},
      {"([[1,2],[3,4]],2..1)", false, "Invalid dimension"},
      {"([[1,2],[3,4]],0..2)", false, "Invalid dimension"},
      {"([[1,2],[3,4]],-1..0)", true, "Invalid dimension"},
      {"([[1,2],[3,4]],1)", false, "Bad Argument Type"},
      {"([1,2],0..0)", false, "Bad Argument Type"},
      {"([[1,2],[3,4]],0..x)", false, "Bad Argument Type"},
  };
  for (const auto& c : cases) {
    const gen args = eval_parsed(c.input);
    // A first call captures the error; only if there is none does a second call supply the matrix
    // to compare.
    std::string result = error_text([&] { matrix_delete_range(args, c.columns, nullptr); });
    if (result == "<no error>") result = text(matrix_delete_range(args, c.columns, nullptr));
    EXPECT_EQ(result, c.expected) << c.input << (c.columns ? " columns" : " rows");
  }
  const int saved = eval_context_syntax_mode(nullptr);
  // The accessor returns something assignable, so the mode stays changed until it is put back;
  // both results are computed before that, and compared after it.
  eval_context_syntax_mode(nullptr) = 1;
  const std::string one_based = text(cmd_delrows(eval_parsed("([[1,2],[3,4],[5,6]],1..2)"), nullptr));
  const std::string zero = error_text([] { cmd_delcols(eval_parsed("([[1,2],[3,4]],0..0)"), nullptr); });
  eval_context_syntax_mode(nullptr) = saved;
  EXPECT_EQ(one_based, "[[5,6]]");
  EXPECT_EQ(zero, "Invalid dimension");
}

TEST(MatrixRowsColumns, BorderAppendsAColumn) {
  // Entry k of the list goes to the end of row k, so two rows need exactly two entries.
  EXPECT_EQ(text(cmd_border(eval_parsed("([[1,2],[3,4]],[5,6])"))), "[[1,2,5],[3,4,6]]");
  EXPECT_EQ(error_text([] { cmd_border(eval_parsed("([[1,2],[3,4]],[5])")); }), "Invalid dimension");
  EXPECT_EQ(error_text([] { cmd_border(eval_parsed("([1,2],[5,6])")); }), "Bad Argument Value");
  EXPECT_EQ(error_text([] { cmd_border(eval_parsed("([[1,2]],5)")); }), "Bad Argument Value");
}

}  // namespace
}  // namespace zarn
