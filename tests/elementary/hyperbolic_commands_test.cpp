// Hyperbolic functions: special values, parity, the numeric routes against
// the standard library and the derivatives.
#include "elementary/hyperbolic_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>

#include "arith/arith.h"
#include "elementary/commands.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/print.h"

namespace zarn {
namespace {

using hyperbolic_handler = gen (*)(const gen&, const eval_context*);

// Handlers are called directly with a null context and judged by printed text. In the rows, cosh
// sends infinities of either sign, and the unsigned one, to +(infinity), as an even function must.
// sinh and tanh leave the unsigned infinity alone, because its sign, and so the sign of the
// result, is unknown.
TEST(Hyperbolic, SpecialValues) {
  struct row {
    hyperbolic_handler f;
    const char* name;
    gen argument;
    const char* expected;
  };
  const row rows[] = {
      {cmd_sinh, "sinh", gen(0), "0"},
      {cmd_cosh, "cosh", gen(0), "1"},
      {cmd_tanh, "tanh", gen(0), "0"},
      {cmd_sinh, "sinh", symbol_undef, "undef"},
      {cmd_cosh, "cosh", symbol_undef, "undef"},
      {cmd_tanh, "tanh", symbol_undef, "undef"},
      {cmd_sinh, "sinh", symbol_infinity, "infinity"},
      {cmd_cosh, "cosh", symbol_infinity, "+(infinity)"},
      {cmd_tanh, "tanh", symbol_infinity, "infinity"},
      {cmd_sinh, "sinh", const_plus_infinity, "+(infinity)"},
      {cmd_cosh, "cosh", const_plus_infinity, "+(infinity)"},
      {cmd_tanh, "tanh", const_plus_infinity, "1"},
      {cmd_sinh, "sinh", const_minus_infinity, "-infinity"},
      {cmd_cosh, "cosh", const_minus_infinity, "+(infinity)"},
      {cmd_tanh, "tanh", const_minus_infinity, "-1"},
  };
  for (const row& r : rows) EXPECT_EQ(text(r.f(r.argument, nullptr)), r.expected) << r.name << "(" << text(r.argument) << ")";
  // Zero is returned as it is: a double stays a double (cosh gives 1.0).
  EXPECT_EQ(cmd_sinh(gen(0.0), nullptr).type, _DOUBLE_);
  EXPECT_TRUE(same(cmd_cosh(gen(0.0), nullptr), gen(1.0)));
}

// Parity decides where a minus sign goes: cosh drops it, while sinh and tanh move it in front of
// the node, so tanh(-1/2) becomes -(tanh(1/2)).
TEST(Hyperbolic, ParityAndNodes) {
  EXPECT_EQ(text(cmd_cosh(neg(x()), nullptr)), "cosh(x)");
  EXPECT_EQ(text(cmd_sinh(neg(x()), nullptr)), "-(sinh(x))");
  EXPECT_EQ(text(cmd_tanh(ratio(-1, 2), nullptr)), "-(tanh(1/2))");
  // Negative integers are kept.
  EXPECT_EQ(text(cmd_sinh(gen(-2), nullptr)), "sinh(-2)");
  EXPECT_EQ(text(cmd_tanh(list({gen(0), x()}), nullptr)), "[0,tanh(x)]");
  // The function is applied to both sides of an equation, so x=0 turns into cosh(x)=cosh(0), and
  // the right side simplifies to 1.
  EXPECT_EQ(text(cmd_cosh(eval_parsed("x=0"), nullptr)), "cosh(x)=1");
  // On the identity matrix the matrix function and the entry-by-entry function coincide, since
  // sinh(0)=0, so this text holds under either reading.
  EXPECT_EQ(text(cmd_sinh(list({list({gen(1), gen(0)}), list({gen(0), gen(1)})}), nullptr)),
            "[[sinh(1),0],[0,sinh(1)]]");
}

TEST(Hyperbolic, NumericRoutesAgreeWithTheStandardLibrary) {
  // The three arrays share one order, sinh, cosh, tanh, and index i pairs a handler with its
  // oracles. A new function has to be added at the same position in each, and the loop bound
  // raised.
  const hyperbolic_handler handlers[] = {cmd_sinh, cmd_cosh, cmd_tanh};
  // The declared pointer types are what select the complex or the real overload of std::sinh and
  // its companions; with auto the names would be ambiguous.
  std::complex<double> (*const complex_oracles[])(const std::complex<double>&) = {std::sinh, std::cosh, std::tanh};
  double (*const real_oracles[])(double) = {std::sinh, std::cosh, std::tanh};
  for (int i = 0; i < 3; ++i) {
    for (double t : {-2.5, -0.3, 0.7, 4.0}) {
      // Exact equality is intended: the double route has to return the very value the standard
      // library gives, with no tolerance for another formula.
      EXPECT_EQ(handlers[i](gen(t), nullptr).dbl, real_oracles[i](t));
      const gen lf = handlers[i](long_float(t, 120), nullptr);
      ASSERT_EQ(lf.type, _LONGFLOAT);
      EXPECT_EQ(lf.lf().precision(), 120);
      // The bound is absolute near zero and relative for large values: sinh(4) is about 27.3,
      // which allows roughly 2.8e-13.
      EXPECT_NEAR(lf.lf().to_double(), real_oracles[i](t), 1e-14 * (1 + std::fabs(real_oracles[i](t))));
    }
    // Complex doubles, and complex numbers with long-float parts (through the
    // exponential).
    const std::complex<double> z(0.75, -1.25);
    EXPECT_LT(std::abs(complex_numeric_value(handlers[i](gen_from_complex_double(z.real(), z.imag()), nullptr)) -
                       complex_oracles[i](z)),
              1e-12);
    // Both parts of z, 0.75 and -1.25, are exact in binary, so the 70-bit argument is the same
    // point as the double one and the same oracle value applies.
    const gen w = gen_from_complex_parts(long_float(z.real(), 70), long_float(z.imag(), 70));
    EXPECT_LT(std::abs(complex_numeric_value(handlers[i](w, nullptr)) - complex_oracles[i](z)), 1e-12) << i;
  }
}

TEST(Hyperbolic, Derivatives) {
  EXPECT_EQ(text(derive_sinh(x(), nullptr)), "cosh(x)");
  EXPECT_EQ(text(derive_tanh(x(), nullptr)), "1-tanh(x)^2");
  EXPECT_TRUE(same(derive_tanh(gen(0), nullptr), gen(1)));
  // Here the derivative is read from the function object of cosh, for argument 1, and it is the
  // function sinh itself, not an expression in x.
  EXPECT_EQ((*fn_cosh.object->derivative)(1), fn_sinh);
}

}  // namespace
}  // namespace zarn
