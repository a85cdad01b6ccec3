// The value of a continued fraction against the double it approximates.
#include "numbers/continued_fraction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "test_util.h"

namespace zarn {
namespace {

TEST(ContinuedFraction, ValueOrTheDouble) {
  EXPECT_EQ(text(continued_fraction_value({3, 7, 16}, 3.14159, 0.001, nullptr)), "355/113");
  EXPECT_EQ(text(continued_fraction_value({3, 7, 16}, std::nan(""), 0.0, nullptr)), "355/113");
  // Farther than eps from x: the double itself.
  EXPECT_EQ(text(continued_fraction_value({3, 7}, 3.14159, 1e-6, nullptr)), "3.14159");
  EXPECT_EQ(text(continued_fraction_value({2}, 2.0, 1e-9, nullptr)), "2");
  EXPECT_EQ(text(continued_fraction_value({0, 2, 3}, 0.4285, 0.001, nullptr)), "3/7");
  EXPECT_EQ(error_text([] { continued_fraction_value({}, 1.0, 0.1, nullptr); }), "Bad Argument Value");
}

}  // namespace
}  // namespace zarn
