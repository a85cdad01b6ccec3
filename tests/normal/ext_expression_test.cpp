// Extension values back to expressions: radicals, roots of quadratics and
// rootof nodes.
#include <gtest/gtest.h>

#include "arith/arith.h"
#include "normal/alg_ext.h"
#include "normal/ext_expression.h"
#include "normal/rational_form.h"
#include "solve/solve.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

std::string flat_text(const gen& value, const gen& pmin) {
  return text(r2sym_gen(make_EXT(value, pmin), vecteur(), nullptr));
}

TEST(ExtExpression, RadicalsQuadraticsAndRootofNodes) {
  // Degree 2: the first root the solver gives, +sqrt first.
  EXPECT_EQ(flat_text(ints({1, 0}), ints({1, 0, -2})), "sqrt(2)");
  EXPECT_EQ(flat_text(ints({3, 1}), ints({1, 0, -2})), "3*sqrt(2)+1");
  // Pure powers: the real radical.
  EXPECT_EQ(flat_text(ints({1, 0}), ints({1, 0, 0, -2})), "2^(1/3)");
  EXPECT_EQ(flat_text(ints({2, 1}), ints({1, 0, 0, -2})), "2*2^(1/3)+1");
  EXPECT_EQ(flat_text(ints({1, 0}), ints({1, 0, 0, 0, -5})), "5^(1/4)");
  // Neither: the rootof node.
  EXPECT_EQ(flat_text(ints({1, 0}), ints({1, 1, 1, 1, 1})), "rootof([[1,0],[1,1,1,1,1]])");
  // A negative leading coefficient: still the distinguished (larger) root.
  EXPECT_EQ(flat_text(ints({1, 0}), ints({-1, 0, 2})), "sqrt(2)");
  // A value that reduces to a number.
  EXPECT_EQ(flat_text(ints({1, 0, 0}), ints({1, 0, -2})), "2");
}

TEST(ExtExpression, QuadraticTestAndRoots) {
  vecteur q;
  EXPECT_EQ(is_root_of_deg2(make_EXT(ints({1, 0}), ints({1, 0, -2})), q), 2);
  EXPECT_EQ(is_root_of_deg2(make_EXT(ints({1, 0, 0}), ints({1, 0, 0, -2})), q), 0);
  EXPECT_EQ(is_root_of_deg2(make_EXT(ints({1, 0, -9, 0}), ints({1, 0, -10, 0, 1})), q), 1);
  EXPECT_EQ(text(list(q)), "[1,0,-8]");
  EXPECT_EQ(error_text([&] { is_root_of_deg2(gen(2), q); }), "sym2poly/is_root_of_deg2 Error: Bad Argument Value");
  EXPECT_EQ(text(list(quadratic_roots(gen(1), gen(2), gen(-1), nullptr))), "[-1+sqrt(2),-1-sqrt(2)]");
  EXPECT_EQ(error_text([] { ckdeg2_rootof(gen(1), ints({1, 0, -2}), nullptr); }),
            "sym2poly/ckdeg2_rootof Error: Bad Argument Value");
  EXPECT_EQ(error_text([] { ckdeg2_rootof(ints({1, 0, 0}), ints({1, 0, -2}), nullptr); }),
            "sym2poly/ckdeg2_rootof Error: Bad Argument Value");
}

}  // namespace
}  // namespace zarn
