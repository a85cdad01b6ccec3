// The differentiation commands: diff (also deriver), grad and
// function_diff (also fonction_derivee), and the LaTeX form of a derivative.
#pragma once

#include <string>

#include "values/gen.h"

namespace zarn {

// diff(f), diff(f, x), diff(f, x, n), diff(f, [x, y]), diff(f, x, y, ...)
// and diff(f, x$n): the expression is evaluated with the variables kept
// symbolic. A dense polynomial gives its derivative; several variables
// (or a sequence) are taken in turn with ratnormal after each step.
gen cmd_diff(const gen& args, const eval_context* ctx);
// grad(f, [x, y, ...]): the list of partial derivatives.
gen cmd_grad(const gen& args, const eval_context* ctx);
// The derivative of a function value as a program of one parameter, or the
// node function_diff(f) when it cannot be formed; repeated applications
// give (function_diff@@n)(f).
gen cmd_function_diff(const gen& f, const eval_context* ctx);

// The LaTeX printer of diff nodes, and its text built with a given writer
// of the parts: \frac{\partial^{n} \left(f\right)}{\partial x^{n}} (the
// order shown when it is not 1; a mixed derivative lists each variable
// with its order), f' for a node whose argument is not a list.
std::string texprint_diff(const gen& args, const std::string& name, const eval_context* ctx);
std::string diff_latex_text(const gen& args, std::string (*latex)(const gen&, const eval_context*),
                            const eval_context* ctx);

}  // namespace zarn
