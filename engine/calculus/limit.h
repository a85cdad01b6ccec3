// Limits and the series command.
//
// A limit of e as x -> a comes from direct substitution when e has no
// discontinuous function and the value is defined; two-sided at a finite
// point from series expansions at increasing orders; one-sided or at
// +-infinity from the mrv method after moving the point to +infinity. A
// bounded oscillation is the node bounded_function(k), each with its own k.
#pragma once

#include <stdexcept>
#include <string>

#include "values/function_ref.h"
#include "values/gen.h"

namespace zarn {

// Raised where no limit method can decide (an oscillation of unknown
// bounds, a leading coefficient that may be zero): the limit command then
// answers with its own call unevaluated, other callers see the failure.
struct limit_undecided_error : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// Raises it: the running command's prefix, "Unable to decide the limit: "
// and what was not decided.
[[noreturn]] void raise_limit_undecided(const std::string& what, const eval_context* ctx);

// The limit of e as x -> a; direction 1 from above, -1 from below, 0 both
// sides (taken as 1 at +infinity and -1 at -infinity).
gen gen_limit(const gen& e, const gen& x, const gen& a, int direction, const eval_context* ctx);
gen limit_core(const gen& e, const gen& x, const gen& a, int direction, const eval_context* ctx);
// Factorials as Gamma, the asymptotic forms of the functions registered
// for them at diverging arguments, logarithms expanded.
gen limit_prepare(const gen& e, const gen& x, const gen& a, int direction, const eval_context* ctx);
// Every ln node of e expanded over the factors of its argument.
gen limit_ln_expand(const gen& e, const eval_context* ctx);
gen ln_expand_node(const gen& f, const eval_context* ctx);
// A sin, cos or tan of a series value (an oscillation at infinity) in e.
bool has_oscillating_trig(const gen& e);
// 1, -1 or 0 from the value 1, -1 or 0; anything else raises Bad Argument
// Value.
int limit_direction_from_gen(const gen& v, const eval_context* ctx);

// Handlers of limit (also limite), bounded_function and series.
gen cmd_limit(const gen& args, const eval_context* ctx);
gen cmd_bounded_function(const gen& args, const eval_context* ctx);
gen cmd_series(const gen& args, const eval_context* ctx);
std::string latex_limit(const gen& args, const std::string& name, const eval_context* ctx);

// The series driver: e expanded in the variable (an identifier, an
// equation var = point, a subexpression or a list of variables) at the
// point, with order terms and a direction.
gen series_dispatch(const gen& e, const gen& v, const gen& t, int order, int direction, const eval_context* ctx);
gen series_with_order_gen(const gen& e, const gen& v, const gen& t, const gen& order, const eval_context* ctx);
gen series_with_rewrites(const gen& e, const gen& x, const gen& a, int order, int direction, const eval_context* ctx);
gen series_at_point(const gen& e, const gen& x, const gen& a, int order, int direction, const eval_context* ctx);

extern function_ref fn_limit;   // "limit"
extern function_ref fn_series;  // "series"

// Registers limit, series and bounded_function.
void register_limit_commands();

}  // namespace zarn
