// evalf of values whose approximation in doubles overflows or underflows:
// the command makes it again in long floats, and the value agrees with an
// approximation of many more digits.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "arith/add.h"
#include "arith/divide.h"
#include "arith/evalf.h"
#include "test_util.h"
#include "values/construct.h"

namespace zarn {
namespace {

// The relative difference of two long floats, as a double.
double relative_difference(const gen& a, const gen& b) {
  const gen difference = gen_sub(gen_div(a, b), gen(1));
  if (difference.type == _SMALLINT_ && difference.val == 0) return 0;  // equal (2^(-2000) is exact)
  const gen d = gen_longfloat_to_double(difference);
  return d.type == _DOUBLE_ ? std::fabs(d.dbl) : std::nan("");
}

TEST(EvalfBeyondDoubles, AgreesWithManyMoreDigits) {
  // Each value, or a factor or quotient on the way to it, is beyond the
  // exponents of doubles.
  const char* const values[] = {
      "exp(-1000)*10^500", "exp(800)/exp(799)", "10^400/3",          "-exp(1000)",
      "2^5000/3^2000",     "exp(1000)-exp(999)", "sqrt(10^700)/7",   "poisson_cdf(1000,900)",
      // below the exponents of doubles: 0 or a subnormal double
      "exp(-1000)",        "2^(-2000)",          "-exp(-1000)",      "exp(-740)",
  };
  for (const char* v : values) {
    const std::string value = v;
    const gen doubles = gen_evalf_double(eval_parsed(value), 1, nullptr);
    const gen approx = eval_parsed("evalf(" + value + ")");
    const gen precise = eval_parsed("evalf(" + value + ",40)");
    ASSERT_EQ(precise.type, _LONGFLOAT) << value << ": " << text(precise);
    EXPECT_EQ(approx.type, _LONGFLOAT) << value << ": " << text(approx) << " (doubles: " << text(doubles) << ")";
    if (approx.type == _LONGFLOAT) {
      EXPECT_LT(relative_difference(approx, precise), 1e-11) << value;
    }
  }
}

TEST(EvalfBeyondDoubles, ValuesInTheRangeOfDoublesStayDoubles) {
  // 0 in long floats too keeps its double.
  for (const char* v : {"1/3", "exp(700)", "exp(-700)", "10^300/3", "2^1000", "0", "sin(pi)", "1-1.0", "exp(-1000.0)"}) {
    const gen approx = eval_parsed("evalf(" + std::string(v) + ")");
    EXPECT_EQ(approx.type, _DOUBLE_) << v << ": " << text(approx);
  }
}

}  // namespace
}  // namespace zarn
