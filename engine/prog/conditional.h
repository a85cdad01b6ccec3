// Values defined by cases: the piecewise command, the evalb command, the
// rewritings between when and piecewise, and the conversions between the
// equality test a == b and the equation a = b.
//
// The equation-to-test direction (equation_to_equality_test) lives with the
// node builders (prog/program_builders.h).
#pragma once

#include <vector>

#include "calculus/rewrite.h"  // rewrite_by_operator_table and its node_converter rules
#include "values/function_ref.h"
#include "values/gen.h"

namespace zarn {

// The test ==(a, b) becomes the equation =(a, b); anything else is returned
// unchanged.
gen equality_test_to_equation(const gen& g);

// piecewise[c1, r1, c2, r2, ..., default], received unevaluated: the value
// after the first condition that holds, the default when none holds. A
// condition that cannot be decided (x = 1 with x unassigned) leaves the
// node piecewise(evaluated arguments, the sides of equality tests
// evaluated); no default and no condition holding is a Bad Argument Value
// error. Anything but a list is returned as it is.
gen cmd_piecewise(const gen& x, const eval_context* ctx);

// evalb(test), received unevaluated: 1 when the test evaluates numerically
// to something nonzero, 0 when to zero, the node evalb(x) when it does not
// evaluate to a number. An equality whose sides name identifiers and
// differ is decided by the normal form of their difference (1 when it is
// 0) and otherwise left undecided: evalb(x = 1) stays evalb(x = 1).
gen cmd_evalb(const gen& x, const eval_context* ctx);

// Every when node of e rewritten as piecewise; every piecewise node as when;
// every when node decided by the assumptions on its test.
gen rewrite_when_as_piecewise(const gen& e, const eval_context* ctx);
gen rewrite_piecewise_as_when(const gen& e, const eval_context* ctx);
gen rewrite_when_by_assumption(const gen& e, const eval_context* ctx);

// The unevaluated nodes subst(x), subs(x) (expression first) and subs(x)
// (expression last), whose equality tests are turned into equations first
// (element by element for a list).
gen symb_subst_equations(const gen& x);
gen symb_subs_equations(const gen& x);
gen symb_subs2_equations(const gen& x);

// The argument of a piecewise node as nested when nodes: (c1, a1, c2, a2,
// d) gives when(c1, a1, when(c2, a2, d)); a missing default is undef. A
// non-list is returned as it is; fewer than two elements are a bad
// argument value.
gen piecewise_to_when(const gen& args, const eval_context* ctx);
// The argument (c, a, b) of a when node without its test: an equation c is
// assumed false (b), an inequation != true (a), both noted on the log
// stream; a comparison l > r, l >= r (l < r, l <= r) gives
// sign(d)(a - b)/2 + (a + b)/2 with d = l - r (r - l). Any other test is
// "Unable to handle when condition " + test + " Error: Bad Argument Value".
gen when_by_assumption(const gen& args, const eval_context* ctx);

}  // namespace zarn
