// Variable lists: lvar, algvar and their helpers.
#include <gtest/gtest.h>

#include "normal/variable_lists.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/numbers.h"

namespace zarn {
namespace {

std::string lvar_text(const char* input) { return text(lvar_list(eval_parsed(input))); }
std::string algvar_text(const gen& e) { return text(algvar_list(e)); }

TEST(VariableLists, FlatListInOrderOfFirstAppearance) {
  const struct {
    const char* input;
    const char* variables;
  } rows[] = {
      {"undef", "[]"},
      {"2", "[]"},
      {"1/2", "[]"},
      {"[y,x,y]", "[y,x]"},
      {"sin(x)+y*sin(x)", "[sin(x),y]"},
      // Integer powers, negative ones included, give their base's variables.
      {"x^(-3)+y^2", "[x,y]"},
      // Other powers and other operators are variables themselves.
      {"x^(1/2)+x^y", "[sqrt(x),x^y]"},
      {"x=y", "[x=y]"},
      {"(a+b)/(c*d)-w", "[a,b,c,d,w]"},
      {"exp(x)*ln(x)/x", "[exp(x),ln(x),x]"},
      // Names met again and again in the terms of a sum: once each.
      {"x*y^2*z+3*y*x-z^3*x*t+t*y^5-x", "[x,y,z,t]"},
      {"[x,undef,x*undef,y]", "[x,y]"},
  };
  for (const auto& r : rows) EXPECT_EQ(lvar_text(r.input), r.variables) << r.input;
  // lvar_collect only appends what is missing.
  vecteur l{y()};
  lvar_collect(eval_parsed("x+y+z"), l);
  EXPECT_EQ(text(l), "[y,x,z]");
  // Fractions and modular values: both members.
  EXPECT_EQ(text(lvar_list(modular(x(), y()))), "[x,y]");
  // Strings and function values have no variables: a bad argument.
  EXPECT_EQ(error_text([] { lvar_list(str("ab")); }), "Bad Argument Type");
  EXPECT_EQ(error_text([] { lvar_list(eval_parsed("sin")); }), "Bad Argument Type");
  EXPECT_EQ(text(cmd_lvar(eval_parsed("[y,x,y]"))), "[y,x]");
}

TEST(VariableLists, AlgebraicKernelsAndTheirArguments) {
  EXPECT_TRUE(is_algebraic_kernel(eval_parsed("x^(1/6)")));
  EXPECT_TRUE(is_algebraic_kernel(power(x(), ratio(-5, 6))));
  EXPECT_FALSE(is_algebraic_kernel(eval_parsed("x^(1/7)")));
  EXPECT_FALSE(is_algebraic_kernel(eval_parsed("x^y")));
  const gen x_plus_1 = sum({x(), gen(1)});
  EXPECT_TRUE(is_algebraic_kernel(gen_symbolic(fn_sqrt, x_plus_1)));
  EXPECT_EQ(text(algebraic_argument(gen_symbolic(fn_sqrt, x_plus_1))), "x+1");
  EXPECT_EQ(text(algebraic_argument(power(x_plus_1, ratio(2, 3)))), "x+1");
  EXPECT_EQ(error_text([] { algebraic_argument(x()); }), "sym2poly/algebraic_argument Error: Bad Argument Value");
  EXPECT_EQ(error_text([] { algebraic_argument(eval_parsed("sin(x)")); }), "Bad Argument Type");
}

// The rows of the nested list: the variables of a radical go behind row 0,
// once.
TEST(VariableLists, NestedRows) {
  const struct {
    const char* input;
    const char* rows;
  } rows[] = {
      {"x+y^(1/2)", "[[x],[y]]"},
      {"x^(1/2)+x", "[[],[x]]"},
      {"x+x^(1/2)", "[[],[x]]"},
      {"x+y^(1/2)+z^(1/2)", "[[x],[z],[y]]"},
      {"2^(1/2)+x", "[[x]]"},
      {"x+sqrt(y+sqrt(z))", "[[x],[y],[z]]"},
      {"x^(1/7)+x", "[[x^(1/7),x]]"},
  };
  for (const auto& r : rows) EXPECT_EQ(algvar_text(eval_parsed(r.input)), r.rows) << r.input;
  // The command collects from no row at all.
  EXPECT_EQ(text(cmd_algvar(x())), "[[x]]");
  EXPECT_EQ(text(cmd_algvar(gen(2))), "[]");
  EXPECT_EQ(algvar_text(gen(2)), "[[]]");
}

TEST(VariableLists, MergeSearchAndFirstRow) {
  const gen row0 = list({x()}), row1 = list({y()});
  // Equal lists, or an empty one, give the longer list.
  EXPECT_EQ(text(algvar_merge({row0, row1}, {row0, row1})), "[[x],[y]]");
  EXPECT_EQ(text(algvar_merge({}, {row0})), "[[x]]");
  EXPECT_EQ(text(algvar_merge({row1}, {})), "[[y]]");
  int row = 7, column = 7;
  EXPECT_TRUE(equalposmat({row0, list({z(), y()})}, y(), row, column));
  EXPECT_EQ(row, 1);
  EXPECT_EQ(column, 1);
  EXPECT_TRUE(equalposmat({row0, row1}, row1, row, column));
  EXPECT_EQ(column, -1);
  EXPECT_FALSE(equalposmat({row0}, z(), row, column));
  EXPECT_EQ(error_text([&] { equalposmat({x()}, y(), row, column); }),
            "sym2poly/equalposmat Error: Bad Argument Value");
  vecteur rows;
  addfirstrow(x(), rows);
  addfirstrow(y(), rows);
  EXPECT_EQ(text(rows), "[[x,y]]");
  vecteur bad{x()};
  EXPECT_EQ(error_text([&] { addfirstrow(y(), bad); }), "sym2poly/addfirstrow Error: Bad Argument Value");
}

TEST(VariableLists, UniqueAppendTailAndCanonicalOrder) {
  vecteur v{x()};
  vecteur_add_unique(y(), v);
  vecteur_add_unique(x(), v);
  EXPECT_EQ(text(v), "[x,y]");
  EXPECT_EQ(text(vecteur_tail(v)), "[y]");
  EXPECT_TRUE(vecteur_tail(vecteur()).empty());
  // The smaller type tag first, then the printed text.
  EXPECT_EQ(text(variable_list_sorted({y(), x(), gen(2)})), "[2,x,y]");
  EXPECT_EQ(text(variable_list_sorted({eval_parsed("sin(x)"), z(), eval_parsed("cos(x)")})), "[z,cos(x),sin(x)]");
  EXPECT_TRUE(variable_order_less(gen(2), x()));
  EXPECT_FALSE(variable_order_less(y(), x()));
  EXPECT_EQ(text(variable_rows_sort({list({y(), x()}, VECT_SEQUENCE), z()})), "[[x,y],z]");
  EXPECT_EQ(variable_rows_sort({list({y(), x()}, VECT_SEQUENCE)}).front().subtype, VECT_LIST);
}

}  // namespace
}  // namespace zarn
