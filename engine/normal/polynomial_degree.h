// The degree of an expression in one variable, which abcuv compares. It
// follows the rule of the degree command (the numerator's degree in x of
// the rational form over x and the other variables), whose handler lives
// with the polynomial coefficient commands; this is the one entry the
// integer commands use, so that it can be pointed at that handler.
#pragma once

#include "values/gen.h"

namespace zarn {

struct eval_context;

// The degree in x of the polynomial expression e (0 for 0 and for e free
// of x). A denominator that depends on x raises "Bad Argument Value".
int polynomial_degree_in(const gen& e, const gen& x, const eval_context* ctx);

}  // namespace zarn
