// Derivatives of the power operator and the operator commands &^ and &*.
#include "elementary/power_command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "arith/arith.h"
#include "elementary/commands.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/function.h"
#include "values/print.h"

namespace zarn {
namespace {

// Both functions take the list (a, b) of a^b and return one partial derivative: the first by a,
// the second by b. Texts pin the exact form of the result, and a difference quotient then checks
// the formulas independently of that form.
TEST(PowerDerivatives, BaseAndExponent) {
  // Numeric exponents: b a^(b-1).
  EXPECT_EQ(text(pow_derivative_base(list({x(), gen(3)}), nullptr)), "3*x^2");
  EXPECT_EQ(text(pow_derivative_base(list({x(), gen(-2)}), nullptr)), "-2/x^3");
  // Any other exponent: (b/a) a^b over the node itself.
  const gen symbolic = list({x(), y()});
  EXPECT_EQ(text(pow_derivative_base(symbolic, nullptr)), "y/x*x^y");
  // The fraction 1/2 takes the general rule, not the one for numeric exponents, and the result
  // stays unsimplified: b/a is printed as 1/2/x and a^b as sqrt(x).
  EXPECT_EQ(text(pow_derivative_base(list({x(), ratio(1, 2)}), nullptr)), "1/2/x*sqrt(x)");
  EXPECT_EQ(text(pow_derivative_exponent(list({gen(2), x()}), nullptr)), "ln(2)*2^x");
  EXPECT_EQ(text(pow_derivative_exponent(list({x(), gen(2)}), nullptr)), "ln(x)*x^2");
  // At a number the two agree with the difference quotient of the power.
  const double a = 1.7, b = 2.3, h = 1e-6;
  const double da = numeric_value(pow_derivative_base(list({gen(a), gen(b)}), nullptr));
  const double db = numeric_value(pow_derivative_exponent(list({gen(a), gen(b)}), nullptr));
  // Central differences with h = 1e-6 have a truncation error of order h^2 and a rounding error
  // near 1e-10, both well below the tolerance. The base is positive, so its logarithm and real
  // powers exist.
  EXPECT_NEAR(da, (std::pow(a + h, b) - std::pow(a - h, b)) / (2 * h), 1e-6);
  EXPECT_NEAR(db, (std::pow(a, b + h) - std::pow(a, b - h)) / (2 * h), 1e-6);
}

// A list of three operands and a bare symbol are both refused, since each function needs exactly
// the pair of base and exponent.
TEST(PowerDerivatives, ArgumentChecksAndDescriptor) {
  for (auto derivative : {pow_derivative_base, pow_derivative_exponent}) {
    EXPECT_EQ(error_text([&] { derivative(list({x(), y(), gen(1)}), nullptr); }),
              "bad pow [x,y,1] Error: Bad Argument Value");
    EXPECT_NE(error_text([&] { derivative(x(), nullptr); }).find("Bad Argument Value"), std::string::npos);
  }
  // The descriptor maps an operand position, counted from 1, to the function for that partial
  // derivative. Positions 0 and 3 lie outside the two operands of a power and raise an error.
  const partial_derivative& d = *fn_pow.object->derivative;
  const gen args = list({x(), gen(3)});
  EXPECT_EQ(text(d(1).object->call(args, nullptr)), "3*x^2");
  EXPECT_EQ(text(d(2).object->call(args, nullptr)), "ln(x)*x^3");
  EXPECT_EQ(d(1).name(), "");
  EXPECT_EQ(d(1), d(1));  // made once
  EXPECT_NE(error_text([&] { d(3); }).find("Bad Argument Value"), std::string::npos);
  EXPECT_NE(error_text([&] { d(0); }).find("Bad Argument Value"), std::string::npos);
}

// The two commands reject malformed arguments with different errors: the power reports a bad type,
// the product a bad value. The matrix case shows that exponent 0 gives the 1 by 1 identity matrix,
// not the scalar 1.
TEST(AmpersandOperators, PowerAndProduct) {
  EXPECT_TRUE(gen_equal(cmd_ampersand_power(list({gen(2), gen(3)}), nullptr), power(gen(2), gen(3))));
  // A matrix goes to the general power.
  EXPECT_EQ(text(cmd_ampersand_power(list({list({list({gen(2)})}), gen(0)}), nullptr)), "[[1]]");
  EXPECT_NE(error_text([] { cmd_ampersand_power(gen(2), nullptr); }).find("Bad Argument Type"), std::string::npos);
  EXPECT_NE(error_text([] { cmd_ampersand_power(ints({1, 2, 3}), nullptr); }).find("Bad Argument Type"),
            std::string::npos);
  EXPECT_EQ(text(cmd_ampersand_multiply(ints({3, 4}))), "12");
  EXPECT_NE(error_text([] { cmd_ampersand_multiply(gen(4)); }).find("Bad Argument Value"), std::string::npos);
  EXPECT_NE(error_text([] { cmd_ampersand_multiply(ints({4})); }).find("Bad Argument Value"), std::string::npos);
}

}  // namespace
}  // namespace zarn
