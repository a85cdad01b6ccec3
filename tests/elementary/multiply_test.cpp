// The * command on lists of evaluated factors: its one-pass product of
// plain factors (positive integers, identifiers, products and powers) must
// build exactly the value that multiplying the factors pairwise from 1
// builds, node operations, list subtypes and factor order included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arith/equal.h"
#include "arith/mul.h"
#include "elementary/commands.h"
#include "elementary/operator_commands.h"
#include "test_util.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {
namespace {

// The same value down to the last subtype: types, subtypes, operations
// and elements in order.
bool same_structure(const gen& a, const gen& b) {
  if (a.type != b.type || a.subtype != b.subtype) return false;
  if (a.type == _SYMB)
    return a.symb().operation.object == b.symb().operation.object &&
           same_structure(a.symb().argument, b.symb().argument);
  if (a.type == _VECT) {
    if (a.vect().size() != b.vect().size()) return false;
    for (std::size_t k = 0; k < a.vect().size(); ++k)
      if (!same_structure(a.vect()[k], b.vect()[k])) return false;
    return true;
  }
  return gen_equal(a, b);
}

gen pairwise_product(const vecteur& factors) {
  gen r(1);
  for (const gen& e : factors) r = gen_mul_ctx(r, e, nullptr);
  return r;
}

TEST(MultiplyCommand, OnePassProductIsThePairwiseProduct) {
  // Each row: the texts of the factors, each evaluated on its own.
  const std::vector<std::vector<std::string>> rows = {
      {"84", "x^11", "y^2", "z"},
      {"x", "y"},
      {"x"},
      {"1", "x"},
      {"1", "1", "x", "1", "y", "1"},
      {"2", "3", "x"},
      {"x", "2", "3"},
      {"7"},
      {"1", "1"},
      {"2", "10^30", "x^2"},
      {"10^30", "10^25"},
      {"x*y", "z"},
      {"z", "x*y"},
      {"3", "x*y"},
      {"x*y", "z*t"},
      {"x*y", "2", "z*t", "1", "t^3"},
      {"x^2*y", "x^2*y"},
      {"1", "x*y"},
      {"1", "x*y", "z"},
      {"x^(1/2)", "y^n", "(x+1)^3"},
      {"x", "x", "x"},
      // Factors that take the general path, alone or among plain ones.
      {"-3", "x", "y"},
      {"x", "-3", "y"},
      {"0", "x", "y"},
      {"x", "0"},
      {"1/2", "x", "y"},
      {"x", "1.5", "y"},
      {"x", "inv(y)", "z"},
      {"x", "-y", "z"},
      {"x", "undef"},
      {"infinity", "x"},
      {"x", "sqrt(2)", "y"},
      {"x=1", "2"},
      {"[1,2]", "x"},
      {"x", "y+1", "z"},
      {"x", "exp(y)", "y"},
  };
  for (const auto& row : rows) {
    vecteur factors;
    std::string label;
    for (const std::string& t : row) {
      factors.push_back(eval_parsed(t));
      label += "[" + t + "]";
    }
    for (short subtype : {VECT_SEQUENCE, VECT_LIST}) {
      const gen direct = cmd_multiply(gen_from_vecteur(factors, subtype), nullptr);
      const gen expected = pairwise_product(factors);
      EXPECT_TRUE(same_structure(direct, expected)) << label << ": " << text(direct) << " against " << text(expected);
      EXPECT_EQ(text(direct), text(expected)) << label;
    }
  }
}

TEST(MultiplyCommand, ProductOfPlainFactorsIsOneFlatNode) {
  const gen p = cmd_multiply(gen_from_vecteur({eval_parsed("84*x^11"), eval_parsed("y^2"), eval_parsed("z")},
                                              VECT_SEQUENCE),
                             nullptr);
  ASSERT_TRUE(gen_is_symbolic_of(p, fn_times));
  ASSERT_EQ(p.symb().argument.type, _VECT);
  EXPECT_EQ(p.symb().argument.subtype, VECT_LIST);
  EXPECT_EQ(p.symb().argument.vect().size(), 4u);
  EXPECT_EQ(text(p), "84*x^11*y^2*z");
}

}  // namespace
}  // namespace zarn
