// Arithmetic of truncated power series (_SPOL1 values; the term list is in
// calculus/series_vector.h).
#pragma once

#include "calculus/series_vector.h"

namespace zarn {

// The ordered merge of the two term lists: equal exponents add their
// coefficients, and a sum that is zero is dropped.
series_vector series_sum(const series_vector& a, const series_vector& b, const eval_context* ctx);
// b's coefficients negated, then series_sum.
series_vector series_difference(const series_vector& a, const series_vector& b, const eval_context* ctx);
// The product of two truncated series, truncated by the series rules.
series_vector series_product(const series_vector& a, const series_vector& b, const eval_context* ctx);
// Every coefficient negated, exponents kept.
series_vector series_negation(const series_vector& a, const eval_context* ctx);

// a / b by series division to order 20; a zero divisor series raises the
// division-by-zero error.
series_vector series_quotient(const series_vector& a, const series_vector& b, const eval_context* ctx);

}  // namespace zarn
