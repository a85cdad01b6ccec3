// Sign tests and comparisons. Comparisons return values: 1, 0, undef or an
// unevaluated node; the boolean predicates answer false when undecided, and
// their _checked forms raise "Unable to check sign: " instead.
//
// This is the numeric order. The total order used for sorting is
// gen_order_less (arith/order.h), which is a different thing.
#pragma once

#include "values/gen.h"

namespace zarn {

// a > b: 1 or 0 when decided, undef for undef, the unsigned infinity or a
// list, else the unevaluated node a > b. Doubles are compared exactly.
gen gen_greater(const gen& a, const gen& b, const eval_context* ctx);
// While one lives, gen_greater answers true from a sign test only when the
// difference cannot vanish (the comparison commands ask for that; the
// engine's own tests also take a difference that keeps its sign).
class strict_comparison_scope {
 public:
  strict_comparison_scope();
  ~strict_comparison_scope();
  strict_comparison_scope(const strict_comparison_scope&) = delete;
  strict_comparison_scope& operator=(const strict_comparison_scope&) = delete;

 private:
  bool saved_;
};
// b > a.
gen gen_less(const gen& a, const gen& b, const eval_context* ctx);
// a >= b: the negation of b > a when decided, else the node a >= b.
gen gen_greater_equal(const gen& a, const gen& b, const eval_context* ctx);
// b >= a.
gen gen_less_equal(const gen& a, const gen& b, const eval_context* ctx);
// The general case of gen_greater (any operand that is not a real number).
gen gen_greater_symbolic(const gen& a, const gen& b, const eval_context* ctx);

// The larger (smaller) of a and b, undef when an unsigned infinity or undef
// takes part, the node max([a, b]) (min([a, b])) when undecided.
gen gen_max(const gen& a, const gen& b, const eval_context* ctx);
gen gen_min(const gen& a, const gen& b, const eval_context* ctx);

// The sign as a value: 1, -1 or 0 (doubles for a double), undef, the node
// sign(g) when undecided; an equation gives the equation of the signs.
// Approximate values within the context's epsilon of zero have sign 0.
gen gen_sign(const gen& g, const eval_context* ctx);
// The absolute value of a real expression by its sign: g, -g, the double
// 0.0 within epsilon of zero, or the node abs(g) when undecided.
gen gen_abs_by_sign(const gen& g, const eval_context* ctx);

// g >= 0 as far as decidable.
bool gen_is_positive(const gen& a, const eval_context* ctx);
// Not zero and gen_is_positive.
bool gen_is_strictly_positive(const gen& a, const eval_context* ctx);
// gen_greater (gen_greater_equal) gives the integer 1.
bool gen_is_greater(const gen& a, const gen& b, const eval_context* ctx);
bool gen_is_greater_equal(const gen& a, const gen& b, const eval_context* ctx);

// The same tests, raising "Unable to check sign: " when undecided.
bool gen_is_greater_checked(const gen& a, const gen& b, const eval_context* ctx);
bool gen_is_greater_equal_checked(const gen& a, const gen& b, const eval_context* ctx);
bool gen_is_positive_checked(const gen& g, const eval_context* ctx);
bool gen_is_strictly_positive_checked(const gen& g, const eval_context* ctx);

// Raisers, each prefixed by the name of the command being evaluated:
// "Unable to check sign: <g>", "Division of <g> by 0" and
// "Max order (64) exceeded or non unidirectional series".
[[noreturn]] void raise_unable_to_check_sign(const gen& g, const eval_context* ctx);
[[noreturn]] void raise_division_by_zero(const gen& g, const eval_context* ctx);
[[noreturn]] void raise_series_max_order(const eval_context* ctx);

// A cheap sign decided without assumptions: 1, -1, or 0 for zero as well as
// for an undecided sign. Never raises of its own.
int gen_fast_sign(const gen& g, const eval_context* ctx);

}  // namespace zarn
