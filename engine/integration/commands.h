// Command objects of integration and summation, and the entry points the
// rest of the engine calls.
#pragma once

#include "values/function_ref.h"
#include "values/gen.h"

namespace zarn {

extern function_ref fn_surd, fn_integrate, fn_romberg, fn_sum, fn_Sum, fn_bernoulli, fn_ibpdv;
extern function_ref fn_risch;  // "risch"

// A quiet NaN, written by the numeric callbacks when an evaluation fails.
extern double nan_constant;

// An antiderivative of e in the variable v (an unevaluated integrate node
// for what cannot be integrated).
gen integrate_wrt(const gen& e, const gen& v, const eval_context* ctx);

// The numeric integral (Romberg) of an integrate argument list.
gen cmd_romberg(const gen& args, const eval_context* ctx);

// Handlers of Sum (the inert sum node), bernoulli and surd.
gen cmd_Sum(const gen& args, const eval_context* ctx);
gen cmd_bernoulli(const gen& n);
gen cmd_surd(const gen& args, const eval_context* ctx);
// The LaTeX form of an integrate node.
std::string latex_integrate(const gen& args, const std::string& name, const eval_context* ctx);

// Builds and registers the commands above.
void register_integration_commands();

}  // namespace zarn
